// umxsmat's window driven through its real actions: documents made for
// S-parameter files, new documents, menus and tool bar, Home and End on
// frequencies, the phase-unwrapping setting and the two dialogs of this
// viewer over the documents they edit.
#include "cwinapp.h"
#include "dialogregistry.h"
#include "documentclosing.h"
#include "graphcommandids.h"
#include "graphstylecontrols.h"
#include "graphtesthelpers.h"
#include "guitestenvironment.h"
#include "modalanswer.h"
#include "modalanswers.h"
#include "printedpage.h"
#include "statusbartext.h"
#include "smatrixdoc.h"
#include "smatrixids.h"
#include "smatrixview.h"
#include "smatviewtesthelpers.h"
#include "specialfiles.h"
#include "umxgrexpression.h"
#include "umxi18n.h"
#include "viewerwindowfixture.h"
#include "viewprinting.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>

namespace {

using smatviewtest::OnePort;
using LoadedDocument = graphtest::LoadedDocumentOf<CSMatrixDoc>;

CSMatrixView *ViewOf(const DocumentWindow *window)
{
    return dynamic_cast<CSMatrixView *>(window->view);
}

// Looks the field up by its Qt object name, which in these forms is the name of the control's id;
// null if the form has no such field.
QLineEdit *Edit(QWidget *dialog, const QString &name)
{
    return dialog->findChild<QLineEdit *>(name);
}

// Searches for the common base class, so the same call serves radio buttons and push buttons.
QAbstractButton *Button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

TEST_F(ViewerWindow, ATouchstoneFileOpensAsTheGraphDocumentMadeBesideIt)
{
    const std::string data = folder.Write("line.s2p", "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n2 0.2 0 0.8 0 0.8 0 0.2 0\n");
    // The same data file is opened twice. The first time its document is line.soc; the second time
    // that name is taken, and the new document must be line.$OC.
    for (const char *expected : {"line.soc", "line.$OC"}) {
        SCOPED_TRACE(expected);
        window->openDocument(QString::fromStdString(data));
        // The newest window is last in the list.
        const DocumentWindow *opened = window->documents().back();
        EXPECT_TRUE(opened->subWindow->isMaximized());
        EXPECT_EQ(opened->subWindow->windowTitle(), QStringLiteral("line.s2p"));
        EXPECT_EQ(opened->document->m_strPathName, folder.Path(expected));
        ASSERT_NE(dynamic_cast<CSMatrixDoc *>(opened->document), nullptr);
        ASSERT_NE(ViewOf(opened), nullptr);
        const std::string text = graphtest::ReadBytes(folder.Path(expected));
        // rfind with position 0 looks at the start of the text alone, so this means "begins with".
        // The saved document has CR LF line ends.
        EXPECT_EQ(text.rfind("#UMXSMAT\r\n", 0), 0u) << text;
        EXPECT_NE(text.find("\n!SFileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2\r\n"), std::string::npos);
        // The file name doubles as the curve name. The numbers are the draw flag and the selector
        // 1 1 1 1, so a new document shows S11. The leading line break ties the match to the start
        // of a line.
        EXPECT_NE(text.find("\nline.s2p line.s2p 1 1 1 1 1"), std::string::npos) << text;
        ASSERT_EQ(opened->document->GraphCount, 1);
        EXPECT_EQ(opened->document->Graphs[0].Count, 2);
        EXPECT_EQ(opened->view->CurveCount, 1);
    }
}

TEST_F(ViewerWindow, ClosingTheLastDocumentLeavesOnlyNewOpenAboutAndExitAndClearsTheStatusBar)
{
    const std::string data = folder.Write("line.s2p", "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n");
    window->openDocument(QString::fromStdString(data));
    Trigger(ID_FILE_NEW);
    ASSERT_EQ(window->documents().size(), 2);
    // The axis pane is filled some time after opening, so the event loop runs until a text arrives
    // or five seconds pass. Without a text here, the check for empty panes at the end would prove
    // nothing.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !PaneTexts(*window).isEmpty(); }, 5000))
        << "the axis pane stays empty with a document open";
    CloseEveryDocumentThroughTheWindow(*window, {window->documents()[0]->subWindow, window->documents()[1]->subWindow},
                                       window->commandAction(ID_FILE_CLOSE));
    EXPECT_TRUE(PaneTexts(*window).isEmpty()) << PaneTexts(*window).join(", ").toStdString();
}

TEST_F(ViewerWindow, TwoNewDocumentsAreNumberedOneAndTwo)
{
    Trigger(ID_FILE_NEW);
    Trigger(ID_FILE_NEW);
    ASSERT_EQ(window->documents().size(), 2);
    EXPECT_EQ(window->documents()[0]->subWindow->windowTitle(), QStringLiteral("UMXSMAT1"));
    EXPECT_EQ(window->documents()[1]->subWindow->windowTitle(), QStringLiteral("UMXSMAT2"));
    // The program's name is 44 characters long. The rest of the title is left out because a
    // maximised document adds its own name there.
    EXPECT_EQ(window->windowTitle().left(44), QStringLiteral("Ulmix S-matrix Output Characteristics Viewer"));
}

TEST_F(ViewerWindow, MenusAndToolBarOfTheSMatrixViewer)
{
    QMenu *edit = nullptr;
    for (QAction *action : window->menuBar()->actions())
        if (action->text() == QStringLiteral("&Edit"))
            edit = action->menu();
    ASSERT_NE(edit, nullptr);
    QStringList items;
    for (QAction *action : edit->actions())
        items << action->text();
    EXPECT_EQ(items, (QStringList{"&Characteristics", "&Add characteristics", "&Editor"}));
    // This command has no action in this viewer, so the lookup must give null.
    EXPECT_EQ(window->commandAction(ID_EDIT_TOSMATRIX), nullptr);
    EXPECT_EQ(window->commandAction(static_cast<int>(ID_VIEW_TRANSLATE_HOME))->shortcut(), QKeySequence("Home"));
    EXPECT_EQ(window->commandAction(static_cast<int>(ID_VIEW_TRANSLATE_END))->shortcut(), QKeySequence("End"));

    // 23 buttons in 8 groups.
    int buttons = 0;
    // Starts at 1 because separators stand between groups: 7 of them make 8 groups.
    int groups = 1;
    for (QAction *action : window->toolBar()->actions())
        action->isSeparator() ? ++groups : ++buttons;
    EXPECT_EQ(buttons, 23);
    EXPECT_EQ(groups, 8);
    // The two blanks are part of the expected text.
    EXPECT_EQ(window->commandAction(ID_VIEW_RESIZEWINDOW)->toolTip(), QStringLiteral("Resize  window"));
    EXPECT_EQ(window->commandAction(ID_EDIT_ADDCHARACTERISTICS)->toolTip(), QStringLiteral("Add new S-matrix"));
}

TEST_F(ViewerWindow, HomeAndEndMoveTheFrequencyWindowOnlyWithoutAutomaticX)
{
    // OnePort takes frequency in hertz, real part and imaginary part. The two files cover 1 to 5
    // and 2 to 6 GHz, so together the curves run from 1 to 6 on the axis.
    folder.Write("a.s1p", OnePort({{1e9, 0.1, 0}, {5e9, 0.1, 0}}));
    folder.Write("b.s1p", OnePort({{2e9, 0.2, 0}, {6e9, 0.2, 0}}));
    const std::string document =
        folder.Write("ab.soc", "#UMXSMAT\n!Graphics data\na.s1p a 1 1 1 1 1\nb.s1p b 1 1 1 1 1\n");
    window->openDocument(QString::fromStdString(document));
    CSMatrixView *view = ViewOf(window->documents().front());
    ASSERT_NE(view, nullptr);
    // Home moves the window to the lowest frequency of the curves and End to the highest, keeping
    // its width: {3, 5} becomes {1, 3}, and {0, 2} becomes {4, 6}.
    const struct
    {
        UINT command;
        int autoX;
        double from[2];
        // Compared in the rows with autoX 0; the automatic rows check the flag instead.
        double to[2];
    } cases[] = {{ID_VIEW_TRANSLATE_HOME, 0, {3, 5}, {1, 3}},
                 {ID_VIEW_TRANSLATE_END, 0, {0, 2}, {4, 6}},
                 {ID_VIEW_TRANSLATE_HOME, 1, {3, 5}, {3, 5}},
                 {ID_VIEW_TRANSLATE_END, 1, {0, 2}, {0, 2}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " auto " + std::to_string(c.autoX));
        // The range is set in the view directly, so each row starts from a known window whatever
        // the previous row left.
        view->Xmin = c.from[0];
        view->Xmax = c.from[1];
        view->nAFlagX = c.autoX;
        Trigger(static_cast<int>(c.command));
        if (!c.autoX) {
            EXPECT_DOUBLE_EQ(view->Xmin, c.to[0]);
            EXPECT_DOUBLE_EQ(view->Xmax, c.to[1]);
            // The document is loaded again from disk, which shows that the move was saved and not
            // just drawn.
            LoadedDocument saved(document);
            EXPECT_DOUBLE_EQ(saved.doc.Xmin, c.to[0]);
            EXPECT_DOUBLE_EQ(saved.doc.Xmax, c.to[1]);
            EXPECT_EQ(saved.doc.nAFlagX, 0);
        } else {
            // Automatic x recomputes the range from the curves.
            EXPECT_EQ(view->nAFlagX, 1);
        }
    }
}

TEST_F(ViewerWindow, ThePhaseUnwrappingSettingIsKeptAndRedrawsFormulas)
{
    // The phase falls by more than pi: only the pi threshold counts it.
    folder.Write("p.s1p", OnePort({{1e9, std::cos(-0.1), std::sin(-0.1)}, {2e9, std::cos(-6.2), std::sin(-6.2)}}));
    window->openDocument(QString::fromStdString(
        folder.Write("p.soc", "#UMXSMAT\n#nYType 3\n#nAFlagY 1\n!Graphics data\n{[p.s1p]} f 1 1 1 1 1\n")));
    // Found by its object name rather than by a command id.
    QAction *unwrap = window->findChild<QAction *>(QStringLiteral("actionPhaseUnwrap"));
    ASSERT_NE(unwrap, nullptr);
    ASSERT_FALSE(unwrap->isChecked());
    const CSMatrixView *view = ViewOf(window->documents().front());
    // The file stores cosine and sine, so the second angle reads as -6.2 + 2 pi = 0.083, a rise of
    // 0.183 from -0.1. With the setting off the curve is expected a full turn lower, at -6.2; with
    // it on, a step this small is left as it is and 0.083 stays.
    const double before = view->Curves[0].Values[1].y;
    EXPECT_NEAR(before, -6.2, 1e-9);
    unwrap->trigger();
    // The default passed here is 0 and further down 1, each the opposite of what is expected, so a
    // setting that was not stored cannot pass.
    EXPECT_EQ(AfxGetApp()->GetProfileInt("Settings", "PhaseUnwrap", 0), 1);
    EXPECT_EQ(g_phaseUnwrap, 1);
    // The document is not opened again: triggering the action must itself recompute the curve.
    EXPECT_NEAR(view->Curves[0].Values[1].y, -6.2 + 6.283185307178, 1e-9);
    unwrap->trigger();
    EXPECT_EQ(AfxGetApp()->GetProfileInt("Settings", "PhaseUnwrap", 1), 0);
    EXPECT_NEAR(view->Curves[0].Values[1].y, before, 1e-12);

    // A new window starts checked only for a stored 1.
    for (int stored : {1, 2, 0}) {
        // Written before the window is built, because the window takes its check mark from the
        // profile at that point. 2 stands for a number that is neither on nor off.
        AfxGetApp()->WriteProfileInt("Settings", "PhaseUnwrap", stored);
        MainWindow another;
        EXPECT_EQ(another.findChild<QAction *>(QStringLiteral("actionPhaseUnwrap"))->isChecked(), stored == 1)
            << stored;
    }
    // The profile and g_phaseUnwrap outlive this window, so both are put back for the tests that
    // follow.
    AfxGetApp()->WriteProfileInt("Settings", "PhaseUnwrap", 0);
    g_phaseUnwrap = 0;
}

TEST_F(ViewerWindow, TheUserAxisFieldsFollowTheUnitAndItsNameReachesTheDocumentCut)
{
    folder.Write("m.s1p", OnePort({{1e9, 0.1, 0}}));
    const std::string document = folder.Write("m.soc", "#UMXSMAT\n#nXType 4\n#nAFlagX 1\n!Graphics data\nm.s1p m 1 1 1 1 1\n");
    window->openDocument(QString::fromStdString(document));
    // 150 characters, longer than the 99 that the checks below expect to be kept.
    const QString longName(150, QLatin1Char('u'));
    // Each flag starts at the opposite of its expected value, so a form that never opened fails
    // all three checks.
    bool enabledAtStart = false, enabledOnGhz = true, enabledOnUser = false;
    ModalAnswer answer([&](QWidget *modal) {
        enabledAtStart = Edit(modal, "IDC_GRPAR_XUSERAXIESNAME")->isEnabled() && Edit(modal, "IDC_GRPAR_XUSERUNIT")->isEnabled();
        Button(modal, "IDC_GRPAR_XINGHZ")->click();
        // Joined with "or" so that a single field left enabled is enough to fail; the check at the
        // start uses "and" because both must be enabled there.
        enabledOnGhz = Edit(modal, "IDC_GRPAR_XUSERAXIESNAME")->isEnabled() || Edit(modal, "IDC_GRPAR_XUSERUNIT")->isEnabled();
        Button(modal, "IDC_GRPAR_XINHZ2")->click();
        enabledOnUser = Edit(modal, "IDC_GRPAR_XUSERAXIESNAME")->isEnabled();
        Edit(modal, "IDC_GRPAR_XUSERAXIESNAME")->setText(longName);
        // The factor turns hertz into the user's unit: 1e9 * 1e-6 = 1000.
        Edit(modal, "IDC_GRPAR_XUSERUNIT")->setText(QStringLiteral("1e-6"));
        Button(modal, "IDOK")->click();
    }, QStringLiteral("IDD_DIALOG1"));
    Trigger(ID_EDIT_GRAPHICSPARAMETERS);
    ASSERT_TRUE(answer.answered);
    EXPECT_TRUE(enabledAtStart);
    EXPECT_FALSE(enabledOnGhz);
    EXPECT_TRUE(enabledOnUser);
    const CSMatrixView *view = ViewOf(window->documents().front());
    // The name reaches the view cut to 99 characters.
    EXPECT_EQ(std::string(view->UserAxisName()), std::string(99, 'u'));
    EXPECT_EQ(view->XUnitFactorUser, 1e-6);
    // 1 GHz alone on an axis in MHz, widened by 5 %.
    EXPECT_DOUBLE_EQ(view->Xmin, 950);
    EXPECT_DOUBLE_EQ(view->Xmax, 1050);
    LoadedDocument saved(document);
    EXPECT_EQ(saved.doc.dXAxiesUnit, 1e-6);
    // Read back from the file, the name has a blank in front of its 99 letters.
    EXPECT_EQ(saved.doc.dXAxiesName, " " + std::string(99, 'u'));
}

TEST_F(ViewerWindow, TheCurveListEditsTheFourSelectorsAndKeepsCurvesPastTheTwentieth)
{
    // 25 curves over a 2-port file.
    folder.Write("t.s2p", "# GHz S RI R 50\n1 0.1 0 0.9 0 0.8 0 0.2 0\n");
    // Every curve starts as a drawn S21, selector 2 1 1 1, so an edited row stands out from the
    // others.
    std::string curves;
    for (int i = 1; i <= 25; ++i)
        curves += "t.s2p c" + std::to_string(i) + " 1 2 1 1 1\n";
    const std::string document = folder.Write("t.soc", "#UMXSMAT\n!Graphics data\n" + curves);
    window->openDocument(QString::fromStdString(document));
    QString shownInput1;
    ModalAnswer answer([&](QWidget *modal) {
        // Row 20 is the last one the form has. Curves 21 to 25 have no fields, and pressing OK
        // must still keep them.
        shownInput1 = Edit(modal, "IDC_GREDIT_INP1_20")->text();
        // Row 1: S12 by its numbers; row 2: 0 and -3 pass; row 3: text in a number field.
        Edit(modal, "IDC_GREDIT_INP2_1")->setText("2");
        Edit(modal, "IDC_GREDIT_INP1_1")->setText("1");
        Edit(modal, "IDC_GREDIT_MOD1_2")->setText("0");
        Edit(modal, "IDC_GREDIT_INP2_2")->setText("-3");
        // Text that is not a number ends up as mode 1, as checked on the third curve below.
        Edit(modal, "IDC_GREDIT_MOD2_3")->setText("x");
        Button(modal, "IDOK")->click();
    }, QStringLiteral("IDD_DIALOG2"));
    Trigger(ID_EDIT_DOCUMENT);
    ASSERT_TRUE(answer.answered);
    EXPECT_EQ(shownInput1, QStringLiteral("2"));

    const CUMXSMATDoc *doc = window->documents().front()->document;
    ASSERT_EQ(doc->GraphCount, 25);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(doc->Graphs[i].GraphicsName, "c" + std::to_string(i + 1)) << i;
    const GraphRecord &s12 = doc->Graphs[0];
    // Row 1 now asks for 1 1 2 1. In the two-port order S11 S21 S12 S22 that is the third pair of
    // the data row, hence 0.8.
    EXPECT_EQ((std::vector<int>{s12.Input1, s12.Mod1, s12.Input2, s12.Mod2}), (std::vector<int>{1, 1, 2, 1}));
    EXPECT_DOUBLE_EQ(s12.Values[0].re, 0.8);
    // Read back clamped: 0 and -3 as 1.
    const GraphRecord &low = doc->Graphs[1];
    EXPECT_EQ((std::vector<int>{low.Input1, low.Mod1, low.Input2, low.Mod2}), (std::vector<int>{2, 1, 1, 1}));
    EXPECT_EQ(doc->Graphs[2].Mod2, 1);
    // The document on disk and the one in memory differ on purpose: the second curve is 2 1 1 1 in
    // memory after reading, while its saved line has the typed 0 and -3.
    const std::string saved = graphtest::ReadBytes(document);
    EXPECT_NE(saved.find("t.s2p c2 1 2 0 -3 1"), std::string::npos) << "the numbers as typed are saved";
    EXPECT_NE(saved.find("t.s2p c25 1 2 1 1 1"), std::string::npos);
}

TEST_F(ViewerWindow, TheFormsOfTheSMatrixViewer)
{
    struct FormCheck
    {
        UINT id;
        const char *name;
        int width, height, widgets, groups;
    };
    // Size and counts pin each form's layout, so adding or removing a control in a form means
    // changing its row here.
    const FormCheck forms[] = {{130, "IDD_DIALOG1", 480, 273, 49, 2},
                               {131, "IDD_DIALOG2", 600, 406, 152, 0},
                               {107, "IDD_DIALOGBARCOLORH", 123, 449, 35, 0},
                               {132, "IDD_DIALOGGRPARALL", 390, 141, 25, 2}};
    for (const FormCheck &f : forms) {
        SCOPED_TRACE(f.name);
        // The lookup gives a function that fills an empty dialog, or null for an id that has no
        // form.
        const UmxDialogLayoutBuilder builder = FindDialogLayout(f.id);
        ASSERT_NE(builder, nullptr);
        QDialog dialog;
        builder(&dialog);
        EXPECT_EQ(dialog.objectName(), QString::fromLatin1(f.name));
        EXPECT_EQ(dialog.size(), QSize(f.width, f.height));
        // Counts direct children alone, so parts inside a compound control are left out; the
        // search for button groups below goes through all levels.
        EXPECT_EQ(dialog.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), f.widgets);
        EXPECT_EQ(dialog.findChildren<QButtonGroup *>().size(), f.groups);
    }
    EXPECT_EQ(FindDialogLayout(137), nullptr) << "no form under the library's curve-style id";

