// Each window program started again and again on an X server that resets
// whenever its last client leaves (as a batch job's Xvfb does), while
// another client connects and leaves in a loop: every start shows its
// window. Neither a false "No display" nor the toolkit's abort on a server
// caught resetting.
#include "displayclients.h"
#include "heldprogram.h"
#include "programhome.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

struct Program
{
    const char *name;
    const char *path;
};

const Program kPrograms[] = {
    {"umxdraft", UMXDRAFT_PATH}, {"umx_qzx", UMX_QZX_PATH}, {"umx_qzh", UMX_QZH_PATH}, {"umxsig", UMXSIG_PATH},
    {"umxsmat", UMXSMAT_PATH},   {"umx_pat", UMX_PAT_PATH}, {"umxflux", UMXFLUX_PATH},
};

void PrintTo(const Program &program, std::ostream *out)
{
    *out << program.name;
}

constexpr int kStarts = 20;
// Visits with pauses of up to this many ms: many resets per start.
constexpr int kLongestPauseMs = 3;

std::string describe(int status)
{
    if (status == -1)
        return "still running";
    if (WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

class StartsOnResettingScreen : public testing::TestWithParam<Program>
{
};

TEST_P(StartsOnResettingScreen, EveryStartShowsItsWindow)
{
    const QByteArray display = qgetenv("DISPLAY");
    if (qgetenv("UMX_TEST_DISPLAY_RESETS") != "1" || display.isEmpty())
        GTEST_SKIP() << "needs a private Xvfb that resets (run_under_xvfb.sh --resetting)";
    const Program &program = GetParam();
    unsigned seed = 12100u;
    for (const char *c = program.name; *c; ++c)
        seed = seed * 31u + unsigned(*c);
    SCOPED_TRACE("seed " + std::to_string(seed));

    const ProgramHome home("en");
    const std::vector<std::string> environment = {
        "HOME=" + home.path().toStdString(),
        "XDG_CONFIG_HOME=" + home.filePath(QStringLiteral(".config")).toStdString(),
        // Private to this user, as the toolkit wants it.
        "XDG_RUNTIME_DIR=" + home.path().toStdString(),
        "QT_QPA_PLATFORM=xcb",
    };
    displayclients::ComingAndGoingClient visitor(display.toStdString(), seed, kLongestPauseMs);
    int shown = 0;
    std::vector<std::string> failures;
    for (int start = 1; start <= kStarts; ++start) {
        heldprogram::HeldProgram held({program.path}, environment);
        ASSERT_GT(held.pid(), 0) << "could not start " << program.path;
        visitor.watch(held.pid());
        // No limit of the test's own but a generous one: on a loaded machine
        // a start takes seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!visitor.windowShown(held.pid()) && !heldprogram::processGone(held.pid())
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!visitor.windowShown(held.pid())) {
            const int status = held.wait(1000);
            failures.push_back("start " + std::to_string(start) + ": no window, " + describe(status));
            continue;
        }
        ++shown;
        visitor.watch(0);
        ::kill(held.pid(), SIGTERM);
        const int status = held.wait(60000);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "start " << start << " ended by its stop signal with " << describe(status);
    }
    std::string why;
    for (const std::string &failure : failures)
        why += failure + '\n';
    EXPECT_EQ(shown, kStarts) << why;
    // Without resets the starts prove nothing.
    EXPECT_GT(visitor.resets(), kStarts / 2) << visitor.visits() << " visits";
    std::printf("%s: %d of %d starts shown; %d visits saw %d resets\n", program.name, shown, kStarts,
                visitor.visits(), visitor.resets());
}

INSTANTIATE_TEST_SUITE_P(Each, StartsOnResettingScreen, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program> &info) { return std::string(info.param.name); });

}  // namespace
