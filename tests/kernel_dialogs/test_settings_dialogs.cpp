// The output-format dialog and the melody sheet as the view's commands run
// them, the calculation-time dialog on a finished run, and the dialogs on a
// real screen in both languages.
#include "cwinapp.h"
#include "guitestenvironment.h"
#include "kerneldialogs.h"
#include "kerneldialogstestkit.h"
#include "messagehook.h"
#include "mfcmessagemap.h"
#include "plavo_hdoc.h"
#include "plavo_hview.h"
#include "umxcalctimereport.h"
#include "umxdialogcalctime.h"
#include "umxdialogfitter.h"
#include "umxdialogstatistics.h"
#include "umxkernelmode.h"
#include "umxmelody.h"
#include "umxoutputformat.h"
#include "umxqzh_dialogblock.h"
#include "umxqzh_dialogformatoutfile.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <climits>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QGroupBox>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The order must match that of CurrentFormats(), because the tests compare the two lists element
// by element.
const char *const kFormatNames[] = {"IDC_UMXSTATISTICSTOPOLOGYOUT", "IDC_UMXSTATISTICST2",
                                    "IDC_UMXSTATISTICSWAVELENGHTDELT", "IDC_UMXBLOCKDX7",
                                    "IDC_UMXBLOCKDX8", "IDC_UMXBLOCKDX9"};

QStringList ShownFormats(QWidget *dialog)
{
    QStringList shown;
    for (const char *name : kFormatNames)
        shown << ControlText(dialog, name);
    return shown;
}

QStringList CurrentFormats()
{
    // Reads the stored formats, where ShownFormats reads the edits. A test can thus tell what the
    // user sees from what has been taken over.
    return {GetFormatnT(), GetFormatdT(), GetFormatnB(), GetFormatdInp(), GetFormatdOut(), GetFormatdOutField()};
}

std::vector<std::string> g_messages;
// The hook is a plain function without captures, so the messages go to a global list. A null text
// is kept as an empty one, since a std::string can't be built from a null pointer.
void RememberMessage(const char *text) { g_messages.push_back(text ? text : ""); }

// Collects the program's messages for the life of the object, so a test can count them. The
// previous hook comes back at the end, also when an ASSERT leaves the test early.
class MessageCapture
{
public:
    MessageCapture()
    {
        // The list outlives the object, so it is emptied here to keep out messages of an earlier
        // test.
        g_messages.clear();
        m_previous = UmxMessageHook.exchange(&RememberMessage);
    }
    ~MessageCapture() { UmxMessageHook = m_previous; }

private:
    UmxMessageHookFn m_previous;
};

// The button closes the first dialog with the edits handed over, and a second dialog then opens
// with the defaults. The test follows both through one call of EditOutputFormats.
TEST(KernelFormatDialog, SetDefaultHandsOverTheEditsThenShowsTheDefaultsAgain)
{
    // The formats are global state, so the expected defaults hold only after a reset.
    ResetOutputFormats();
    MessageCapture messages;
    const QStringList defaults = CurrentFormats();
    EXPECT_EQ(defaults, (QStringList{"%9d", "%15.7g", "%4d", "%15.7g", "%15.7g", ""}));

    QStringList firstShown;
    QStringList secondShown;
    whenModalShown([&](QDialog *dialog) {
        firstShown = ShownFormats(dialog);
        TypeInto(dialog, "IDC_UMXSTATISTICST2", QStringLiteral("%10.3e"));
        TypeInto(dialog, "IDC_UMXSTATISTICSWAVELENGHTDELT", QStringLiteral("%12345d"));
        // Queued before the click, the timer fires when an event loop runs again and sets up the
        // callback for the dialog that opens next.
        QTimer::singleShot(0, [&] {
            whenModalShown([&](QDialog *again) {
                secondShown = ShownFormats(again);
                TypeInto(again, "IDC_UMXBLOCKDX9", QStringLiteral("%8.3f"));
                again->reject();  // Escape
            });
        });
        Click(dialog, "IDCANCEL");  // "Set default"
    });
    QStringList saved;
    // Each save adds two entries, dT and then nB, as they stand at that moment. The first pair is
    // "%10.3e", kept as typed, and "%4d", the default in place of "%12345d".
    EditOutputFormats([&] { saved << GetFormatdT() << GetFormatnB(); });

    EXPECT_EQ(firstShown, defaults);
    // The edited texts went through the setters: the valid one was kept, the
    // invalid one replaced and the user told; then the defaults came back.
    ASSERT_GE(saved.size(), 2);
    EXPECT_EQ(saved.mid(0, 2), (QStringList{"%10.3e", "%4d"}));
    ASSERT_EQ(g_messages.size(), 1u);
    // rfind with position 0 matches only at the start, so the rest of the message is left open.
    EXPECT_EQ(g_messages[0].rfind("A format is not valid and is replaced by the default.\n", 0), 0u);
    EXPECT_EQ(secondShown, defaults);
    // The "%8.3f" typed into the second dialog must not arrive, because that dialog was left by
    // Escape.
    EXPECT_EQ(CurrentFormats(), defaults);
}

