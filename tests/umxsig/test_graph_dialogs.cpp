// The graph-parameters, curve-list and export dialogs on umxsig's real forms,
// opened by the view's commands and answered through their widgets; what
// they store is read back from the document, its saved file and the
// S-matrix file they write.
#include "dialogttos.h"
#include "messagehook.h"
#include "modalanswer.h"
#include "umxcolorpickerdialog.h"
#include "umxsmatdoc.h"
#include "umxsmatrixfile.h"
#include "umxsmatview.h"
#include "umxttos.h"
#include "viewerwindowfixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using graphtest::LoadedDocument;
using graphtest::PortWave;

// Looks a button up by the object name its form gives it. The result is null when no child button
// has that name, and callers click it at once, so a name passed here must exist in the dialog
// being answered.
QAbstractButton *Button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

// Same lookup for line edits. It takes a std::string so that names built by Row can be passed as
// they are.
QLineEdit *Edit(QWidget *dialog, const std::string &name)
{
    return dialog->findChild<QLineEdit *>(QString::fromStdString(name));
}

// A missing field reads as "<no NAME>" instead of being dereferenced, so a comparison on it fails
// with the wanted name in the output.
std::string Text(QWidget *dialog, const std::string &name)
{
    QLineEdit *edit = Edit(dialog, name);
    return edit ? edit->text().toStdString() : std::string("<no ") + name + ">";
}

// Requires the field to exist, unlike Text. QLineEdit::setText emits textChanged but not
// textEdited, so a dialog answered this way sees only the first of the two signals.
void SetText(QWidget *dialog, const std::string &name, const std::string &text)
{
    Edit(dialog, name)->setText(QString::fromStdString(text));
}

// Rows are numbered from 1 in the widget names: Row("IDC_GREDIT_SFILENAME", 3) gives
// "IDC_GREDIT_SFILENAME3".
std::string Row(const char *name, int r)
{
    return name + std::to_string(r);
}

// What the curve list carries of a curve.
using CurveFields = std::tuple<std::string, std::string, int, int, int, int, int>;

// Flattens the curves into tuples so that a whole list, its order included, is compared with one
// EXPECT_EQ. Colour is left out on purpose: it follows the place in the list, not the curve, and
// is checked separately where a row is dropped.
std::vector<CurveFields> Fields(const CUMXSMATDoc &doc)
{
    std::vector<CurveFields> fields;
    for (const GraphRecord &g : doc.Graphs)
        fields.emplace_back(g.TFileName, g.GraphicsName, g.DrawFlag, g.Input1, g.Mod1, g.Input2, g.Mod2);
    return fields;
}

// A graph document of n curves over run.t (three ports): curve i is named
// c<i> and has its own port, waves and visibility.
std::string CurveLines(int n)
{
    std::string text = "#UMXGROTS\r\n";
    // The first three lines are "run.t c1 0 1 0 2 0", "run.t c2 1 2 1 3 0" and "run.t c3 1 3 0 1
    // 1". The numbers repeat after 12 curves, so c1 and c13 differ by name only; neighbours always
    // differ in their ports, which makes a swap or a shift by one visible.
    for (int i = 0; i < n; ++i)
        text += "run.t c" + std::to_string(i + 1) + " " + std::to_string(i % 3 != 0 ? 1 : 0) + " "
              + std::to_string(1 + i % 3) + " " + std::to_string(i % 2) + " " + std::to_string(1 + (i + 1) % 3)
              + " " + std::to_string((i / 2) % 2) + "\r\n";
    return text;
}

// Two ports, a 10 GHz tone entering port 1 and a weaker one leaving port 2.
std::string ToneSignal()
{
    // One period is 1e-10 s, so the 0.2 to 0.9 ns window that later tests set covers seven whole
    // periods.
    const double w = 2 * M_PI * 1e10;
    // Port 1 receives amplitude 1 and returns 0.25, while port 2 receives nothing and sends out
    // 0.5. The transmission from port 1 to port 2 is therefore 0.5 / 1 = 0.5 in magnitude,
    // whatever the phase shifts are.
    return graphtest::SignalFile(1e10,
                                 {PortWave{[w](double t) { return std::sin(w * t); },
                                           [w](double t) { return 0.25 * std::sin(w * t + 0.5); }},
                                  PortWave{[](double) { return 0.0; },
                                           [w](double t) { return 0.5 * std::sin(w * t - 1.0); }}},
                                 1000, 1e-12);
}

