// The field viewer's main window driven offscreen: first start, opening
// (once per file, the recent list, drops, missing files), second windows,
// the status bar's texts and the levels dock. The program itself is started
// on a missing file, and under Xvfb shows a kernel's frame.
#include "mainwindowtesthelpers.h"

#include "fielddocument.h"
#include "fieldpane.h"
#include "fieldrhiview.h"
#include "filedialoganswer.h"
#include "guitestenvironment.h"
#include "modalwatch.h"
#include "readstamp.h"

#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

namespace {

using fluxui::InterfaceLanguage;
using fluxui::WindowTest;
using umxflux::FieldPane;

// Gives null both for a null subwindow and for one whose inner widget is no FieldPane, because
// qobject_cast yields null on a type mismatch.
FieldPane *PaneOf(QMdiSubWindow *sub)
{
    return sub ? qobject_cast<FieldPane *>(sub->widget()) : nullptr;
}

using MainWindowStart = WindowTest;

// The size 1500 by 920 is expected again in AnOffscreenSessionStoresNoLayout, so a new default
// size has to be changed in both tests.
TEST_F(MainWindowStart, FirstStartIsLargeIdleAndWithoutTheLevels)
{
    EXPECT_EQ(window->size(), QSize(1500, 920));
    EXPECT_TRUE(window->levelsDock->isHidden());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("UmxFlux"));
    EXPECT_EQ(window->statusTextLabel->text(), QStringLiteral("Ready. Open a field file: File → Open (Ctrl+O)"));
    {
        InterfaceLanguage russian(1);
        // Refreshed while the Russian language object is in scope, so the text compared next is
        // one written under that language.
        window->updateStatusBar();
        EXPECT_EQ(window->statusTextLabel->text(),
                  QStringLiteral("Готово. Откройте файл поля: Файл → Открыть (Ctrl+O)"));
    }
    // Detail, follow state and renderer all describe a pane, and there is none yet: empty labels
    // go with the null activePane() below.
    for (QLabel *label : {window->paneDetailLabel, window->followLabel, window->rendererLabel})
        EXPECT_TRUE(label->text().isEmpty());
    EXPECT_EQ(window->activePane(), nullptr);
}

// Only a real screen's layout is the user's: on Xvfb a close stores it.
using MainWindowOnScreen = WindowTest;

TEST_F(MainWindowOnScreen, ClosingSavesTheLayoutTheNextStartRestores)
{
    // Offscreen runs skip this test; what closing does there is covered by
    // AnOffscreenSessionStoresNoLayout.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a display of its own (run_under_xvfb.sh)";
    window->resize(900, 700);
    window->levelsDock->show();
    window->close();
    // The close has to come before this line: make_unique constructs the new window before the
    // assignment destroys the old one, so a layout stored only in the old destructor would come
    // too late to be read.
    window = std::make_unique<umxflux::MainWindow>();
    window->show();
    EXPECT_EQ(window->size(), QSize(900, 700));
    EXPECT_TRUE(window->levelsDock->isVisible()) << "the dock state came back";
}

// An unattended run's pretend screen: the layout an on-screen session stored
// stays, and none is stored where there was none.
TEST_F(MainWindowStart, AnOffscreenSessionStoresNoLayout)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    const QStringList keys = {QStringLiteral("UMX_GraphicsOutputFieldFile/INIWND"),
                              QStringLiteral("UMX_GraphicsOutputFieldFile/WindowState")};
    // Size and dock both leave their defaults, so a layout stored by mistake would show as 900 by
    // 700 in the next window.
    window->resize(900, 700);
    window->levelsDock->show();
    window->close();
    for (const QString &key : keys)
        EXPECT_FALSE(QSettings().contains(key)) << key.toStdString();
    window = std::make_unique<umxflux::MainWindow>();
    window->show();
    EXPECT_EQ(window->size(), QSize(1500, 920));

    // Any recognisable bytes will do, since they are only compared after the close. They are
    // written after the second window was built, so its start has not read them as a layout.
    for (const QString &key : keys)
        QSettings().setValue(key, QByteArray("stored on screen"));
    window->resize(900, 700);
    window->close();
    for (const QString &key : keys)
        EXPECT_EQ(QSettings().value(key).toByteArray(), QByteArray("stored on screen")) << key.toStdString();
}

