// umx_pat's main window driven offscreen: its menus and tool bar, new and
// opened documents, and a closed document that no longer follows its file.
// The program itself is started on an emitter file as a kernel starts it.
#include "graphcommandids.h"
#include "mainwindow.h"
#include "mfcviewwidget.h"
#include "dialogregistry.h"
#include "documentclosing.h"
#include "modalanswer.h"
#include "modalwatch.h"
#include "patterndialogdoc.h"
#include "patternview.h"
#include "patterndoc.h"
#include "pattesthelpers.h"
#include "printedpage.h"
#include "guitestenvironment.h"
#include "statusbartext.h"
#include "umxdialogfitter.h"
#include "umxi18n.h"
#include "umxtheme.h"
#include "viewprinting.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QThread>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// Reads in binary, so the "\r\n" line ends the tests search for arrive unchanged. A file that
// cannot be opened yields an empty string rather than a failure, which lets a caller poll for a
// file that does not exist yet.
std::string ReadAll(const QString &path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a shown main window and a temporary directory of its own as the current
// directory. Files the tests write go there through Write, and the directory disappears with the
// fixture.
class PatternWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        // Made after the change of directory, so relative paths resolve in the temporary directory
        // from the window's construction on.
        window = std::make_unique<MainWindow>();
        window->show();
    }
    void TearDown() override
    {
        // The window goes first, while its documents' files are still on disk and the temporary
        // directory is still current; m_dir is removed only when the fixture itself is destroyed.
        window.reset();
        QDir::setCurrent(m_previous);
    }
    QString Write(const QString &name, const std::string &text)
    {
        const QString path = m_dir.filePath(name);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before its path is handed out. An existing file of the same name is
        // replaced.
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        return path;
    }
    // Calling it again with the same name rewrites the file with the same content, which serves as
    // a change on disk. The first argument of EmitterFile is the frequency in GHz, so 1 goes with
    // the "1000MHz" in the names.
    QString OneEmitter(const QString &name) { return Write(name, EmitterFile(1, {Emitter(1, 0, 0, 1, 0)})); }
    // The title is compared exactly, the mnemonic's ampersand included; an unknown title gives
    // nullptr.
    QMenu *Menu(const QString &title)
    {
        for (QAction *action : window->menuBar()->actions())
            if (action->text() == title)
                return action->menu();
        return nullptr;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> window;

private:
    QString m_previous;
};

// Separators come out as "-", so a single list comparison also checks how a menu is grouped.
QStringList Texts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST_F(PatternWindow, MenusHaveNoRecentFilesNoExportAndNoPhaseUnwrapping)
{
    // Comparing whole lists makes an extra entry fail as surely as a missing one. For the Config
    // menu only the last entry is pinned down.
    EXPECT_EQ(window->windowTitle(), "Ulmix Directional Pattern Viewer");
    ASSERT_NE(Menu("&File"), nullptr);
    EXPECT_EQ(Texts(Menu("&File")), QStringList({"&New", "&Open...", "&Close", "&Save", "Save &As...", "-",
                                                  "&Print...", "Print Pre&view", "P&rint Setup...", "-", "E&xit"}));
    EXPECT_EQ(Texts(Menu("&Edit")), QStringList({"&Characteristics", "&Add characteristics", "&Editor"}));
    EXPECT_EQ(Texts(Menu("&Config")).last(), "&Font");
    // Both lookups answer nullptr for an action the window does not have, and that is the expected
    // result here.
    EXPECT_EQ(window->findChild<QAction *>("actionPhaseUnwrap"), nullptr);
    EXPECT_EQ(Texts(Menu("&Help")), QStringList({"&About UMX_PAT..."}));
    EXPECT_EQ(window->commandAction(ID_EDIT_TOSMATRIX), nullptr);
}

