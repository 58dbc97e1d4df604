// Every array a step sizes by its grid (node arrays, the sums of a field
// distribution and the amplitude and phase made from them, the texts of its
// topology and field files) is weighed before any is taken. Run under an
// address space limit the kernel counts as its available memory: a step
// that does not fit ends RESULT 2 with the kernel's memory text and leaves
// no distribution file; one that fits runs.
#include "environmentguard.h"
#include "extremetasks.h"
#include "guidetask.h"
#include "kernelgrid.h"
#include "kernelprogram.h"
#include "memoryestimate.h"
#include "projectexport.h"
#include "projectvalidator.h"
#include "umxstepgrid.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr rlim_t kLimit = rlim_t(3) << 30;

struct Row
{
    const char *what;
    double xMax;               // mm at DELTA 1
    double yMax;               // 14 gives 16 rows of nodes: too few for the border store
    const char *distribution;  // the #OUTPUT line, or empty
    const char *text;          // the refusal's words, or empty for a run that ends 0
};

const Row kRows[] = {
    {"memory-mode pattern past the limit", 4e7, 14, "FIELD_DISTRIBUTION_M fd; 20; 0.02; 0.06;",
     "Not enough memory: the grid and its directional pattern need "},
    {"file-mode pattern past the limit", 4e7, 14, "FIELD_DISTRIBUTION fd; 20; 0.02; 0.06;",
     "Not enough memory: the grid and its directional pattern need "},
    {"no pattern, the grid past the limit", 4e7, 14, "", "Not enough memory: the grid needs "},
    {"memory-mode pattern that fits", 60, 40, "FIELD_DISTRIBUTION_M fd; 20; 0.02; 0.06;", ""},
    {"file-mode pattern that fits", 60, 40, "FIELD_DISTRIBUTION fd; 20; 0.02; 0.06;", ""},
};

std::string Task(const Row &row)
{
    std::string text = GuideTask({20}, 0.1, 1);
    char xMax[64];
    std::snprintf(xMax, sizeof xMax, "X_MAX %.0f;", row.xMax);
    text.replace(text.find("X_MAX 12;"), 9, xMax);
    char yMax[64];
    std::snprintf(yMax, sizeof yMax, "Y_MAX %.0f;", row.yMax);
    text.replace(text.find("Y_MAX 14;"), 9, yMax);
    if (*row.distribution)
        text.replace(text.find("#END_OUTPUT"), 0, std::string(row.distribution) + "\n");
    return text;
}

// The bytes the step weighs: node and coefficient arrays with their
// alignment room, and four grid-sized arrays of a field distribution.
double ExpectedNeed(const Row &row, bool hMode)
{
    // The kernel's grid reaches a node past each far side.
    const double nodes = (row.xMax + 2) * (row.yMax + 2);
    const double values = hMode ? 2 : 6;
    return 2 * (values * nodes + 32) * 8 + (*row.distribution ? 4 * 8 * nodes : 0);
}

double Gigabytes(const std::string &line, const std::string &after)
{
    double value = 0;
    char unit[8] = {};
    const size_t at = line.find(after);
    if (at == std::string::npos || std::sscanf(line.c_str() + at + after.size(), "%lf %7s", &value, unit) != 2)
        return -1;
    const std::string u = unit;
    if (u.rfind("GB", 0) == 0)
        return value;
    if (u.rfind("MB", 0) == 0)
        return value / 1024;
    return 0;
}

TEST(MemoryDecision, EveryGridSizedArrayIsWeighedBeforeAnyIsTaken)
{
#ifdef UMX_SANITIZE
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit in an address-space limit";
#endif
    for (const char *program : {UMX_QZX_PATH, UMX_QZH_PATH}) {
        const bool hMode = std::string(program).find("umx_qzh") != std::string::npos;
        for (const Row &row : kRows) {
            SCOPED_TRACE(std::string(row.what) + (hMode ? " (umx_qzh)" : " (umx_qzx)"));
            QTemporaryDir folder;
            const QString task = QDir(folder.path()).filePath("big.tpl");
            QFile file(task);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(Task(row)));
            file.close();
            const KernelRun run =
                RunKernelProgram(QString::fromUtf8(program), folder.path(), task, 180000, AddressSpaceLimit(kLimit));
            ASSERT_TRUE(run.finished) << run.console;
            const QStringList distributionFiles =
                QDir(folder.path()).entryList({"fd.*"}, QDir::Files, QDir::Name);
            if (!*row.text) {
                EXPECT_EQ(run.exitCode, 0) << run.console;
                if (std::string(row.distribution).find("_M ") == std::string::npos) {
                    EXPECT_TRUE(distributionFiles.contains("fd.SIN")) << run.console;
                }
                EXPECT_TRUE(distributionFiles.contains("fd.AMP")) << run.console;
                continue;
            }
            EXPECT_EQ(run.exitCode, 2) << run.console;
            const size_t at = run.console.find(row.text);
            ASSERT_NE(at, std::string::npos) << run.console;
            const std::string line = run.console.substr(at, run.console.find('\n', at) - at);
            const double need = Gigabytes(line, row.text);
            EXPECT_NEAR(need, ExpectedNeed(row, hMode) / (1 << 30), 0.1) << line;
            const double available = Gigabytes(line.substr(line.rfind(", ")), ", ");
            EXPECT_GE(available, 0) << line;
            EXPECT_LT(available, 3.0) << "the address space limit is not counted: " << line;
            EXPECT_EQ(run.console.find("Exception in calculation"), std::string::npos) << run.console;
            EXPECT_TRUE(distributionFiles.isEmpty()) << distributionFiles.join(' ').toStdString();
        }
    }
}