// Global because the message hook is a plain function with no object to write to. Clear it before
// use, or the text of an earlier message could satisfy a check.
std::string g_shownMessage;

// Copies the text into a string, so it can be read after the caller's buffer is gone.
void KeepMessage(const char *text)
{
    g_shownMessage = text;
}

// Fixture for tests that work on one document. Open must come first, since it fills doc and view;
// RunExport then triggers the export command with an answer already waiting for its dialog.
class GraphDialogs : public ViewerWindow
{
protected:
    // Call it once per test: it insists on exactly one open document. The answer for the problem
    // box lives only as long as this call and is not checked, because readable curve files bring
    // no box. A failed ASSERT here ends Open, not the test that called it.
    void Open(const std::string &path)
    {
        // A curve file that cannot be read is told in a message on opening.
        ModalAnswer problem([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); },
                            QStringLiteral("readProblemBox"));
        window->openDocument(QString::fromStdString(path));
        ASSERT_EQ(window->documents().size(), 1);
        doc = window->documents().front()->document;
        view = window->documents().front()->view;
    }
    // The export dialog of a document of ticked rows; answer runs in it.
    void RunExport(const std::function<void(QWidget *)> &answer)
    {
        // Must be constructed before the command is triggered: the dialog is opened, answered and
        // closed inside Trigger, and no code of the test runs in between.
        ModalAnswer dialog(answer, QStringLiteral("IDD_DIALOG3"));
        Trigger(ID_EDIT_TOSMATRIX);
        ASSERT_TRUE(dialog.answered);
    }

    // Both point into the window's document and are null until Open has run. The fixture does not
    // delete them.
    CUMXSMATDoc *doc = nullptr;
    CUMXSMATView *view = nullptr;
};

TEST_F(GraphDialogs, CurveListOkKeepsEveryCurveBeyondTheTwentiethInOrder)
{
    // Written before the document that names it, so its curves can be read on opening. The three
    // ports match the port numbers 1 to 3 that CurveLines hands out.
    folder.Write("run.t", graphtest::NumberedSignal(3, 10));
    Open(folder.Write("many.tos", CurveLines(25)));
    ASSERT_EQ(doc->GraphCount, 25);
    // A copy taken before the dialog runs, because OK changes the document in place.
    const std::vector<CurveFields> before = Fields(*doc);

    std::string row20;
    // The dialog is accepted without an edit, so any difference found afterwards was made by OK
    // itself. Row 20 is read to show that the rows were filled to the end, while curves 21 to 25
    // have to survive without being looked at.
    ModalAnswer answer([&row20](QWidget *modal) {
        row20 = Text(modal, "IDC_GREDIT_GRAPHNAME20");
        Button(modal, "IDOK")->click();
    }, QStringLiteral("IDD_DIALOG2"));
    Trigger(ID_EDIT_DOCUMENT);
    ASSERT_TRUE(answer.answered);
    EXPECT_EQ(row20, "c20");
    EXPECT_EQ(Fields(*doc), before);
    // Loaded afresh from disk, which tells a document that was saved from one changed only in
    // memory.
    LoadedDocument saved(folder.Path("many.tos"));
    EXPECT_EQ(Fields(saved.doc), before) << "the document is rewritten with all 25 curves";
}

TEST_F(GraphDialogs, ClearedRowIsDroppedAndLaterCurvesTakeTheTemplatesOfTheirNewPlace)
{
    folder.Write("run.t", graphtest::NumberedSignal(3, 10));
    Open(folder.Write("five.tos", CurveLines(5)));
    // Guards the colour checks at the end: if neighbouring templates had the same colour, those
    // would pass even when the curves kept their old ones.
    ASSERT_NE(doc->Styles[2].Color, doc->Styles[3].Color);
    ASSERT_NE(doc->Styles[3].Color, doc->Styles[4].Color);
    std::vector<CurveFields> expected = Fields(*doc);
    // Index 2 is the third curve, c3, whose row is cleared below.
    expected.erase(expected.begin() + 2);

    ModalAnswer answer([](QWidget *modal) {
        // Emptying the file name alone is enough to drop the row; its curve name and numbers stay
        // filled in.
        SetText(modal, "IDC_GREDIT_SFILENAME3", "");
        Button(modal, "IDOK")->click();
    }, QStringLiteral("IDD_DIALOG2"));
    Trigger(ID_EDIT_DOCUMENT);
    ASSERT_TRUE(answer.answered);
    ASSERT_EQ(doc->GraphCount, 4);
    EXPECT_EQ(Fields(*doc), expected);
    // Places 2 and 3 now hold c4 and c5, which were at 3 and 4 before. Each must have the colour
    // of the place it moved to.
    EXPECT_EQ(doc->Graphs[2].Color, doc->Styles[2].Color);
    EXPECT_EQ(doc->Graphs[3].Color, doc->Styles[3].Color);
    LoadedDocument saved(folder.Path("five.tos"));
    EXPECT_EQ(Fields(saved.doc), expected);
}

