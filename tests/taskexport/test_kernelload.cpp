// Tasks the export writes, read by the kernels' task reader: the step macro
// form and the written-out form of one project give the kernel the same
// steps.
#include "bothforms.h"

#include "language.h"
#include "macrosteps.h"
#include "projectexport.h"
#include "stepsweeps.h"
#include "taskfiles.h"
#include "textfiles.h"
#include "umxqzh_indan.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <vector>

namespace {

// What the kernel makes of one step.
struct KernelStep
{
    // In Hz, whatever unit the task uses: 10 GHz reads as 10e9.
    double freq = 0;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    double delta = 0, tMin = 0, tMax = 0;
    int nX = 0, nY = 0;
    int blocks = 0;
    std::string signal;
    std::string sMatrix;
    bool fields = false;

    // Doubles are compared exactly on purpose. Both forms pass through the same reader, so equal
    // numbers in the text give equal values, and a tolerance would hide a differently rounded
    // parameter.
    bool operator==(const KernelStep &o) const
    {
        return freq == o.freq && xMin == o.xMin && xMax == o.xMax && yMin == o.yMin
            && yMax == o.yMax && delta == o.delta && tMin == o.tMin && tMax == o.tMax
            && nX == o.nX && nY == o.nY && blocks == o.blocks && signal == o.signal
            && sMatrix == o.sMatrix && fields == o.fields;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KernelStep. Without it a failed comparison would print raw bytes.
void PrintTo(const KernelStep &s, std::ostream *os)
{
    *os << "{FREQ " << s.freq << ", box " << s.xMin << ".." << s.xMax << " x " << s.yMin << ".."
        << s.yMax << ", DELTA " << s.delta << ", TIME " << s.tMin << ".." << s.tMax << ", grid "
        << s.nX << "x" << s.nY << ", " << s.blocks << " blocks, FILE " << s.signal << ", SMATRIX "
        << s.sMatrix << ", FIELDS " << s.fields << "}";
}

// An empty error means that the whole task was read. After an error the steps read before the
// failing one are still in the list, so check error before using steps.
struct Loaded
{
    std::string error;
    std::vector<KernelStep> steps;
};

// Reads a task file the way a kernel would, but computes nothing. It never asserts, so a test can
// also expect a refusal and look at its text.
Loaded load(const QString &task)
{
    Loaded out;
    CUmxQZH_Indan reader;
    // The reader takes a narrow path, so the name is converted to the encoding of the file system.
    const std::string path = QFile::encodeName(task).toStdString();
    const int count = reader.LoadTaskAndCountSteps(path.c_str());
    if (count <= 0) {
        out.error = reader.GetErrorText();
        return out;
    }
    // The reader counts steps from 1. SetStep selects the step, and the four reads after it then
    // fill the parameters, blocks and output settings that are copied below; their errors are
    // collected by one check after the last read.
    for (int step = 1; step <= count; ++step) {
        reader.SetStep(step);
        reader.ReadParm();
        reader.ReadTopology();
        reader.ReadLinkList();
        reader.ReadOutput();
        if (reader.IsError()) {
            out.error = "step " + std::to_string(step) + ": " + reader.GetErrorText();
            return out;
        }
        KernelStep s;
        const CUmxQZH_IndanParam &param = reader.GetParam();
        s.freq = param.GetFreq();
        param.GetBox(s.xMin, s.xMax, s.yMin, s.yMax);
        s.delta = param.GetDelta();
        s.tMin = param.GetTmin();
        s.tMax = param.GetTmax();
        reader.GetGridSize(s.nX, s.nY);
        s.blocks = reader.GetBlockCount();
        const CUmxQZH_IndanOutput &output = reader.GetOutput();
        s.signal = output.GetSignalName();
        s.sMatrix = output.GetSMatrixName();
        s.fields = output.GetFieldOutput() != 0;
        out.steps.push_back(s);
    }
    return out;
}

// Explicit case sweeps put TOPOLOGY into the first frequency of a case only,
// so that output switch is not compared; everything else must match.
void expectSameSteps(const fixture::BothForms &forms, size_t expectedSteps)
{
    // An ASSERT here leaves only this function, so the calling test carries on with its next row.
    ASSERT_EQ(forms.macroTasks.size(), forms.explicitTasks.size());
    size_t total = 0;
    for (qsizetype i = 0; i < forms.macroTasks.size(); ++i) {
        SCOPED_TRACE(forms.macroTasks.at(i).toStdString());
        const Loaded macro = load(forms.macroTasks.at(i));
        const Loaded written = load(forms.explicitTasks.at(i));
        ASSERT_EQ(macro.error, std::string());
        ASSERT_EQ(written.error, std::string());
        // Both lists are indexed together below, so a different length has to stop the comparison
        // first.
        ASSERT_EQ(macro.steps.size(), written.steps.size());
        for (size_t k = 0; k < macro.steps.size(); ++k) {
            KernelStep a = macro.steps[k];
            KernelStep b = written.steps[k];
            // Result names are made absolute against each task's own folder.
            a.signal = QFileInfo(QString::fromStdString(a.signal)).fileName().toStdString();
            b.signal = QFileInfo(QString::fromStdString(b.signal)).fileName().toStdString();
            a.sMatrix = QFileInfo(QString::fromStdString(a.sMatrix)).fileName().toStdString();
            b.sMatrix = QFileInfo(QString::fromStdString(b.sMatrix)).fileName().toStdString();
            EXPECT_EQ(a, b) << "step " << k + 1;
        }
        total += macro.steps.size();
    }
    // Equal forms could still both lack the same steps, or there could be no tasks at all. The
    // known step count of the row rules that out.
    EXPECT_EQ(total, expectedSteps);
}

} // namespace

TEST(KernelLoad, MacroAndWrittenOutFormsGiveTheKernelTheSameSteps)
{
    const QList<fixture::BothFormsRow> rows = fixture::bothFormsRows();
    setEnglish(true);
    for (const fixture::BothFormsRow &r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir root;
        const fixture::BothForms forms = fixture::writeBoth(root, r.project);
        // If the project had not been written with macros, the comparison would say nothing about
        // the macro form.
        EXPECT_TRUE(forms.usedMacros);
        expectSameSteps(forms, r.steps);
    }
}

// Checks the length constant of the writer against the reader's real limit from both sides: the
// longest macro that fits must load, and the next size up must be refused. A changed limit on
// either side makes one half fail.
TEST(KernelLoad, MacroPastTheKernelsLineLengthIsWrittenOutAndLoads)
{
    setEnglish(true);
    // The polygon lies on a circle of radius 30 around (120, 40), and each vertex adds text to the
    // macro. Two frequencies are needed, since a single one is exported without a step file.
    auto project = [](int vertices) {
        tpl::Project p = fixture::guide("big", {9, 10});
        tpl::Shape s;
        s.id = 5;
        s.name = QStringLiteral("outline");
        s.kind = 2;
        s.material = 3;
        s.eps = 3;
        for (int i = 0; i < vertices; ++i) {
            const double a = 2 * M_PI * i / vertices;
            s.vertices.append(QPointF(120 + 30 * std::cos(a), 40 + 30 * std::sin(a)));
        }
        p.shapes.append(s);
        return p;
    };
    auto joined = [&](int vertices) {
        return tpl::longestJoinedLine(tpl::writeSweepMacros(project(vertices)).stepText);
    };
    int low = 1000;
    int high = 40000;
    ASSERT_LE(joined(low), tpl::kKernelDefineLineLength);
    ASSERT_GT(joined(high), tpl::kKernelDefineLineLength);
    // Bisection that keeps low within the limit and high beyond it, as asserted above; the first
    // middle is (1000 + 40000) / 2 = 20500. It ends when the two are neighbours, so low is a size
    // that fits and high = low + 1 one that does not.
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        (joined(mid) <= tpl::kKernelDefineLineLength ? low : high) = mid;
    }

