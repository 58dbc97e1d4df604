/*
 * Tests how the choice between processor and video card follows from command-line switches, the
 * UMX_GPU variable and the saved settings. applyMode hands a saved card to the solver by setting
 * the variable to the card number plus one, and statusText reads the same sources to describe the
 * outcome. The environment and the command line are shared by the whole process, so the tables for
 * these two functions set their start values anew for each row. Settings go to a temporary folder,
 * which must exist before anything is saved or loaded.
 */
#include "umxcompute.h"
#include "umxcomputeswitches.h"
#include "umxi18nstate.h"
#include "computetestenv.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

// This process starts with UMX_GPU set but empty, which must count as absent.
const bool g_startEmpty = [] { return setenv("UMX_GPU", "", 1) == 0; }();

// The part of the settings that the tables vary. Driver and date keep their defaults.
struct Saved {
    bool useGpu;
    int device;
    bool lastOk;
    const char* name;
};

// Writes to the current configuration folder, so a ScopedConfigHome must be alive. ASSERT_TRUE
// needs a void function and leaves only this helper on failure, not the calling test.
void save(const Saved& saved)
{
    umxcompute::Settings s;
    s.useGpu = saved.useGpu;
    s.device = saved.device;
    s.lastOk = saved.lastOk;
    s.lastName = QString::fromUtf8(saved.name);
    ASSERT_TRUE(umxcompute::saveSettings(s));
}

// Keeps an unset variable (nullopt) apart from an empty one, and copies the text because a later
// setenv may invalidate the pointer from getenv.
std::optional<std::string> umxGpu()
{
    const char* value = std::getenv("UMX_GPU");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void setUmxGpu(const char* value)
{
    if (value)
        setenv("UMX_GPU", value, 1);
    else
        unsetenv("UMX_GPU");
}

struct ApplyCase {
    const char* what;
    QStringList arguments;
    const char* before; // UMX_GPU before the call, null = unset
    std::optional<Saved> saved;
    const char* after;  // null = removed
};

// Without a switch the saved card decides: card 3 with a passed check gives "4", while a failed
// check, the processor setting or a missing file removes the variable. A CPU switch removes it
// too. A GPU switch leaves it as it was, so "5" stays "5" and an unset variable stays unset.
TEST(ComputeChoice, ApplyModeHandsTheSolverOnlyAPassedSavedCardUnlessASwitchDecides)
{
    ASSERT_TRUE(g_startEmpty);
    const ApplyCase cases[] = {
        // First call of the process: its start value is the empty text.
        {"empty variable at start counts as absent", {}, "", Saved{true, 1, true, ""}, "2"},
        {"CPU switch removes a passed saved card", {"/CPU"}, "7", Saved{true, 1, true, ""}, nullptr},
        {"CPU switch in lower case with a dash", {"task.tsk", "-cpu"}, "2", Saved{true, 0, true, ""}, nullptr},
        {"GPU switch with a card leaves no variable alone", {"/GPU:2"}, nullptr, Saved{true, 0, true, ""}, nullptr},
        {"GPU switch leaves an existing variable", {"-gpu=1"}, "5", Saved{true, 0, true, ""}, "5"},
        {"saved card whose check failed stays off the card", {}, "4", Saved{true, 1, false, ""}, nullptr},
        {"saved card 0 with a passed check", {}, nullptr, Saved{true, 0, true, ""}, "1"},
        {"saved card 3 with a passed check", {}, nullptr, Saved{true, 3, true, ""}, "4"},
        {"processor chosen despite a passed check", {}, "2", Saved{false, 3, true, ""}, nullptr},
        {"no settings file", {}, "2", std::nullopt, nullptr},
        {"GPUS is no switch, the saved card applies", {"/GPUS"}, nullptr, Saved{true, 0, true, ""}, "1"},
        {"a backslash starts no switch", {"\\CPU"}, nullptr, Saved{true, 2, true, ""}, "3"},
        {"a switch inside an argument with a blank is no switch", {"a /CPU"}, nullptr, Saved{true, 0, true, ""}, "1"},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row keeps the settings of the row before out of reach; the row
        // without a settings file depends on that.
        ScopedConfigHome home;
        if (c.saved)
            save(*c.saved);
        setUmxGpu(c.before);
        umxcompute::applyMode(c.arguments);
        const auto got = umxGpu();
        if (c.after) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.after);
        } else {
            // The streamed *got is evaluated only when the expectation fails, that is, when there
            // is a value to show.
            EXPECT_FALSE(got.has_value()) << *got;
        }
    }
}