// A signal file's tone list chooses the store of the pattern's sums: it is
// read with the grid, before anything is taken, not when its port is set
// up. 99 tones over the band of a 375,000-node-long grid ask for more than
// the whole limit, however few threads and arenas the machine's cores
// leave room for.
TEST(MemoryDecision, TheSumsOfEveryToneOfASignalFileAreWeighedWithTheGrid)
{
#ifdef UMX_SANITIZE
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit in an address-space limit";
#endif
    const Row row{"99 tones", 375000, 38, "FIELD_DISTRIBUTION_M fd; 20; 0.02; 0.06;", ""};
    std::string text = Task(row);
    const std::string fed = "INPUT_X ; 0; 10; 0; 1000; 1; 0; ;";
    text.replace(text.find(fed), fed.size(), "INPUT_X ; 0; 10; 0; 1000; [pulse]; 0; ;");
    std::string tones = "#FREQ";
    for (int i = 1; i <= 99; ++i)
        tones += " " + std::to_string(i);
    for (const char *program : {UMX_QZX_PATH, UMX_QZH_PATH}) {
        SCOPED_TRACE(program);
        const bool hMode = std::string(program).find("umx_qzh") != std::string::npos;
        QTemporaryDir folder;
        for (const auto &[name, bytes] :
             {std::pair<QString, std::string>{"tones.tpl", text}, {"pulse.sig", tones + "\r\n 0 0\r\n 0.5 1\r\n 1 0\r\n"}}) {
            QFile file(QDir(folder.path()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(bytes));
        }
        const KernelRun run = RunKernelProgram(QString::fromUtf8(program), folder.path(),
                                               QDir(folder.path()).filePath("tones.tpl"), 180000,
                                               AddressSpaceLimit(kLimit));
        ASSERT_TRUE(run.finished) << run.console;
        EXPECT_EQ(run.exitCode, 2) << run.console;
        const char *words = "Not enough memory: the grid and its directional pattern need ";
        const size_t at = run.console.find(words);
        ASSERT_NE(at, std::string::npos) << run.console;
        const std::string line = run.console.substr(at, run.console.find('\n', at) - at);
        // The border store: six rows of nodes along the contour, ten steps
        // inside the grid; sums for every tone and one amplitude and phase,
        // beside the node arrays.
        const double nX = row.xMax + 2, nY = row.yMax + 2;
        const double border = 6 * (nX + nY - 39);
        const double arrays = 2 * ((hMode ? 2 : 6) * nX * nY + 32) * 8;
        EXPECT_NEAR(Gigabytes(line, words), (arrays + 2 * 8 * border * 100) / (1 << 30), 0.1) << line;
        EXPECT_LT(Gigabytes(line, ", "), 3.0) << line;
        EXPECT_EQ(run.console.find("Exception in calculation"), std::string::npos) << run.console;
        EXPECT_TRUE(QDir(folder.path()).entryList({"fd.*"}, QDir::Files).isEmpty());
    }
}

// Tasks the designer writes with each output on, run under the limit: the
// step ends RESULT 0 with its files, or RESULT 2 with the kernel's memory
// text, whose figure is the one the Check weighs for the task; never with
// an exception. The Check finds no error in them: its only memory error is
// a need past what a 64-bit kernel can address, not this machine's limit.
// Near the limit the texts of a topology or a frame, which the node arrays
// alone left out, decide it: the refused rows need more than the whole
// limit, while their node arrays alone fit what is left of it. The figure
// the designer shows stays its own estimate from the domain.
struct OutputRow
{
    const char *what;
    int kernel;
    double width;   // mm at DELTA 1 mm: the kernel's grid has two nodes more
    double height;
    bool topology;
    int fields;
    int tones;      // of a file signal (a tone comb) with a pattern; 0: no pattern
    const char *refusal; // the kernel's words; empty: the step runs
    const char *files;   // a name filter of files the run leaves
};

const OutputRow kOutputRows[] = {
    {"an H guide of 55,000 x 1,000 nodes with its topology", 0, 54998, 998, true, 0, 0, "", "guide.tt"},
    {"an H guide of 81,000 x 1,000 nodes with its topology", 0, 80998, 998, true, 0, 0,
     "Not enough memory: the grid and its files need ", ""},
    {"an H guide of 81,000 x 1,000 nodes with field frames", 0, 80998, 998, false, 1, 0,
     "Not enough memory: the grid and its files need ", ""},
    {"an X guide of 26,000 x 1,000 nodes with its topology", 1, 25998, 998, true, 0, 0,
     "Not enough memory: the grid and its files need ", ""},
    {"an H guide of 81,000 x 1,000 nodes with a pattern of ten tones and its topology", 0, 80998, 998, true, 0, 10,
     "Not enough memory: the grid, its directional pattern and its files need ", ""},
    {"an X guide with every output", 1, 598, 398, true, 1, 10, "", "guide_*MHz.DAT"},
    {"an H guide with every output", 0, 598, 398, true, 1, 10, "", "guide_*MHz.DAT"},
};

tpl::Project OutputTask(const OutputRow &row)
{
    // A pattern's window is one period at 10 GHz, within the run.
    tpl::Project p =
        extremetasks::guide(row.kernel, row.width, row.height, 1, row.tones > 0 ? 0.15 : 0.005, 0, row.height);
    p.topology = row.topology;
    p.fieldExport = row.fields;
    if (row.tones > 0) {
        p.patternOn = true;
        p.patternFrom = 0;
        p.patternTo = 0.1;
        tpl::Port &fed = p.ports.first();
        fed.signalSource = 1;
        fed.signal.kind = 0;
        fed.signal.f1 = 9;
        fed.signal.f2 = 11;
        fed.signal.tones = row.tones;
    }
    return p;
}

TEST(MemoryDecision, TheKernelRefusesWithTheChecksFigureAndTheCheckLeavesThisMachineAlone)
{
#ifdef UMX_SANITIZE
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit in an address-space limit";
#endif
    // One malloc arena: each further one reserves 64 MiB of address space,
    // and how many the kernel's threads make follows the processor count,
    // so what is left of the limit would differ from machine to machine.
    const EnvironmentGuard oneArena("MALLOC_ARENA_MAX", "1");
    for (const OutputRow &row : kOutputRows) {
        SCOPED_TRACE(row.what);
        const tpl::Project project = OutputTask(row);
        const tpl::KernelStepGrid step = tpl::kernelStepGrid(project);
        ASSERT_TRUE(step.placesBlocks()) << step.memoryRefusal;
        EXPECT_TRUE(tpl::checkProject(project).errors.isEmpty())
            << tpl::checkProject(project).errors.join('\n').toStdString();
        // The shown estimate: 52 or 127 bytes for each node of the domain
        // at DELTA, one node fewer each way than the kernel's grid.
        const tpl::MemoryEstimate e = tpl::estimateKernelMemory(project, 0);
        EXPECT_EQ(e.nodes, (row.width + 1) * (row.height + 1));
        EXPECT_EQ(e.kernelBytes, e.nodes * (row.kernel == 1 ? 127 : 52));

        QTemporaryDir folder;
        const tpl::ExportResult exported = tpl::exportProject(folder.path(), project, {});
        ASSERT_TRUE(exported.ok) << exported.error.toStdString();
        const KernelRun run = RunKernelProgram(row.kernel == 1 ? UMX_QZX_PATH : UMX_QZH_PATH, folder.path(),
                                               QDir(folder.path()).filePath("guide.tpl"), 180000,
                                               AddressSpaceLimit(kLimit));
        ASSERT_TRUE(run.finished) << run.console;
        EXPECT_EQ(run.console.find("Exception in calculation"), std::string::npos) << run.console;
        if (!*row.refusal) {
            EXPECT_EQ(run.exitCode, 0) << run.console;
            EXPECT_FALSE(QDir(folder.path()).entryList({row.files}, QDir::Files).isEmpty()) << row.files;
            continue;
        }
        EXPECT_EQ(run.exitCode, 2) << run.console;
        const size_t at = run.console.find(row.refusal);
        ASSERT_NE(at, std::string::npos) << run.console;
        const std::string line = run.console.substr(at, run.console.find('\n', at) - at);
        const double available = Gigabytes(line.substr(line.rfind(", ")), ", ");
        EXPECT_LT(available, 3.0) << line;
        EXPECT_NEAR(Gigabytes(line, row.refusal), step.memoryNeed / (1 << 30), 0.06) << line;
        EXPECT_GT(step.memoryNeed, available * (1 << 30)) << line;
        // What the node arrays alone take would have fitted.
        EXPECT_LT(umxsetup::NodeArrayBytes(step.grid, row.kernel == 1 ? 6 : 2), available * (1 << 30)) << line;
    }
}

} // namespace
