// The report of a task file opened from the command line comes once the
// Check of the task has spoken, which on a heavy file takes long. It never
// takes keys typed for the window: when the user has not begun to work it
// is a box; once they type into a field while the Check runs, every key
// reaches the field and the report waits in the Check section.
#include "checkpage.h"
#include "checkwait.h"
#include "exportfixtures.h"
#include "modalwatch.h"
#include "projectexport.h"
#include "projectvalidator.h"
#include "wizardhands.h"

#include <QDir>
#include <QTextBrowser>

namespace {

class OpenReport : public ActiveWizardTest
{
protected:
    // Writes the task and opens it as the command line does, with the
    // Check held: the report cannot come yet.
    void openHeld(const tpl::Project &task, CheckHold &hold)
    {
        ASSERT_TRUE(tpl::exportProject(folder.path(), task, {}).ok);
        const QString path = QDir(folder.path()).filePath(task.name + QStringLiteral(".tpl"));
        ASSERT_TRUE(openCommandLineTask({QStringLiteral("umxdraft"), path}, stack, pages));
        ASSERT_EQ(stack->currentIndex(), WizardPageIndex);
        ASSERT_TRUE(hold.waitHeld());
        ASSERT_EQ(shownModal(), nullptr);
    }

    QTemporaryDir folder;
};

TEST_F(OpenReport, TypingWhileTheCheckRunsKeepsEveryKeyAndTheReportWaitsInTheCheckSection)
{
    const struct
    {
        const char *language;
        bool errors;
        bool typing;
        const char *title;
        const char *read;
    } cases[] = {
        {"English", false, false, "File read", "Read from %1.tpl:"},
        {"English", false, true, "File read", "Read from %1.tpl:"},
        {"English", true, true, "The task has errors", "Read from %1.tpl:"},
        {"Русский", false, false, "Файл прочитан", "Прочитано из %1.tpl:"},
        {"Русский", true, true, "В задании есть ошибки", "Прочитано из %1.tpl:"},
        {"Русский", true, false, "В задании есть ошибки", "Прочитано из %1.tpl:"},
    };
    int row = 0;
    for (const auto &c : cases) {
        // A task of its own each time: the verdict of the task on show
        // would be ready at once.
        const QString name = QStringLiteral("wg%1").arg(++row);
        tpl::Project task = fixture::guide(name.toUtf8().constData(), {10});
        if (c.errors)
            task.ports.clear();
        SCOPED_TRACE(std::string(c.language) + (c.errors ? ", errors" : ", no errors")
                     + (c.typing ? ", typing" : ", idle"));
        useLanguage(c.language);
        QStringList boxes;
        ModalWatch watch([&](QDialog *dialog, int) {
            boxes << dialog->windowTitle();
            dialog->accept();
        });
        CheckHold hold;
        ASSERT_NO_FATAL_FAILURE(openHeld(task, hold));
        CheckPage *check = wizard()->checkPage();
        if (!c.typing) {
            hold.release();
            ASSERT_TRUE(waitForCheck(wizard()->taskCheck()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty() && !shownModal(); }, 10000));
            EXPECT_EQ(boxes, QStringList{QString::fromUtf8(c.title)});
            EXPECT_FALSE(check->openReportBox->isVisibleTo(check));
            continue;
        }

        // The window is the user's again after the last row's box.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        clickSection(MainWindow::Calculation);
        QDoubleSpinBox *step = typedFieldSpin(wizard(), TypedField::GridStep);
        ASSERT_NO_FATAL_FAILURE(selectInField(step, Selecting::CtrlA));
        QString typed;
        for (const QChar key : QStringLiteral("0.25")) {
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
            typed += key;
            QWidget *focus = QApplication::focusWidget();
            ASSERT_TRUE(focus == step || step->isAncestorOf(focus)) << "after " << typed.toStdString();
            EXPECT_EQ(step->cleanText(), typed);
            if (typed.size() == 2) {
                // The verdict, and with it the report, comes in the middle
                // of the typing.
                hold.release();
                ASSERT_TRUE(waitForCheck(wizard()->taskCheck()));
                EXPECT_TRUE(check->openReportBox->isVisibleTo(check));
            }
            EXPECT_EQ(shownModal(), nullptr) << "after " << typed.toStdString();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(step->value(), 0.25);
        EXPECT_EQ(wizard()->currentProject().delta, 0.25);
        ASSERT_TRUE(waitForCheck(wizard()->taskCheck()));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(", ").toStdString();

        // What the box would have said stands in the Check section.
        clickSection(MainWindow::Check);
        ASSERT_TRUE(check->openReportBox->isVisible());
        EXPECT_EQ(check->openReportTitle->text(), QString::fromUtf8(c.title));
        const QString said = check->openReportText->toPlainText();
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.read).arg(name))) << said.toStdString();
        if (c.errors) {
            const tpl::Issues issues = tpl::checkProject(wizard()->currentProject());
            ASSERT_FALSE(issues.errors.isEmpty());
            EXPECT_TRUE(said.contains(issues.errors.first())) << said.toStdString();
        }
        QTest::mouseClick(check->openReportHide, Qt::LeftButton);
        EXPECT_FALSE(check->openReportBox->isVisible());
    }
}

} // namespace