TEST(KernelFormatDialog, EscapeChangesNothingAndOkKeepsAValidEdit)
{
    ResetOutputFormats();
    // A value other than the default "%4d" shows two things: Escape leaves the stored formats
    // alone, and the next dialog opens with the current value, not the default.
    SetFormatnB("%5d");
    MessageCapture messages;
    int saves = 0;
    whenModalShown([](QDialog *dialog) {
        TypeInto(dialog, "IDC_UMXBLOCKDX7", QStringLiteral("%3.1f"));
        dialog->reject();
    });
    EditOutputFormats([&] { ++saves; });
    // The save callback must not run on Escape. The same counter then reaches 1 after OK.
    EXPECT_EQ(saves, 0);
    EXPECT_STREQ(GetFormatdInp(), "%15.7g");
    EXPECT_STREQ(GetFormatnB(), "%5d");

    whenModalShown([](QDialog *dialog) {
        EXPECT_EQ(ControlText(dialog, "IDC_UMXSTATISTICSWAVELENGHTDELT"), QStringLiteral("%5d"));
        TypeInto(dialog, "IDC_UMXBLOCKDX7", QStringLiteral("%3.1f"));
        Click(dialog, "IDOK");
    });
    EditOutputFormats([&] { ++saves; });
    EXPECT_EQ(saves, 1);
    EXPECT_STREQ(GetFormatdInp(), "%3.1f");
    EXPECT_TRUE(g_messages.empty());
    // Puts the defaults back for tests that read the formats without a reset of their own.
    ResetOutputFormats();
}

QWidget *SheetPage(QDialog *sheet, int index)
{
    // Both pages hold controls of the same names, so a search from the sheet could find the wrong
    // one. Page 0 is the melody after a step, page 1 the one after all calculations.
    auto *tabs = sheet->findChild<QTabWidget *>();
    return tabs ? tabs->widget(index) : nullptr;
}

void CheckRadio(QWidget *page, const char *name)
{
    // Checking one button of an exclusive group unchecks the others, so no separate step is needed
    // to clear the old note.
    if (auto *radio = page->findChild<QRadioButton *>(QString::fromLatin1(name)))
        radio->setChecked(true);
}

void ClickSheetOk(QDialog *sheet)
{
    // The sheet's OK belongs to its button box and is found by its role, not by a control name
    // such as IDOK.
    auto *box = sheet->findChild<QDialogButtonBox *>();
    box->button(QDialogButtonBox::Ok)->click();
}