using OpenFile = WindowTest;

// After the two opens b is the active window, so the third call has to move the activation back to
// a without creating anything.
TEST_F(OpenFile, TheSameFileTwiceGivesOneWindowAndLeavesTheRecentListAlone)
{
    const QString a = Frame("a.ex");
    const QString b = Frame("b.ex");
    window->openFile(a);
    window->openFile(b);
    ASSERT_EQ(Subs().size(), 2);
    // At this point b stands before a. If the repeated open touched the list, a would move to the
    // front and the comparison with this copy would fail.
    const QStringList before = Recent();
    // Another spelling of the same file only activates its window.
    window->openFile(QFileInfo(a).absolutePath() + QStringLiteral("/./a.ex"));
    EXPECT_EQ(Subs().size(), 2);
    // Subs() lists the windows in the order they were opened here, so the first one is a although
    // b was active just before.
    EXPECT_EQ(window->mdiArea->activeSubWindow(), Subs().first());
    EXPECT_EQ(window->activePane(), PaneOf(Subs().first()));
    EXPECT_EQ(Recent(), before);
    EXPECT_EQ(Subs().first()->windowTitle(), QStringLiteral("a.ex"));
}

TEST_F(OpenFile, EightFilesKeepTheSevenNewestFirstInTheListAndTheMenu)
{
    QStringList paths;
    // The names count from 1 and the list from 0: paths[0] is f1.ex and paths[7] is f8.ex.
    for (int i = 1; i <= 8; ++i)
        paths << Frame(QStringLiteral("f%1.ex").arg(i));
    for (const QString &path : paths)
        window->openFile(path);
    QStringList expected;
    // Running from 7 down to 1 gives f8 to f2, newest first. Index 0 is left out because f1, the
    // oldest, is pushed off the list by the eighth open.
    for (int i = 7; i >= 1; --i)
        expected << QFileInfo(paths[i]).absoluteFilePath();
    EXPECT_EQ(Recent(), expected);
    const auto entries = window->recentMenu->actions();
    ASSERT_EQ(entries.size(), 7);
    // The ampersand makes the digit the entry's keyboard mnemonic, and the path appears with the
    // platform's own separators.
    EXPECT_EQ(entries.first()->text(), QStringLiteral("&1 ") + QDir::toNativeSeparators(expected.first()));
    EXPECT_TRUE(window->recentMenu->isEnabled());
    // Opened again after its window closed: back at the top, not twice.
    Subs().at(3)->close();
    // Lets work queued by the close finish. If the old window were still found, the open below
    // would only activate it and leave the recent list as it was.
    QCoreApplication::processEvents();
    // paths[3] is f4.ex, in fifth place behind f8, f7, f6 and f5. It moves to the front, and
    // because its old entry goes, the list keeps its seven entries.
    window->openFile(paths[3]);
    EXPECT_EQ(Recent().first(), QFileInfo(paths[3]).absoluteFilePath());
    EXPECT_EQ(Recent().count(QFileInfo(paths[3]).absoluteFilePath()), 1);
    EXPECT_EQ(Recent().size(), 7);
}

TEST_F(OpenFile, AMissingFileGetsAWindowThatSaysItIsNotWrittenYet)
{
    const QString missing = folder.Path("missing.ex");
    window->openFile(missing);
    ASSERT_EQ(Subs().size(), 1);
    EXPECT_EQ(Subs().first()->windowTitle(), QStringLiteral("missing.ex"));
    FieldPane *pane = window->activePane();
    ASSERT_NE(pane, nullptr);
    // The pane's message is compared in Russian, while labels read without choosing a language are
    // expected in English. Handing out a translated title here would fail the test.
    EXPECT_EQ(pane->centreMessage().title, QStringLiteral("Файл поля ещё не создан"));
    // A path that cannot be read yet still enters the recent list. The Program test with a missing
    // file on the command line waits for exactly this.
    EXPECT_EQ(Recent(), QStringList{missing});
    EXPECT_TRUE(Subs().first()->isMaximized()) << "the only window is maximized";
}

