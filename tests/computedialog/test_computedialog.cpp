/*
 * Drives the real compute dialog with a made-up check: two functions stand in for the device
 * listing and the self-tests and answer from globals. A test fills those globals first, then
 * creates the dialog, which starts its check at once and emits checkFinished; the labels, table
 * and selector are read after that. Accepting the dialog writes the settings file, which the
 * fixture deletes before each test. Two tests take the fakes out again, for a simulated missing
 * library and for a real run on PoCL.
 */
#include "computedialog.h"
#include "translatedtestenvironment.h"
#include "umxclapi.h"
#include "umxi18n.h"
#include "umxselftest.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>

using namespace umxcompute;

namespace {

// GoogleTest owns and deletes the environment; registering it during static initialisation puts it
// in place before the tests run.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TranslatedTestEnvironment("test_computedialog"));

// The cards and test results the fake check reports.
QVector<Device> g_devices;
// Kept in step with g_devices: entry i is the result for card i.
QVector<SelfTestResult> g_tests;
// Milliseconds the fake listing sleeps, so that a test can act while the check is running.
int g_inventoryDelayMs = 0;

Inventory fakeInventory()
{
    if (g_inventoryDelayMs > 0)
        QThread::msleep(static_cast<unsigned long>(g_inventoryDelayMs));
    Inventory inventory;
    inventory.diagnosis = Diagnosis::Ok;
    inventory.platforms = 1;
    inventory.devices = g_devices;
    return inventory;
}

// Ignores the devices passed in, so the prepared results have to match the prepared cards.
QVector<SelfTestResult> fakeSelfTests(const QVector<Device>&)
{
    return g_tests;
}

// A card with double precision that passed at the given speed (ns per node
// and step; the processor's figure beside it).
void addPassedCard(const char* name, double gpuNs, double cpuNs = 1.0)
{
    Device device;
    // Both numbers are the list's size before the append, so cards count 0, 1, 2. They agree
    // because every fake card has double precision.
    device.index = g_devices.size();
    device.kernelCard = g_devices.size();
    device.name = QString::fromLatin1(name);
    device.platform = QStringLiteral("Fake OpenCL");
    device.version = QStringLiteral("OpenCL 3.0");
    device.driver = QStringLiteral("1.2.3");
    device.globalMemory = 8ull << 30;
    device.maxBuffer = 2ull << 30;
    device.computeUnits = 40;
    device.clockMhz = 1800;
    device.fp64 = true;
    g_devices.append(device);
    SelfTestResult test;
    // Everything succeeds by default; a test that wants a failure clears flags in g_tests
    // afterwards.
    test.ran = test.passed = test.contextOk = test.programBuilt = test.bitExact = true;
    test.device = device.kernelCard;
    test.name = device.name;
    test.driver = device.driver;
    test.speedMeasured = true;
    test.speedGrid = 512;
    test.gpuNsPerNode = gpuNs;
    test.cpuNsPerNode = cpuNs;
    test.cpuThreads = 8;
    test.bandwidth = 300;
    g_tests.append(test);
}

class ComputeDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings saved by an earlier test would otherwise influence which card the dialog
        // proposes.
        QFile::remove(settingsPath());
        g_devices.clear();
        g_tests.clear();
        g_inventoryDelayMs = 0;
        // Needed before any dialog is created, since the check begins with it.
        ComputeDialog::setCheckFunctionsForTest(&fakeInventory, &fakeSelfTests);
    }
    void TearDown() override
    {
        // Null brings the real check functions back.
        ComputeDialog::setCheckFunctionsForTest(nullptr, nullptr);
        unsetenv("UMX_COMPUTE_SIMULATE");
    }
    // A dialog whose check has finished.
    std::unique_ptr<ComputeDialog> checked()
    {
        auto dialog = std::make_unique<ComputeDialog>();
        // Connected before wait() runs the event loop; wait() succeeds just for a signal that
        // arrives while it is waiting.
        QSignalSpy finished(dialog.get(), &ComputeDialog::checkFinished);
        // A real self-test builds an OpenCL program: slow on a busy machine.
        EXPECT_TRUE(finished.wait(180000));
        // A timeout is recorded as a failure but the dialog is still returned, as ASSERT macros
        // cannot be used in a function with a return value.
        return dialog;
    }
    // These helpers find widgets by object name, so renaming one in the dialog means changing it
    // here too.
    static QString statusText(ComputeDialog* d) { return d->findChild<QLabel*>("umxComputeStatus")->text(); }
    static QString details(ComputeDialog* d) { return d->findChild<QLabel*>("umxComputeDetails")->text(); }
    static QTreeWidget* table(ComputeDialog* d) { return d->findChild<QTreeWidget*>("umxComputeTable"); }
};

