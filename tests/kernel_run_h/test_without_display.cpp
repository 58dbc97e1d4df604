// Both kernel programs on a compute server: no display and no platform
// named, or a display that cannot be opened (a batch job or a remote shell
// that inherited DISPLAY, a desktop since logged out). An unattended run
// calculates as on a desktop and leaves the user's window place alone; the
// window says it needs a display and ends, in the user's language.
#include "displays.h"
#include "programrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <string>
#include <utility>
#include <vector>

namespace {

using Environment = std::vector<std::pair<QString, const char *>>;

const Environment kNoDisplay = {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"QT_QPA_PLATFORM", nullptr}};

// The ways a machine has no display the program can use.
struct Screenless
{
    const char *name;
    Environment environment;
    // The display that cannot be opened; empty when none is set.
    std::string unopened;
};

std::vector<Screenless> screenlessCases()
{
    static const std::string nowhere = testdisplays::unusedXDisplay().toStdString();
    return {
        {"no display set", kNoDisplay, ""},
        {"a display no server answers on",
         {{"DISPLAY", nowhere.c_str()}, {"WAYLAND_DISPLAY", nullptr}, {"QT_QPA_PLATFORM", nullptr}},
         "DISPLAY=" + nowhere},
        {"the X platform named with that display",
         {{"DISPLAY", nowhere.c_str()}, {"WAYLAND_DISPLAY", nullptr}, {"QT_QPA_PLATFORM", "xcb"}},
         "DISPLAY=" + nowhere},
    };
}

struct Kernel
{
    const char *program;
    const char *prefix;
    const char *profile;
};

const Kernel kKernels[] = {{UMX_QZX_PATH, "[Plavex_X] ", "Plavex_X"}, {UMX_QZH_PATH, "[Plavex_H] ", "Plavex_H"}};

class WithoutDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(programrun::WriteText(m_dir.filePath("guide.tpl"),
                                          programrun::ReadText(UMX_TEST_DATA_DIR "/kernel_run_h/guide.tpl")));
    }
    programrun::RunResult Run(const Kernel &kernel, const QStringList &arguments,
                              const Environment &environment = kNoDisplay)
    {
        return programrun::Run(kernel.program, m_dir.path(), m_dir.path(), arguments, environment);
    }
    QString ProfilePath(const Kernel &kernel) const
    {
        return m_dir.filePath(QStringLiteral(".config/UMX_Suite/%1.conf").arg(kernel.profile));
    }
    // The main window's place in the kernel's profile; empty when none.
    std::string StoredPlace(const Kernel &kernel) const
    {
        const std::string text = programrun::ReadText(ProfilePath(kernel));
        const size_t section = text.find("[Window]\n");
        if (section == std::string::npos)
            return {};
        const std::string entry = "\nMainWindow=";
        const size_t key = text.find(entry, section);
        const size_t next = text.find("\n[", section + 1);
        if (key == std::string::npos || (next != std::string::npos && key > next))
            return {};
        const size_t start = key + entry.size();
        return text.substr(start, text.find('\n', start) - start);
    }
    void SetLanguage(const char *code)
    {
        QSettings settings(m_dir.filePath(".config/UMX_Suite_Qt/Common.ini"), QSettings::IniFormat);
        settings.setValue("UI/Language", code);
    }

    QTemporaryDir m_dir;
};

TEST_F(WithoutDisplay, AnUnattendedRunCalculatesEveryStep)
{
    SetLanguage("en");
    for (const Screenless &screenless : screenlessCases()) {
        SCOPED_TRACE(screenless.name);
        for (const Kernel &kernel : kKernels) {
            SCOPED_TRACE(kernel.program);
            for (const char *mode : {"/Arb", "/d"}) {
                SCOPED_TRACE(mode);
                QFile::remove(m_dir.filePath("guide.t"));
                const programrun::RunResult result = Run(kernel, {"guide.tpl", mode, "/CPU"}, screenless.environment);
                EXPECT_EQ(result.exitCode, 0) << result.errors;
                ASSERT_FALSE(result.lines.empty()) << result.errors;
                EXPECT_EQ(result.lines.back(), std::string(kernel.prefix) + "RESULT 0: OK - all steps are calculated");
                EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("guide.t")));
                // The display that does not open is said once; none set is
                // the compute server's normal case.
                const std::string said =
                    std::string(kernel.prefix) + screenless.unopened + " cannot be opened: calculating without a window.\n";
                if (screenless.unopened.empty()) {
                    EXPECT_EQ(result.errors.find("cannot be opened"), std::string::npos) << result.errors;
                } else {
                    EXPECT_NE(result.errors.find(said), std::string::npos) << result.errors;
                    EXPECT_EQ(result.errors.find(said), result.errors.rfind(said)) << result.errors;
                }
            }
            // Nothing to calculate is said on the console all the same.
            const programrun::RunResult missing = Run(kernel, {"missing.tpl", "/Arb"}, screenless.environment);
            EXPECT_EQ(missing.exitCode, 1) << missing.errors;
            ASSERT_FALSE(missing.lines.empty()) << missing.errors;
            EXPECT_EQ(missing.lines.back(),
                      std::string(kernel.prefix) + "RESULT 1: ERROR in .tpl file - calculation is not done");
        }
    }
}