// The state is taken from the window that is active at the moment of opening: b is maximized
// because a was, and c opens normal because b was restored in between.
TEST_F(OpenFile, NewWindowsFollowTheMaximizedStateOfTheActiveOne)
{
    window->openFile(Frame("a.ex"));
    window->openFile(Frame("b.ex"));
    EXPECT_TRUE(Subs().at(1)->isMaximized());
    // b was opened last and is the active one, so restoring it changes what the next open copies.
    Subs().at(1)->showNormal();
    window->openFile(Frame("c.ex"));
    EXPECT_FALSE(Subs().at(2)->isMaximized());
    EXPECT_EQ(window->activePane(), PaneOf(Subs().at(2)));
}

TEST_F(OpenFile, ASecondWindowSharesTheDocumentAndCountsAllWindowsInItsTitle)
{
    window->openFile(Frame("a.ex"));
    FieldPane *first = window->activePane();
    // Set before the second window is opened, so that the equal gain found there shows settings
    // carried over from the first pane.
    first->settings.gain = 3.0;
    window->newWindow();
    ASSERT_EQ(Subs().size(), 2);
    EXPECT_EQ(Subs().at(1)->windowTitle(), QStringLiteral("a.ex:2"));
    EXPECT_EQ(Subs().at(0)->windowTitle(), QStringLiteral("a.ex"));
    FieldPane *second = PaneOf(Subs().at(1));
    // Compares the pointers, not the contents: both panes must hang on one document, so that a
    // file is followed once however many windows show it.
    EXPECT_EQ(second->document, first->document);
    EXPECT_EQ(second->settings.gain, 3.0);
    EXPECT_EQ(window->activePane(), second);
    window->openFile(Frame("b.ex"));
    // newWindow() works on the active pane. Without this line it would open a second window on
    // b.ex, which was opened last.
    window->mdiArea->setActiveSubWindow(Subs().at(0));
    window->newWindow();
    // The number counts all subwindows, not those of the file: a.ex, a.ex:2 and b.ex are open, so
    // the new one is the fourth, although it is only the third on a.ex.
    EXPECT_EQ(Subs().last()->windowTitle(), QStringLiteral("a.ex:4"));
    // Closing one leaves the other on the document.
    Subs().at(0)->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(second->frameCount(), 1);
    // Four windows were opened and one was closed.
    EXPECT_EQ(Subs().size(), 3);
    // Without a pane nothing happens.
    window->mdiArea->closeAllSubWindows();
    QCoreApplication::processEvents();
    // With no subwindow left activePane() is null, and the command has to return without creating
    // a window.
    window->newWindow();
    EXPECT_TRUE(Subs().isEmpty());
}

