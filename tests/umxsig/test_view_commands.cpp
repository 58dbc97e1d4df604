// The graph view's commands that ask the user, driven through umxsig's real
// window and answered in their real dialogs; what they store is read back
// from the saved graph document. The mouse goes through the view's widget.
#include "cclientdc.h"
#include "cdialog.h"
#include "cwinapp.h"
#include "dialoghook.h"
#include "filedialoganswer.h"
#include "graphstylecontrols.h"
#include "mfcviewwidget.h"
#include "environmentguard.h"
#include "modalanswer.h"
#include "modalanswers.h"
#include "printedpage.h"
#include "umxabout.h"
#include "umxcolorpickerdialog.h"
#include "umxsmatdoc.h"
#include "umxsmatview.h"
#include "viewerdialogs.h"
#include "viewerwindowfixture.h"
#include "viewprinting.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using graphtest::LoadedDocument;

QAbstractButton *Button(QWidget *dialog, const char *name)
{
    // Null when there is no such button; the callers click the result at once, so the name must
    // exist in the dialog.
    return dialog->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

class ViewCommands : public ViewerWindow
{
protected:
    // The base class makes the window and the temporary folder, so it goes first. Opening run.t
    // gives a graph document whose saved form is run.tos in the same folder, the file the tests
    // read back.
    void SetUp() override
    {
        ViewerWindow::SetUp();
        window->openDocument(QString::fromStdString(folder.Write("run.t", graphtest::NumberedSignal(1, 10))));
        ASSERT_EQ(window->documents().size(), 1);
        doc = window->documents().front()->document;
        view = window->documents().front()->view;
    }
    // The whole file as bytes: two equal results around a command show that it changed nothing in
    // the stored document.
    std::string Saved() const { return graphtest::ReadBytes(folder.Path("run.tos")); }

    // Both point into the window's first document and are not owned here; a document opened later
    // does not change them.
    CUMXSMATDoc *doc = nullptr;
    CUMXSMATView *view = nullptr;
};

// Picks a file in the next file dialog.
ModalAnswer ChooseFile(const std::string &path)
{
    // The path is captured by value, since the lambda runs when the dialog opens, after this
    // function has returned and its argument may be gone.
    return ModalAnswer([path](QWidget *modal) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        answerFileDialog(dialog, QString::fromStdString(path));
    });
}

TEST_F(ViewCommands, CurveStylesOkWithoutEditsStoresWidthsBackInStepsOfFifteen)
{
    // Document width, width stored back.
    const int widths[][2] = {{50, 45}, {14, 0}, {15, 15}, {31, 30}, {89, 75}, {100, 90}};
    // Set in memory only, so the dialog starts from widths that are mostly no multiple of 15, one
    // for each of the six styles.
    for (int k = 0; k < 6; ++k)
        doc->Styles[k].Width = widths[k][0];
    ModalAnswer answer([](QWidget *modal) { Button(modal, "IDOK")->click(); }, QStringLiteral("IDD_DIALOGBARCOLORH"));
    Trigger(ID_CONFIG_COLOR_GRAPHICS);
    ASSERT_TRUE(answer.answered);

    // Read from the file, not from the open document, so the check covers the saving too.
    LoadedDocument saved(folder.Path("run.tos"));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(saved.doc.Styles[k].Width, widths[k][1]) << "document width " << widths[k][0];
    EXPECT_EQ(doc->Graphs.front().Width, 45) << "the curves take the new templates";
}

TEST_F(ViewCommands, CurveStylesCancelLeavesTheDocumentAlone)
{
    const std::string before = Saved();
    const int width = doc->Styles[0].Width;
    // The inner dialog is changed and accepted, so there is a real edit for the outer dialog's
    // cancel to throw away.
    ModalAnswer inner([](QWidget *modal) {
        Button(modal, "IDC_RADIO2")->click();
        Button(modal, "IDOK")->click();
    }, QStringLiteral("IDD_DIALOGGRPARALL"));
    ModalAnswer answer([](QWidget *modal) {
        Button(modal, kGraphStyleRows[0].changeName)->click();
        // Pressed ahead of the cancel, so whatever it does must leave no trace in the document
        // either.
        Button(modal, "IDOK2")->click();
        Button(modal, "IDCANCEL")->click();
    }, QStringLiteral("IDD_DIALOGBARCOLORH"));
    Trigger(ID_CONFIG_COLOR_GRAPHICS);
    // If the inner dialog had never opened, nothing would have been edited and the two checks
    // below would pass for no reason.
    ASSERT_TRUE(inner.answered);
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(doc->Styles[0].Width, width);
}

