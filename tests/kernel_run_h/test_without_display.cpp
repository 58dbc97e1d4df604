// Both kernel programs on a compute server: no display and no platform
// named. An unattended run calculates as on a desktop; the window says it
// needs a display and ends, in the user's language.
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

struct Kernel
{
    const char *program;
    const char *prefix;
};

const Kernel kKernels[] = {{UMX_QZX_PATH, "[Plavex_X] "}, {UMX_QZH_PATH, "[Plavex_H] "}};

class WithoutDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(programrun::WriteText(m_dir.filePath("guide.tpl"),
                                          programrun::ReadText(UMX_TEST_DATA_DIR "/kernel_run_h/guide.tpl")));
    }
    programrun::RunResult Run(const Kernel &kernel, const QStringList &arguments)
    {
        return programrun::Run(kernel.program, m_dir.path(), m_dir.path(), arguments, kNoDisplay);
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
    for (const Kernel &kernel : kKernels) {
        SCOPED_TRACE(kernel.program);
        for (const char *mode : {"/Arb", "/d"}) {
            SCOPED_TRACE(mode);
            QFile::remove(m_dir.filePath("guide.t"));
            const programrun::RunResult result = Run(kernel, {"guide.tpl", mode, "/CPU"});
            EXPECT_EQ(result.exitCode, 0) << result.errors;
            ASSERT_FALSE(result.lines.empty()) << result.errors;
            EXPECT_EQ(result.lines.back(), std::string(kernel.prefix) + "RESULT 0: OK - all steps are calculated");
            EXPECT_TRUE(QFileInfo::exists(m_dir.filePath("guide.t")));
        }
        // Nothing to calculate is said on the console all the same.
        const programrun::RunResult missing = Run(kernel, {"missing.tpl", "/Arb"});
        EXPECT_EQ(missing.exitCode, 1) << missing.errors;
        ASSERT_FALSE(missing.lines.empty()) << missing.errors;
        EXPECT_EQ(missing.lines.back(),
                  std::string(kernel.prefix) + "RESULT 1: ERROR in .tpl file - calculation is not done");
    }
}

// /Ar keeps a failed run's window open: that needs a display as the plain
// window does.
TEST_F(WithoutDisplay, TheWindowSaysItNeedsADisplayAndEnds)
{
    const struct
    {
        const char *language;
        const char *words;
    } languages[] = {{"en", "No display: DISPLAY and WAYLAND_DISPLAY are unset"},
                     {"ru", "Нет экрана: DISPLAY и WAYLAND_DISPLAY не заданы"}};
    for (const auto &language : languages) {
        SCOPED_TRACE(language.language);
        SetLanguage(language.language);
        for (const Kernel &kernel : kKernels) {
            SCOPED_TRACE(kernel.program);
            for (const QStringList &arguments : {QStringList{"guide.tpl"}, QStringList{"guide.tpl", "/Ar"}}) {
                SCOPED_TRACE(arguments.join(' ').toStdString());
                const programrun::RunResult result = Run(kernel, arguments);
                EXPECT_EQ(result.exitCode, 1) << "ended by a signal or not at all: " << result.errors;
                EXPECT_TRUE(result.lines.empty());
                EXPECT_EQ(result.errors.rfind(kernel.prefix, 0), 0u) << result.errors;
                EXPECT_NE(result.errors.find(language.words), std::string::npos) << result.errors;
                // The way to calculate without a window.
                const std::string name = QFileInfo(kernel.program).fileName().toStdString();
                EXPECT_NE(result.errors.find(name + " "), std::string::npos) << result.errors;
                EXPECT_NE(result.errors.find(".tpl /Arb"), std::string::npos) << result.errors;
                EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("guide.t"))) << "the window ran the task";
            }
        }
    }
}

}  // namespace
