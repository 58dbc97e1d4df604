// The Check runs beside the window: edits, clicks and "Create task file"
// are answered while it runs, the window keeps the last verdict in its
// place marked as being checked again, and what it shows at last is the
// verdict of the task as it is then, never one of a task the user has
// already changed.
#include "checkwait.h"
#include "exportfixtures.h"
#include "filedialoganswer.h"
#include "issuedialog.h"
#include "languageguard.h"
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
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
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
    const QStringList rowsBefore = shownRows();
    const QString summaryBefore = window->checkPage()->summaryText->toPlainText();
    const QString previewBefore = window->checkPage()->previewText->toPlainText();
    CheckHold hold;
    typeIntoName(QStringLiteral("."));
    ASSERT_TRUE(hold.waitHeld());
    // The key is taken while a Check runs, and tells it to stop.
    typeIntoName(QStringLiteral("b"));
    EXPECT_EQ(project().name, QStringLiteral("task.b"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return hold.stopped() == 1; }, 10000));
    ASSERT_TRUE(hold.waitHeld());
    // The last verdict stays, marked as being checked again.
    EXPECT_EQ(shownRows(), rowsBefore + kChecking);
    EXPECT_EQ(window->checkPage()->summaryText->toPlainText(), summaryBefore);
    EXPECT_EQ(window->checkPage()->previewText->toPlainText(), previewBefore);
    EXPECT_TRUE(window->checkPage()->showsChecking());

    hold.release();
    ASSERT_TRUE(waitForCheck(window->taskCheck()));
    const QStringList rows = shownRows();
    EXPECT_EQ(rows, rowsOfTheTaskOnShow());
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.first().startsWith(QStringLiteral("Error: "))) << rows.first().toStdString();
    EXPECT_FALSE(window->checkPage()->generateButton->isEnabled());
    EXPECT_EQ(preview(), QStringLiteral("Fix the errors — then the file will be shown."));
    EXPECT_FALSE(window->checkPage()->showsChecking());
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
// issues list shows exactly what the Check says of the task on show, or
// the rows of a task the user had before, grey and marked as being checked
// again; the captions of the Check section say which of the two it is.
TEST_F(CheckBesideWindow, TheIssuesListNeverShowsTheVerdictOfAnEarlierTaskUnmarked)
{
    std::mt19937 random(20261217);
    const QStringList signalNames = {QStringLiteral("signal"), QString(), QStringLiteral("s.t"),
                                     QStringLiteral("out")};
    QList<QStringList> earlierRows = {shownRows()};
    int verdictsSeen = 0;
    int markedSeen = 0;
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
        const bool marked = !rows.isEmpty() && rows.last() == kChecking.first();
        ASSERT_EQ(window->checkPage()->showsChecking(), marked) << "step " << step;
        if (marked) {
            ++markedSeen;
            ASSERT_TRUE(earlierRows.contains(rows.mid(0, rows.size() - 1))) << "step " << step;
            const auto *issues = window->findChild<QListWidget *>();
            for (int row = 0; row + 1 < issues->count(); ++row)
                ASSERT_EQ(issues->item(row)->foreground().color(), QColor(0x6c, 0x7d, 0x97)) << "step " << step;
        } else {
            ++verdictsSeen;
            ASSERT_EQ(rows, rowsOfTheTaskOnShow()) << "step " << step;
        }
        if (!earlierRows.contains(rowsOfTheTaskOnShow()))
            earlierRows.append(rowsOfTheTaskOnShow());
    }
    EXPECT_GT(verdictsSeen, 5);
    EXPECT_GT(markedSeen, 5);
}