TEST_F(PatternWindow, ToolBarHasItsThirtyRows)
{
    auto *bar = window->findChild<QToolBar *>("mainToolBar");
    ASSERT_NE(bar, nullptr);
    const QList<QAction *> actions = bar->actions();
    // Separators are actions too and count towards the 30. The size is asserted before the fixed
    // indexes below are used.
    ASSERT_EQ(actions.size(), 30);
    EXPECT_EQ(actions[0], window->commandAction(ID_FILE_OPEN));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[3], window->commandAction(ID_EDIT_DOCUMENT));
    EXPECT_TRUE(actions[4]->isSeparator());
    EXPECT_EQ(actions[29]->toolTip(), "About UMX_PAT");
    EXPECT_EQ(actions[28], window->commandAction(ID_FILE_PRINT));
}

TEST_F(PatternWindow, TwoNewDocumentsAreNumberedOneAndTwo)
{
    window->commandAction(ID_FILE_NEW)->trigger();
    window->commandAction(ID_FILE_NEW)->trigger();
    // Asserted, not just expected, because the lines below index both documents.
    ASSERT_EQ(window->documents().size(), 2);
    EXPECT_EQ(window->documents()[0]->subWindow->windowTitle(), "UMXQZOS1");
    EXPECT_EQ(window->documents()[1]->subWindow->windowTitle(), "UMXQZOS2");
    EXPECT_NE(dynamic_cast<CPatternDoc *>(window->documents()[0]->document), nullptr);
}

TEST_F(PatternWindow, AnEmitterFileOpensAsItsPatternDocumentAndAMissingOneWarns)
{
    window->openDocument(OneEmitter("x_1000MHz.DAT"));
    ASSERT_EQ(window->documents().size(), 1);
    EXPECT_EQ(window->documents()[0]->subWindow->windowTitle(), "x_1000MHz.DAT");
    // Opening the bare emitter file also writes a .dop document beside it, named after the emitter
    // file, with one curve row whose file and curve name are both the emitter file's name.
    EXPECT_NE(ReadAll(m_dir.filePath("x_1000MHz.dop")).find("x_1000MHz.DAT x_1000MHz.DAT 1 1 1 1 1"),
              std::string::npos);

    QString text;
    // Set up before the call that raises the box: a modal box holds up its caller until it is
    // answered, so an answer prepared afterwards would come too late. The text is copied out while
    // the box still exists.
    ModalAnswer warning([&text](QWidget *modal) {
        text = qobject_cast<QMessageBox *>(modal)->text();
        qobject_cast<QMessageBox *>(modal)->accept();
    });
    window->openDocument(m_dir.filePath("missing.dat"));
    EXPECT_TRUE(text.startsWith("File not found:\n")) << text.toStdString();
    // The failed open must leave no empty document window behind.
    EXPECT_EQ(window->documents().size(), 1);

    // New Window opens the active document's file again, with its own run.
    window->onNewWindow();
    EXPECT_EQ(window->documents().size(), 2);
}

TEST_F(PatternWindow, AClosedDocumentNoLongerFollowsItsFile)
{
    window->openDocument(OneEmitter("a_1000MHz.DAT"));
    window->openDocument(OneEmitter("b_1000MHz.DAT"));
    ASSERT_EQ(window->documents().size(), 2);
    // Both pointers are taken before the close, so that the checks do not depend on the order of
    // the list afterwards.
    DocumentWindow *closed = window->documents()[0];
    DocumentWindow *open = window->documents()[1];
    closed->subWindow->close();
    // The file changes under the closed document: no calculation may start.
    OneEmitter("a_1000MHz.DAT");
    // killTimer is used as a probe: its result tells whether timer 1 was still running. The closed
    // document must have none left, while the open one, checked the same way, shows that the timer
    // is there in a living document and the probe can tell the difference.
    EXPECT_FALSE(closed->host->killTimer(1)) << "the closed view still re-reads its files";
    EXPECT_TRUE(open->host->killTimer(1));
}