TEST_F(OpenFile, ADropOpensOnlyLocalFilesAndPlainTextIsRefused)
{
    const QString a = Frame("a.ex");
    QMimeData urls;
    // The web address stands first, so a handler that looked at the first entry alone would open
    // nothing. One local file is enough for the drag to be accepted, and the other entry is
    // skipped on the drop.
    urls.setUrls({QUrl(QStringLiteral("https://example.org/x.ex")), QUrl::fromLocalFile(a)});
    // sendEvent() delivers at once and does not take ownership, so events and mime data can live
    // on the stack and the accepted flag can be read right after the call.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &urls, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &urls, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    ASSERT_EQ(Subs().size(), 1);
    EXPECT_EQ(Subs().first()->windowTitle(), QStringLiteral("a.ex"));

    QMimeData text;
    text.setText(QStringLiteral("a.ex"));
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Cleared by hand so that an accepted flag afterwards could come only from the window's
    // handler and not from the state the event started in.
    refused.setAccepted(false);
    QCoreApplication::sendEvent(window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(OpenFile, TheWindowMenuListsTheCommandsAndEverySubWindowNumbered)
{
    window->rebuildWindowMenu();
    // Five commands are there in any case. The separator is added only when subwindows follow it.
    EXPECT_EQ(window->windowMenu->actions().size(), 5) << "no separator without windows";
    window->openFile(Frame("a.ex"));
    window->openFile(Frame("b.ex"));
    window->openFile(Frame("c.ex"));
    window->mdiArea->setActiveSubWindow(Subs().at(1));
    // The menu is rebuilt after the activation, because the check mark has to go to the window
    // that is active now.
    window->rebuildWindowMenu();
    const auto entries = window->windowMenu->actions();
    // Five commands, one separator and three windows make nine: commands at 0 to 4, the separator
    // at 5, windows at 6 to 8.
    ASSERT_EQ(entries.size(), 9);
    EXPECT_EQ(entries.at(0)->objectName(), QStringLiteral("ID_WINDOW_NEW"));
    EXPECT_EQ(entries.at(4)->objectName(), QStringLiteral("ID_WINDOW_PREV"));
    EXPECT_TRUE(entries.at(5)->isSeparator());
    const QStringList names = {"&1 a.ex", "&2 b.ex", "&3 c.ex"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries.at(6 + i)->text(), names[i]);
        EXPECT_EQ(entries.at(6 + i)->isChecked(), i == 1);
    }
    // Entry 8 is c.ex, which was not active before, so the activation must come from the trigger.
    entries.at(8)->trigger();
    EXPECT_EQ(window->mdiArea->activeSubWindow(), Subs().at(2));
}

TEST_F(OpenFile, TheOpenDialogStartsInTheLastFolderAndRemembersTheChosenOne)
{
    const QString a = Frame("a.ex");
    // A second folder, different from the one that holds a.ex, lets the checks tell the folder the
    // dialog started in from the one remembered afterwards.
    QTemporaryDir other;
    QSettings().setValue(QStringLiteral("LastDir"), other.path());
    QString shownFolder, title;
    QStringList filters;
    // The handler runs while trigger() is still blocked in the dialog, so it copies what it sees
    // into locals that are compared once the dialog has closed.
    ModalWatch watch([&](QDialog *dialog, int) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        // A failed ASSERT leaves only this handler, not the test. The dialog would then go
        // unanswered by this call.
        ASSERT_NE(files, nullptr);
        shownFolder = files->directory().absolutePath();
        title = files->windowTitle();
        filters = files->nameFilters();
        answerFileDialog(files, a);
    });
    window->commandAction("ID_FILE_OPEN")->trigger();
    EXPECT_EQ(shownFolder, QDir(other.path()).absolutePath());
    EXPECT_EQ(title, QStringLiteral("Open Field File"));
    EXPECT_EQ(filters, (QStringList{"Field files (*.ex *.ey *.hz *.em *.tf *.AMP *.FAZ *.frames *.tt)",
                                    "Frame field (*.ex *.tf)", "Amplitude and phase (*.AMP *.FAZ)",
                                    "Frame series (*.ex.frames)", "All files (*.*)"}));
    ASSERT_EQ(Subs().size(), 1);
    EXPECT_EQ(Subs().first()->windowTitle(), QStringLiteral("a.ex"));
    // What is remembered is the folder of the chosen file, which replaces the one written at the
    // start.
    EXPECT_EQ(QSettings().value(QStringLiteral("LastDir")).toString(), QFileInfo(a).absolutePath());
    // Cancelled: nothing changes.
    ModalWatch cancel([](QDialog *dialog, int) { dialog->reject(); });
    // Rejecting must leave both the windows and LastDir as the accepted dialog left them.
    window->openDialog();
    EXPECT_EQ(Subs().size(), 1);
    EXPECT_EQ(QSettings().value(QStringLiteral("LastDir")).toString(), QFileInfo(a).absolutePath());
}