TEST_F(ViewCommands, ColourCommandsStoreTheChosenColour)
{
    const struct
    {
        int command;
        // A pointer to the member each command must fill, so that one loop can check all four
        // commands.
        long long CUMXSMATDoc::*colour;
    } cases[] = {{ID_CONFIG_COLORPOINT, &CUMXSMATDoc::sDrawPointColor},
                 {ID_CONFIG_COLOR_AXIS, &CUMXSMATDoc::sDrawAxiesColor},
                 {ID_CONFIG_COLOR_GRID, &CUMXSMATDoc::sDrawGridColor},
                 {ID_CONFIG_COLOR_BACKGROUND, &CUMXSMATDoc::sDrawBckgrdColor}};
    // Each command gets its own blue part, 0x10, 0x20, 0x30 and 0x40 in the order of the table, so
    // a colour stored in another command's member is noticed.
    int shade = 0x10;
    for (const auto &c : cases) {
        const QColor chosen(0x12, 0x34, shade);
        ModalAnswer answer([&chosen](QWidget *modal) {
            auto *picker = dynamic_cast<UmxColorPickerDialog *>(modal);
            ASSERT_NE(picker, nullptr);
            picker->setColor(chosen, UmxColorPickerDialog::Direct);
            picker->accept();
        });
        Trigger(c.command);
        // Red is in the lowest byte, green in the next and blue above them: red 0x12, green 0x34
        // and blue 0x10 give 0x103412.
        const long long expected = 0x3412 | (static_cast<long long>(shade) << 16);
        LoadedDocument saved(folder.Path("run.tos"));
        EXPECT_EQ(saved.doc.*c.colour, expected) << c.command;
        shade += 0x10;
    }
    // The point colour was the first case, with blue 0x10; the background below was the last, with
    // blue 0x40.
    EXPECT_EQ(doc->Graphs.front().PointColor, 0x103412) << "the point colour goes into every curve";
    EXPECT_EQ(window->documents().front()->host->backgroundColor(), QColor(0x12, 0x34, 0x40))
        << "the window shows the new background at once";

    // A rejected colour dialog must leave the file as it was, byte for byte.
    const std::string before = Saved();
    ModalAnswer cancel([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    Trigger(ID_CONFIG_COLOR_GRID);
    EXPECT_EQ(Saved(), before);
}

TEST_F(ViewCommands, SaveAsWritesElsewhereWithCurvePathsFromTheNewFolder)
{
    // The target folder is made beforehand, so that the save has somewhere to write.
    std::filesystem::create_directories(folder.Path("copies"));
    const std::string copy = folder.Path("copies/copy.tos");
    ModalAnswer answer = ChooseFile(copy);
    Trigger(ID_FILE_SAVE_AS);

    // The document now belongs to the copy's path but keeps the title it was opened with.
    EXPECT_EQ(doc->m_strPathName, copy);
    EXPECT_EQ(doc->m_strTitle, "run.t");
    LoadedDocument saved(copy);
    ASSERT_EQ(saved.doc.GraphCount, 1);
    // The signal stays where it was, one folder above the copy, so its stored path gains a "../".
    // The ten points below are those of run.t, reached through that path.
    EXPECT_EQ(saved.doc.Graphs.front().TFileName, "../run.t");
    EXPECT_EQ(saved.doc.Graphs.front().Count, 10) << "the curve still finds its data";
}

TEST_F(ViewCommands, AddCharacteristicsAppendsTheChosenSignalFile)
{
    // Thirty points against the ten of run.t, so the count at the end tells which signal the last
    // curve holds.
    const std::string second = folder.Write("second.t", graphtest::NumberedSignal(2, 30));
    ModalAnswer answer = ChooseFile(second);
    // The curve list then opens with the new file as its last row.
    std::string lastRow;
    ModalAnswer list([&lastRow](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("IDC_GREDIT_SFILENAME2"));
        // A missing second row gives an empty name and fails the comparison below instead of
        // crashing here.
        lastRow = edit ? edit->text().toStdString() : std::string();
        // The list is cancelled, and the new curve must still be in the file, the document and the
        // view: adding it does not wait for the list's OK.
        qobject_cast<QDialog *>(modal)->reject();
    }, QStringLiteral("IDD_DIALOG2"));
    Trigger(ID_EDIT_ADDCHARACTERISTICS);
    EXPECT_TRUE(list.answered);
    EXPECT_EQ(lastRow, "second.t");

    EXPECT_NE(Saved().find("second.t second.t 1 1 1 1 1"), std::string::npos);
    EXPECT_EQ(doc->GraphCount, 2);
    EXPECT_EQ(view->CurveCount, 2);
    EXPECT_EQ(doc->Graphs.back().Count, 30);
}

TEST_F(ViewCommands, ConfigEditorKeepsTheChosenEditorForEdit)
{
    const std::string editor = folder.Write("my-editor", "#!/bin/sh\n");
    ModalAnswer answer = ChooseFile(editor);
    Trigger(ID_CONFIG_EDITOR);

    // The choice is kept in two places, both checked: the graph document, read back from its file,
    // and the setting that the document class shares.
    LoadedDocument saved(folder.Path("run.tos"));
    // The document reads its editor back with the blank after the key.
    EXPECT_EQ(saved.doc.EditorFileName, " " + editor);
    EXPECT_EQ(CUMXSMATDoc::UserEditor(), editor);
    // The shared setting outlives this test's document, so it is emptied for the tests that
    // follow.
    CUMXSMATDoc::SetUserEditor("");
}

TEST_F(ViewCommands, EditWithAnEditorThatCannotStartSaysSoAndOffersTheEditorChoice)
{
    // The default editor names a Windows program: with no text editor to
    // stand in for it on the search path, nothing can start.
    const std::string emptyFolder = folder.Path("empty-path");
    std::filesystem::create_directories(emptyFolder);
    EnvironmentGuard path("PATH", QByteArray::fromStdString(emptyFolder));
    // A user's editor left over from elsewhere would be tried in place of the default one.
    CUMXSMATDoc::SetUserEditor("");
    const std::string chosen = folder.Write("my-editor", "#!/bin/sh\n");
    ModalAnswers answers;
    // Queued before the command, because the message and the file dialog both appear while Trigger
    // runs.
    answers.chooseFile(QString::fromStdString(chosen));
    Trigger(ID_EDIT_EDIT);
    // Exactly one message; the assertion also guards the index on the next line.
    ASSERT_EQ(answers.boxes().size(), 1);
    EXPECT_EQ(answers.boxes()[0].text, QStringLiteral("Please enter a name of the external editor"));
    EXPECT_TRUE(answers.filesAnswered()) << "the editor choice follows the message";
    EXPECT_TRUE(answers.unexpected().isEmpty()) << answers.unexpected().join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(CUMXSMATDoc::UserEditor(), chosen);
    LoadedDocument saved(folder.Path("run.tos"));
    EXPECT_EQ(saved.doc.EditorFileName, " " + chosen);
    CUMXSMATDoc::SetUserEditor("");
}

// The view at known ranges and a plot that fits the window.
class ViewMouse : public ViewCommands
{
protected:
    void SetUp() override
    {
        ViewCommands::SetUp();
        // Turned off before the events are processed below, or the first drawing could fit the
        // plot to the window and replace the fixed 10000 by 8000.
        view->FitOnFirstDraw = 0;
        view->PlotRight = 10000;
        view->PlotBottom = 8000;
        SetRanges();
        QApplication::processEvents();
    }
    void SetRanges()
    {
        // Sets the view's own members only; the document and its file learn of them when the view
        // stores its ranges.
        view->Xmin = 0;
        view->Xmax = 10;
        view->Ymin = 0;
        view->Ymax = 1;
        view->nAFlagX = 0;
        view->nAFlagY = 0;
    }
    // The widget pixel of a logical point.
    QPoint Pixel(long x, long y)
    {
        // OnPrepareDC gives the device context the view's mapping, scroll position included, so
        // the pixel is right for a scrolled view as well.
        CClientDC dc(view);
        view->OnPrepareDC(&dc);
        POINT p{x, y};
        dc.LPtoDP(&p, 1);
        return QPoint(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Two steps: from data to logical units by the view's current ranges, then from logical units
    // to a pixel. Rounding to whole pixels is why the tests compare ranges with a tolerance.
    QPoint DataPixel(double x, double y) { return Pixel(view->XToDevice(x), view->YToDevice(y)); }
    QWidget *Viewport() { return window->documents().front()->host->viewport(); }
    void Band(QPointF from, QPointF to)
    {
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, DataPixel(from.x(), from.y()));
        // Both end pixels are worked out while the old ranges hold, the last one just before the
        // release is sent; after a zoom the same data point would lie on another pixel.
        QTest::mouseMove(Viewport(), DataPixel(to.x(), to.y()));
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, DataPixel(to.x(), to.y()));
    }
};

TEST_F(ViewMouse, RubberBandZoomsTheAxesItSpansAtLeastTenPercentOf)
{
    const struct
    {
        const char *what;
        QPointF from, to;
        // When false, the file must stay the same and the numbers after it are only fillers.
        bool changes;
        double xmin, xmax;
        // The two axes differ: a band too narrow in x leaves x at 0 to 10 with its automatic flag
        // off, while one too low in y turns automatic y on. From 0.5 to 0.55 is 5 % of the y range
        // of 1, and from 2 to 2.5 is 5 % of the x range of 10.
        int autoX, autoY;
        double ymin, ymax;  // with automatic y unchecked
    } cases[] = {
        {"both axes", {2, 0.2}, {8, 0.8}, true, 2, 8, 0, 0, 0.2, 0.8},
        {"5 % in x, 50 % in y: y only", {2, 0.2}, {2.5, 0.7}, true, 0, 10, 0, 0, 0.2, 0.7},
        {"x only, automatic y on", {2, 0.5}, {8, 0.55}, true, 2, 8, 0, 1, 0, 0},
        {"5 % in both: nothing", {2, 0.5}, {2.5, 0.55}, false, 0, 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetRanges();
        // Writes the known ranges to the file, since the case before left its zoom there. They are
        // then set once more, so the band starts from exact values whatever the storing and
        // redrawing did to the view.
        view->StoreRangesAndRedraw();
        SetRanges();
        // Taken after the ranges are stored, so any difference later comes from the band alone.
        const std::string before = Saved();
        Band(c.from, c.to);
        // The drag must end with the release, also when the band was too small to zoom.
        EXPECT_EQ(view->Dragging, 0);
        if (!c.changes) {
            EXPECT_EQ(Saved(), before);
            continue;
        }
        LoadedDocument saved(folder.Path("run.tos"));
        EXPECT_NEAR(saved.doc.Xmin, c.xmin, 0.05);
        EXPECT_NEAR(saved.doc.Xmax, c.xmax, 0.05);
        EXPECT_EQ(saved.doc.nAFlagX, c.autoX);
        EXPECT_EQ(saved.doc.nAFlagY, c.autoY);
        if (c.autoY == 0) {
            EXPECT_NEAR(saved.doc.Ymin, c.ymin, 0.01);
            EXPECT_NEAR(saved.doc.Ymax, c.ymax, 0.01);
        }
    }
}

TEST_F(ViewMouse, RubberBandOnAScrolledViewZoomsWhatItShows)
{
    // Makes the window too small for the plot; the events that follow let the scroll bars take
    // their new limits.
    window->resize(700, 450);
    QApplication::processEvents();
    MfcViewWidget *host = window->documents().front()->host;
    // With no distance to scroll, the test would only repeat the unscrolled case.
    ASSERT_GE(host->verticalScrollBar()->maximum(), 4);
    host->verticalScrollBar()->setValue(host->verticalScrollBar()->maximum());
    host->horizontalScrollBar()->setValue(host->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    // The same band as the first case above and the same ranges expected: the scroll offset must
    // cancel out between the pixel and the data.
    Band({2, 0.2}, {8, 0.8});
    LoadedDocument saved(folder.Path("run.tos"));
    EXPECT_NEAR(saved.doc.Xmin, 2, 0.05);
    EXPECT_NEAR(saved.doc.Xmax, 8, 0.05);
    EXPECT_NEAR(saved.doc.Ymin, 0.2, 0.01);
    EXPECT_NEAR(saved.doc.Ymax, 0.8, 0.01);
}

TEST_F(ViewMouse, DoubleClickInsideTurnsAutomaticRangesOnOutsideRefitsAndKeepsTheViewport)
{
    // The middle of the ranges, 5 of 10 and 0.5 of 1, so well inside the plot.
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, DataPixel(5, 0.5));
    LoadedDocument saved(folder.Path("run.tos"));
    EXPECT_EQ(saved.doc.nAFlagX, 1);
    EXPECT_EQ(saved.doc.nAFlagY, 1);
    EXPECT_EQ(view->PlotRight, 10000) << "a double click inside does not refit";

    // Emptied first, so that the value read below can only come from this double click.
    AfxGetApp()->WriteProfileString("#UMXGROTS", "#INIWNDVIEWPORT", "");
    // Half-way across the margin left of the plot, 3000 units below its top edge; y is negated
    // because logical y decreases down the window.
    QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, Pixel(view->PlotLeft / 2, -(view->PlotTop + 3000)));
    EXPECT_NE(view->PlotRight, 10000);
    char *stored = AfxGetApp()->GetProfileString("#UMXGROTS", "#INIWNDVIEWPORT", "");
    EXPECT_EQ(std::string(stored), std::to_string(view->PlotRight) + " " + std::to_string(view->PlotBottom));
    // The profile string is handed over to the caller, who frees it.
    std::free(stored);
    AfxGetApp()->WriteProfileString("#UMXGROTS", "#INIWNDVIEWPORT", "");
}

TEST_F(ViewerWindow, AboutFormIsRegisteredButTheAboutCommandShowsTheKitsBox)
{
    QString shown;
    ModalAnswer answer([&shown](QWidget *modal) {
        // Without an answer this name would stay empty, which also differs from the form's name;
        // hence the assertion before the comparison.
        shown = modal->objectName();
        modal->close();
    });
    Trigger(ID_APP_ABOUT);
    ASSERT_TRUE(answer.answered);
    EXPECT_NE(shown, QStringLiteral("IDD_ABOUTBOX"));

    // Shown as a layer dialog, the kit's panel replaces the form.
    umxabout::installDialogHook();
    bool labelsHidden = false;
    int maximumWidth = 0;
    ModalAnswer form([&](QWidget *modal) {
        auto *title = modal->findChild<QLabel *>(QStringLiteral("IDC_STATIC_2"));
        // True only when the label exists and is hidden, so a form without the label fails the
        // check too.
        labelsHidden = title && !title->isVisible();
        maximumWidth = modal->maximumWidth();
        qobject_cast<QDialog *>(modal)->reject();
    }, QStringLiteral("IDD_ABOUTBOX"));
    CDialog about(100);
    about.DoModal();
    // Taken off before the assertion, which returns at once on failure and would leave the hook in
    // place for later tests.
    setDialogCreatedHook(nullptr);
    ASSERT_TRUE(form.answered);
    EXPECT_TRUE(labelsHidden);
    EXPECT_GT(maximumWidth, 351);
}

// The page is paper, not the dark window: white, dark texts, and the legend
// and the x axis name on it, however far right they stand on the screen; the
// tick labels apart (a kernel's times in picoseconds, "1.19e+03", ran into
// one another) and the plot across the page.
TEST_F(ViewCommands, PrintedPageIsWhiteWithLabelsApartAndThePlotAcrossIt)
{
    const struct
    {
        const char *file;
        // The second case makes the long labels: two steps of 5.94e-10 s are 1188 ps, which is
        // 1.19e+03 in three digits.
        double dt;
        int kind;
        const char *picture;
    } cases[] = {{"run.t", 1e-12, 0, "umxsig_printed_page.png"},
                 {"kernel run.t", 5.94e-10, 1, "umxsig_printed_page_psec.png"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        window->openDocument(QString::fromStdString(folder.Write(c.file, graphtest::NumberedSignal(2, 11, c.dt))));
        // The document just opened is the last in the list; the fixture's own view still belongs
        // to the first.
        CUMXSMATView *printed = window->documents().back()->view;
        printed->nXType = c.kind;
        // The axis kind is set directly, so the ranges have to be worked out again before they are
        // printed and compared.
        printed->Recalculate();
        const QString pdf = QString::fromStdString(folder.Path("run.pdf"));
        // Remembered before printing, since the page needs a plot of its own size and the window's
        // must come back afterwards.
        const int right = printed->PlotRight;
        ASSERT_TRUE(printViewToFile(printed, pdf));
        EXPECT_EQ(printed->PlotRight, right) << "printing changed the window's plot";
        // The expected legend, axis names and ranges are read from the view itself, so the page is
        // held to what the window shows.
        ExpectPrintedGraph(pdf,
                           {QString::fromLatin1(printed->LegendText(0).c_str()),
                            QString::fromLatin1(AxisNameOf(printed->XAxisNames.data(), printed->nXType)),
                            QString::fromLatin1(AxisNameOf(printed->YAxisNames.data(), printed->nYType))},
                           {printed->Xmin, printed->Xmax, printed->Ymin, printed->Ymax},
                           QString::fromLatin1(c.picture));
    }
}

}  // namespace