TEST_F(ComputeDialogTest, WithoutOpenClTheProcessorIsSavedWithAFailedCheck)
{
    // The simulation variable acts on the real inventory(), so the fakes have to go first.
    ComputeDialog::setCheckFunctionsForTest(nullptr, nullptr);
    setenv("UMX_COMPUTE_SIMULATE", "NoLibrary", 1);
    // Taking the expected text from the same function keeps the test independent of its wording.
    const Inventory expected = inventory();
    ASSERT_EQ(expected.diagnosis, Diagnosis::NoLibrary);
    auto dialog = checked();
    EXPECT_FALSE(dialog->findChild<QCheckBox*>()->isEnabled());
    auto* diagnosis = dialog->findChild<QLabel*>("umxComputeDiag");
    EXPECT_FALSE(diagnosis->isHidden());
    EXPECT_EQ(diagnosis->text(), expected.diagnosisText);
    EXPECT_TRUE(statusText(dialog.get()).contains(QStringLiteral("No video card can be used")));
    EXPECT_TRUE(details(dialog.get()).contains(QStringLiteral("No video card to show.")));

    // Two seconds of slack, as a stored time may lose its fraction of a second and then seem older
    // than the click.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const Settings saved = loadSettings();
    // OK stores a choice even after a failed check: the processor, with card 0 as the saved
    // device.
    EXPECT_FALSE(saved.useGpu);
    EXPECT_EQ(saved.device, 0);
    EXPECT_TRUE(saved.deviceSaved);
    EXPECT_FALSE(saved.lastOk);
    EXPECT_TRUE(saved.lastName.isEmpty());
    EXPECT_GE(saved.lastDate, before);
}

TEST_F(ComputeDialogTest, FastestPassedCardIsProposedUnlessASavedOnePassed)
{
    // Figures are times, so lower is faster: 0.4 beats 0.9 and card 1 is proposed.
    addPassedCard("Card A", 0.9);
    addPassedCard("Card B", 0.4);
    {
        auto dialog = checked();
        EXPECT_EQ(dialog->settings().device, 1);
        auto* selector = dialog->findChild<QComboBox*>();
        EXPECT_FALSE(selector->isHidden());
        EXPECT_EQ(selector->count(), 2);
        EXPECT_EQ(selector->currentData().toInt(), 1);
        EXPECT_FALSE(selector->isEnabled()) << "only while the box is ticked";
        dialog->findChild<QCheckBox*>()->setChecked(true);
        EXPECT_TRUE(selector->isEnabled());
        EXPECT_TRUE(statusText(dialog.get()).contains(QStringLiteral("2 video cards are")));
    }
    // The first dialog closed without OK, so this is the first choice on file. It names the slower
    // card, which must win over the faster one.
    Settings s;
    s.device = 0;
    saveSettings(s);
    auto dialog = checked();
    EXPECT_EQ(dialog->settings().device, 0) << "the saved card that passed stays";
}

TEST_F(ComputeDialogTest, OnePassedCardHidesTheSelectorAndOkSavesIt)
{
    addPassedCard("Only card", 0.5);
    auto dialog = checked();
    EXPECT_TRUE(dialog->findChild<QComboBox*>()->isHidden());
    EXPECT_TRUE(statusText(dialog.get()).contains(QStringLiteral("the video card is ready")));
    // 1.0 ns on the processor against 0.5 ns on the card gives 2.0.
    EXPECT_TRUE(details(dialog.get()).contains(QStringLiteral("×2.0")));
    EXPECT_EQ(table(dialog.get())->topLevelItem(0)->text(3), QStringLiteral("Passed"));
    dialog->findChild<QCheckBox*>()->setChecked(true);
    dialog->accept();
    const Settings saved = loadSettings();
    EXPECT_TRUE(saved.useGpu);
    EXPECT_EQ(saved.device, 0);
    EXPECT_TRUE(saved.lastOk);
    EXPECT_EQ(saved.lastName, QStringLiteral("Only card"));
}

// 1.0 / 0.9 is about 1.1, too little to be called a speed-up; the card still passes and may be
// used.
TEST_F(ComputeDialogTest, CardBarelyFasterThanTheProcessorGivesNoSpeedUp)
{
    addPassedCard("Slow card", 0.9, 1.0);
    auto dialog = checked();
    EXPECT_EQ(table(dialog.get())->topLevelItem(0)->text(3), QStringLiteral("Passed (no speed-up)"));
}

TEST_F(ComputeDialogTest, FailedCompilerStopsTheDetailsAfterItsLine)
{
    addPassedCard("Broken card", 0.5);
    // contextOk stays true, so the failure belongs to the compile step and the later comparison
    // line must not appear.
    SelfTestResult& test = g_tests.first();
    test.passed = test.programBuilt = test.bitExact = test.speedMeasured = false;
    test.error = QStringLiteral("clBuildProgram failed");
    test.buildLog = QString(700, QLatin1Char('x'));
    auto dialog = checked();
    const QString text = details(dialog.get());
    EXPECT_TRUE(text.contains(QStringLiteral("The driver compiled the calculation program")));
    EXPECT_FALSE(text.contains(QStringLiteral("bit for bit")));
    EXPECT_TRUE(text.contains(QStringLiteral("clBuildProgram failed")));
    // Of the 700 characters of log exactly 600 are shown: a run of 600 is found, one of 601 is
    // not.
    EXPECT_TRUE(text.contains(QString(600, QLatin1Char('x'))));
    EXPECT_FALSE(text.contains(QString(601, QLatin1Char('x'))));
    EXPECT_TRUE(dialog->findChild<QLabel*>("umxComputeDiag")->text().contains(QStringLiteral("Check again")));
}

