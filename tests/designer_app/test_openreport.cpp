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
#include "screentexts.h"
#include "wizardhands.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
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

// The lines of a report that are not in the language.
QStringList linesNotIn(bool english, const QString &text)
{
    QMap<QString, QString> lines;
    const QStringList split = text.split(QLatin1Char('\n'));
    for (int i = 0; i < split.size(); ++i)
        lines.insert(QString::number(i), split.at(i));
    return textsNotIn(english, lines);
}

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

namespace {

// Config > Language while the report of an opened file still waits for its
// Check, or stands in the Check section: the wizard built in the new
// language takes the report over, and it comes once the Check speaks, whole
// and in that language, with the reader's notes: as a box, or in the Check
// section when the user had begun to work before the switch.
TEST_F(OpenReport, ASwitchWhileTheReportWaitsBringsItInTheNewLanguage)
{
    const struct
    {
        const char *from;
        const char *to;
        bool errors;
        bool notes;
        bool typing;
        // The Check speaks before the switch: the report stands in the
        // Check section then.
        bool shownBefore;
        const char *title;
        const char *read;
    } cases[] = {
        {"English", "Русский", false, false, false, false, "Файл прочитан", "Прочитано из %1.tpl:"},
        {"Русский", "English", true, false, false, false, "The task has errors", "Read from %1.tpl:"},
        {"English", "Русский", false, true, false, false, "Файл прочитан не полностью", "Прочитано из %1.tpl:"},
        {"Русский", "English", false, true, true, false, "File read incompletely", "Read from %1.tpl:"},
        {"English", "Русский", true, true, true, false, "В задании есть ошибки", "Прочитано из %1.tpl:"},
        {"Русский", "English", true, true, true, true, "The task has errors", "Read from %1.tpl:"},
    };
    int row = 0;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("sw%1").arg(++row);
        SCOPED_TRACE(std::string(c.from) + " to " + c.to + (c.errors ? ", errors" : "") + (c.notes ? ", notes" : "")
                     + (c.typing ? ", typing" : ", idle") + (c.shownBefore ? ", shown before" : ""));
        useLanguage(c.from);
        tpl::Project task = fixture::guide(name.toUtf8().constData(), {10});
        if (c.errors)
            task.ports.clear();
        ASSERT_TRUE(tpl::exportProject(folder.path(), task, {}).ok);
        const QString path = QDir(folder.path()).filePath(name + QStringLiteral(".tpl"));
        if (c.notes) {
            // A parameter the model does not carry: the reader notes it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QByteArray text = file.readAll();
            file.close();
            const int end = text.indexOf("#END_PARM");
            ASSERT_GE(end, 0);
            text.insert(end, " HEIGHT 3;\r\n");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
        }
        const bool english = QString::fromUtf8(c.to) == QLatin1String("English");
        QStringList boxes;
        QString boxText;
        QStringList boxForeign;
        ModalWatch watch([&](QDialog *dialog, int) {
            boxes << dialog->windowTitle();
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                boxText = box->text();
            else if (auto *browser = dialog->findChild<QTextBrowser *>())
                boxText = browser->toPlainText();
            boxForeign = textsNotIn(english, screenTexts()) + linesNotIn(english, boxText);
            if (!qEnvironmentVariableIsEmpty("UMX_SCREENSHOT_DIR")) {
                QTest::qWait(100);
                saveScreenScreenshot(QStringLiteral("umxdraft_switch_openreport_%1.png").arg(name));
            }
            dialog->accept();
        });
        CheckHold hold;
        ASSERT_TRUE(openCommandLineTask({QStringLiteral("umxdraft"), path}, stack, pages));
        ASSERT_TRUE(hold.waitHeld());
        ASSERT_EQ(shownModal(), nullptr);
        if (c.typing) {
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            clickSection(MainWindow::Calculation);
            QDoubleSpinBox *step = typedFieldSpin(wizard(), TypedField::GridStep);
            ASSERT_NO_FATAL_FAILURE(selectInField(step, Selecting::CtrlA));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0.5"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(wizard()->currentProject().delta, 0.5);
        }
        if (c.shownBefore) {
            hold.release();
            ASSERT_TRUE(waitForCheck(wizard()->taskCheck()));
            ASSERT_TRUE(wizard()->checkPage()->openReportBox->isVisibleTo(wizard()->checkPage()));
        }
        const QPointer<MainWindow> before = wizard();
        chooseLanguage(c.to);
        ASSERT_TRUE(before.isNull());
        EXPECT_TRUE(boxes.isEmpty()) << "the report came before its Check";
        hold.release();
        ASSERT_TRUE(waitForCheck(wizard()->taskCheck()));
        const QString read = QString::fromUtf8(c.read).arg(name);
        CheckPage *check = wizard()->checkPage();
        if (!c.typing) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty() && !shownModal(); }, 10000))
                << "the report was dropped";
            EXPECT_EQ(boxes, QStringList{QString::fromUtf8(c.title)});
            EXPECT_TRUE(boxText.startsWith(read)) << boxText.toStdString();
            EXPECT_EQ(boxForeign, QStringList());
            EXPECT_FALSE(check->openReportBox->isVisibleTo(check));
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(", ").toStdString();
            boxText = check->openReportText->toPlainText();
            EXPECT_TRUE(check->openReportBox->isVisibleTo(check)) << "the report was dropped";
            EXPECT_EQ(check->openReportTitle->text(), QString::fromUtf8(c.title));
            EXPECT_TRUE(boxText.startsWith(read)) << boxText.toStdString();
            EXPECT_EQ(linesNotIn(english, boxText), QStringList());
            clickSection(MainWindow::Check);
            QTest::qWait(100);
            saveScreenScreenshot(QStringLiteral("umxdraft_switch_openreport_%1.png").arg(name));
        }
        if (c.notes) {
            EXPECT_TRUE(boxText.contains(QStringLiteral("HEIGHT 3;"))) << boxText.toStdString();
        }
        if (c.errors) {
            const tpl::Issues issues = tpl::checkProject(wizard()->currentProject());
            ASSERT_FALSE(issues.errors.isEmpty());
            EXPECT_TRUE(boxText.contains(issues.errors.first())) << boxText.toStdString();
        }
        // A box is told once, and the next switch brings it not back; a
        // report in the Check section stays there.
        chooseLanguage(c.from);
        ASSERT_TRUE(waitForCheck(wizard()->taskCheck()));
        QTest::qWait(50);
        EXPECT_EQ(boxes.size(), c.typing ? 0 : 1);
        EXPECT_EQ(wizard()->checkPage()->openReportBox->isVisibleTo(wizard()->checkPage()), c.typing);
    }
}

} // namespace
