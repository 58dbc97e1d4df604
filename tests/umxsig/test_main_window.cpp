// The viewer's window driven through its real actions: documents opened and
// created, commands enabled by the active document, view commands stored
// into the saved graph document.
#include "graphcommandids.h"
#include "graphtesthelpers.h"
#include "guitestenvironment.h"
#include "modalanswer.h"
#include "mainwindow.h"
#include "viewerwindowfixture.h"
#include "umxsmatdoc.h"
#include "umxsmatview.h"
#include "cwinapp.h"
#include "documentclosing.h"
#include "dialogregistry.h"
#include "viewerdialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using graphtest::TempFolder;

// Opening a .t file yields a document under the same name with .tos, while the window title keeps
// the signal's name. Two ports still give a single curve, and its 40 points match the count the
// signal was made with.
TEST_F(ViewerWindow, SignalFileOpensItsGraphDocumentInAMaximisedWindow)
{
    const std::string signal = folder.Write("run.t", graphtest::NumberedSignal(2, 40));
    window->openDocument(QString::fromStdString(signal));
    ASSERT_EQ(window->documents().size(), 1);
    const DocumentWindow *opened = window->documents().front();
    EXPECT_EQ(opened->subWindow->windowTitle(), QStringLiteral("run.t"));
    EXPECT_TRUE(opened->subWindow->isMaximized());
    EXPECT_EQ(opened->document->m_strPathName, folder.Path("run.tos"));
    EXPECT_EQ(opened->document->GraphCount, 1);
    EXPECT_EQ(opened->view->CurveCount, 1);
    EXPECT_EQ(opened->document->Graphs.front().Count, 40);
}

TEST_F(ViewerWindow, MissingPathWarnsAndOpensNothing)
{
    QString shown;
    // Has to exist before openDocument, because the warning is shown and closed inside that call.
    // If another kind of window came up, shown would stay empty and the text check would fail.
    ModalAnswer answer([&shown](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
    });
    const QString missing = QString::fromStdString(folder.Path("absent.t"));
    window->openDocument(missing);
    EXPECT_EQ(shown, QStringLiteral("File not found:\n") + missing);
    EXPECT_TRUE(window->documents().isEmpty());
}

TEST_F(ViewerWindow, WithoutADocumentOnlyNewOpenAboutAndExitAreEnabled)
{
    const int alwaysOn[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_APP_ABOUT, ID_APP_EXIT};
    // Mixes the four commands of alwaysOn with ones that need a document; each expected state
    // follows from membership in that array.
    for (int id : std::initializer_list<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_PRINT, ID_APP_ABOUT, ID_APP_EXIT,
                   ID_VIEW_ZOOM_ZOOMP, ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END, ID_CONFIG_FONT, ID_EDIT_TOSMATRIX}) {
        const bool expected = std::find(std::begin(alwaysOn), std::end(alwaysOn), id) != std::end(alwaysOn);
        // Fatal, since the next line follows the pointer.
        ASSERT_NE(window->commandAction(id), nullptr) << id;
        EXPECT_EQ(window->commandAction(id)->isEnabled(), expected) << id;
    }
    // The same actions are asked again with a document open, which shows that they follow the
    // active document and are not fixed at start.
    window->openDocument(QString::fromStdString(folder.Write("run.t", graphtest::NumberedSignal(1, 10))));
    EXPECT_TRUE(window->commandAction(ID_VIEW_ZOOM_ZOOMP)->isEnabled());
    EXPECT_TRUE(window->commandAction(ID_FILE_SAVE)->isEnabled());
}

// Pictures of the empty window and its File menu are saved for a person to
// look at when UMX_SCREENSHOT_DIR is set.
TEST_F(ViewerScreenWindow, ClosingTheLastDocumentLeavesOnlyNewOpenAboutAndExitAndClearsTheStatusBar)
{
    // As the program starts: its tool bar pictures are found by its id.
    theme::setProgramId(QStringLiteral("umxsig"));
    // Created after the program id is set, as the tool bar pictures depend on it.
    window = std::make_unique<MainWindow>();
    window->show();
    window->openDocument(QString::fromStdString(folder.Write("run.t", graphtest::NumberedSignal(2, 40))));
    Trigger(ID_FILE_NEW);
    ASSERT_EQ(window->documents().size(), 2);
    // The sub-windows are collected before the first one closes, because the list of documents
    // shrinks as they go.
    CloseEveryDocumentThroughTheWindow(*window, {window->documents()[0]->subWindow, window->documents()[1]->subWindow},
                                       window->commandAction(ID_FILE_CLOSE));
    EXPECT_TRUE(PaneTexts(*window).isEmpty()) << PaneTexts(*window).join(", ").toStdString();

    QMenu *file = window->menuBar()->actions().front()->menu();
    // The second round leaves the language at 2, so the test does not end in Russian.
    for (bool russian : {true, false}) {
        umxi18n::setLanguage(russian ? 1 : 2);
        const QString suffix = russian ? QStringLiteral("_ru.png") : QStringLiteral("_en.png");
        saveScreenshot(window.get(), QStringLiteral("umxsig_no_document") + suffix);
        // popup returns at once, unlike exec, so the events are processed first to let the menu be
        // laid out and painted before its picture is taken.
        file->popup(window->mapToGlobal(QPoint(0, 0)));
        QCoreApplication::processEvents();
        saveScreenshot(file, QStringLiteral("umxsig_no_document_file_menu") + suffix);
        file->close();
    }
}