TEST_F(GraphDialogs, LongNamesAreKeptWholeAndTooLongOnesAreRefusedNotCut)
{
    folder.Write("run.t", graphtest::NumberedSignal(3, 10));
    Open(folder.Write("one.tos", CurveLines(1)));
    // 396 letters and ".t" make 398 characters, well inside the limit, while the other text has
    // 10000, one more than the 9999 named in the refusal.
    const std::string longName = std::string(396, 'n') + ".t";
    const std::string tooLong(10000, 'x');

    // A text over the limit brings a message and keeps the dialog open;
    // cut down to fit, it is taken whole.
    QString refusal;
    bool stayedOpen = false;
    // Declared outside the answer because it is filled there, just before the OK click that brings
    // up the box.
    std::unique_ptr<ModalAnswer> message;
    ModalAnswer answer([&](QWidget *modal) {
        SetText(modal, "IDC_GREDIT_SFILENAME1", tooLong);
        // The message box opens inside the click on OK, while the list dialog's own answer is
        // still running. Its answer must therefore be in place before that click, or nothing would
        // close the box.
        message = std::make_unique<ModalAnswer>([&refusal](QWidget *box) {
            auto *messageBox = qobject_cast<QMessageBox *>(box);
            ASSERT_NE(messageBox, nullptr);
            refusal = messageBox->text();
            messageBox->accept();
        });
        Button(modal, "IDOK")->click();
        // Read straight after the refused OK, since the second OK closes the dialog and the state
        // would be lost.
        stayedOpen = modal->isVisible();
        SetText(modal, "IDC_GREDIT_SFILENAME1", longName);
        Button(modal, "IDOK")->click();
    }, QStringLiteral("IDD_DIALOG2"));
    Trigger(ID_EDIT_DOCUMENT);
    ASSERT_TRUE(answer.answered);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(refusal.contains(QStringLiteral("9999"))) << refusal.toStdString();
    ASSERT_EQ(doc->GraphCount, 1);
    EXPECT_EQ(doc->Graphs[0].TFileName, longName);
    LoadedDocument saved(folder.Path("one.tos"));
    EXPECT_EQ(saved.doc.Graphs.at(0).TFileName, longName);
}