// A switch starts with a slash or a dash, ignores case, and its name must end at the end of the
// argument, a colon or an equals sign. So /Gpu:1 counts, but /GPUS and x/GPU do not.
TEST(ComputeChoice, HasSwitchAgreesWithTheSolversRecogniser)
{
    struct Case {
        QStringList arguments;
        const char* name;
        bool expected;
    };
    const Case cases[] = {
        {{"/CPU"}, "CPU", true},
        {{"-cpu"}, "CPU", true},
        {{"x", "/Gpu:1"}, "GPU", true},
        {{"-GPU=2"}, "GPU", true},
        {{"/GPU"}, "GPU", true},
        {{"/GPUS"}, "GPU", false},
        {{"\\GPU"}, "GPU", false},
        {{"x/GPU"}, "GPU", false},
        {{"task /GPU"}, "GPU", false},
        {{"/GPU"}, "CPU", false},
        {{"/CPU"}, "GPU", false},
        {{}, "CPU", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString() + " " + c.name);
        EXPECT_EQ(umxcompute::hasSwitch(c.arguments, c.name), c.expected);
        // The solver's scan of the same command line must agree.
        std::string raw;
        // Builds a block with a zero byte after each argument: "x", "/Gpu:1" becomes x, zero,
        // /Gpu:1, zero. The zero must be added as a character, since the string literal "\0" would
        // append nothing.
        for (const QString& a : c.arguments)
            raw += a.toStdString() + '\0';
        const sComputeSwitches solver = ScanComputeSwitches(JoinCommandLine(raw).c_str());
        EXPECT_EQ(QString(c.name) == "CPU" ? solver.bCpu : solver.bGpu, c.expected);
    }
}

TEST(ComputeChoice, SettingsRoundTripKeepsEveryField)
{
    ScopedConfigHome home;
    umxcompute::Settings s;
    s.useGpu = true;
    s.device = 2;
    s.lastName = QStringLiteral("Radeon «Pro» W7800");
    // QSettings treats an unquoted comma in an INI file as a list separator, so this value comes
    // back whole only if it is escaped on saving.
    s.lastDriver = QStringLiteral("3625.0 (HSA1.1,LC)");
    // Whole seconds, so the comparison below also holds for a stored format that drops
    // milliseconds.
    s.lastDate = QDateTime(QDate(2024, 5, 17), QTime(14, 3, 9));
    s.lastOk = true;
    ASSERT_TRUE(umxcompute::saveSettings(s));
    EXPECT_TRUE(QFile::exists(home.dir.path() + "/config/UMX_Suite_Qt/Compute.ini"));
    const umxcompute::Settings r = umxcompute::loadSettings();
    EXPECT_TRUE(r.useGpu);
    EXPECT_EQ(r.device, 2);
    // Nothing above sets deviceSaved; loading derives it from the presence of the Device key.
    EXPECT_TRUE(r.deviceSaved);
    EXPECT_EQ(r.lastName, s.lastName);
    EXPECT_EQ(r.lastDriver, s.lastDriver);
    EXPECT_EQ(r.lastDate, s.lastDate);
    EXPECT_TRUE(r.lastOk);
}