TEST_F(ViewerWindow, NewDocumentsAreNumberedAndSkipTitlesWhoseFileExists)
{
    Trigger(ID_FILE_NEW);
    Trigger(ID_FILE_NEW);
    ASSERT_EQ(window->documents().size(), 2);
    EXPECT_EQ(window->documents()[0]->subWindow->windowTitle(), QStringLiteral("UMXQZOS1"));
    EXPECT_EQ(window->documents()[1]->subWindow->windowTitle(), QStringLiteral("UMXQZOS2"));

    const std::string kept = "#UMXGROTS\nsaved earlier\n";
    // Takes the third title on disk, so the next New must go on to 4. The bytes are compared at
    // the end to show that the file was not overwritten on the way.
    folder.Write("UMXQZOS3", kept);
    Trigger(ID_FILE_NEW);
    EXPECT_EQ(window->documents()[2]->subWindow->windowTitle(), QStringLiteral("UMXQZOS4"));
    EXPECT_EQ(graphtest::ReadBytes(folder.Path("UMXQZOS3")), kept);
}

TEST_F(ViewerWindow, ZoomInStoresNarrowedRangesAndClearsAutomaticFlags)
{
    window->openDocument(QString::fromStdString(folder.Write("run.t", graphtest::NumberedSignal(1, 10))));
    CUMXSMATView *view = window->documents().front()->view;
    // Zooming in halves each range about its centre: X from 0..10 to 2.5..7.5, Y from 0..1 to
    // 0.25..0.75. The automatic flags start at 1 so that their clearing can be seen.
    view->Xmin = 0;
    view->Xmax = 10;
    view->Ymin = 0;
    view->Ymax = 1;
    view->nAFlagX = 1;
    view->nAFlagY = 1;
    Trigger(ID_VIEW_ZOOM_ZOOMP);

    // Read from the file without a Save command, so the zoom itself must have written the
    // document.
    graphtest::LoadedDocument saved(folder.Path("run.tos"));
    EXPECT_DOUBLE_EQ(saved.doc.Xmin, 2.5);
    EXPECT_DOUBLE_EQ(saved.doc.Xmax, 7.5);
    EXPECT_DOUBLE_EQ(saved.doc.Ymin, 0.25);
    EXPECT_DOUBLE_EQ(saved.doc.Ymax, 0.75);
    EXPECT_EQ(saved.doc.nAFlagX, 0);
    EXPECT_EQ(saved.doc.nAFlagY, 0);
}

TEST_F(ViewerWindow, HomeAndEndMoveTheXWindowToTheCurvesOnlyWithoutAutomaticX)
{
    window->openDocument(QString::fromStdString(folder.Write("run.t", graphtest::NumberedSignal(1, 10))));
    CUMXSMATView *view = window->documents().front()->view;
    // The expected positions are in the units of X kind 0, where the ten points of the curve lie
    // at 0 to 9.
    ASSERT_EQ(view->nXType, 0);
    const struct
    {
        int command;
        int autoX;
        double xmin;
        // The window 3..5 is 2 wide and keeps that width: End puts its right edge on 9, giving
        // 7..9, and Home its left edge on 0, giving 0..2. With automatic X on, End leaves 3..5
        // alone.
        double xmax;
    } cases[] = {{ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END, 0, 7, 9},
                 {ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_HOME, 0, 0, 2},
                 {ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END, 1, 3, 5}};
    for (const auto &c : cases) {
        // Set again for each case, because the command before may have moved the window.
        view->Xmin = 3;
        view->Xmax = 5;
        view->nAFlagX = c.autoX;
        Trigger(c.command);
        EXPECT_DOUBLE_EQ(view->Xmin, c.xmin) << c.command << " auto " << c.autoX;
        EXPECT_DOUBLE_EQ(view->Xmax, c.xmax) << c.command << " auto " << c.autoX;
    }
}