    // Ids that name other controls here than in the library.
    const struct
    {
        UINT dialog;
        UINT control;
        const char *expected;  // null: none
    } lookups[] = {{130, 1008, "IDC_GRPAR_YFORMAT"},     {130, 1010, "IDC_GRPAR_POINTSIZE__"},
                   {130, 1009, "IDC_GRPAR_XFORMAT"},     {130, 1006, "IDC_GRPAR_XUSERUNIT"},
                   {132, 1052, "IDC_GREDIT_SFILENAME5"}, {132, 1129, nullptr},
                   {132, 1130, nullptr},                 {107, 1109, "ID_ColorLevelAutoSet8"},
                   {131, 1129, "IDC_GREDIT_INP2_20"},    {131, 1163, nullptr}};
    for (const auto &l : lookups) {
        SCOPED_TRACE(std::to_string(l.dialog) + " " + std::to_string(l.control));
        QDialog dialog;
        FindDialogLayout(l.dialog)(&dialog);
        QWidget *control = FindControlWidget(&dialog, l.control);
        if (!l.expected) {
            EXPECT_EQ(control, nullptr);
            // A null result is the expected outcome here, and there is no object name to compare.
            continue;
        }
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->objectName(), QString::fromLatin1(l.expected));
    }
    QDialog style;
    FindDialogLayout(132)(&style);
    // In this form the control named IDC_GREDIT_SFILENAME5 is the line-type button "Solid", not a
    // file name field.
    EXPECT_EQ(qobject_cast<QAbstractButton *>(FindControlWidget(&style, 1052))->text(), QStringLiteral("Solid"));
}