// Scrolled texts of the Check section with a Check held: everything stays
// where it was, the captions say it is being checked again, and the new
// verdict takes the same places, scrolled as the user left them.
TEST(CheckSectionInPlace, TheLastVerdictKeepsItsPlaceMarkedUntilTheNextOneTakesIt)
{
    const struct
    {
        bool english;
        const char *summaryCaption;
        const char *previewCaption;
    } languages[] = {
        {true, "What will be computed — checking…", "Task file — checking…"},
        {false, "Что будет посчитано — идёт проверка…", "Файл задания — идёт проверка…"},
    };
    for (const auto &l : languages) {
        SCOPED_TRACE(l.english ? "English" : "Russian");
        LanguageGuard language(l.english);
        MainWindow window;
        tpl::Project task = portedTask();
        // Enough lines to scroll: a line of the summary for each wall, and a
        // block of the task file.
        for (int i = 0; i < 40; ++i)
            task.shapes << fixture::wall(10 + i, "wall", 100 + 2 * i, 2, 101 + 2 * i, 10);
        window.setProject(task);
        window.resize(1280, 846);
        window.show();
        window.showSection(MainWindow::Check);
        ASSERT_TRUE(waitForCheck(window.taskCheck()));
        CheckPage *page = window.checkPage();
        QApplication::processEvents();
        for (QPlainTextEdit *text : {page->summaryText, page->previewText}) {
            QScrollBar *bar = text->verticalScrollBar();
            ASSERT_GT(bar->maximum(), 4) << text->objectName().toStdString();
            bar->setValue(bar->maximum() / 2);
        }
        QScrollBar *across = page->previewText->horizontalScrollBar();
        ASSERT_GT(across->maximum(), 0);
        across->setValue(across->maximum() / 2);
        const QList<QWidget *> placed = {page->summaryCaption, page->summaryText,    page->previewCaption,
                                         page->previewText,    page->memoryStatus,   page->generateButton,
                                         window.findChild<QListWidget *>()};
        const auto places = [&] {
            QList<QRect> rects;
            for (QWidget *w : placed)
                rects << QRect(w->mapTo(&window, QPoint()), w->size());
            return rects;
        };
        // The lines at the top of the two texts, and how far the task file
        // is scrolled across.
        const auto scrolls = [&] {
            return QStringList{page->summaryText->cursorForPosition(QPoint(4, 4)).block().text(),
                               page->previewText->cursorForPosition(QPoint(4, 4)).block().text(),
                               QString::number(page->previewText->horizontalScrollBar()->value())};
        };
        const QList<QRect> placesBefore = places();
        const QStringList scrollsBefore = scrolls();
        const QString summaryBefore = page->summaryText->toPlainText();
        const QString previewBefore = page->previewText->toPlainText();
        const QString summaryCaption = page->summaryCaption->text();
        const QString previewCaption = page->previewCaption->text();

        CheckHold hold;
        QLineEdit *name = window.calculationPage()->taskNameEdit;
        name->setFocus();
        name->end(false);
        QTest::keyClicks(name, QStringLiteral("x"));
        ASSERT_TRUE(hold.waitHeld());
        QApplication::processEvents();
        EXPECT_EQ(page->summaryText->toPlainText(), summaryBefore);
        EXPECT_EQ(page->previewText->toPlainText(), previewBefore);
        EXPECT_EQ(page->summaryCaption->text(), QString::fromUtf8(l.summaryCaption));
        EXPECT_EQ(page->previewCaption->text(), QString::fromUtf8(l.previewCaption));
        EXPECT_EQ(places(), placesBefore);
        EXPECT_EQ(scrolls(), scrollsBefore);

        hold.release();
        ASSERT_TRUE(waitForCheck(window.taskCheck()));
        QApplication::processEvents();
        EXPECT_EQ(page->summaryCaption->text(), summaryCaption);
        EXPECT_EQ(page->previewCaption->text(), previewCaption);
        EXPECT_NE(page->summaryText->toPlainText(), summaryBefore);
        EXPECT_TRUE(page->summaryText->toPlainText().contains(QStringLiteral("taskx.tpl")));
        EXPECT_EQ(places(), placesBefore);
        EXPECT_EQ(scrolls(), scrollsBefore);
        window.close();
    }
}

} // namespace