TEST_F(ViewerWindow, FontChosenWithTheFontCommandIsInTheSavedDocument)
{
    window->openDocument(QString::fromStdString(folder.Write("run.t", graphtest::NumberedSignal(1, 10))));
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    // Taken from the font database, so the family exists on whatever machine runs the test.
    const QString family = families.last();
    ModalAnswer answer([&family](QWidget *modal) {
        auto *fonts = qobject_cast<QFontDialog *>(modal);
        ASSERT_NE(fonts, nullptr);
        QFont pick(family);
        pick.setPointSize(14);
        pick.setItalic(true);
        fonts->setCurrentFont(pick);
        fonts->accept();
    });
    Trigger(ID_CONFIG_FONT);

    graphtest::LoadedDocument saved(folder.Path("run.tos"));
    // The face name is a fixed array in the LOGFONT layout, so a longer family name is cut to
    // LF_FACESIZE - 1 characters, leaving room for the terminating zero.
    EXPECT_STREQ(saved.doc.sDrawTextFont.lfFaceName, family.toLatin1().left(LF_FACESIZE - 1).constData());
    // A negative lfHeight means character height in LOGFONT; the 14 points chosen are stored as
    // -14.
    EXPECT_EQ(saved.doc.sDrawTextFont.lfHeight, -14);
    EXPECT_EQ(saved.doc.sDrawTextFont.lfItalic, 1);
}

TEST_F(ViewerWindow, RewrittenDataFileIsReloadedByTheFollowTimer)
{
    const std::string signal = folder.Write("run.t", graphtest::NumberedSignal(1, 10));
    window->openDocument(QString::fromStdString(signal));
    CUMXSMATView *view = window->documents().front()->view;
    ASSERT_EQ(view->Curves.front().Count, 10);

    folder.Write("run.t", graphtest::NumberedSignal(1, 25));
    // Past the file system's clock step, so the change is seen.
    std::filesystem::last_write_time(signal, std::filesystem::last_write_time(signal) + std::chrono::seconds(5));
    // The timer handler is called directly, so the test need not wait. Id 2 must leave the old 10
    // points in place even though the file has already changed; id 1 then brings in the 25.
    view->OnTimer(2);
    EXPECT_EQ(view->Curves.front().Count, 10) << "only the follow timer reloads";
    view->OnTimer(1);
    EXPECT_EQ(view->Curves.front().Count, 25);
}

TEST_F(ViewerWindow, StoredViewportIsKeptWithoutARefit)
{
    // A stored viewport counts only when both numbers are there. With one number or none, right
    // and bottom fall back to 18000 and the view asks to be fitted on its first draw.
    const struct
    {
        const char *stored;
        int right;
        int bottom;
        int fit;
    } cases[] = {{"12000 15000", 12000, 15000, 0}, {"12000", 18000, 18000, 1}, {"", 18000, 18000, 1}};
    for (const auto &c : cases) {
        // Stored before the document is opened, since the new view takes its viewport from the
        // profile.
        AfxGetApp()->WriteProfileString("#UMXGROTS", "#INIWNDVIEWPORT", c.stored);
        window->openDocument(QString::fromStdString(folder.Write("run.t", graphtest::NumberedSignal(1, 10))));
        // Each round adds a window, so the newest is at the back and the one with the stored
        // viewport stays at the front for the last check.
        const CUMXSMATView *view = window->documents().back()->view;
        EXPECT_EQ(view->PlotRight, c.right) << c.stored;
        EXPECT_EQ(view->PlotBottom, c.bottom) << c.stored;
        EXPECT_EQ(view->FitOnFirstDraw, c.fit) << c.stored;
    }
    // Emptied again so that views opened by later tests start from the default.
    AfxGetApp()->WriteProfileString("#UMXGROTS", "#INIWNDVIEWPORT", "");
    // Lets the pending first paints run; a refit there would replace the 12000 expected next.
    QApplication::processEvents();
    EXPECT_EQ(window->documents().front()->view->PlotRight, 12000) << "the first paint keeps a stored viewport";
}

TEST(ViewerDialogs, EveryControlNameOfTheTableIsRegistered)
{
    // Fills the table that the lookups below read, so it must come first.
    RegisterViewerDialogs();
    // The total catches a name lost or added anywhere, while the sampled rows catch names bound to
    // the wrong id. A control added to the table changes this number.
    EXPECT_EQ(ViewerControlNameCount(), 223u);
    const struct
    {
        unsigned id;
        const char *name;
    } rows[] = {{3, "IDOK2"},
                {7, "IDOK6"},
                {131, "IDD_DIALOG2"},
                {1043, "IDC_GRPAR_XINHZ2"},
                {1067, "IDC_GREDIT_SFILENAME20"},
                {1087, "IDC_GREDIT_INP1_20"},
                {1164, "IDC_GREDIT_GRAPHNAME11"},
                {1192, "IDC_GREDIT_OUTFLAG20"},
                {32826, "ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END"},
                {2, "IDCANCEL"}};
    for (const auto &row : rows) {
        // Fatal, so an id without a name is reported by its number before the text is compared.
        ASSERT_NE(FindControlName(row.id), nullptr) << row.id;
        EXPECT_STREQ(FindControlName(row.id), row.name);
    }
}

}  // namespace