// Runs the sheet three times: bare, with OK, and with Cancel. The bare run shows the sheet's own
// initial state, the others go through EditMelodies, which loads and stores the melodies.
TEST(KernelMelodySheet, ChosenNotesBecomeTheStoredMelody)
{
    ResetMelodies();
    CUmxSoundEffProp sheet("Sound Effects");
    QStringList tabs;
    QString firstInterval;
    bool allEnd = true;
    whenModalShown([&](QDialog *dialog) {
        auto *tabWidget = dialog->findChild<QTabWidget *>();
        for (int i = 0; i < tabWidget->count(); ++i)
            tabs << tabWidget->tabText(i);
        // A new sheet, before the caller fills it.
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 12; ++k) {
                // The End button of the first column is Sound97. The later ones are 13 apart: k =
                // 1 gives 110, k = 2 gives 123 and k = 11 gives 110 + 130 = 240.
                const QString end = k == 0 ? QStringLiteral("IDC_UmxSoundEffects_Sound97")
                                           : QStringLiteral("IDC_UmxSoundEffects_Sound%1").arg(110 + 13 * (k - 1));
                auto *radio = SheetPage(dialog, i)->findChild<QRadioButton *>(end);
                // Once false the flag stays false, and a missing button counts as a failure too.
                allEnd = allEnd && radio && radio->isChecked();
            }
        firstInterval = ControlText(SheetPage(dialog, 0), "IDC_UMXBLOCKDX7");
        dialog->reject();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(tabs, (QStringList{"Melody 1", "Melody 2"}));
    EXPECT_EQ(firstInterval, QStringLiteral("1"));
    EXPECT_TRUE(allEnd);

    // A in column 1 and End in column 2 on the step page; a duration that is
    // no number on the other page.
    whenModalShown([&](QDialog *dialog) {
        QWidget *step = SheetPage(dialog, 0);
        // EditMelodies has filled the page from the stored melody, so it shows 20 here and not the
        // 1 of a bare sheet.
        EXPECT_EQ(ControlText(step, "IDC_UMXBLOCKDX7"), QStringLiteral("20"));
        CheckRadio(step, "IDC_UMXBLOCKDY9");
        CheckRadio(step, "IDC_UmxSoundEffects_Sound110");
        TypeInto(SheetPage(dialog, 1), "IDC_UMXBLOCKDX7", QStringLiteral("fast"));
        ClickSheetOk(dialog);
    });
    int saves = 0;
    EXPECT_EQ(sheet.EditMelodies([&] { ++saves; }), IDOK);
    EXPECT_EQ(saves, 1);
    // Notes count from C as 0, so A is 9, and End follows the twelve notes as 12.
    EXPECT_EQ(sheet.m_StepPage.m_nNotes[0], 9);
    EXPECT_EQ(sheet.m_StepPage.m_nNotes[1], 12);
    int notes[kMelodyNoteCount];
    GetStepFinishMelodyNotes(notes);
    EXPECT_EQ(notes[0], 9);
    EXPECT_EQ(notes[1], 12);
    // The text "fast" is no number and ends up as a duration of 1; it does not keep the sheet from
    // closing with OK.
    EXPECT_EQ(GetAllFinishMelodyDuration(), 1);
    // The profile value carries them: flag, durations, then melody 0.
    const std::string value = FormatSoundEffectsValue(1);
    // Read from the left: sound flag 1, step duration 20, duration 1 of the other melody, then the
    // step notes 9 and 12. The trailing blank keeps 12 from matching a longer number.
    EXPECT_EQ(value.rfind("1 20 1 9 12 ", 0), 0u) << value;

    // Cancel leaves both melodies as they were.
    whenModalShown([&](QDialog *dialog) {
        // This is the C of column 1, so a change that got through would turn the first note from 9
        // into 0 in the value compared below.
        CheckRadio(SheetPage(dialog, 0), "IDC_UMXBLOCKDX8");
        dialog->reject();
    });
    EXPECT_EQ(sheet.EditMelodies([&] { ++saves; }), IDCANCEL);
    EXPECT_EQ(FormatSoundEffectsValue(1), value);
    EXPECT_EQ(saves, 1);
    ResetMelodies();
}

// Goes the whole way from the menu command through the sheet to the profile, where the test above
// hands in its own save callback.
TEST(KernelMelodySheet, ViewCommandSavesTheMelodiesInTheProfile)
{
    ResetMelodies();
    CPlavo_HDoc doc;
    CPlavo_HView view;
    // The view only borrows the document, which lives on this stack; the pointer is cleared again
    // before the two are destroyed.
    view.m_pDocument = &doc;
    whenModalShown([](QDialog *dialog) {
        CheckRadio(SheetPage(dialog, 1), "IDC_UMXBLOCKDY2");  // D first in the end-of-task melody
        ClickSheetOk(dialog);
    });
    DispatchCommand(&view, ID_CONFIG_SOUND_MELODY);
    // The returned buffer belongs to the caller. It is copied into a string first and then
    // released, and a null result becomes an empty text.
    char *stored = AfxGetApp()->GetProfileString("Plavo_H Config", "SoundEffectsFlag", "");
    const std::string value = stored ? stored : "";
    free(stored);
    // The flag comes from the document, so the stored value has to carry its sound setting
    // together with the melodies.
    EXPECT_EQ(value, FormatSoundEffectsValue(doc.IsSound()));
    int notes[kMelodyNoteCount];
    GetAllFinishMelodyNotes(notes);
    // D is two steps above C, hence 2.
    EXPECT_EQ(notes[0], 2);
    view.m_pDocument = nullptr;
    ResetMelodies();
}

// A task run for one step, as the Start Step command runs it.
struct FinishedRun
{
    // Writes a small task into the folder, loads it and calculates it before the constructor
    // returns. The folder also matters later, as the report's proposed path is derived from the
    // task's.
    explicit FinishedRun(const QString &folder)
    {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("filter.tpl"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write((TaskText(QStringLiteral("TIME 0; 0.05;\nFREQ 20;\n")) + QStringLiteral("#EOF\n")).toLatin1());
        // Closing flushes the text to disk, which must happen before LoadCurrentStep() reads the
        // file by its path.
        file.close();
        doc.m_strPathName = path.toLocal8Bit().toStdString();
        doc.LoadCurrentStep();
        doc.CalcOneStep();
    }
    // Owns the computation that the dialogs point to, so the run must outlive every dialog that
    // uses it.
    CPlavo_HDoc doc;
};

TEST(KernelCalcTimeDialog, ShowsTheReportOfAFinishedRunAndExportsIt)
{
    const QString folder = QDir(testHome()).filePath(QStringLiteral("calctime"));
    FinishedRun run(folder);
    // This is the status text of a run without an error. The test stops here otherwise, as the
    // report below needs finished timing data.
    ASSERT_STREQ(run.doc.GetStatusText(), "Error:no");
    const sCalcTimeData data = run.doc.GetComputation()->GetCalcTimeData();
    const std::string expectedName = CalcTimeReportFileName(data.taskPath, data.kernelIdent);
    // Pins the form of the name: the task's folder and base name, then the mode letter. In H mode
    // filter.tpl gives filter.timing_H_linux64.txt beside it.
    EXPECT_EQ(QString::fromStdString(expectedName),
              QDir(folder).filePath(QStringLiteral("filter.timing_%1_linux64.txt")
                                        .arg(umxmode::kHMode ? QStringLiteral("H") : QStringLiteral("X"))));

    MessageCapture messages;
    // The suite's style sheet gives a dialog's text fields their font by
    // kind; the report's columns line up only in its own fixed-pitch font.
    struct SuiteStyleSheet
    {
        SuiteStyleSheet() { qApp->setStyleSheet(theme::styleSheet()); }
        // The style sheet applies to the whole application, so it is taken off again at the end of
        // the test, also when an ASSERT returns early.
        ~SuiteStyleSheet() { qApp->setStyleSheet(QString()); }
    } styleSheet;
    CUmxDialogCalcTime dialog;
    dialog.m_pTiming = run.doc.GetComputation();
    QString report;
    QString proposed;
    QString reportFont;
    bool fixedPitch = false;
    whenModalShown([&](QDialog *widget) {
        report = ControlText(widget, "IDC_UMXCALCTIMETEXT");
        if (QWidget *text = widget->findChild<QWidget *>(QStringLiteral("IDC_UMXCALCTIMETEXT"))) {
            // Style sheet fonts are set when a widget is polished, so this makes sure that the
            // font read next is the final one.
            text->ensurePolished();
            // QFontInfo describes the font really in use, which can differ from the one asked for
            // when that is not installed.
            fixedPitch = QFontInfo(text->font()).fixedPitch();
            reportFont = text->font().toString();
        }
        // Queued before the click, because the export button opens a modal file dialog and Click()
        // returns only after that is closed. The timer fires in the file dialog's own event loop.
        QTimer::singleShot(0, [&] {
            whenModalShown([&](QDialog *files) {
                if (auto *fileDialog = qobject_cast<QFileDialog *>(files))
                    proposed = fileDialog->selectedFiles().value(0);
                // Accepts the proposed name unchanged, so the report must end up under
                // expectedName.
                files->accept();
            });
        });
        Click(widget, "IDC_UMXCALCTIMEEXPORT");
        Click(widget, "IDOK");
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(fixedPitch) << reportFont.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("UMX Suite - calculation time report")));
    EXPECT_TRUE(report.contains(QStringLiteral(" STEP 1  (finished)")));
    EXPECT_EQ(proposed, QString::fromStdString(expectedName));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Report saved:\n" + expectedName);
    // Reads the file back from disk, so the message alone is not taken as proof of the export.
    QFile written(QString::fromStdString(expectedName));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("calculation time report"));
}

TEST(KernelCalcTimeDialog, ExportIntoAReadOnlyFolderSaysSoAndWritesNothing)
{
    FinishedRun run(QDir(testHome()).filePath(QStringLiteral("locked")));
    // A folder that takes no new file, whoever runs the test.
    const QString target = QStringLiteral("/proc/umx_report.txt");

    MessageCapture messages;
    CUmxDialogCalcTime dialog;
    dialog.m_pTiming = run.doc.GetComputation();
    whenModalShown([&](QDialog *widget) {
        QTimer::singleShot(0, [&] {
            whenModalShown([&](QDialog *files) {
                // fileNameEdit is the name of the line edit inside Qt's own file dialog. Its text
                // is replaced by a path where no file can be created.
                if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(target);
                files->accept();
            });
        });
        Click(widget, "IDC_UMXCALCTIMEEXPORT");
        // Cancelling the file dialog writes nothing and says nothing.
        QTimer::singleShot(0, [] { whenModalShown([](QDialog *files) { files->reject(); }); });
        Click(widget, "IDC_UMXCALCTIMEEXPORT");
        widget->reject();
    });
    dialog.DoModal();
    // Two exports, one message: the failed write reports itself and the cancelled one stays
    // silent.
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Can't write file:\n" + target.toStdString());
    EXPECT_FALSE(QFile::exists(target));
}

// m_pTiming is left as the constructor sets it, so the dialog has no computation to report on.
TEST(KernelCalcTimeDialog, WithoutTimingDataThereIsNoReportAndNoExport)
{
    MessageCapture messages;
    CUmxDialogCalcTime dialog;
    QString report;
    whenModalShown([&](QDialog *widget) {
        report = ControlText(widget, "IDC_UMXCALCTIMETEXT");
        // No callback waits for a file dialog here, as the click must not open one when there is
        // nothing to export.
        Click(widget, "IDC_UMXCALCTIMEEXPORT");
        widget->reject();
    });
    dialog.DoModal();
    EXPECT_EQ(report, QStringLiteral("No data"));
    EXPECT_TRUE(g_messages.empty());
}

// On a real X screen, fitted to their texts; saved for a person to look at
// when UMX_SCREENSHOT_DIR is set.
class KernelDialogsOnScreen : public ::testing::TestWithParam<bool>
{
};

TEST_P(KernelDialogsOnScreen, DialogsFitTheirTexts)
{
    const bool russian = GetParam();
    // Set before the first dialog is built and kept until the last one has closed, so that all of
    // them appear in the language of the parameter.
    LanguageScope language(russian);
    const QString suffix = russian ? QStringLiteral("_ru.png") : QStringLiteral("_en.png");
    const QString folder = QDir(testHome()).filePath(QStringLiteral("screen"));
    FinishedRun run(folder);

    // Every text of a fitted dialog fits its control; where the screen gave
    // the dialog all the room its texts need, a push button's text keeps
    // clear of its edges and every group shows its whole title.
    auto checkFits = [](QDialog *dialog) {
        // Clamping a huge width gives the widest dialog the screen allows. With a limit of 1900, a
        // dialog of 1200 had all the room it asked for, while one of 1900 may have been cut down.
        const bool roomy = dialog->width() < UmxDialogFitter::clampToScreen(QSize(INT_MAX / 2, 1)).width();
        for (QWidget *child : dialog->findChildren<QWidget *>()) {
            if (auto *button = qobject_cast<QAbstractButton *>(child)) {
                if (!button->text().isEmpty() && button->isVisible()) {
                    // A text 60 pixels wide needs a push button of at least 68 when there is room.
                    // On a cramped screen, and for check boxes and radio buttons, 58 will do.
                    const int margin = roomy && qobject_cast<QPushButton *>(button) ? 8 : -2;
                    EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + margin)
                        << button->objectName().toStdString();
                }
            }
            if (auto *group = qobject_cast<QGroupBox *>(child)) {
                // A cut group title is accepted on a cramped screen, so groups are measured only
                // when there was room.
                if (roomy && !group->title().isEmpty() && group->isVisible()) {
                    EXPECT_GE(group->width(), group->fontMetrics().horizontalAdvance(group->title()))
                        << group->title().toStdString();
                }
            }
        }
    };

    CUmxDialogStatistics statistics;
    statistics.m_nStep = 1;
    // Parameters and topology are assigned by value, while output and timing stay pointers into
    // the run, which has to live until DoModal() returns.
    statistics.m_Param = *run.doc.GetIndanParam();
    statistics.m_Topology = *run.doc.GetIndanTopology();
    statistics.m_pOutput = run.doc.GetIndanOutput();
    statistics.m_pTiming = run.doc.GetComputation();
    statistics.CalcStatistics();
    whenModalShown([&](QDialog *dialog) {
        checkFits(dialog);
        saveScreenshot(dialog, QStringLiteral("statistics") + suffix);
        // The callbacks are nested in the order of the dialogs. The first click opens the block
        // dialog, whose callback queues the one for the calculation-time dialog, and the second
        // click then opens that.
        QTimer::singleShot(0, [&] {
            whenModalShown([&](QDialog *block) {
                checkFits(block);
                saveScreenshot(block, QStringLiteral("block") + suffix);
                QTimer::singleShot(0, [&] {
                    whenModalShown([&](QDialog *times) {
                        saveScreenshot(times, QStringLiteral("calctime") + suffix);
                        times->reject();
                    });
                });
                // Closing the block dialog lets the first click return, and only then is the
                // second button pressed.
                block->reject();
            });
        });
        Click(dialog, "IDC_UMXSTATISTICSVIEWBLOCKLIST2");
        Click(dialog, "IDC_UMXSTATISTICSCALCTIME");
        dialog->reject();
    });
    statistics.DoModal();

    whenModalShown([&](QDialog *dialog) {
        checkFits(dialog);
        saveScreenshot(dialog, QStringLiteral("formats") + suffix);
        dialog->reject();
    });
    // The empty callback is enough, because the dialog is rejected and a rejected dialog saves
    // nothing.
    EditOutputFormats({});

    CUmxSoundEffProp sheet("Sound Effects");
    whenModalShown([&](QDialog *dialog) {
        saveScreenshot(dialog, QStringLiteral("melody") + suffix);
        dialog->reject();
    });
    // Rejected as well, so the stored melodies stay as they are and no save callback is needed.
    sheet.EditMelodies({});
}

// Runs the test once for each language; false is English and true is Russian. The generator puts
// these words into the test names in place of the indexes 0 and 1.
INSTANTIATE_TEST_SUITE_P(Languages, KernelDialogsOnScreen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("Russian") : std::string("English");
                         });

} // namespace