// A document umx_pat cannot read says why on the status bar, in the
// interface's language, instead of "Ready" under the plot's error text.
TEST_F(PatternWindow, ARefusedDocumentSaysWhyOnTheStatusBar)
{
    // The emitter file named in signals.tos really exists, so that document is refused for its
    // kind and not for a lost file. The file named in lost.dop is never written.
    OneEmitter("a_1000MHz.DAT");
    const QString signalDocument =
        Write("signals.tos", "#UMXGROTS\n!Graphics parameters\n!Graphics data\na_1000MHz.DAT A 1 1 1 1 1\n");
    const QString lost =
        Write("lost.dop", "#UMXGROTS\n!Graphics parameters\n!Graphics data\ngone_1000MHz.DAT G 1 1 1 1 1\n");
    // Each row gives the language (1 Russian, 2 English), the document to open and the full status
    // text. All four texts differ, so a message left over from the row before cannot pass for the
    // expected one. For the lost file the message names the emitter file, not the document.
    const struct
    {
        int language;
        QString path;
        QString status;
    } cases[] = {
        {2, signalDocument, signalDocument + " is a document of UMXSIG (signals), not of UMX_PAT - open it in UMXSIG"},
        {1, signalDocument,
         signalDocument + QString::fromUtf8(" — документ UMXSIG (сигналы), а не UMX_PAT: откройте его в UMXSIG")},
        {2, lost, "gone_1000MHz.DAT: No such file or directory"},
        {1, lost, QString::fromUtf8("gone_1000MHz.DAT: Нет такого файла или каталога")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        umxi18n::setLanguage(c.language);
        window->openDocument(c.path);
        EXPECT_EQ(StatusMessage(*window), c.status);
    }
    // The language is set for the whole process, so English is put back for the tests that follow.
    umxi18n::setLanguage(2);
}

TEST_F(PatternWindow, ClosingTheLastDocumentLeavesOnlyNewOpenAboutAndExitAndClearsTheStatusBar)
{
    window->openDocument(OneEmitter("a_1000MHz.DAT"));
    window->openDocument(OneEmitter("b_1000MHz.DAT"));
    ASSERT_EQ(window->documents().size(), 2);
    // Waits until the pane has text. Without that, an empty pane at the end would prove nothing,
    // as it might never have been filled.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !PaneTexts(*window).isEmpty(); }, 5000))
        << "the pattern pane stays empty with a document open";
    CloseEveryDocumentThroughTheWindow(*window, {window->documents()[0]->subWindow, window->documents()[1]->subWindow},
                                       window->commandAction(ID_FILE_CLOSE));
    EXPECT_TRUE(PaneTexts(*window).isEmpty()) << PaneTexts(*window).join(", ").toStdString();
}

// The right-most column the view paints in its top band, where the legend
// rows stand (the grid begins 2 cm down).
int RightmostInkOfTheLegendBand(MfcViewWidget *host)
{
    // Grabs the viewport as it is painted, so the measure covers what a user sees and not what the
    // layout code reports.
    const QImage shot = host->viewport()->grab().toImage();
    const QRgb background = host->backgroundColor().rgb();
    // Stays -1 when the band holds nothing but background.
    int rightmost = -1;
    // 70 rows stay above the grid: 2 cm at 96 dpi are about 75 pixels. Each row is searched from
    // the right edge and only down to the best column so far. With rightmost at 300 in a picture
    // 900 wide, the next row looks at columns 899 to 301 and stops at its first inked pixel.
    for (int y = 0; y < std::min(70, shot.height()); ++y)
        for (int x = shot.width() - 1; x > rightmost; --x)
            if (shot.pixel(x, y) != background)
                rightmost = x;
    return rightmost;
}

TEST_F(PatternWindow, PlotFollowsTheWindowAndItsLegendStaysWhole)
{
    // Eight emitters half a wavelength apart: the legend carries KND and Kip.
    std::vector<std::string> emitters;
    // The wavelength at 10 GHz is about 30 mm, so half of it is 15. Subtracting 3.5 centres the
    // row on zero: i = 0 gives -52.5 and i = 7 gives 52.5.
    for (int i = 0; i < 8; ++i)
        emitters.push_back(Emitter(i + 1, 0, (i - 3.5) * 15, 1, 0));
    const QString input = Write("array_10000MHz.DAT", EmitterFile(10, emitters));
    window->resize(1130, 700);
    window->openDocument(input);
    ASSERT_EQ(window->documents().size(), 1);
    // Runs the event loop for a moment so that the pending resize and paint events are handled
    // before anything is measured.
    QTest::qWait(100);
    CUMXSMATView *view = window->documents().front()->view;
    MfcViewWidget *host = window->documents().front()->host;
    // Makes sure the long form of the legend is the one being measured; a short legend would fit
    // at any width and the checks below would say little.
    ASSERT_NE(view->LegendText(0).find("Kip ="), std::string::npos);
    const int width = host->viewport()->width();
    const int first = view->PlotRight;
    const int ink = RightmostInkOfTheLegendBand(host);
    // Ink beyond the middle shows that a legend was drawn at all; the next check keeps it off the
    // last two columns, where a cut text would leave its marks.
    EXPECT_GT(ink, width / 2) << "no legend drawn";
    EXPECT_LT(ink, width - 2) << "the legend runs into the window's edge";

    window->resize(1700, 1000);
    QTest::qWait(100);
    const int grown = host->viewport()->width();
    // The window grows by 570 pixels. The viewport must take up more than 400 of them, or the
    // check on the plot would have too little growth to judge by.
    ASSERT_GT(grown, width + 400);
    // PlotRight is compared in hundredths of a millimetre: pixels times 2540 / 96. At least half
    // of the growth must reach the plot. For 570 pixels that is 570 * 2540 / 96 = 15081, halved to
    // 7540, or about 75 mm.
    EXPECT_GT(view->PlotRight, first + (grown - width) * 2540 / 96 / 2) << "the plot kept its size";
    EXPECT_LT(RightmostInkOfTheLegendBand(host), grown - 2);

    window->resize(1130, 700);
    QTest::qWait(100);
    // Exact equality is meant: the layout must follow from the present window size alone, with no
    // trace of the larger size in between.
    EXPECT_EQ(view->PlotRight, first) << "the plot did not shrink back with the window";
}

// Runs the built program as a separate process, waits for its files to appear beside the emitter
// file, stops it and then checks the exit, the clean-up and the figures.
TEST(PatternProgram, OpensAnEmitterFileWithItsPatternBesideItUntilStopped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString input = dir.filePath("x_1000MHz.DAT");
    std::ofstream(input.toStdString(), std::ios::binary) << EmitterFile(1, {Emitter(1, 0, 0, 1, 0)});

    QProcess viewer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child needs no display, and its home and configuration directories lie in the temporary
    // directory, so the settings of whoever runs the test neither influence it nor get changed.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", dir.path());
    env.insert("XDG_CONFIG_HOME", dir.filePath(".config"));
    viewer.setProcessEnvironment(env);
    viewer.setWorkingDirectory(dir.path());
    viewer.start(UMX_PAT_PATH, {input});
    ASSERT_TRUE(viewer.waitForStarted(10000));

    const QString document = dir.filePath("x_1000MHz.dop");
    const QString pattern = dir.filePath("x_1000MHz.DAT~~tempDia1");
    QElapsedTimer clock;
    clock.start();
    // Polls until both the curve row and a computed table value are on disk. After 30 seconds it
    // gives up without failing here.
    while ((ReadAll(document).find("x_1000MHz.DAT x_1000MHz.DAT 1 1 1 1 1") == std::string::npos
            || ReadAll(pattern).find("\t0.999001\t0") == std::string::npos)
           && clock.elapsed() < 30000)
        QThread::msleep(50);
    // Has to be read before the program is stopped, because closing the document deletes this
    // file.
    const std::string figures = ReadAll(pattern);
    viewer.terminate();
    viewer.waitForFinished(10000);
    // Fallback for a program that ignores the request, so that no process outlives the test. A
    // killed process no longer counts as a normal exit and fails the check below.
    if (viewer.state() != QProcess::NotRunning) {
        viewer.kill();
        viewer.waitForFinished(5000);
    }
    // Stopped by a signal it closes as quitting does: the document takes
    // away the working files it kept beside the emitter file.
    EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(viewer.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(pattern));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x_1000MHz.DAT_Temp1")));

    // rfind with position 0 can match only at the very start, so this is a test for the prefix.
    // Unlike the working files, the document stays on disk after the program has ended.
    EXPECT_EQ(ReadAll(document).rfind("#UMXGROTS", 0), 0u);
    EXPECT_NE(ReadAll(document).find("x_1000MHz.DAT x_1000MHz.DAT 1 1 1 1 1"), std::string::npos);
    // One isotropic emitter: unit figures, the table at 1/1.001 at every
    // angle of the document's range.
    for (const char *line : {"Frequence = 1 Ghz;\r\n", "N = 1;\r\n", "KND = 1;\r\n", "Kip = 1;\r\n",
                             "DiagrNapr\r\nAngleDegree\tAmplitue\tFazaDegree\r\n"})
        EXPECT_NE(figures.find(line), std::string::npos) << line;
    // The text is cut at the last column's heading, so the first getline takes only the rest of
    // the heading line and the loop starts at the first row of figures.
    std::istringstream table(figures.substr(figures.find("FazaDegree")));
    std::string row;
    std::getline(table, row);
    int rows = 0;
    while (std::getline(table, row)) {
        // faza starts at 1, a value that the check below would reject.
        double angle = 0, amplitude = 0, faza = 1;
        ASSERT_EQ(std::sscanf(row.c_str(), "%lg\t%lg\t%lg", &angle, &amplitude, &faza), 3) << row;
        // 1 / 1.001 is 0.99900099..., which is 0.999001 at six significant digits. Comparing
        // doubles exactly is sound here, since both sides come from the same decimal text.
        EXPECT_EQ(amplitude, 0.999001) << row;
        EXPECT_EQ(faza, 0) << row;
        ++rows;
    }
    // The count catches a table that breaks off early, and an empty one, for which the loop would
    // have checked nothing.
    EXPECT_EQ(rows, 400);
}

}  // namespace