TEST_F(ComputeDialogTest, SixCardsShowFiveRowsAndScroll)
{
    for (int i = 0; i < 6; ++i)
        addPassedCard("Card", 0.5);
    auto dialog = checked();
    QTreeWidget* t = table(dialog.get());
    EXPECT_EQ(t->topLevelItemCount(), 6);
    // Has to follow the dialog's own sum: five rows of at least 20 pixels, the header, the frame
    // on both sides and 8 pixels more. A row hint of 17 counts as 20, giving 100 for the rows.
    const int row = std::max(t->sizeHintForRow(0), 20);
    EXPECT_EQ(t->height(), 5 * row + t->header()->sizeHint().height() + 2 * t->frameWidth() + 8);
}

TEST_F(ComputeDialogTest, OkWhileTheCheckRunsDoesNothing)
{
    addPassedCard("Card", 0.5);
    // Long enough for accept() to be called before the check ends.
    g_inventoryDelayMs = 300;
    ComputeDialog dialog;
    EXPECT_TRUE(dialog.isBusy());
    dialog.accept();
    // 0 is the result a QDialog starts with, so accept() was ignored, not carried out.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_FALSE(QFile::exists(settingsPath()));
    // Waits for the end, so the check does not still read the globals when the next test clears
    // them.
    QSignalSpy finished(&dialog, &ComputeDialog::checkFinished);
    EXPECT_TRUE(finished.wait(20000));
}

TEST_F(ComputeDialogTest, FreshInstallationNamesTheSettingsFile)
{
    // SetUp removed the settings file, so the line describes the defaults.
    addPassedCard("Card", 0.5);
    auto dialog = checked();
    const QString saved = dialog->findChild<QLabel*>("umxComputeLast")->text();
    EXPECT_TRUE(saved.startsWith(QStringLiteral("Saved: calculations on the processor. Settings file: ")));
    EXPECT_TRUE(saved.contains(QStringLiteral("Compute.ini")));
}

TEST_F(ComputeDialogTest, RealSelfTestPassesOnThePoclDevice)
{
    ComputeDialog::setCheckFunctionsForTest(nullptr, nullptr);
    SetClDeviceTypeMaskForTest(CL_DEVICE_TYPE_ALL);
    auto dialog = checked();
    // Set back before the assertions, because a failing ASSERT leaves the test at once.
    SetClDeviceTypeMaskForTest(CL_DEVICE_TYPE_GPU);
    ASSERT_EQ(dialog->report().diagnosis, Diagnosis::Ok) << dialog->report().diagnosisText.toStdString();
    ASSERT_GE(table(dialog.get())->topLevelItemCount(), 1);
    // Just the start is compared: PoCL runs on the processor itself, so the verdict may add that
    // there is no speed-up.
    EXPECT_TRUE(table(dialog.get())->topLevelItem(0)->text(3).startsWith(QStringLiteral("Passed")))
        << details(dialog.get()).toStdString();
}

// Pictures for a person to look at, with UMX_SCREENSHOT_DIR set.
class ComputeDialogOnScreen : public ComputeDialogTest {
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp at once and the test body is not run, so nothing below is
        // prepared without an X screen.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X screen";
        ComputeDialogTest::SetUp();
        theme::setProgramId(QStringLiteral("plavex_x"));
        theme::install();
    }
};

TEST_F(ComputeDialogOnScreen, PicturesInBothLanguages)
{
    // 1.6 / 0.4 is a fourfold speed-up and 1.0 / 0.9 hardly any, so the pictures show both
    // verdicts.
    addPassedCard("Radeon Test 7900", 0.4, 1.6);
    addPassedCard("GeForce Test 3060", 0.9, 1.0);
    for (bool russian : {true, false}) {
        // 1 is Russian and 2 is English; chosen before the dialog is created, so its texts start
        // in that language.
        umxi18n::setLanguage(russian ? 1 : 2);
        ComputeDialog dialog;
        dialog.show();
        QSignalSpy finished(&dialog, &ComputeDialog::checkFinished);
        ASSERT_TRUE(finished.wait(20000));
        // Lets the window repaint with the results before the picture is taken.
        QTest::qWait(100);
        EXPECT_EQ(dialog.windowTitle(), russian ? QString::fromUtf8("Расчёт на GPU") : QStringLiteral("Compute"));
        saveScreenshot(&dialog, russian ? QStringLiteral("compute_ru.png") : QStringLiteral("compute_en.png"));
    }
    // The language is process-wide, and the other tests compare English texts.
    umxi18n::setLanguage(2);
}

} // namespace