// The open dialog in both languages, for a person to look at.
TEST_F(OpenFile, OpenDialogOnScreen)
{
    // Gives the folder one matching file, so that the dialog has something to list.
    Frame("a.ex");
    QSettings().setValue(QStringLiteral("LastDir"), folder.Path(QStringLiteral(".")));
    for (int language : {1, 2}) {
        InterfaceLanguage chosen(language);
        ModalWatch watch([&](QDialog *dialog, int) {
            // The condition is never true, so the wait lasts its full 300 ms and gives the dialog
            // time to be drawn before the picture. Its result is of no interest.
            fluxtest::WaitFor([] { return false; }, 300);
            saveScreenScreenshot(QStringLiteral("umxflux_open_%1.png").arg(language == 1 ? "ru" : "en"));
            dialog->reject();
        });
        window->openDialog();
        EXPECT_EQ(watch.count(), 1);
    }
}

TEST_F(OpenFile, RecentEntriesAreNumberedInStoredOrderAndOpenTheStoredPath)
{
    const QString a = Frame("a.ex"), b = Frame("b.ex"), c = Frame("c.ex");
    // Written straight to the settings, past the window, so the menu has to be rebuilt by hand.
    // The order c, b, a differs from the order of creation, which shows that the menu does not
    // sort.
    QSettings().setValue(QStringLiteral("RecentFiles"), QStringList{c, b, a});
    window->rebuildRecentMenu();
    const auto entries = window->recentMenu->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.at(1)->text(), QStringLiteral("&2 ") + QDir::toNativeSeparators(b));
    entries.at(1)->trigger();
    ASSERT_EQ(Subs().size(), 1);
    EXPECT_EQ(Subs().first()->windowTitle(), QStringLiteral("b.ex"));
    // Opening b moves it to the front, and the others keep their order: c, b, a becomes b, c, a.
    EXPECT_EQ(Recent(), (QStringList{b, c, a}));
    EXPECT_EQ(window->recentMenu->actions().size(), 3);
}

TEST_F(OpenFile, TheRecentFallbackOpensTheFirstPathThatStillExists)
{
    const QString b = Frame("b.ex");
    QSettings().setValue(QStringLiteral("RecentFiles"), QStringList{folder.Path("gone.ex"), b});
    window->reopenLastFile();
    ASSERT_EQ(Subs().size(), 1);
    EXPECT_EQ(Subs().first()->windowTitle(), QStringLiteral("b.ex"));
    // The vanished path is skipped but not removed. Opening b puts it in front, and the missing
    // entry slides to second place.
    EXPECT_EQ(Recent(), (QStringList{b, folder.Path("gone.ex")}));
}

using StatusBar = WindowTest;

