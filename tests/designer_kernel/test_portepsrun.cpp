// A port held at eps 1 inside a dielectric, as the designer writes it and
// as it writes it again after reading it back twice, computed by the kernel
// programs: "W 0" is no W to the kernel, so both give the same files, and
// the S-matrix is that of the port's own vacuum, not that of a port taking
// the dielectric's eps.
#include "checkkernelhelpers.h"
#include "taskfiles.h"
#include "taskreader.h"
#include "textfiles.h"
#include "umxsmatrixfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace checkkernel;

namespace {

// A WR-90 guide 60 mm long filled with eps 4, at 10 GHz: the continuous
// wave has settled by the S-matrix window 5...6 ns. The input port holds
// eps 1 of its own, the output port takes the dielectric's.
tpl::Project filledGuide(int kernel, bool inputFromMedium)
{
    tpl::Project p = guide({10}, kernel);
    p.name = QStringLiteral("filled");
    p.signalFile = p.sMatrixFile = p.patternFile = p.name;
    p.xMax = 60;
    p.runTime = 6;
    p.sMatrixOn = true;
    p.sMatrixFrom = 5;
    p.sMatrixTo = 6;
    tpl::Shape slab = rectShape(3, 0, 0, p.xMax, p.yMax);
    slab.eps = 4;
    p.shapes = {slab};
    p.ports[0].epsFromMedium = inputFromMedium;
    p.ports[0].eps = 1;
    p.ports[1].epsFromMedium = true;
    return p;
}

// The port-signal file without its line naming the file, whose folder
// differs from run to run.
QByteArray signalsOf(const QTemporaryDir &folder, const QString &name)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray out;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (!line.startsWith("!File name"))
            out += line;
    }
    return out;
}

struct Computed
{
    QByteArray portSignals;
    // The S-matrix as computed: the file's header names the folder too.
    std::vector<double> frequencies;
    std::vector<double> sMatrix; // re, im of every element
    double s11 = 0;
};

// The task text written into the folder as it is and computed there.
Computed compute(const tpl::Project &project, const QString &text)
{
    Computed c;
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    EXPECT_TRUE(writeCp1251File(folder.filePath(project.name + QStringLiteral(".tpl")), text));
    const KernelRun run = RunKernelProgram(program(project), folder.path(), project.name + QStringLiteral(".tpl"));
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.console;
    c.portSignals = signalsOf(folder, project.signalFile + QStringLiteral(".t"));
    EXPECT_FALSE(c.portSignals.isEmpty());
    SmtFileData data;
    const QString path = folder.filePath(project.sMatrixFile + QStringLiteral(".s"));
    if (ReadSMatrixFile(QFile::encodeName(path).constData(), data) != 0 || data.matrices.size() != 1
        || data.matrices[0].empty()) {
        ADD_FAILURE() << "no S-matrix in " << path.toStdString();
        return c;
    }
    c.frequencies = data.frequencies.dFreq;
    for (const SmtComplex &s : data.matrices[0])
        c.sMatrix.insert(c.sMatrix.end(), {s.re, s.im});
    c.s11 = std::hypot(data.matrices[0][0].re, data.matrices[0][0].im);
    return c;
}

QString writtenText(const tpl::Project &project)
{
    return tpl::buildTaskFiles(project).first().taskText;
}

// The task exported into a folder, read back, and its project.
tpl::Project savedAndRead(const tpl::Project &project)
{
    QTemporaryDir folder;
    EXPECT_TRUE(tpl::exportProject(folder.path(), project, {}).ok);
    const tpl::ReadResult read = tpl::readTaskFile(QDir(folder.path()).filePath(project.name + QStringLiteral(".tpl")));
    EXPECT_TRUE(read.errors.isEmpty()) << read.errors.join('\n').toStdString();
    return read.project;
}

} // namespace

TEST_F(CheckAgainstKernel, VacuumPortInADielectricKeepsItsSMatrixThroughTwoSaves)
{
    for (const int kernel : {1, 0}) {
        SCOPED_TRACE(kernel == 1 ? "X mode" : "H mode");
        const tpl::Project own = filledGuide(kernel, false);
        const QString written = writtenText(own);
        const QString w0 = QStringLiteral("  INPUT_X ; 1.7145; 24.5745; 0; 6; 1; 0; 0.0;");
        ASSERT_TRUE(written.contains(w0 + QLatin1Char('\n'))) << written.toStdString();

        const Computed first = compute(own, written);
        // The same task without W: the kernel reads it as W 0.
        QString withoutW = written;
        withoutW.replace(w0, QStringLiteral("  INPUT_X ; 1.7145; 24.5745; 0; 6; 1; 0;"));
        const Computed noW = compute(own, withoutW);
        EXPECT_EQ(noW.portSignals, first.portSignals);
        EXPECT_EQ(noW.frequencies, first.frequencies);
        EXPECT_EQ(noW.sMatrix, first.sMatrix);

        const tpl::Project twice = savedAndRead(savedAndRead(own));
        ASSERT_EQ(twice.ports.size(), 2);
        EXPECT_FALSE(twice.ports[0].epsFromMedium);
        EXPECT_EQ(twice.ports[0].eps, 1);
        const QString again = writtenText(twice);
        EXPECT_EQ(again, written);
        const Computed saved = compute(twice, again);
        EXPECT_EQ(saved.sMatrix, first.sMatrix);

        // A port taking the dielectric's eps is matched to the guide; the
        // vacuum port reflects much of the wave.
        const tpl::Project medium = filledGuide(kernel, true);
        const Computed matched = compute(medium, writtenText(medium));
        EXPECT_LT(matched.s11, 0.2);
        EXPECT_GT(first.s11, matched.s11 + 0.2) << "vacuum " << first.s11 << ", medium " << matched.s11;
    }
}