// A batch of tasks run in a shell on the user's own account: the window
// place an on-screen session stored stays, and a fresh profile gets none, so
// the next window opens at its default size rather than the pretend
// screen's.
TEST_F(WithoutDisplay, UnattendedRunsLeaveTheWindowPlaceAlone)
{
    const Environment offscreenNamed = {{"QT_QPA_PLATFORM", "offscreen"}};
    const std::vector<Screenless> screenless = screenlessCases();
    const struct
    {
        const char *name;
        const Environment &environment;
    } environments[] = {
        {"offscreen named", offscreenNamed},
        {screenless[0].name, screenless[0].environment},
        {screenless[1].name, screenless[1].environment},
    };
    for (const auto &environment : environments) {
        SCOPED_TRACE(environment.name);
        for (const Kernel &kernel : kKernels) {
            SCOPED_TRACE(kernel.program);
            for (const std::string stored : {"", "100 120 1000 800"}) {
                SCOPED_TRACE(stored.empty() ? "fresh profile" : "a place stored");
                QFile::remove(ProfilePath(kernel));
                if (!stored.empty()) {
                    ASSERT_TRUE(QDir(m_dir.path()).mkpath(".config/UMX_Suite"));
                    ASSERT_TRUE(programrun::WriteText(ProfilePath(kernel), "[Window]\nMainWindow=" + stored + "\n"));
                }
                for (int run = 0; run < 2; ++run) {
                    const programrun::RunResult result = Run(kernel, {"guide.tpl", "/Arb", "/CPU"},
                                                             environment.environment);
                    ASSERT_EQ(result.exitCode, 0) << result.errors;
                }
                EXPECT_EQ(StoredPlace(kernel), stored) << programrun::ReadText(ProfilePath(kernel));
                if (stored.empty()) {
                    EXPECT_EQ(programrun::ReadText(ProfilePath(kernel)).find("[Window]"), std::string::npos)
                        << programrun::ReadText(ProfilePath(kernel));
                }
            }
        }
    }
}

// /Ar keeps a failed run's window open: that needs a display as the plain
// window does.
TEST_F(WithoutDisplay, TheWindowSaysItNeedsADisplayAndEnds)
{
    const struct
    {
        const char *language;
        const char *unset;
        const char *unopened;
    } languages[] = {{"en", "No display: DISPLAY and WAYLAND_DISPLAY are unset", "No display: %1 cannot be opened"},
                     {"ru", "Нет экрана: DISPLAY и WAYLAND_DISPLAY не заданы", "Нет экрана: %1 не открывается"}};
    for (const auto &language : languages) {
        SCOPED_TRACE(language.language);
        SetLanguage(language.language);
        for (const Screenless &screenless : screenlessCases()) {
            SCOPED_TRACE(screenless.name);
            const std::string words = screenless.unopened.empty()
                                          ? std::string(language.unset)
                                          : QString::fromUtf8(language.unopened)
                                                .arg(QString::fromStdString(screenless.unopened))
                                                .toStdString();
            for (const Kernel &kernel : kKernels) {
                SCOPED_TRACE(kernel.program);
                for (const QStringList &arguments : {QStringList{"guide.tpl"}, QStringList{"guide.tpl", "/Ar"}}) {
                    SCOPED_TRACE(arguments.join(' ').toStdString());
                    const programrun::RunResult result = Run(kernel, arguments, screenless.environment);
                    EXPECT_EQ(result.exitCode, 1) << "ended by a signal or not at all: " << result.errors;
                    EXPECT_TRUE(result.lines.empty());
                    EXPECT_EQ(result.errors.rfind(kernel.prefix, 0), 0u) << result.errors;
                    EXPECT_NE(result.errors.find(words), std::string::npos) << result.errors;
                    EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << "not one line: " << result.errors;
                    // The way to calculate without a window.
                    const std::string name = QFileInfo(kernel.program).fileName().toStdString();
                    EXPECT_NE(result.errors.find(name + " "), std::string::npos) << result.errors;
                    EXPECT_NE(result.errors.find(".tpl /Arb"), std::string::npos) << result.errors;
                    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("guide.t"))) << "the window ran the task";
                }
            }
        }
    }
}

}  // namespace