TEST_F(ViewerWindow, TheCurveStyleDialogTakesItsLineTypeFromItsOwnButtons)
{
    window->openDocument(QString::fromStdString(folder.Write("m.s1p", OnePort({{1e9, 0.1, 0}}))));
    bool solidChecked = false;
    // Two forms are nested: the outer one's change button opens the inner one, and that click does
    // not return until the inner form is closed. Both answers therefore exist before the command
    // is triggered.
    ModalAnswer inner([&](QWidget *modal) {
        // Read before the click on the next line, which moves the check mark to another button.
        solidChecked = Button(modal, "IDC_GREDIT_SFILENAME5")->isChecked();
        Button(modal, "IDC_GREDIT_SFILENAME7")->click();  // "Dot"
        Button(modal, "IDOK")->click();
    }, QStringLiteral("IDD_DIALOGGRPARALL"));
    ModalAnswer outer([&](QWidget *modal) {
        // Opens the style form for the first curve, whose style is Styles[0] in the check at the
        // end.
        Button(modal, kGraphStyleRows[0].changeName)->click();
        Button(modal, "IDOK")->click();
    }, QStringLiteral("IDD_DIALOGBARCOLORH"));
    Trigger(ID_CONFIG_COLOR_GRAPHICS);
    ASSERT_TRUE(outer.answered);
    ASSERT_TRUE(inner.answered);
    EXPECT_TRUE(solidChecked) << "the first template is solid";
    // Choosing "Dot" and pressing OK in both forms must bring pen style 2 into the document.
    EXPECT_EQ(window->documents().front()->document->Styles[0].PenStyle, 2);
}