TEST_F(StatusBar, TheFollowIndicatorSaysWhatTheDocumentDoesInEitherLanguage)
{
    const QString path = Frame("run.ex", 1);
    window->openFile(path);
    FieldPane *pane = window->activePane();
    ASSERT_NE(pane, nullptr);
    // A kernel's next frame: rewritten, then stamped.
    QThread::msleep(20);
    // The same path is written with another frame number. The stamp below marks it as not yet
    // read, so it has to be set after the content is complete.
    Frame("run.ex", 2);
    umxflux::setReadStamp(path, umxflux::StampUnread);
    // The frame read when the window opened is not counted. Only the rewritten one is, which gives
    // 1 and the singular form in the texts below.
    ASSERT_TRUE(fluxtest::WaitFor([&] { return pane->document->kernelFrameCount() == 1; }, 5000));

    const struct
    {
        int language;
        const char *following;
        const char *off;
    } cases[] = {{1, "<span style='color:#5ce08a'>●</span> слежение: 1 кадр от ядра",
                  "<span style='color:#ff6b6b'>●</span> слежение выкл."},
                 {2, "<span style='color:#5ce08a'>●</span> following: 1 frame from the kernel",
                  "<span style='color:#ff6b6b'>●</span> following off"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        InterfaceLanguage language(c.language);
        // The first pass ends with following switched off, so each pass switches it on again
        // first.
        pane->document->setSync(true);
        // The language has just changed, and switching on what is already on need not signal
        // anything, so this refresh is explicit. After the switch to off there is none, so the
        // label there must follow the pane's own change.
        window->updateStatusBar();
        EXPECT_EQ(window->followLabel->text(), QString::fromUtf8(c.following));
        pane->document->setSync(false);
        EXPECT_EQ(window->followLabel->text(), QString::fromUtf8(c.off)) << "the pane's state change refreshes";
    }
    // A document that has had no frame from the kernel names no count.
    window->openFile(Frame("other.ex"));
    EXPECT_EQ(window->followLabel->text(), QStringLiteral("<span style='color:#5ce08a'>●</span> following"));
    EXPECT_EQ(window->paneDetailLabel->text(), window->activePane()->timeText);
    EXPECT_FALSE(window->statusTextLabel->text().isEmpty());
}

TEST_F(StatusBar, TheLevelsDockFillsOnlyWhileShownWithTheLowestLevelAtTheBottom)
{
    window->openFile(Frame("a.ex"));
    window->updateLevelsDock();
    // With the dock hidden the update returns before it creates any table item, so the cell is
    // null and not merely empty.
    EXPECT_EQ(window->levelsTable->item(0, 1), nullptr) << "hidden: nothing written";
    window->levelsDock->show();
    QCoreApplication::processEvents();
    const auto rows = window->activePane()->levelTable();
    ASSERT_EQ(rows.size(), 20u);
    ASSERT_NE(window->levelsTable->item(19, 1), nullptr);
    // The table runs against levelTable(): level i stands in row 19 - i, so the lowest, front(),
    // is in row 19 and the highest, back(), in row 0. Column 0 carries the colour and column 1 the
    // value.
    EXPECT_EQ(window->levelsTable->item(19, 1)->text(), QString::number(rows.front().value, 'g', 6));
    EXPECT_EQ(window->levelsTable->item(0, 1)->text(), QString::number(rows.back().value, 'g', 6));
    EXPECT_EQ(window->levelsTable->item(0, 0)->background().color(), rows.back().color);
    // The last window closed: twenty empty rows.
    window->mdiArea->closeAllSubWindows();
    QCoreApplication::processEvents();
    // The items were created while the dock was shown and are only blanked, so item() can be
    // dereferenced here, unlike in the hidden dock above.
    EXPECT_TRUE(window->levelsTable->item(0, 1)->text().isEmpty());
    EXPECT_TRUE(window->statusTextLabel->text().startsWith(QStringLiteral("Ready.")));
}

TEST_F(StatusBar, TheRendererLabelAppearsAfterTheFirstFrameAtItsFullWidth)
{
    window->openFile(Frame("a.ex"));
    FieldPane *pane = window->activePane();
    // Whether a frame has been drawn by now depends on timing. Either no backend is known yet, or
    // the label must already name it.
    EXPECT_TRUE(pane->rhiView->backendName().isEmpty() || !window->rendererLabel->text().isEmpty());
    ASSERT_TRUE(fluxtest::WaitFor([&] { return !pane->rhiView->backendName().isEmpty(); }, 5000));
    window->updateStatusBar();
    EXPECT_TRUE(window->rendererLabel->text().startsWith(pane->rhiView->backendName() + QStringLiteral(" · ")));
    EXPECT_TRUE(window->rendererLabel->text().endsWith(QStringLiteral(" fps")));
    // The status bar lays labels out again only when its height changes.
    EXPECT_GE(window->rendererLabel->width(), window->rendererLabel->sizeHint().width());
}

TEST(UserManual, TheNearestKnownNameWinsAndNothingFoundIsEmpty)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    // Creates the whole chain of folders at once. The searches below start at a/b and at g and
    // climb from there.
    root.mkpath(QStringLiteral("a/b/c/d/e/f/g"));
    const auto touch = [&](const QString &name) {
        // Empty files are enough, since the search goes by name and not by content. The file
        // closes when the lambda returns.
        QFile file(root.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    };
    // From a/b the search can climb past the temporary folder, so this check also relies on no
    // manual lying in the folders above it.
    EXPECT_TRUE(umxflux::findLocalManual(root.filePath(QStringLiteral("a/b"))).isEmpty());
    touch(QStringLiteral("a/umxflux.md"));
    touch(QStringLiteral("UMX_Suite_User_Manual.pdf"));
    // The folder a is one step up and the root two, so the nearer text file wins over the PDF.
    EXPECT_EQ(umxflux::findLocalManual(root.filePath(QStringLiteral("a/b"))), root.filePath(QStringLiteral("a/umxflux.md")));
    // Within one folder the copy under docs/user-manual goes before one lying directly in it; both
    // are created in a/b. As b is five levels above g, the search from g still reaches it.
    root.mkpath(QStringLiteral("a/b/docs/user-manual"));
    touch(QStringLiteral("a/b/docs/user-manual/umxflux.md"));
    touch(QStringLiteral("a/b/umxflux.md"));
    EXPECT_EQ(umxflux::findLocalManual(root.filePath(QStringLiteral("a/b"))),
              root.filePath(QStringLiteral("a/b/docs/user-manual/umxflux.md")));
    // Six folders at most: the manual at the root is seven up from g.
    EXPECT_EQ(umxflux::findLocalManual(root.filePath(QStringLiteral("a/b/c/d/e/f/g"))),
              root.filePath(QStringLiteral("a/b/docs/user-manual/umxflux.md")));
}

// The program itself, on a private home and the offscreen platform.
class Program : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so the program is not started without
    // a private home.
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    // The settings file the started program uses below its private home. The tests fill it before
    // the start and read it while the program runs.
    QString ConfigFile() const { return home.filePath(QStringLiteral(".config/UMX Suite/UmxFlux.conf")); }

    // Whatever the program should find at its start must be on disk before this call. A failed
    // ASSERT returns only from Start(), so the calling test goes on and fails at its next wait.
    void Start(const QStringList &arguments)
    {
        fluxui::UsePrivateHome(process, home.path());
        process.setWorkingDirectory(home.path());
        process.start(QStringLiteral(UMXFLUX_PATH), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // Opens the settings anew on each call, because another process writes the file while the
    // tests poll it.
    QStringList StoredRecent() const
    {
        return QSettings(ConfigFile(), QSettings::NativeFormat).value(QStringLiteral("RecentFiles")).toStringList();
    }

    // Also runs after a failed ASSERT in a test. The program is first asked to end and killed
    // after five seconds; the last wait makes sure it is gone before its home folder is deleted.
    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(5000);
        }
    }

    // Members are destroyed in reverse order, so the folder declared first outlives the process
    // that works in it.
    QTemporaryDir home;
    QProcess process;
};