TEST_F(GraphDialogs, RequestButtonAppliesTheFieldsRunsItsCommandAndReopens)
{
    Open(folder.Write("run.t", graphtest::NumberedSignal(1, 10)));
    // Automatic X starts on and the X kind starts at 0, so the later values 0 and 2 can only come
    // from the dialog.
    view->nAFlagX = 1;
    view->nXType = 0;

    // Starting values are the opposite of what is expected, so an answer that never reaches these
    // lines fails the checks.
    bool rangeEnabledAtOpen = true, rangeEnabledAfterClick = false;
    std::string shownAgain;
    int xKindShownAgain = -1;
    // Three answers are chained: the parameters dialog prepares the picker's, and the picker's
    // prepares the one for the reopened dialog. Each is set up just before the step that opens its
    // window, and all live until the command returns.
    std::unique_ptr<ModalAnswer> reopened;
    std::unique_ptr<ModalAnswer> picker;
    ModalAnswer parameters([&](QWidget *modal) {
        rangeEnabledAtOpen = Edit(modal, "IDC_GRPAR_XMAX")->isEnabled();
        // Switches automatic X off, which enables the range fields filled next.
        Button(modal, "IDC_GRPAR_AXSFLAG")->click();
        rangeEnabledAfterClick = Edit(modal, "IDC_GRPAR_XMAX")->isEnabled();
        SetText(modal, "IDC_GRPAR_XMIN", "1");
        SetText(modal, "IDC_GRPAR_XMAX", "123");
        Button(modal, "IDC_GRPAR_XINKHZ")->click();
        SetText(modal, "IDC_GRPAR_XFORMAT", "%6.2f");
        picker = std::make_unique<ModalAnswer>([&](QWidget *box) {
            auto *colours = dynamic_cast<UmxColorPickerDialog *>(box);
            ASSERT_NE(colours, nullptr);
            // Waits for the same dialog name as the first answer, so it is created only once the
            // colour picker is up.
            reopened = std::make_unique<ModalAnswer>([&](QWidget *again) {
                shownAgain = Text(again, "IDC_GRPAR_XMAX");
                xKindShownAgain = Button(again, "IDC_GRPAR_XINKHZ")->isChecked() ? 2 : -1;
                // The second dialog is cancelled, so the values checked below must have been
                // stored by the request button and not by a later OK.
                Button(again, "IDCANCEL")->click();
            }, QStringLiteral("IDD_DIALOG1"));
            colours->setColor(QColor(0x11, 0x22, 0x33), UmxColorPickerDialog::Direct);
            colours->accept();
        });
        Button(modal, "IDOK6")->click();
    }, QStringLiteral("IDD_DIALOG1"));
    Trigger(ID_EDIT_GRAPHICSPARAMETERS);
    ASSERT_TRUE(parameters.answered);
    // The pointers stay null if the step before them never ran, so they are tested before being
    // followed.
    ASSERT_TRUE(picker && picker->answered);
    ASSERT_TRUE(reopened && reopened->answered) << "the dialog comes back after the colour";

    EXPECT_FALSE(rangeEnabledAtOpen);
    EXPECT_TRUE(rangeEnabledAfterClick);
    EXPECT_EQ(shownAgain, "123");
    EXPECT_EQ(xKindShownAgain, 2);
    EXPECT_EQ(view->nAFlagX, 0);
    EXPECT_EQ(view->Xmax, 123.0);
    EXPECT_EQ(view->nXType, 2);
    EXPECT_EQ(view->XAxisFormat, "%6.2f");
    // The stored colour has red in the lowest byte: 0x11, 0x22, 0x33 for red, green and blue
    // become 0x332211.
    EXPECT_EQ(doc->sDrawBckgrdColor, 0x332211);
    LoadedDocument saved(folder.Path("run.tos"));
    EXPECT_EQ(saved.doc.Xmax, 123.0);
    EXPECT_EQ(saved.doc.nXType, 2);
    EXPECT_EQ(saved.doc.nAFlagX, 0);
    EXPECT_EQ(saved.doc.sDrawBckgrdColor, 0x332211);
}

TEST_F(GraphDialogs, ExportNamesTheSignalsUnderTheDocumentsFolderAndTheSFileAfterIt)
{
    std::filesystem::create_directories(folder.Path("dir/sub"));
    // Neither a.t nor sub/b.t is written, because only the names shown in the dialog matter here;
    // the message this brings on opening is accepted in Open.
    Open(folder.Write("dir/sig.tos", "#UMXGROTS\r\na.t a 1 1 1 1 1\r\nsub/b.t b 1 1 1 1 1\r\n"));
    std::string rows[3], sName, unit;
    RunExport([&](QWidget *modal) {
        for (int r = 1; r <= 3; ++r)
            rows[r - 1] = Text(modal, Row("IDC_GREDIT_SFILENAME", r));
        sName = Text(modal, "IDC_GREDIT_MOD2_5");
        Button(modal, "IDCANCEL")->click();
    });
    EXPECT_EQ(rows[0], folder.Path("dir/a.t"));
    EXPECT_EQ(rows[1], folder.Path("dir/sub/b.t"));
    // The document has two curves, so the third row must stay empty.
    EXPECT_EQ(rows[2], "");
    EXPECT_EQ(sName, folder.Path("dir/sig.s"));
}

TEST_F(GraphDialogs, FillXValueStepsFromXminByDx)
{
    Open(folder.Write("run.t", ToneSignal()));
    std::vector<std::string> shown;
    RunExport([&](QWidget *modal) {
        Button(modal, "IDC_GREDIT_INP1_8")->click();
        // The names of the value fields do not run in sequence, so a sample from the start, middle
        // and end is listed by hand.
        for (const char *name : {"IDC_GREDIT_DOCFILENAME", "IDC_GREDIT_XVALUE2", "IDC_GRPAR_XINHZ3", "IDC_GRPAR_YSKSV1",
                                 "IDC_GREDIT_INP1_7"})
            shown.push_back(Text(modal, name));
        Button(modal, "IDCANCEL")->click();
    });
    // Each value is 1e10 + k * 1e8; the fields picked hold steps 0, 1, 8, 12 and 19, so the last
    // is 1e10 + 1.9e9 = 1.19e10.
    const std::vector<std::string> expected = {"1e+10", "1.01e+10", "1.08e+10", "1.12e+10", "1.19e+10"};
    EXPECT_EQ(shown, expected);
}