// What the status bar's message pane says once the queued texts are in.
const char kGoodTwoPort[] = "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n2 0.2 0 0.8 0 0.8 0 0.2 0\n";

TEST_F(ViewerWindow, AFileThatCannotBeReadSaysWhichLineAndWhyWhenItOpens)
{
    const std::string data = folder.Write("bad.s2p", "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n2.0 abc\n");
    // In place before the file is opened, because the warning appears during openDocument and
    // would otherwise wait for a user.
    ModalAnswers answers;
    window->openDocument(QString::fromStdString(data));
    ASSERT_EQ(answers.boxes().size(), 1);
    EXPECT_EQ(answers.boxes()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(answers.boxes()[0].text,
              QStringLiteral("These data files cannot be read:\nbad.s2p, line 3: \"abc\" is not a number"));
    // The status bar has the file's own line without the heading of the box.
    EXPECT_EQ(StatusMessage(*window), QStringLiteral("bad.s2p, line 3: \"abc\" is not a number"));
    // The curve keeps its error name in the legend.
    EXPECT_EQ(window->documents().front()->document->Graphs[0].GraphicsName, "Error_when_read_bad.s2p");
}

TEST_F(ViewerWindow, AFileThatCanNoLongerBeReadSaysSoAtTheNextReload)
{
    const std::string data = folder.Write("line.s2p", kGoodTwoPort);
    ModalAnswers answers;
    window->openDocument(QString::fromStdString(data));
    // The file is good at first, so opening it must not bring up a box; the later check for no
    // boxes relies on this.
    EXPECT_TRUE(answers.boxes().isEmpty());
    CSMatrixView *view = ViewOf(window->documents().front());
    ASSERT_NE(view, nullptr);
    const struct
    {
        const char *name;
        const char *text;  // null: removed
        const char *said;
    } cases[] = {
        {"damaged line", "# GHz S RI\n1 0.1 0 0.9 0 0.9 0 0.1 0\n2.0 abc\n",
         "line.s2p, line 3: \"abc\" is not a number"},
        {"complex reference impedance", "# GHz S RI R (50+50j)\n1 0.1 0 0.9 0 0.9 0 0.1 0\n",
         "line.s2p, line 1: complex reference impedance (50+50j) is not supported"},
        {"emptied", "", "line.s2p: the file is empty"},
        {"removed", nullptr, "line.s2p: No such file or directory"},
        {"rewritten with garbage", "\x7f\x45LF\x02\x01 garbage\n",
         "line.s2p, line 1: \"\x7f\x45LF\x02\x01\" is not a number"},
    };
    // File times count whole seconds: each rewrite gets a time of its own.
    int second = 0;
    // Writes the file and gives it a time that lies one second further ahead at each call. Two
    // writes within the same second would otherwise look unchanged to the timer, and the reload
    // would not happen.
    const auto rewrite = [&](const char *text) {
        folder.Write("line.s2p", text);
        std::filesystem::last_write_time(data, std::filesystem::file_time_type::clock::now()
                                                   + std::chrono::seconds(++second));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text is not null: "emptied" rewrites the file with nothing in it, while
        // "removed" deletes it.
        if (c.text)
            rewrite(c.text);
        else
            std::filesystem::remove(data);
        // The follow timer finds the new time and reloads.
        view->OnTimer(1);
        EXPECT_EQ(StatusMessage(*window),
                  QStringLiteral("The file can no longer be read: ") + QString::fromLatin1(c.said));
        // The points of the earlier good reading must be gone, so the curve does not go on showing
        // old data.
        EXPECT_LT(window->documents().front()->document->Graphs[0].Count, 1);
        // Brings the good file back, so that each case starts from a readable one and also proves
        // recovery: the message returns to "Ready" and both points are there again.
        rewrite(kGoodTwoPort);
        view->OnTimer(1);
        EXPECT_EQ(StatusMessage(*window), QStringLiteral("Ready"));
        EXPECT_EQ(window->documents().front()->document->Graphs[0].Count, 2);
    }
    EXPECT_TRUE(answers.boxes().isEmpty()) << "a reload tells the status bar, not a message box";
}

using WindowLanguage = ViewerScreenWindow;

TEST_F(WindowLanguage, TheMessageOnOpeningAndTheStatusBarSpeakBothLanguages)
{
    const std::string data = folder.Write("bad.s2p", "# GHz S RI R (50+50j)\n1 0.1 0 0.9 0 0.9 0 0.1 0\n");
    const struct
    {
        int language;
        const char *box;
        const char *status;
    } cases[] = {
        {1,
         "Эти файлы данных не читаются:\n"
         "bad.s2p, строка 1: комплексное опорное сопротивление (50+50j) не поддерживается",
         "bad.s2p, строка 1: комплексное опорное сопротивление (50+50j) не поддерживается"},
        {2, "These data files cannot be read:\nbad.s2p, line 1: complex reference impedance (50+50j) is not supported",
         "bad.s2p, line 1: complex reference impedance (50+50j) is not supported"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // Switched while the window exists and before the file is opened, so the message must be
        // made in the new language.
        umxi18n::setLanguage(c.language);
        const QString suffix = QString::fromLatin1(c.language == 1 ? "_ru.png" : "_en.png");
        QString shown;
        // The name limits the answer to the box that reports unreadable files. The text is copied
        // before the box is accepted, since the box is of no use after that.
        ModalAnswer answer(
            [&shown, &suffix](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                ASSERT_NE(box, nullptr);
                shown = box->text();
                saveScreenshot(box, QStringLiteral("umxsmat_unreadable_box") + suffix);
                box->accept();
            },
            QStringLiteral("readProblemBox"));
        window->openDocument(QString::fromStdString(data));
        EXPECT_TRUE(answer.answered);
        // The Russian texts are UTF-8 in the table, so they are converted with fromUtf8 before
        // comparing.
        EXPECT_EQ(shown, QString::fromUtf8(c.box));
        EXPECT_EQ(StatusMessage(*window), QString::fromUtf8(c.status));
        saveScreenshot(window.get(), QStringLiteral("umxsmat_unreadable_window") + suffix);
    }
}

// A FIFO, a device or a folder given to open was "File not found"; a data
// file of a document that is one was listed twice in the warning.
TEST_F(WindowLanguage, ASpecialFileIsNamedAsNoRegularFileOnceInBothLanguages)
{
    const std::string document = folder.Write("dev.soc", "#UMXSMAT\nb.s2p s 1 1 1 1 1\n");
    for (const specialfiles::Special &special : specialfiles::kAll) {
        // There are two ways to meet a special file: a.s2p is given to openDocument itself, while
        // b.s2p is the data file named in dev.soc.
        const std::string opened = folder.Path("a.s2p");
        const std::string data = folder.Path("b.s2p");
        ASSERT_TRUE(specialfiles::make(special.kind, opened));
        ASSERT_TRUE(specialfiles::make(special.kind, data));
        for (int language : {1, 2}) {
            SCOPED_TRACE(std::string(special.label) + (language == 1 ? ", Russian" : ", English"));
            umxi18n::setLanguage(language);
            const QString refusal = language == 1 ? QStringLiteral("%1: это не обычный файл")
                                                  : QStringLiteral("%1: not a regular file");
            // Pictures of the FIFO's boxes.
            const QString picture = special.kind == specialfiles::Kind::Fifo
                                        ? QString::fromLatin1(language == 1 ? "_ru.png" : "_en.png")
                                        : QString();
            // Does nothing when picture is empty, so the other kinds of file are tested without
            // saving their boxes.
            const auto photograph = [&picture](QWidget *box, const char *name) {
                if (!picture.isEmpty())
                    saveScreenshot(box, QString::fromLatin1(name) + picture);
            };
            QString shown;
            {
                // No box name is given here, unlike further down. The braces end this answer
                // before the next one is set up, so that two are never waiting at once.
                ModalAnswer answer([&shown, &photograph](QWidget *modal) {
                    auto *box = qobject_cast<QMessageBox *>(modal);
                    ASSERT_NE(box, nullptr);
                    shown = box->text();
                    photograph(box, "umxsmat_special_open");
                    box->accept();
                });
                window->openDocument(QString::fromStdString(opened));
                EXPECT_TRUE(answer.answered);
            }
            // A file opened directly is named by its full path; a document's data file is named as
            // the document writes it, b.s2p.
            EXPECT_EQ(shown, refusal.arg(QString::fromStdString(opened)));

            // Emptied so that the first box's text cannot stand in for a second box that never
            // came.
            shown.clear();
            {
                ModalAnswer answer(
                    [&shown, &photograph](QWidget *modal) {
                        shown = static_cast<QMessageBox *>(modal)->text();
                        photograph(modal, "umxsmat_special_data");
                        static_cast<QMessageBox *>(modal)->accept();
                    },
                    QStringLiteral("readProblemBox"));
                window->openDocument(QString::fromStdString(document));
                EXPECT_TRUE(answer.answered);
            }
            const QString head = language == 1 ? QStringLiteral("Эти файлы данных не читаются:\n")
                                               : QStringLiteral("These data files cannot be read:\n");
            // The whole text is compared, so a second mention of b.s2p would fail.
            EXPECT_EQ(shown, head + (language == 1 ? QStringLiteral("b.s2p: не обычный файл")
                                                   : QStringLiteral("b.s2p: not a regular file")));
        }
    }
}

TEST_F(WindowLanguage, TheWindowTitleFollowsALanguageSwitchWhileADocumentIsOpen)
{
    window->openDocument(QString::fromStdString(folder.Write("line.s2p", kGoodTwoPort)));
    const QString english = QStringLiteral("Ulmix S-matrix Output Characteristics Viewer");
    const QString russian = QStringLiteral("Ulmix: просмотр выходных характеристик S-матриц");
    // A maximised document adds its name in brackets to the program's title. Only the part in
    // front of it may change with the language.
    EXPECT_EQ(window->windowTitle(), english + QStringLiteral(" - [line.s2p]"));
    umxi18n::setLanguage(1);
    EXPECT_EQ(window->windowTitle(), russian + QStringLiteral(" - [line.s2p]"));
    umxi18n::setLanguage(2);
    EXPECT_EQ(window->windowTitle(), english + QStringLiteral(" - [line.s2p]"));
    // Left in Russian, so the last check also shows that the title given back is the current
    // language's and not the one the window started with.
    umxi18n::setLanguage(1);
    // The sub-window no longer maximised gives back the program's own title.
    window->documents().front()->subWindow->showNormal();
    EXPECT_EQ(window->windowTitle(), russian);
}

// Paper colours, legend and axis names on the page, labels apart, the plot
// across the page.
TEST_F(ViewerWindow, PrintedPageIsWhiteWithLabelsApartAndThePlotAcrossIt)
{
    folder.Write("line.s2p", "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n2 0.2 0 0.8 0 0.8 0 0.2 0\n");
    // The axis kinds of the document itself, whatever an earlier test left
    // in the profile's defaults.
    window->openDocument(QString::fromStdString(folder.Write(
        "line.soc", "#UMXSMAT\n#nXType 1\n#nYType 0\n!Graphics data\nline.s2p line 1 1 1 1 1\n")));
    ASSERT_EQ(window->documents().size(), 1);
    // The expected texts and the axis range are taken from this view after printing, so the page
    // is compared with what the view itself holds.
    CUMXSMATView *view = window->documents().front()->view;
    const QString pdf = QString::fromStdString(folder.Path("line.pdf"));
    ASSERT_TRUE(printViewToFile(view, pdf));
    // The axis kinds pick one name each from the view's lists. With the legend of the first curve,
    // these are the texts looked for in the file, and the four limits give the range of the plot.
    ExpectPrintedGraph(pdf,
                       {QString::fromLatin1(view->LegendText(0).c_str()),
                        QString::fromLatin1(AxisNameOf(view->XAxisNames.data(), view->nXType)),
                        QString::fromLatin1(AxisNameOf(view->YAxisNames.data(), view->nYType))},
                       {view->Xmin, view->Xmax, view->Ymin, view->Ymax}, QStringLiteral("umxsmat_printed_page.png"));
}

}  // namespace