// A Device key that is present but unusable still counts as saved: "first" reads as device 0 with
// deviceSaved true, an empty file as device 0 with deviceSaved false.
TEST(ComputeChoice, OddStoredValuesReadAsSafeDefaults)
{
    struct Case {
        const char* what;
        const char* ini;
        int device;
        bool deviceSaved;
        bool dateValid;
        bool useGpu;
    };
    const Case cases[] = {
        {"negative device reads as 0", "[Compute]\nDevice=-5\nUseGpu=true\n", 0, true, false, true},
        {"non-number device reads as 0", "[Compute]\nDevice=first\n", 0, true, false, false},
        {"a word in place of the date", "[LastCheck]\nDate=yesterday\n", 0, false, false, false},
        {"an ISO date", "[LastCheck]\nDate=2023-01-02T03:04:05\n", 0, false, true, false},
        {"empty file", "", 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedConfigHome home;
        const QString path = umxcompute::settingsPath();
        ASSERT_TRUE(path.startsWith(home.dir.path()));
        // The temporary folder starts empty, and QFile::open does not create parent folders.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.ini);
        // Closing flushes the text to disk before loadSettings reads the file.
        f.close();
        const umxcompute::Settings s = umxcompute::loadSettings();
        EXPECT_EQ(s.device, c.device);
        EXPECT_EQ(s.deviceSaved, c.deviceSaved);
        EXPECT_EQ(s.lastDate.isValid(), c.dateValid);
        EXPECT_EQ(s.useGpu, c.useGpu);
    }
}

// Default settings hold an invalid date. The key must still be written, with empty text, so the
// file is read back directly here instead of through loadSettings.
TEST(ComputeChoice, InvalidDateIsSavedAsEmptyText)
{
    ScopedConfigHome home;
    umxcompute::Settings s;
    s.lastName = QStringLiteral("x");
    ASSERT_TRUE(umxcompute::saveSettings(s));
    QSettings raw(umxcompute::settingsPath(), QSettings::IniFormat);
    EXPECT_TRUE(raw.contains("LastCheck/Date"));
    EXPECT_EQ(raw.value("LastCheck/Date").toString(), QString());
    EXPECT_EQ(raw.value("Compute/UseGpu").toString(), QString("false"));
}

TEST(ComputeChoice, SavingIntoAnUnwritableFolderReportsFailure)
{
    ScopedConfigHome home;
    // A file where the folder should be makes the store unwritable.
    QFile blocker(home.dir.path() + "/config/UMX_Suite_Qt");
    // The blocker has only stored its name so far, so its parent folder can still be made before
    // open creates the file.
    QDir().mkpath(home.dir.path() + "/config");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(umxcompute::saveSettings(umxcompute::Settings()));
}

// One row for statusText; application tells whether a QCoreApplication exists during the call, as
// switches count only then.
struct StatusCase {
    const char* what;
    bool application;
    const char* commandLine;
    const char* umxGpu;
    std::optional<Saved> saved;
    const char* expected;
};

// With an application, /CPU beats the variable, and the variable beats /GPU. The variable counts
// from one and the switch from zero: "3" and /GPU:2 both mean video card 2. The saved name appears
// only when the saved device is the card in use and the name is not empty. The values "0" and
// "0x3" name no card.
TEST(ComputeChoice, StatusTextNamesTheDeviceTheSolverWillUse)
{
    const StatusCase cases[] = {
        {"CPU switch beats the variable", true, "umx_qzx /CPU", "2", Saved{true, 1, true, "Card B"}, "Compute: CPU"},
        {"GPU switch with a card and a generic name", true, "umx_qzx /GPU:2", nullptr, Saved{true, 1, true, "Card B"},
         "Compute: GPU — video card 2"},
        {"GPU switch with the saved card uses its name", true, "umx_qzx -gpu=2", nullptr, Saved{true, 2, true, "Card C"},
         "Compute: GPU — Card C"},
        {"variable wins over the GPU switch", true, "umx_qzx /GPU:0", "3", std::nullopt, "Compute: GPU — video card 2"},
        {"variable without an application", false, "umx_qzx /CPU", "3", std::nullopt, "Compute: GPU — video card 2"},
        {"switches need an application", false, "umx_qzx /GPU", nullptr, std::nullopt, "Compute: CPU"},
        {"GPU alone is card 0", true, "umx_qzx /GPU", nullptr, std::nullopt, "Compute: GPU — video card 0"},
        {"GPUX is passed over", true, "umx_qzx /GPUX /GPU:1", nullptr, std::nullopt, "Compute: GPU — video card 1"},
        {"hexadecimal variable is not a card, as for the solver", false, "umx_qzx", "0x3", std::nullopt,
         "Compute: CPU"},
        {"zero variable is absent", true, "umx_qzx", "0", std::nullopt, "Compute: CPU"},
        {"empty saved name gives the generic text", true, "umx_qzx /GPU", nullptr, Saved{true, 0, true, ""},
         "Compute: GPU — video card 0"},
        {"negative card leaves the solver on the processor", true, "umx_qzx /GPU:-1", nullptr, std::nullopt,
         "Compute: CPU"},
        {"no switch, no variable", true, "umx_qzx task.tsk", nullptr, Saved{true, 0, true, "Card A"},
         "Compute: CPU"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedConfigHome home;
        if (c.saved)
            save(*c.saved);
        setUmxGpu(c.umxGpu);
        SetCommandLineForTest(c.commandLine);
        // The pointer ends the application with its row, since Qt allows one instance at a time
        // and the rows without an application need none alive.
        std::unique_ptr<QCoreApplication> app;
        int argc = 1;
        char name[] = "umx_qzx";
        char* argv[] = {name, nullptr};
        if (c.application)
            app = std::make_unique<QCoreApplication>(argc, argv);
        EXPECT_EQ(umxcompute::statusText().toStdString(), c.expected);
    }
    SetCommandLineForTest(nullptr);
}

// The language flag is shared state and is put back on the last line. The checks in between are
// EXPECT, which do not leave the test early and so cannot skip that line.
TEST(ComputeChoice, StatusTextFollowsTheLanguage)
{
    ScopedConfigHome home;
    setUmxGpu("2");
    auto& state = umxi18n::detail::state();
    const bool was = state.russian;
    state.russian = true;
    EXPECT_EQ(umxcompute::statusText().toStdString(), "Расчёт: GPU — видеокарта 1");
    setUmxGpu(nullptr);
    EXPECT_EQ(umxcompute::statusText().toStdString(), "Расчёт: CPU");
    state.russian = was;
}

} // namespace
