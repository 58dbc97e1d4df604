// The Check runs beside the window: edits, clicks and "Create task file"
// are answered while it runs, the window says it is checking, and what it
// shows at last is the verdict of the task as it is then, never one of a
// task the user has already changed.
#include "checkwait.h"
#include "filedialoganswer.h"
#include "issuedialog.h"
#include "modalwatch.h"
#include "outputpage.h"
#include "projectvalidator.h"
#include "writtenfiles.h"
#include "wizardfixture.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <random>

namespace {

class CheckBesideWindow : public WizardTest
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        window->setProject(portedTask());
        window->resize(1280, 846);
        window->show();
        window->showSection(MainWindow::Check);
        ASSERT_TRUE(waitForCheck(window->taskCheck()));
    }

    // The rows of the issues list as they are now.
    QStringList shownRows() const
    {
        QStringList rows;
        const auto *issues = window->findChild<QListWidget *>();
        for (int i = 0; issues && i < issues->count(); ++i)
            rows << issues->item(i)->text();
        return rows;
    }
    // The rows the issues list gives the task on show, from the Check run
    // here.
    QStringList rowsOfTheTaskOnShow() const
    {
        const tpl::Issues issues = tpl::checkProject(project());
        QStringList rows;
        for (const QString &e : dedupeIssues(issues.errors))
            rows << QStringLiteral("Error: ") + e;
        for (const QString &w : dedupeIssues(issues.warnings))
            rows << QStringLiteral("Warning: ") + w;
        if (rows.isEmpty())
            rows << QStringLiteral("No issues.");
        return rows;
    }
    QLineEdit *nameField() const { return window->calculationPage()->taskNameEdit; }
    // Keys typed at the end of the task's name, as a hand types them.
    void typeIntoName(const QString &keys) const
    {
        nameField()->setFocus();
        nameField()->end(false);
        QTest::keyClicks(nameField(), keys);
    }
};

const QStringList kChecking = {QStringLiteral("Checking…")};

TEST_F(CheckBesideWindow, EditsDuringAHeldCheckAreAnsweredAndOnlyTheLastTasksVerdictIsShown)
{
    CheckHold hold;
    typeIntoName(QStringLiteral("."));
    ASSERT_TRUE(hold.waitHeld());
    // The key is taken while a Check runs, and tells it to stop.
    typeIntoName(QStringLiteral("b"));
    EXPECT_EQ(project().name, QStringLiteral("task.b"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return hold.stopped() == 1; }, 10000));
    ASSERT_TRUE(hold.waitHeld());
    EXPECT_EQ(shownRows(), kChecking);
    EXPECT_EQ(window->checkPage()->summaryText->toPlainText(), kChecking.first());
    EXPECT_EQ(window->checkPage()->previewText->toPlainText(), kChecking.first());

    hold.release();
    ASSERT_TRUE(waitForCheck(window->taskCheck()));
    const QStringList rows = shownRows();
    EXPECT_EQ(rows, rowsOfTheTaskOnShow());
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.first().startsWith(QStringLiteral("Error: "))) << rows.first().toStdString();
    EXPECT_FALSE(window->checkPage()->generateButton->isEnabled());
    EXPECT_EQ(preview(), QStringLiteral("Fix the errors — then the file will be shown."));
}

// "Create task file" clicked while a Check is held waits for the verdict
// behind its wait with the window painting and answering; what is typed
// during the wait stays in the window and is not what is written: the
// task of the press is, even when the edit makes a task the kernel refuses.
TEST_F(CheckBesideWindow, CreateTaskFileDuringAHeldCheckWritesTheTaskOfThePressNotAnEditMadeWhileItWaits)
{
    const struct
    {
        const char *keys;
        const char *shownName;
    } cases[] = {{".x", "wgg.x"}, {"2", "wgg2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        QTemporaryDir folder;
        nameField()->selectAll();
        QTest::keyClicks(nameField(), QStringLiteral("wg"));
        ASSERT_TRUE(waitForCheck(window->taskCheck()));
        ASSERT_TRUE(window->checkPage()->generateButton->isEnabled());

        CheckHold hold;
        typeIntoName(QStringLiteral("g"));
        ASSERT_TRUE(hold.waitHeld());
        const tpl::Project pressed = project();
        QStringList dialogs;
        ModalWatch watch([&](QDialog *dialog, int) {
            dialogs << dialog->windowTitle();
            if (qobject_cast<QFileDialog *>(dialog))
                answerFileDialog(dialog, folder.path());
            else
                dialog->reject();
        });
        QTest::mouseClick(window->checkPage()->generateButton, Qt::LeftButton);
        QWidget *wait = QApplication::activeModalWidget();
        ASSERT_NE(wait, nullptr) << "no wait while the Check is held";
        EXPECT_EQ(wait->objectName(), QStringLiteral("pressFlowWait"));
        typeIntoName(QString::fromLatin1(c.keys));
        EXPECT_EQ(project().name, QString::fromLatin1(c.shownName)) << "the window stopped answering";
        hold.release();
        ASSERT_TRUE(waitForFlow());

        EXPECT_EQ(dialogs, (QStringList{QStringLiteral("Where to put the task"), QStringLiteral("Task created")}));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("wgg.tpl")});
        EXPECT_EQ(writtenfiles::differenceFromExport(folder.path(), pressed, {}), QString());
        EXPECT_EQ(project().name, QString::fromLatin1(c.shownName)) << "the edit left the window";
    }
}

// A seeded walk of edits and waits of every length: after each step the
// issues list says it is checking or shows exactly what the Check says of
// the task on show.
TEST_F(CheckBesideWindow, TheIssuesListNeverShowsTheVerdictOfAnEarlierTask)
{
    std::mt19937 random(20261217);
    const QStringList signalNames = {QStringLiteral("signal"), QString(), QStringLiteral("s.t"),
                                     QStringLiteral("out")};
    int verdictsSeen = 0;
    for (int step = 0; step < 60; ++step) {
        switch (random() % 6) {
        case 0:
            typeIntoName(QString(QChar("ab.1"[random() % 4])));
            break;
        case 1:
            nameField()->setFocus();
            QTest::keyClick(nameField(), Qt::Key_Backspace);
            break;
        case 2:
            window->outputPage()->signalFileEdit->setText(signalNames[int(random() % signalNames.size())]);
            break;
        case 3:
            window->calculationPage()->timeSpin->setValue(1 + random() % 50);
            break;
        case 4:
            QTest::qWait(int(random() % 15));
            break;
        default:
            ASSERT_TRUE(waitForCheck(window->taskCheck()));
            break;
        }
        const QStringList rows = shownRows();
        if (rows != kChecking) {
            ++verdictsSeen;
            ASSERT_EQ(rows, rowsOfTheTaskOnShow()) << "step " << step;
        }
    }
    EXPECT_GT(verdictsSeen, 5);
}

} // namespace