namespace {

// Adds to the window fixture what the dialog tests need: documents with known curves, access to
// controls by their resource id, and a way to run the curve list to its end.
class PatternDialogs : public PatternWindow
{
protected:
    // Gives nullptr when the opened view is of another class, which is why callers assert on the
    // result before using it.
    CPatternView *OpenView()
    {
        window->openDocument(OneEmitter("v_1000MHz.DAT"));
        return dynamic_cast<CPatternView *>(window->documents().front()->view);
    }
    // Two curves over one emitter file: the first without "Reduce", the
    // second with it.
    QString TwoCurveDocument()
    {
        // The document refers to this file by name, so it has to be there before the document is
        // opened. In the rows below, the third figure after the curve name is the "Reduce" flag: 0
        // for Plain, 1 for Sectors.
        OneEmitter("w_1000MHz.DAT");
        return Write("two.dop", "#UMXGROTS\n!Graphics parameters\n!Graphics data\n"
                                "w_1000MHz.DAT Plain 1 1 0 1 1\nw_1000MHz.DAT Sectors 1 1 1 1 1\n");
    }
    // Gives nullptr both when the control is missing and when it is not a button.
    static QAbstractButton *Button(QWidget *dialog, UINT id)
    {
        return qobject_cast<QAbstractButton *>(FindControlWidget(dialog, id));
    }
    // A user ticks the box itself: a check box stretched wider than its
    // text takes no click in the empty rest of its row.
    static void Tick(QAbstractButton *box)
    {
        // The style works out the indicator's place from the box's present size and state, which
        // initFrom copies into the option, so the click lands on the square in any style.
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
    }
    // Runs the curve list from the Edit menu; the answer sees it up.
    void RunCurveList(std::function<void(QWidget *)> answer)
    {
        // In place before the trigger, because the command returns only after the dialog has
        // closed. The answer is meant for the dialog of this name.
        ModalAnswer list(std::move(answer), QStringLiteral("IDD_DIALOG2"));
        window->commandAction(ID_EDIT_DOCUMENT)->trigger();
        // A fatal failure leaves only this helper, not the test that called it. Tests therefore
        // start their result variables at values that fail the later checks.
        ASSERT_TRUE(list.answered);
    }
};

// The curve list opened from a window of umx_pat's own size fits it in both
// languages with every button's caption whole: the deviation buttons'
// captions, padded with blanks for a wrapping button, once stretched it to
// 1318 px and cut OK, Cancel and Add behind a scroll bar.
TEST_F(PatternDialogs, CurveListFitsTheWindowWithEveryButtonWhole)
{
    // In the program's own look, whose fonts decide the sizes.
    theme::setProgramId(QStringLiteral("umx_pat"));
    theme::install();
    // The window size the list has to fit; the width and height limits below repeat these numbers.
    window->resize(1130, 700);
    ASSERT_NE(OpenView(), nullptr);
    for (int language : {1, 2}) {
        SCOPED_TRACE(language == 1 ? "Russian" : "English");
        umxi18n::setLanguage(language);
        QSize wanted;
        QStringList cut;
        bool roomy = false, scrolls = false;
        RunCurveList([&](QWidget *list) {
            saveScreenshot(list, language == 1 ? QStringLiteral("pattern_curve_list_ru.png")
                                               : QStringLiteral("pattern_curve_list_en.png"));
            auto *area = list->findChild<QScrollArea *>();
            ASSERT_NE(area, nullptr);
            // Measures the size the content asks for, not the dialog's actual size, which a small
            // offscreen screen may have reduced.
            wanted = area->widget()->minimumSize() + QSize(2, 2);
            for (auto *button : list->findChildren<QPushButton *>()) {
                // A button smaller than its own size hint cannot show its caption whole. The
                // captions are collected, blanks squeezed, so that a failure names every cut
                // button at once.
                const QSize hint = button->sizeHint();
                if (hint.width() > button->width() || hint.height() > button->height())
                    cut << button->text().simplified();
            }
            // True when clamping leaves the wanted size unchanged, that is, when the screen has
            // room for it.
            roomy = UmxDialogFitter::clampToScreen(wanted) == wanted;
            scrolls = area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
            qobject_cast<QDialog *>(list)->reject();
        });
        EXPECT_LE(wanted.width(), 1130);
        EXPECT_LE(wanted.height(), 700);
        EXPECT_TRUE(cut.isEmpty()) << "cut: " << cut.join(QStringLiteral(" | ")).toStdString();
        // The offscreen screen may be smaller than the window; a real one of
        // the window's size shows the whole list.
        if (roomy) {
            EXPECT_FALSE(scrolls);
        }
    }
    // Language and program id outlive the test, so both are put back.
    umxi18n::setLanguage(2);
    theme::setProgramId(QString());
}

TEST_F(PatternDialogs, NormalisedKindsShowAsNormirovkaAndComeBack)
{
    CPatternView *view = OpenView();
    ASSERT_NE(view, nullptr);
    // One stored kind is spread over two controls: 3 is "Pattern dB" (1053) together with the
    // "Normirovka" box (1031). The way back is tested with another pair: 1048 without the box must
    // give 0.
    view->nYType = 3;
    bool normirovka = false, patternDb = false;
    ModalAnswer keep([&](QWidget *modal) {
        normirovka = qobject_cast<QAbstractButton *>(FindControlWidget(modal, 1031))->isChecked();
        patternDb = qobject_cast<QAbstractButton *>(FindControlWidget(modal, 1053))->isChecked();
        // Plain "Pattern" without "Normirovka".
        qobject_cast<QAbstractButton *>(FindControlWidget(modal, 1031))->setChecked(false);
        qobject_cast<QAbstractButton *>(FindControlWidget(modal, 1048))->setChecked(true);
        qobject_cast<QAbstractButton *>(FindControlWidget(modal, IDOK))->click();
    }, QStringLiteral("IDD_DIALOG1"));
    window->commandAction(ID_EDIT_GRAPHICSPARAMETERS)->trigger();
    ASSERT_TRUE(keep.answered);
    EXPECT_TRUE(normirovka);
    EXPECT_TRUE(patternDb);
    EXPECT_EQ(view->nYType, 0);
    // OK has to carry the choice into the document as well as the view.
    EXPECT_EQ(window->documents().front()->document->nYType, 0);
}

TEST_F(PatternDialogs, CurveListWaitsForNoCalculationAndRecomputesAfterOk)
{
    CPatternView *view = OpenView();
    ASSERT_NE(view, nullptr);
    // The flag is global and stands in for a calculation in progress, with no worker needed.
    bCalcPatternsBusy.store(1);
    {
        // Rejects whatever comes up, so a list that opens against the rule makes the count wrong
        // instead of blocking the test.
        ModalWatch none([](QDialog *dialog, int) { dialog->reject(); });
        view->OnEditDocument();
        // Cleared before the check, so that the second half runs as if the calculation had ended.
        bCalcPatternsBusy.store(0);
        EXPECT_EQ(none.count(), 0) << "the curve list opened during a calculation";
    }
    // OK on the list recomputes the patterns: the progress dialog comes up.
    QStringList shown;
    // Records every dialog but answers only the curve list; the progress dialog is left to close
    // by itself.
    ModalWatch watch([&shown](QDialog *dialog, int) {
        shown << dialog->objectName();
        if (dialog->objectName() == QLatin1String("IDD_DIALOG2"))
            qobject_cast<QAbstractButton *>(FindControlWidget(dialog, IDOK))->click();
    });
    view->OnEditDocument();
    // value(0) gives an empty string when nothing was shown, so the check fails in the ordinary
    // way instead of reading past the list's end.
    EXPECT_EQ(shown.value(0), "IDD_DIALOG2");
    EXPECT_TRUE(shown.contains("IDD_READDATA_THREAD")) << shown.join(' ').toStdString();
    EXPECT_EQ(view->bPatternsReady.load(), 1);
}

TEST_F(PatternDialogs, ReduceBoxesShowTheCurvesAndTheirTicksReachTheDocumentFile)
{
    const QString path = TwoCurveDocument();
    window->openDocument(path);
    ASSERT_EQ(window->documents().size(), 1);

    // Both start opposite to what is expected, so a list that never opened cannot pass.
    bool shownFirst = true, shownSecond = false;
    RunCurveList([&](QWidget *modal) {
        shownFirst = Button(modal, RowReduceId(1))->isChecked();
        shownSecond = Button(modal, RowReduceId(2))->isChecked();
        // The user swaps both ticks.
        Tick(Button(modal, RowReduceId(1)));
        Tick(Button(modal, RowReduceId(2)));
        QTest::mouseClick(Button(modal, IDOK), Qt::LeftButton);
    });
    EXPECT_FALSE(shownFirst) << "a curve without Reduce opened ticked";
    EXPECT_TRUE(shownSecond) << "a curve with Reduce opened unticked";
    // OK has written the document by the time the command returns. Only the third figure of each
    // row may change: Plain goes from 0 to 1, Sectors from 1 to 0.
    const std::string saved = ReadAll(path);
    EXPECT_NE(saved.find("w_1000MHz.DAT Plain 1 1 1 1 1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("w_1000MHz.DAT Sectors 1 1 0 1 1"), std::string::npos) << saved;
    // The document in memory must agree with the file; Mod1 is the member that holds the flag.
    const CUMXSMATDoc *doc = window->documents().front()->document;
    ASSERT_EQ(doc->GraphCount, 2);
    EXPECT_EQ(doc->Graphs[0].Mod1, 1);
    EXPECT_EQ(doc->Graphs[1].Mod1, 0);

    // Opened again, the list shows what the file now holds; OK without a
    // change keeps it.
    RunCurveList([&](QWidget *modal) {
        shownFirst = Button(modal, RowReduceId(1))->isChecked();
        shownSecond = Button(modal, RowReduceId(2))->isChecked();
        QTest::mouseClick(Button(modal, IDOK), Qt::LeftButton);
    });
    EXPECT_TRUE(shownFirst);
    EXPECT_FALSE(shownSecond);
    // Byte for byte: an OK without a change must not reformat the document.
    EXPECT_EQ(ReadAll(path), saved);
}

TEST_F(PatternDialogs, TheDeviationButtonsOpenTheirTools)
{
    window->openDocument(TwoCurveDocument());
    // The field texts are copied while the tool is open, since its controls may be gone once it
    // has closed.
    struct Seen
    {
        bool opened = false;
        QString x, y, amplitude, faza;
    } make, calculate;
    auto field = [](QWidget *modal, UINT id) { return qobject_cast<QLineEdit *>(FindControlWidget(modal, id))->text(); };
    RunCurveList([&](QWidget *list) {
        {
            // The tool opens on top of the running curve list. Each inner answer lives in a block
            // of its own, so the first is gone before the second tool is opened.
            ModalAnswer tool([&](QWidget *modal) {
                make.opened = true;
                make.x = field(modal, 1134);
                make.y = field(modal, 1137);
                make.amplitude = field(modal, 1139);
                make.faza = field(modal, 1140);
                QTest::mouseClick(Button(modal, IDCANCEL), Qt::LeftButton);
            }, QStringLiteral("IDD_DIALOGMAKEDEVIAT"));
            QTest::mouseClick(Button(list, 1041), Qt::LeftButton);
        }
        {
            ModalAnswer tool([&](QWidget *modal) {
                calculate.opened = true;
                QTest::mouseClick(Button(modal, IDCANCEL), Qt::LeftButton);
            }, QStringLiteral("IDD_DIALOGCALCDEVIAT"));
            QTest::mouseClick(Button(list, 1042), Qt::LeftButton);
        }
        // Cancel in a tool must end the tool alone; the list underneath stays open until its own
        // Cancel is clicked.
        EXPECT_TRUE(list->isVisible()) << "a tool closed the curve list";
        QTest::mouseClick(Button(list, IDCANCEL), Qt::LeftButton);
    });
    EXPECT_TRUE(make.opened) << "Make Distribution Deviation opened nothing";
    // The values the tool offers before the user has typed anything: no deviation in position, 10
    // for amplitude and phase.
    EXPECT_EQ(make.x, "0");
    EXPECT_EQ(make.y, "0");
    EXPECT_EQ(make.amplitude, "10");
    EXPECT_EQ(make.faza, "10");
    EXPECT_TRUE(calculate.opened) << "Calculate Directional Pattern Deviation opened nothing";
}

// umx_pat's legend carries the figures of each pattern and is the longest of
// the viewers': on paper it stays whole and on the white page, under a plot
// that still spans the page (beside it, it squeezed the plot to 40 %).
TEST_F(PatternDialogs, PrintedPageIsWhiteWithTheWholeLegendUnderAPlotAcrossIt)
{
    window->openDocument(TwoCurveDocument());
    ASSERT_EQ(window->documents().size(), 1);
    CUMXSMATView *view = window->documents().front()->view;
    const QString pdf = m_dir.filePath("two.pdf");
    ASSERT_TRUE(printViewToFile(view, pdf));
    // The expected texts are taken from the view itself, so the page is compared with what this
    // view computed and not with figures fixed in the test. Runs of blanks are squeezed in the
    // legend rows.
    QStringList texts = {QString::fromLatin1(AxisNameOf(view->XAxisNames.data(), view->nXType)),
                         QString::fromLatin1(AxisNameOf(view->YAxisNames.data(), view->nYType))};
    for (int i = 0; i < 2; ++i)
        texts << QString::fromLatin1(view->LegendText(i).c_str()).simplified();
    // Guards the test's own premise: without the figures the legend would be short and easily stay
    // whole on the page.
    EXPECT_TRUE(texts.last().contains("Kip")) << texts.last().toStdString();
    ExpectPrintedGraph(pdf, texts, {view->Xmin, view->Xmax, view->Ymin, view->Ymax},
                       QStringLiteral("umx_pat_printed_page.png"));
}

}  // namespace