    // Right at the limit the kernel still reads the macro form.
    QTemporaryDir root;
    const tpl::MacroTaskText fits = tpl::writeSweepMacros(project(low));
    const QString folder = root.filePath(QStringLiteral("fits"));
    // The step file goes into the same folder as the task, because the include line holds only its
    // bare name.
    fixture::writeTask(folder, fits.stepFileName, fits.stepText);
    const Loaded atLimit = load(fixture::writeTask(folder, QStringLiteral("big.tpl"), fits.taskText));
    EXPECT_EQ(atLimit.error, std::string());
    EXPECT_EQ(atLimit.steps.size(), 2u);

    // One vertex more and the kernel refuses the macro form...
    const tpl::MacroTaskText over = tpl::writeSweepMacros(project(high));
    const QString overFolder = root.filePath(QStringLiteral("over"));
    fixture::writeTask(overFolder, over.stepFileName, over.stepText);
    const Loaded refused = load(fixture::writeTask(overFolder, QStringLiteral("big.tpl"), over.taskText));
    EXPECT_NE(refused.error.find("longer than 500000"), std::string::npos) << refused.error;

    // ...so the export writes that task out in full, and it loads.
    const QString exported = root.filePath(QStringLiteral("export"));
    const tpl::ExportResult result = tpl::exportProject(exported, project(high), {});
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // No big_step.h in the list is the sign that the export chose the written-out form.
    EXPECT_EQ(result.files, QStringList({"big.tpl"}));
    const Loaded written = load(QDir(exported).filePath(QStringLiteral("big.tpl")));
    EXPECT_EQ(written.error, std::string());
    ASSERT_EQ(written.steps.size(), 2u);
    EXPECT_EQ(written.steps[1].freq, 10e9);
}

// The kernels take the step file by the name on the task's "#include" line:
// blanks after the keyword are skipped, a "!" ends the line and a ':' is
// refused. A task whose step file could not be included so is written out.
TEST(KernelLoad, TaskNamesTheIncludeLineCannotCarryStillLoad)
{
    setEnglish(true);
    const char *const names[] = {" lead", "\tlead", "a:b", "fl!t", "my task"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        tpl::Project p = fixture::guide(name, {9, 10});
        QTemporaryDir root;
        const tpl::ExportResult result = tpl::exportProject(root.path(), p, {});
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        const Loaded loaded = load(QDir(root.path()).filePath(p.name + QStringLiteral(".tpl")));
        EXPECT_EQ(loaded.error, std::string());
        EXPECT_EQ(loaded.steps.size(), 2u);
        // A plain if instead of an ASSERT, which would end the test and leave the remaining names
        // untried.
        if (loaded.steps.size() == 2u) {
            EXPECT_EQ(loaded.steps[1].freq, 10e9);
        }
    }
}