TEST_F(Program, AMissingFileOnTheCommandLineCountsAsOpenedSoTheRecentFileIsNotReopened)
{
    const QString earlier = home.filePath(QStringLiteral("earlier.ex"));
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A readable frame, so that reopening it by mistake would succeed and move it to the front
        // of the list, where the test notices.
        file.write(fluxtest::Bytes(fluxtest::FrameText(fluxtest::FrameSpec())));
    }
    {
        // The inner block matters: the destructor writes the list to disk, and the program must
        // find it there when it starts.
        QSettings stored(ConfigFile(), QSettings::NativeFormat);
        stored.setValue(QStringLiteral("RecentFiles"), QStringList{earlier});
    }
    const QString missing = home.filePath(QStringLiteral("missing.ex"));
    // The word after --rhi is that option's value. Taken for a file it would enter the recent list
    // and break the exact comparison below.
    Start({QStringLiteral("--rhi"), QStringLiteral("vulkan"), QStringLiteral("--warp"), missing});
    // Every file named is opened before the event loop starts, the fallback
    // right after them: once the list names the missing file, both are done.
    ASSERT_TRUE(fluxtest::WaitFor([&] { return StoredRecent().contains(missing); }, 20000))
        << process.readAllStandardError().toStdString();
    // Extra time in which a wrong fallback could still show itself by putting the earlier file
    // first.
    QThread::msleep(300);
    EXPECT_EQ(StoredRecent(), (QStringList{missing, earlier}));
    EXPECT_EQ(process.state(), QProcess::Running);
}

