/*
 * Exercises the life of a CDialog: building its widget from a registered layout, running it
 * modally or modelessly, exchanging data, timers, command routing and destruction, along with
 * messages posted to plain windows. TestDialog records which handlers ran, and the tests compare
 * those records with results and widget state. Modal tests queue their actions with whenModalShown
 * before DoModal, which blocks until the dialog ends. Tests that call BuildDialog directly own the
 * QDialog themselves and must release it from the CDialog before it goes out of scope.
 */
#include "builddialog.h"
#include "cdialog.h"
#include "ddx.h"
#include "dialogtestkit.h"
#include "mfcmessagemap.h"
#include "postmessage.h"
#include "umxdialogfitter.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr UINT kDlgBasic = 200;
constexpr UINT kDlgWithLayout = 201;
constexpr UINT kDlgCommands = 202;
constexpr UINT kDlgReplaced = 203;
constexpr UINT kWmTest = 0x0401;

// The parent owns the button. The object name is what the tests search by and what links the
// control to its command id.
QPushButton *addButton(QWidget *dialog, const char *name, const char *text, QRect geometry)
{
    auto *button = new QPushButton(QString::fromLatin1(text), dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

// Children placed by geometry; the OK button's last pixel is (399, 299).
void buildBasic(QWidget *dialog)
{
    dialog->setWindowTitle(QStringLiteral("Basic"));
    auto *edit = new QLineEdit(dialog);
    edit->setObjectName(QStringLiteral("IDC_EDIT"));
    edit->setGeometry(10, 10, 120, 24);
    auto *label = new QLabel(QStringLiteral("Value"), dialog);
    label->setObjectName(QStringLiteral("IDC_LABEL"));
    label->setGeometry(140, 10, 60, 24);
    QPushButton *cancel = addButton(dialog, "IDCANCEL", "Cancel", {190, 270, 100, 30});
    QPushButton *ok = addButton(dialog, "IDOK", "OK", {300, 270, 100, 30});
    // A tab order that differs from the order of creation.
    QWidget::setTabOrder(edit, ok);
    QWidget::setTabOrder(ok, cancel);
}

void buildWithLayout(QWidget *dialog)
{
    // Installing a layout on the dialog itself is what makes BuildDialog leave out the scroll area
    // and the fitter.
    auto *layout = new QVBoxLayout(dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("IDOK"));
    layout->addWidget(ok);
    dialog->resize(321, 123);
}

void buildCommands(QWidget *dialog)
{
    addButton(dialog, "IDC_APPLY_NOW", "Apply", {10, 10, 80, 24});
    auto *edit = new QLineEdit(dialog);
    edit->setObjectName(QStringLiteral("IDC_EDIT"));
    edit->setGeometry(10, 40, 80, 24);
    auto *combo = new QComboBox(dialog);
    combo->setObjectName(QStringLiteral("IDC_COMBO"));
    // Filling an empty combo selects row 0, so a later setCurrentIndex(1) is a real change of
    // index.
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    combo->setGeometry(10, 70, 80, 24);
    auto *list = new QListWidget(dialog);
    list->setObjectName(QStringLiteral("IDC_LABEL"));  // a list under a label's id
    list->addItem(QStringLiteral("row"));
    list->setGeometry(10, 100, 80, 60);
}

// The next widget Tab moves to.
QWidget *nextTabStop(QWidget *widget)
{
    QWidget *next = widget->nextInFocusChain();
    // The focus chain also holds labels and containers, which Tab skips. Coming back to the start
    // ends the loop, so a lone tab stop returns itself.
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

struct Registrations
{
    Registrations()
    {
        registerTestControlNames();
        RegisterDialogLayout(kDlgBasic, buildBasic);
        RegisterDialogLayout(kDlgWithLayout, buildWithLayout);
        RegisterDialogLayout(kDlgCommands, buildCommands);
        RegisterDialogLayout(kDlgReplaced, buildWithLayout);
        RegisterDialogLayout(kDlgReplaced, buildBasic);
    }
};
const Registrations g_registrations;

// Counts handler calls and lets a test switch off the default close or take over the Cancel
// command. Set the flags before the dialog is shown or built.
class TestDialog : public CDialog
{
public:
    explicit TestDialog(UINT id) : CDialog(id) {}

    BOOL OnInitDialog() override
    {
        ++initCalls;
        return TRUE;
    }
    // Works in both directions: the starting 17 appears in the edit when the dialog is shown, and
    // OK writes the edit's text back to `number`.
    void DoDataExchange(CDataExchange *pDX) override { DDX_Text(pDX, kIdEdit, number); }
    void OnCancel() override
    {
        ++cancelCalls;
        CDialog::OnCancel();
    }
    void OnClose() override
    {
        ++closeCalls;
        // Without the base call nothing ends the dialog, so the window stays open.
        if (!keepOpenOnClose)
            CDialog::OnClose();
    }
    void OnTimer(UINT id) override { timerIds.push_back(id); }
    void UmxBuildMessageMap(MfcMessageMap &map) override
    {
        // Added on request because an entry for IDCANCEL displaces the default handling of the
        // Cancel button; without it a click reaches OnCancel. The handlers capture `this`, so the
        // map must not outlive the dialog.
        if (ownCancelEntry)
            map.commands[IDCANCEL] = [this] { ++ownCancelCalls; };
        map.commands[kIdApplyButton] = [this] { commands.push_back("button"); };
        map.commands[kIdEdit] = [this] { commands.push_back("edit"); };
        map.commands[kIdCombo] = [this] { commands.push_back("combo"); };
        map.commands[kIdLabel] = [this] { commands.push_back("list"); };
    }

    int number = 17;
    int initCalls = 0;
    int cancelCalls = 0;
    int closeCalls = 0;
    int ownCancelCalls = 0;
    bool keepOpenOnClose = false;
    bool ownCancelEntry = false;
    std::vector<UINT> timerIds;
    std::vector<std::string> commands;
};

TEST(Dialogs, UnregisteredIdPrintsItsLineOnceAndCancelsWithoutInit)
{
    TestDialog dialog(9999);
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Comparing the whole output also proves that the line is printed once per attempt. Create(0u)
    // below names 9999 too, since id 0 falls back to the one from the constructor.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "UMX: разметка диалога 9999 не найдена\n");
    EXPECT_EQ(dialog.initCalls, 0);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(dialog.Create(0u));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "UMX: разметка диалога 9999 не найдена\n");
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

struct EndingCase
{
    const char *name;
    void (*end)(QDialog *, TestDialog &);
    int result;
    int cancelCalls;
    int closeCalls;
};

TEST(Dialogs, EveryWayOutButOkEndsWithCancel)
{
    // The last two values are the expected OnCancel and OnClose calls. Escape and the Cancel
    // button pass through OnCancel, the close box through OnClose alone, and EndDialog through
    // neither. The code 5 is not handed on: DoModal reports IDCANCEL for it.
    const EndingCase cases[] = {
        {"Escape", [](QDialog *w, TestDialog &) { QTest::keyClick(w, Qt::Key_Escape); }, IDCANCEL, 1, 0},
        {"close box", [](QDialog *w, TestDialog &) { w->close(); }, IDCANCEL, 0, 1},
        {"EndDialog(5)", [](QDialog *, TestDialog &d) { d.EndDialog(5); }, IDCANCEL, 0, 0},
        {"Cancel button",
         [](QDialog *w, TestDialog &) { w->findChild<QPushButton *>("IDCANCEL")->click(); }, IDCANCEL, 1, 0},
        {"OK button", [](QDialog *w, TestDialog &) { w->findChild<QPushButton *>("IDOK")->click(); }, IDOK, 0, 0},
        {"accepted through Qt alone", [](QDialog *w, TestDialog &) { w->accept(); }, IDOK, 0, 0},
    };
    for (const EndingCase &c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dialog(kDlgBasic);
        // Queued before DoModal because that call blocks. The references stay valid, as the action
        // runs within this iteration.
        whenModalShown([&dialog, &c](QDialog *w) { c.end(w, dialog); });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.initCalls, 1);
        EXPECT_EQ(dialog.cancelCalls, c.cancelCalls);
        EXPECT_EQ(dialog.closeCalls, c.closeCalls);
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    }
}

TEST(Dialogs, OkSavesTheControlsAndTheShowingLoadedThem)
{
    TestDialog dialog(kDlgBasic);
    QString shown;
    whenModalShown([&shown](QDialog *w) {
        auto *edit = w->findChild<QLineEdit *>("IDC_EDIT");
        // Read before the edit is overwritten, to prove that showing loaded 17. The spaces around
        // 42 check that saving tolerates them.
        shown = edit->text();
        edit->setText(QStringLiteral(" 42 "));
        w->findChild<QPushButton *>("IDOK")->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, QStringLiteral("17"));
    EXPECT_EQ(dialog.number, 42);
}

TEST(Dialogs, OwnEntryForCancelIdReplacesTheButtonWhileEscapeStillCancels)
{
    TestDialog dialog(kDlgBasic);
    dialog.ownCancelEntry = true;
    bool stillOpen = false;
    whenModalShown([&](QDialog *w) {
        // The click reaches the test's own entry, which does not end the dialog. Escape bypasses
        // that entry and calls OnCancel, so both counters end at 1; had Escape used the entry,
        // ownCancelCalls would be 2.
        w->findChild<QPushButton *>("IDCANCEL")->click();
        stillOpen = w->isVisible();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dialog.ownCancelCalls, 1);
    EXPECT_EQ(dialog.cancelCalls, 1);
}

TEST(Dialogs, OnCloseThatDoesNothingKeepsTheWindowOpen)
{
    TestDialog dialog(kDlgBasic);
    dialog.keepOpenOnClose = true;
    bool stillOpen = false;
    whenModalShown([&](QDialog *w) {
        w->close();
        stillOpen = w->isVisible();
        // The refused close leaves the modal loop running, so the test has to end it itself.
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dialog.closeCalls, 1);
}

TEST(Dialogs, TimerOfAnIdIsReplacedAndGoneAfterTheShowing)
{
    TestDialog dialog(kDlgBasic);
    EXPECT_EQ(dialog.SetTimer(5, 10), 0u) << "no widget yet";
    EXPECT_FALSE(dialog.KillTimer(5));
    int activeTimers = -1;
    whenModalShown([&](QDialog *w) {
        EXPECT_EQ(dialog.SetTimer(5, 10), 5u);
        // Setting id 5 again must replace its timer rather than add another. With id 6 killed as
        // well, one active timer remains.
        EXPECT_EQ(dialog.SetTimer(5, 10), 5u);
        EXPECT_EQ(dialog.SetTimer(6, 10), 6u);
        EXPECT_TRUE(dialog.KillTimer(6));
        const QList<QTimer *> timers = w->findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
        // Counts active timers rather than objects, so a stopped QTimer still awaiting deletion
        // would not matter.
        activeTimers = static_cast<int>(
            std::count_if(timers.begin(), timers.end(), [](QTimer *t) { return t->isActive(); }));
        // 80 ms leaves the 10 ms timer time to fire before the dialog ends. The non-empty check
        // below is needed because all_of is true for an empty list.
        QTimer::singleShot(80, w, [&dialog] { dialog.EndDialog(IDOK); });
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(activeTimers, 1);
    ASSERT_FALSE(dialog.timerIds.empty());
    EXPECT_TRUE(std::all_of(dialog.timerIds.begin(), dialog.timerIds.end(), [](UINT id) { return id == 5; }));
    EXPECT_FALSE(dialog.KillTimer(5)) << "the timer map is emptied with the widget";
    EXPECT_EQ(dialog.SetTimer(5, 10), 0u);
}

TEST(Dialogs, ModelessDialogIsMadeOnceAndDestroyedLater)
{
    TestDialog dialog(kDlgBasic);
    ASSERT_TRUE(dialog.Create(0u));
    QPointer<QDialog> widget = dialog.UmxDialogWidget();
    ASSERT_TRUE(widget);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(widget->isWindow());
    // Creating again while the widget exists succeeds but keeps that widget and does not run
    // OnInitDialog again.
    EXPECT_TRUE(dialog.Create(kDlgBasic));
    EXPECT_EQ(dialog.UmxDialogWidget(), widget.data());
    EXPECT_EQ(dialog.initCalls, 1);

    dialog.EndDialog(IDOK);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_EQ(dialog.GetSafeHwnd(), widget.data()) << "ending only hides a modeless dialog";

    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    // DestroyWindow clears the handle at once but leaves the widget to deleteLater. Deferred
    // deletes wait for an event loop, which is not running here, so they are delivered explicitly
    // before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());
}

// Declaring Create here hides the inherited overloads of that name, so the using-declaration
// brings back the one taking a string. The override logs the id it receives and then creates as
// usual.
class OwnCreateDialog : public TestDialog
{
public:
    using TestDialog::TestDialog;
    using CDialog::Create;
    BOOL Create(UINT nIDTemplate, CWnd *pParentWnd) override
    {
        createdWith.push_back(nIDTemplate);
        return CDialog::Create(nIDTemplate, pParentWnd);
    }
    std::vector<UINT> createdWith;
};

TEST(Dialogs, CreateByNameRunsTheClassesOwnCreateWithIdZero)
{
    OwnCreateDialog dialog(kDlgBasic);
    EXPECT_TRUE(dialog.Create("IDD_ANY_NAME"));
    // The name is not looked up: the string overload calls the virtual Create with 0, which falls
    // back to kDlgBasic.
    EXPECT_EQ(dialog.createdWith, std::vector<UINT>{0u});
    EXPECT_NE(dialog.GetSafeHwnd(), nullptr) << "the stored id was used";
    dialog.DestroyWindow();
}

TEST(Dialogs, ModelessWidgetDiesWithItsDialog)
{
    QPointer<QDialog> widget;
    {
        TestDialog dialog(kDlgBasic);
        ASSERT_TRUE(dialog.Create(0u));
        widget = dialog.UmxDialogWidget();
    }
    // No events are processed in between, so the CDialog's destructor must delete the widget
    // directly rather than defer it.
    EXPECT_TRUE(widget.isNull());
}

class PostTarget : public CWnd
{
public:
    void UmxBuildMessageMap(MfcMessageMap &map) override
    {
        map.messages[kWmTest] = [](WPARAM w, LPARAM l) {
            received.push_back(static_cast<long>(w) + l);
            return 7L;
        };
    }
    // Static, so the record survives the deletion of a target. It also carries over between tests
    // and must be cleared first.
    static std::vector<long> received;
};
std::vector<long> PostTarget::received;

TEST(Messages, PostToADeletedWindowIsDroppedAndALiveOneIsReached)
{
    PostTarget::received.clear();
    auto *gone = new PostTarget;
    PostTarget live;
    // Posting succeeds while the target lives; delivery waits for processEvents, after the delete.
    // Its 1 + 10 = 11 must therefore be missing, leaving 2 + 20 = 22 from the live window.
    EXPECT_TRUE(PostMessage(gone, kWmTest, 1, 10));
    EXPECT_TRUE(PostMessage(&live, kWmTest, 2, 20));
    delete gone;
    // A new window may take the freed address; it must not get the old post.
    auto *successor = new PostTarget;
    QCoreApplication::processEvents();
    EXPECT_EQ(PostTarget::received, std::vector<long>{22});
    delete successor;

    // SendMessage runs the handler before returning, so its 7 comes straight back, while a post
    // can report no more than that it was queued.
    EXPECT_EQ(live.SendMessage(kWmTest, 3, 30), 7);
    EXPECT_EQ(live.SendMessage(kWmTest + 1, 3, 30), 0) << "an unmapped message";
    EXPECT_FALSE(PostMessage(nullptr, kWmTest));
}

TEST(DialogBuilding, AbsoluteContentIsWrappedToItsBoundsInTabOrder)
{
    TestDialog dialog(kDlgBasic);
    QDialog widget;
    BuildDialog(&dialog, &widget);
    auto *scroll = widget.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->widget(), nullptr);
    // The last pixel (399, 299) plus 8 px gives 407x307, and the dialog adds 2 px more in both
    // directions.
    EXPECT_EQ(scroll->widget()->minimumSize(), QSize(407, 307));
    EXPECT_EQ(widget.size(), QSize(409, 309));
    EXPECT_EQ(widget.minimumSize(), QSize(409, 309));
    EXPECT_TRUE(widget.isSizeGripEnabled());
    EXPECT_NE(widget.findChild<UmxDialogFitter *>(), nullptr);

    auto *edit = widget.findChild<QLineEdit *>("IDC_EDIT");
    auto *ok = widget.findChild<QPushButton *>("IDOK");
    auto *cancel = widget.findChild<QPushButton *>("IDCANCEL");
    EXPECT_EQ(edit->parentWidget(), scroll->widget());
    EXPECT_EQ(nextTabStop(edit), ok);
    // Cancel was created before OK, so this order shows that moving the controls into the scroll
    // area kept the builder's setTabOrder calls.
    EXPECT_EQ(nextTabStop(ok), cancel);
    // The QDialog is a local declared after the CDialog and is destroyed first, so the CDialog
    // must drop its pointer now.
    dialog.ReleaseWidget();
}

TEST(DialogBuilding, BuilderWithItsOwnLayoutIsNeitherWrappedNorFitted)
{
    TestDialog dialog(kDlgWithLayout);
    QDialog widget;
    BuildDialog(&dialog, &widget);
    EXPECT_EQ(widget.findChild<QScrollArea *>(), nullptr);
    EXPECT_EQ(widget.findChild<UmxDialogFitter *>(), nullptr);
    EXPECT_EQ(widget.size(), QSize(321, 123));
    dialog.ReleaseWidget();
}

TEST(DialogBuilding, RegistriesKeepTheLastBuilderAndIgnoreNullNames)
{
    TestDialog dialog(kDlgReplaced);
    QDialog widget;
    BuildDialog(&dialog, &widget);
    // The first builder registered for this id makes no IDC_EDIT, so finding one shows which
    // builder was used.
    EXPECT_NE(widget.findChild<QLineEdit *>("IDC_EDIT"), nullptr) << "the second builder ran";
    dialog.ReleaseWidget();

    RegisterControlName(kIdEdit, nullptr);
    EXPECT_STREQ(FindControlName(kIdEdit), "IDC_EDIT");
    EXPECT_EQ(FindControlName(4242), nullptr);
    EXPECT_EQ(FindControlWidget(nullptr, kIdEdit), nullptr);
}

TEST(DialogBuilding, CommandHandlersListenToTheSignalOfTheirControlKind)
{
    TestDialog dialog(kDlgCommands);
    QDialog widget;
    BuildDialog(&dialog, &widget);
    widget.show();
    auto *edit = widget.findChild<QLineEdit *>("IDC_EDIT");
    // QLineEdit::setText emits textChanged but not textEdited, and setCurrentIndex emits
    // currentIndexChanged but not activated. Commands must stay silent for both, or code that
    // fills a dialog would trigger its handlers.
    edit->setText(QStringLiteral("set by code"));  // not a user edit
    auto *combo = widget.findChild<QComboBox *>("IDC_COMBO");
    combo->setCurrentIndex(1);  // not a user choice
    EXPECT_TRUE(dialog.commands.empty());

    widget.findChild<QPushButton *>("IDC_APPLY_NOW")->click();
    QTest::keyClick(edit, Qt::Key_X);
    // Emitted by hand in place of a user's choice, as is itemClicked below.
    emit combo->activated(0);
    auto *list = widget.findChild<QListWidget *>("IDC_LABEL");
    emit list->itemClicked(list->item(0));
    // One entry per action also rules out a control being connected twice. The list answers under
    // a label's id, so the signal follows the widget's type, not its name.
    EXPECT_EQ(dialog.commands, (std::vector<std::string>{"button", "edit", "combo", "list"}));
    dialog.ReleaseWidget();
}

}  // namespace