TEST_F(GraphDialogs, EmptyTimeWindowFailsWithTheConvertersTextAndOkKeepsTheDialogOpen)
{
    const std::string signal = folder.Write("run.t", ToneSignal());
    Open(folder.Write("win.tos", "#UMXGROTS\r\nrun.t a 1 1 1 1 1\r\n"));
    view->nXType = 2;
    // Running the converter directly on the same signal and the same empty window supplies the
    // expected text, so the test does not depend on its wording. The output goes to reference.s,
    // which keeps win.s free for the check that nothing was written.
    CUmxTtoS reference;
    reference.Convert(signal.c_str(), folder.Path("reference.s").c_str(), 0.5e-9, 0.5e-9, 1e10);
    ASSERT_TRUE(reference.IsError());

    std::string unit, status;
    bool stayedOpen = false;
    RunExport([&](QWidget *modal) {
        unit = Text(modal, "IDC_GREDIT_TUNIT");
        // With X kind 2 the fields are in ns, so 0.5 here is the 0.5e-9 s given to the reference
        // run.
        SetText(modal, "IDC_GREDIT_TMIN", "0.5");
        SetText(modal, "IDC_GREDIT_TMAX", "0.5");
        Button(modal, "IDOK")->click();
        // Visibility and status are read before Cancel, which closes the dialog whatever OK did.
        stayedOpen = modal->isVisible();
        status = Text(modal, "IDC_GREDIT_INP1_9");
        Button(modal, "IDCANCEL")->click();
    });
    EXPECT_EQ(unit, "ns");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(status, reference.GetError());
    EXPECT_FALSE(std::filesystem::exists(folder.Path("win.s")));
}