// Only compares the two paths the build passes in. No process is started, so TearDown() has
// nothing to stop.
TEST_F(Program, StandsBesideTheKernelsThatStartIt)
{
    // The kernels look for their field viewer in their own folder first.
    EXPECT_EQ(QFileInfo(QStringLiteral(UMXFLUX_PATH)).absolutePath(),
              QFileInfo(QStringLiteral(UMX_QZX_PATH)).absolutePath());
    EXPECT_EQ(QFileInfo(QStringLiteral(UMXFLUX_PATH)).fileName(), QStringLiteral("umxflux"));
}

TEST_F(Program, WithoutFilesTheNewestExistingRecentFileIsOpened)
{
    const QString earlier = home.filePath(QStringLiteral("earlier.ex"));
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fluxtest::Bytes(fluxtest::FrameText(fluxtest::FrameSpec())));
    }
    const QString gone = home.filePath(QStringLiteral("gone.ex"));
    {
        QSettings stored(ConfigFile(), QSettings::NativeFormat);
        stored.setValue(QStringLiteral("RecentFiles"), QStringList{gone, earlier});
    }
    // An unknown option must not pass for a file name, or the fallback to the recent list would
    // not happen.
    Start({QStringLiteral("--foo")});
    // value(0) yields an empty string while the list is empty, so polling works before anything is
    // stored. Success is the existing file moving from second to first place.
    ASSERT_TRUE(fluxtest::WaitFor([&] { return StoredRecent().value(0) == earlier; }, 20000))
        << process.readAllStandardError().toStdString();
    EXPECT_EQ(StoredRecent(), (QStringList{earlier, gone}));
}

// A kernel run writes a frame and its topology; the window shows them as
// `umxflux run.ex` does. Pictures in both languages with UMX_SCREENSHOT_DIR.
TEST_F(WindowTest, KernelFrameOnScreen)
{
    const QString frame = fluxui::RunKernel(folder);
    // An empty path means that the kernel run gave no frame, and there would be nothing to open.
    ASSERT_FALSE(frame.isEmpty());

    window->resize(1280, 800);
    window->openFile(frame);
    FieldPane *pane = window->activePane();
    ASSERT_NE(pane, nullptr);
    // Has to hold before currentFrame is dereferenced below. The document's error text is printed
    // if the frame was not read.
    ASSERT_EQ(pane->frameCount(), 1) << pane->document->errorText().toStdString();
    EXPECT_TRUE(pane->hasTopology()) << pane->topologyMessage().toStdString();
    // A field of zeros would also load without an error, so the largest magnitude shows that the
    // kernel computed something.
    EXPECT_GT(pane->currentFrame->stats.absMax, 0);
    window->levelsDock->show();
    for (int language : {1, 2}) {
        InterfaceLanguage chosen(language);
        window->updateStatusBar();
        // Waits the full 400 ms, as the condition is never true, so that the window is redrawn in
        // the chosen language before the picture.
        fluxtest::WaitFor([] { return false; }, 400);
        saveScreenshot(window.get(), QStringLiteral("umxflux_run_%1.png").arg(language == 1 ? "ru" : "en"));
    }
}

}  // namespace