TEST_F(GraphDialogs, FailingSecondRowLeavesTheFirstRowsColumnInTheSFile)
{
    folder.Write("run.t", ToneSignal());
    Open(folder.Write("two.tos", "#UMXGROTS\r\nrun.t a 1 1 1 1 1\r\nmissing.t b 1 1 1 1 1\r\n"));
    view->nXType = 2;
    view->Xmin = 0.2;
    view->Xmax = 0.9;
    std::string statusAfterExport;
    bool stayedOpen = false;
    RunExport([&](QWidget *modal) {
        // Export converts the rows in turn: the first succeeds and is written, the second stops on
        // missing.t. OK then meets the same failure and must leave the dialog open.
        Button(modal, "IDC_EXPORT_CHARACTERISTICS")->click();
        statusAfterExport = Text(modal, "IDC_GREDIT_INP1_9");
        Button(modal, "IDOK")->click();
        stayedOpen = modal->isVisible();
        Button(modal, "IDCANCEL")->click();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_NE(statusAfterExport.find("missing.t"), std::string::npos) << statusAfterExport;
    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(folder.Path("two.s").c_str(), data), 0);
    ASSERT_EQ(data.FrequencyCount(), 1);
    EXPECT_EQ(data.frequencies.dFreq[0], 1e10);
    // With two ports of one mode the matrix is stored row by row, so row 2, column 1 is at index 1
    // * 2 + 0 = 2.
    const SmtComplex &s21 = data.matrices[0][2];
    // Only the magnitude is compared, so the phase shift of the tone plays no part; 0.5 is the
    // ratio of the outgoing to the incoming amplitude in ToneSignal.
    EXPECT_NEAR(std::hypot(s21.re, s21.im), 0.5, 0.05);
}

TEST_F(GraphDialogs, ExportWritesToAPathLongerThanThreeHundredCharactersWhole)
{
    // Two names of 200 characters give 401 with the slash, past three hundred, while each stays
    // below the usual 255-byte limit for a single file name.
    const std::string deep = std::string(200, 'd') + "/" + std::string(200, 'e');
    std::filesystem::create_directories(folder.Path(deep));
    folder.Write(deep + "/run.t", ToneSignal());
    Open(folder.Write(deep + "/long.tos", "#UMXGROTS\r\nrun.t a 1 1 1 1 1\r\n"));
    view->nXType = 2;
    view->Xmin = 0.2;
    view->Xmax = 0.9;
    std::string sName;
    RunExport([&](QWidget *modal) {
        sName = Text(modal, "IDC_GREDIT_MOD2_5");
        Button(modal, "IDOK")->click();
    });
    EXPECT_EQ(sName, folder.Path(deep + "/long.s"));
    SmtFileData data;
    EXPECT_EQ(ReadSMatrixFile(folder.Path(deep + "/long.s").c_str(), data), 0);
}

// The kernel's own .s against the export of its .t with the kernel's window
// and frequency; OK after Export converts once more into the same block,
// and another frequency adds a block in frequency order.
TEST_F(GraphDialogs, ExportOfAKernelRunMatchesTheKernelsOwnSMatrix)
{
    ASSERT_TRUE(graphtest::RunKernelOnExample(folder));
    SmtFileData kernel;
    ASSERT_EQ(ReadSMatrixFile(folder.Path("sm.s").c_str(), kernel), 0);
    // The last step of the example runs at 22 GHz and leaves guide.t.
    int block = -1;
    for (int f = 0; f < kernel.FrequencyCount(); ++f)
        if (kernel.frequencies.dFreq[static_cast<size_t>(f)] == 22e9)
            block = f;
    // Stops the test while block is still -1, before it is cast to an unsigned index.
    ASSERT_GE(block, 0);

    Open(folder.Write("guide.tos", "#UMXGROTS\r\nguide.t a 1 1 1 1 1\r\n"));
    view->nXType = 2;
    view->Xmin = 0.06;
    view->Xmax = 0.1;
    // Runs one export at the given frequency. With exportFirst the Export button converts once and
    // OK converts again, which puts two conversions of the same frequency into the file.
    const auto exportAt = [this](const char *frequency, bool exportFirst) {
        RunExport([&](QWidget *modal) {
            SetText(modal, "IDC_GREDIT_DOCFILENAME", frequency);
            if (exportFirst)
                Button(modal, "IDC_EXPORT_CHARACTERISTICS")->click();
            Button(modal, "IDOK")->click();
        });
    };
    exportAt("22e9", true);
    SmtFileData exported;
    ASSERT_EQ(ReadSMatrixFile(folder.Path("guide.s").c_str(), exported), 0);
    ASSERT_EQ(exported.FrequencyCount(), 1) << "Export and OK merge into one block";
    EXPECT_EQ(exported.frequencies.dFreq[0], 22e9);
    const std::vector<SmtComplex> &ours = exported.matrices[0];
    const std::vector<SmtComplex> &theirs = kernel.matrices[static_cast<size_t>(block)];
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t k = 0; k < ours.size(); ++k) {
        // The kernel marks elements it did not compute with this value, so there is nothing to
        // compare them with.
        if (theirs[k].re == kSmtNotComputed)
            continue;
        EXPECT_NEAR(ours[k].re, theirs[k].re, 1e-6) << "element " << k;
        EXPECT_NEAR(ours[k].im, theirs[k].im, 1e-6) << "element " << k;
    }

    // The frequency that is not the signal's own is written with a warning,
    // shown through the message hook once OK closes the dialog.
    const UmxMessageHookFn previous = UmxMessageHook.exchange(KeepMessage);
    g_shownMessage.clear();
    exportAt("21e9", false);
    // Put back before any check. A failed ASSERT inside RunExport returns only from that helper,
    // so this line is still reached and later tests do not inherit the hook.
    UmxMessageHook.store(previous);
    // rfind with position 0 matches only at the start of the text, so this tests the prefix and
    // leaves the wording of the warning open.
    EXPECT_EQ(g_shownMessage.rfind("S-matrix is written. WARNING: ", 0), 0u) << g_shownMessage;
    SmtFileData two;
    ASSERT_EQ(ReadSMatrixFile(folder.Path("guide.s").c_str(), two), 0);
    ASSERT_EQ(two.FrequencyCount(), 2);
    EXPECT_EQ(two.frequencies.dFreq[0], 21e9);
    EXPECT_EQ(two.frequencies.dFreq[1], 22e9);
    EXPECT_EQ(two.matrices[1].size(), ours.size());
    // Exact equality instead of the 1e-6 used against the kernel: adding 21 GHz must carry the old
    // block over without a change. It now sits at index 1 because the lower frequency goes first.
    for (size_t k = 0; k < ours.size(); ++k)
        EXPECT_EQ(two.matrices[1][k].re, ours[k].re) << "the 22 GHz block stays as it was";
}

}  // namespace
