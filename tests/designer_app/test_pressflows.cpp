// "Create task file", "Save as sample…" and the sample card's Save, each
// pressed while the Check of its task is held, in the designer's real
// window, with the hand doing something else while the flow waits or one
// of its dialogs is up: a second press, the language switch, an edit, another
// card, Home, Open in editor, a close. Whatever it does, one flow acts once,
// on the task of the press, and nothing it uses is destroyed under it.
#include "calculationpage.h"
#include "checkpage.h"
#include "checkwait.h"
#include "designerwindowfixture.h"
#include "exportfixtures.h"
#include "filedialoganswer.h"
#include "guitestenvironment.h"
#include "issuedialog.h"
#include "modalwatch.h"
#include "pressflow.h"
#include "sametask.h"
#include "screentexts.h"
#include "umxi18n.h"
#include "usersamples.h"
#include "writtenfiles.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <memory>
#include <optional>

namespace {

enum class Flow { CreateTaskFile, SaveAsSample, CardSave };

// What the other hand does.
enum class Hand {
    PressAgain,         // while it waits and again with its first dialog up
    LanguageWhileWaiting,
    LanguageWithDialog, // with the dialog of the row up
    EditAfterPress,     // the grid step typed, or a card's parameter stepped
    OtherCard,
    HomeWhileWaiting,
    OpenWhileWaiting,
    CloseWhileWaiting,
};

struct Row
{
    const char *name;
    Flow flow;
    Hand hand;
    // The English title of the dialog the language is switched under.
    const char *dialogUp = nullptr;
    // The task has errors: the flow shows its refusal and writes nothing.
    bool refused = false;
    // The folder already holds the task's file.
    bool fileThere = false;
    // "Home" in the final box.
    bool home = false;
};

const Row kRows[] = {
    {"Create task file pressed twice", Flow::CreateTaskFile, Hand::PressAgain},
    {"Create task file, language while it waits", Flow::CreateTaskFile, Hand::LanguageWhileWaiting},
    {"Create task file, language with the folder chooser up", Flow::CreateTaskFile, Hand::LanguageWithDialog,
     "Where to put the task"},
    {"Create task file, language with the refusal up", Flow::CreateTaskFile, Hand::LanguageWithDialog,
     "Cannot create the file", true},
    {"Create task file, language with the overwrite question up", Flow::CreateTaskFile, Hand::LanguageWithDialog,
     "Overwrite the file?", false, true},
    {"Create task file, language with the final box up, then Home", Flow::CreateTaskFile, Hand::LanguageWithDialog,
     "Task created", false, false, true},
    {"Create task file, grid step typed after the press", Flow::CreateTaskFile, Hand::EditAfterPress},
    {"Create task file, Home while it waits", Flow::CreateTaskFile, Hand::HomeWhileWaiting},
    {"Create task file, window closed while it waits", Flow::CreateTaskFile, Hand::CloseWhileWaiting},
    {"Save as sample pressed twice", Flow::SaveAsSample, Hand::PressAgain},
    {"Save as sample, language while it waits", Flow::SaveAsSample, Hand::LanguageWhileWaiting},
    {"Save as sample, language with its dialog up", Flow::SaveAsSample, Hand::LanguageWithDialog,
     "Save as sample"},
    {"Save as sample, language with the refusal up", Flow::SaveAsSample, Hand::LanguageWithDialog,
     "Cannot save the sample", true},
    {"Save as sample, language with the final box up", Flow::SaveAsSample, Hand::LanguageWithDialog,
     "Sample saved"},
    {"Save as sample, grid step typed after the press", Flow::SaveAsSample, Hand::EditAfterPress},
    {"Save as sample, window closed while it waits", Flow::SaveAsSample, Hand::CloseWhileWaiting},
    {"card's Save pressed twice", Flow::CardSave, Hand::PressAgain},
    {"card's Save, language while it waits", Flow::CardSave, Hand::LanguageWhileWaiting},
    {"card's Save, language with the folder chooser up", Flow::CardSave, Hand::LanguageWithDialog,
     "Where to put the task"},
    {"card's Save, language with the overwrite question up", Flow::CardSave, Hand::LanguageWithDialog,
     "Overwrite files?", false, true},
    {"card's Save, language with the refusal up", Flow::CardSave, Hand::LanguageWithDialog,
     "Cannot create the file", true},
    {"card's Save, language with the final box up", Flow::CardSave, Hand::LanguageWithDialog, "Task created"},
    {"card's Save, another card chosen while it waits", Flow::CardSave, Hand::OtherCard},
    {"card's Save, a parameter stepped after the press", Flow::CardSave, Hand::EditAfterPress},
    {"card's Save, Open in editor while it waits", Flow::CardSave, Hand::OpenWhileWaiting},
    {"card's Save, Home while it waits", Flow::CardSave, Hand::HomeWhileWaiting},
    {"card's Save, window closed while it waits", Flow::CardSave, Hand::CloseWhileWaiting},
};

class PressFlows : public DesignerWindowTest
{
protected:
    QPushButton *pressedButton(Flow flow)
    {
        switch (flow) {
        case Flow::CreateTaskFile:
            return pages.wizard->checkPage()->generateButton;
        case Flow::SaveAsSample:
            return pages.wizard->checkPage()->saveAsSampleButton;
        case Flow::CardSave:
            return pageButton(pages.samplesPage, QStringLiteral("sampleSave"));
        }
        return nullptr;
    }
    int entryIndex(const QString &key) const
    {
        const QList<SamplesPage::Entry> &entries = pages.samplesPage->entryList();
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).key == key)
                return i;
        return -1;
    }
    // Config > Language > Русский, without waiting for what it does.
    void switchToRussian()
    {
        for (QAction *action : window.findChildren<QAction *>())
            if (action->text() == QStringLiteral("Русский")) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no Russian in the language menu";
    }
    // Русский picked with something of the flow on screen: the switch is
    // held. No text anywhere changes, at once or while a few of its tries go
    // by, and the pages it would build anew are still the ones the flow
    // works on.
    void switchHeld(const QPointer<QWidget> &page, const char *row)
    {
        const QMap<QString, QString> before = screenTexts();
        EXPECT_EQ(textsNotIn(true, before), QStringList());
        switchToRussian();
        EXPECT_EQ(changedTexts(before, screenTexts()), QStringList()) << "texts changed as the switch was picked";
        QTest::qWait(350);
        EXPECT_TRUE(isEnglish()) << "the pages were rebuilt in the middle of the flow";
        EXPECT_FALSE(page.isNull()) << "the flow's page was deleted under it";
        EXPECT_EQ(changedTexts(before, screenTexts(), {QStringLiteral("memoryStatus")}), QStringList())
            << "texts changed while the switch was held";
        picture(row, "held");
    }
    // The whole screen for a person to look at (UMX_SCREENSHOT_DIR).
    static void picture(const char *row, const char *when)
    {
        if (qEnvironmentVariableIsEmpty("UMX_SCREENSHOT_DIR"))
            return;
        // What the window system shows once the window has painted.
        QTest::qWait(100);
        QString name = QString::fromUtf8(row);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        saveScreenScreenshot(QStringLiteral("umxdraft_switch_%1_%2.png").arg(name, QString::fromLatin1(when)));
    }
    QStringList userSampleFolders() const
    {
        return QDir(userSamples.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    void run(const Row &row);
    void runRowsOf(Flow flow)
    {
        for (const Row &row : kRows) {
            if (row.flow != flow)
                continue;
            SCOPED_TRACE(row.name);
            run(row);
            if (HasFatalFailure())
                return;
        }
    }
};

void PressFlows::run(const Row &row)
{
    useLanguage("English");
    window.show();
    QTemporaryDir folder;
    const tpl::samples::Sample *sample = sampleWithCompanions();
    ASSERT_NE(sample, nullptr);
    const bool card = row.flow == Flow::CardSave;
    QWidget *page = card ? static_cast<QWidget *>(pages.samplesPage) : pages.wizard;
    const int pageIndex = card ? SamplesPageIndex : WizardPageIndex;
    stack->setCurrentIndex(pageIndex);
    if (!card)
        showSection(MainWindow::Check);
    // A sample of the user's own that the Check refuses, for the card's
    // refusal.
    QString brokenSample;
    if (card && row.refused) {
        tpl::Project broken = fixture::guide("broken", {10});
        broken.ports.clear();
        ASSERT_TRUE(tpl::samples::saveAsSample(QStringLiteral("Broken"), QString(), broken, {}, &brokenSample).ok);
        pages.samplesPage->reload();
    }
    const QStringList samplesBefore = userSampleFolders();

    // The button is on, as the last verdict left it, and the Check of the
    // task it is pressed on, one the Check has not seen yet, is held.
    const int sampleIndex = entryIndex(QStringLiteral("b:") + sample->id);
    tpl::Project task = fixture::guide("wg", {10});
    if (card) {
        pages.samplesPage->selectEntry(sampleIndex);
        ASSERT_TRUE(waitForCheck(pages.samplesPage->cardCheck()));
    } else {
        task.description = QStringLiteral("before ") + QString::fromUtf8(row.name);
        pages.wizard->setProject(task);
        ASSERT_TRUE(waitForCheck(pages.wizard->taskCheck()));
    }
    ASSERT_TRUE(pressedButton(row.flow)->isEnabled());
    CheckHold hold;
    if (card && row.refused) {
        pages.samplesPage->selectEntry(entryIndex(QStringLiteral("u:") + brokenSample));
    } else if (card) {
        pages.samplesPage->selectEntry(sampleIndex == 0 ? 1 : 0);
        pages.samplesPage->selectEntry(sampleIndex);
    } else {
        if (row.refused)
            task = tpl::Project();
        task.description = QString::fromUtf8(row.name);
        pages.wizard->setProject(task);
    }
    ASSERT_TRUE(hold.waitHeld());
    if (row.fileThere) {
        const QString name = card ? pages.samplesPage->currentBuild().project.name : QStringLiteral("wg");
        QFile old(QDir(folder.path()).filePath(name + QStringLiteral(".tpl")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }

    const QPointer<QWidget> flowPage = page;
    QStringList dialogs;
    bool pressedAgainWithDialog = false;
    ModalWatch watch([&](QDialog *dialog, int index) {
        dialogs << dialog->windowTitle();
        if (row.hand == Hand::PressAgain && index == 0) {
            pressedButton(row.flow)->click();
            pressedAgainWithDialog = QApplication::activeModalWidget() == dialog && PressFlow::running();
        }
        if (row.hand == Hand::LanguageWithDialog && dialog->windowTitle().startsWith(QString::fromUtf8(row.dialogUp))) {
            switchHeld(flowPage, row.name);
        }
        if (qobject_cast<QFileDialog *>(dialog)) {
            answerFileDialog(dialog, folder.path());
        } else if (dialog->objectName() == QStringLiteral("saveAsSampleDialog")) {
            dialog->findChild<QLineEdit *>(QStringLiteral("sampleTitle"))->setText(QString::fromUtf8(row.name));
            dialog->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            QAbstractButton *answer = box->button(QMessageBox::Save) ? box->button(QMessageBox::Save)
                                                                       : box->button(QMessageBox::Ok);
            for (QAbstractButton *button : box->buttons())
                if (row.home && box->buttonRole(button) == QMessageBox::AcceptRole)
                    answer = button;
            if (answer)
                answer->click();
            else
                box->reject();
        } else {
            dialog->reject();
        }
    });

    pressedButton(row.flow)->click();
    const tpl::Project pressedTask = card ? pages.samplesPage->currentBuild().project : pages.wizard->currentProject();
    const QMap<QString, QByteArray> pressedFiles =
        card ? pages.samplesPage->currentBuild().companions : QMap<QString, QByteArray>();
    QWidget *wait = QApplication::activeModalWidget();
    ASSERT_NE(wait, nullptr) << "no wait while the Check is held";
    EXPECT_EQ(wait->objectName(), QStringLiteral("pressFlowWait"));
    EXPECT_TRUE(wait->isVisible());

    switch (row.hand) {
    case Hand::PressAgain:
        pressedButton(row.flow)->click();
        EXPECT_EQ(QApplication::activeModalWidget(), wait) << "a second wait came up";
        break;
    case Hand::LanguageWhileWaiting:
        switchHeld(flowPage, row.name);
        break;
    case Hand::EditAfterPress:
        if (card) {
            QDoubleSpinBox *spin = nullptr;
            for (const tpl::samples::Param &param : sample->params)
                if (param.kind == 0 && !spin)
                    spin = pages.samplesPage->findChild<QDoubleSpinBox *>(QStringLiteral("param_") + param.key);
            ASSERT_NE(spin, nullptr) << "the sample has no number to step";
            spin->stepBy(spin->value() < spin->maximum() ? 1 : -1);
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return pages.samplesPage->currentBuild().project != pressedTask; }, 60000))
                << "the card did not take the step";
        } else {
            QLineEdit *edit = pages.wizard->calculationPage()->deltaSpin->findChild<QLineEdit *>();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QStringLiteral("0.5"));
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(pages.wizard->currentProject().delta, 0.5) << "the window did not take the typing";
        }
        break;
    case Hand::OtherCard: {
        auto *gallery = pages.samplesPage->findChild<QListWidget *>(QStringLiteral("samplesGallery"));
        for (int row = 0; row < gallery->count(); ++row)
            if (gallery->item(row)->data(Qt::UserRole).toInt() != pages.samplesPage->currentEntry()) {
                gallery->setCurrentRow(row);
                break;
            }
        EXPECT_TRUE(pages.samplesPage->currentBuild().project != pressedTask) << "the card stayed";
        break;
    }
    case Hand::HomeWhileWaiting:
        pageButton(page, card ? QStringLiteral("samplesBack") : QStringLiteral("Home"))->click();
        EXPECT_EQ(stack->currentIndex(), pageIndex) << "the page was left while its flow waits";
        break;
    case Hand::OpenWhileWaiting:
        pageButton(page, QStringLiteral("sampleOpen"))->click();
        EXPECT_EQ(stack->currentIndex(), pageIndex);
        EXPECT_EQ(QApplication::activeModalWidget(), wait) << "Open in editor asked its question";
        break;
    case Hand::CloseWhileWaiting:
        window.close();
        EXPECT_FALSE(PressFlow::running()) << "the close left the flow running";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        break;
    case Hand::LanguageWithDialog:
        break;
    }

    hold.release();
    ASSERT_TRUE(waitForFlow());
    if (row.hand == Hand::CloseWhileWaiting) {
        // The Check it would have waited for speaks, and nothing follows.
        ASSERT_TRUE(waitForCheck(card ? pages.samplesPage->cardCheck() : pages.wizard->taskCheck()));
        QTest::qWait(100);
    }

    // Exactly the dialogs of one flow, in the language it began in.
    QStringList expected;
    const QString chooser = card ? QStringLiteral("Where to put the task “%1”").arg(sample->title)
                                 : QStringLiteral("Where to put the task");
    if (row.hand == Hand::CloseWhileWaiting)
        expected = {};
    else if (row.flow == Flow::SaveAsSample && row.refused)
        expected = {QStringLiteral("Cannot save the sample")};
    else if (row.flow == Flow::SaveAsSample)
        expected = {QStringLiteral("Save as sample"), QStringLiteral("Sample saved")};
    else if (row.refused)
        expected = {QStringLiteral("Cannot create the file")};
    else if (row.fileThere)
        expected = {chooser, card ? QStringLiteral("Overwrite files?") : QStringLiteral("Overwrite the file?"),
                    QStringLiteral("Task created")};
    else
        expected = {chooser, QStringLiteral("Task created")};
    EXPECT_EQ(dialogs, expected);
    if (row.hand == Hand::PressAgain) {
        EXPECT_TRUE(pressedAgainWithDialog) << "a press with the first dialog up started something";
    }

    // What was written is the task of the press, read back byte for byte.
    if (row.flow == Flow::SaveAsSample) {
        QStringList added = userSampleFolders();
        for (const QString &before : samplesBefore)
            added.removeAll(before);
        if (row.hand == Hand::CloseWhileWaiting || row.refused) {
            EXPECT_TRUE(added.isEmpty()) << added.join(", ").toStdString();
        } else {
            ASSERT_EQ(added.size(), 1) << added.join(", ").toStdString();
            EXPECT_EQ(writtenfiles::differenceFromExport(QDir(userSamples.path()).filePath(added.first()), pressedTask,
                                                         pressedFiles),
                      QString());
        }
    } else if (row.refused || row.hand == Hand::CloseWhileWaiting) {
        const QStringList left = QDir(folder.path()).entryList(QDir::Files);
        EXPECT_EQ(left, row.fileThere ? QStringList{QStringLiteral("wg.tpl")} : QStringList()) << "written anyway";
    } else {
        EXPECT_EQ(writtenfiles::differenceFromExport(folder.path(), pressedTask, pressedFiles), QString());
    }

    const int shownAfter = row.home ? StartPageIndex : pageIndex;
    EXPECT_EQ(stack->currentIndex(), shownAfter);
    if (row.hand == Hand::LanguageWhileWaiting || row.hand == Hand::LanguageWithDialog) {
        // Held until the flow ended, then done, with what the flow did kept.
        ASSERT_TRUE(QTest::qWaitFor([] { return !isEnglish(); }, 60000)) << "the switch was dropped";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(flowPage.isNull()) << "the old page outlived the switch";
        EXPECT_EQ(stack->currentIndex(), shownAfter);
        EXPECT_EQ(textsNotIn(false, screenTexts()), QStringList()) << "left in English";
        picture(row.name, "after");
        if (row.flow == Flow::CreateTaskFile && !row.refused) {
            EXPECT_EQ(pages.wizard->taskFiles().folder, folder.path());
        }
    }
}

TEST_F(PressFlows, CreateTaskFileActsOnceOnTheTaskOfThePressWhateverTheOtherHandDoes)
{
    runRowsOf(Flow::CreateTaskFile);
}

TEST_F(PressFlows, SaveAsSampleActsOnceOnTheTaskOfThePressWhateverTheOtherHandDoes)
{
    runRowsOf(Flow::SaveAsSample);
}

TEST_F(PressFlows, TheCardsSaveActsOnceOnTheCardOfThePressWhateverTheOtherHandDoes)
{
    runRowsOf(Flow::CardSave);
}

// Seeded random walks of a user's hands over the three flows: presses,
// language switches both ways, the Check held and let go, Cancel of the
// wait, a second press, an edit after the press, a task the Check refuses,
// and every dialog answered or turned down. After every step the screen is
// in one language, the one the pages are in, so a switch held by a flow or a
// dialog has changed nothing; a switch picked changes no text at once; while
// a flow runs its page lives and its language stays; once nothing is up the
// language picked last is in force; and a flow that said it wrote has
// written the task of its press, byte for byte, and one that did not has
// written nothing.
class PressFlowWalk : public PressFlows
{
protected:
    struct Press
    {
        Flow flow;
        tpl::Project task;
        QMap<QString, QByteArray> companions;
        QPointer<QWidget> page;
        bool english = true;
        QMap<QString, QByteArray> folderBytes;
        QStringList samplesBefore;
        QString chosenFolder;
        // The flow's final box came: it says it wrote.
        bool saidWritten = false;
    };

    QMap<QString, QByteArray> bytesOfFolders() const
    {
        QMap<QString, QByteArray> bytes;
        for (const QString &folder : targets)
            for (const QString &name : QDir(folder).entryList(QDir::Files))
                bytes.insert(QDir(folder).filePath(name), writtenfiles::bytesOf(QDir(folder).filePath(name)));
        return bytes;
    }

    void pickLanguage(bool english)
    {
        for (QAction *action : window.findChildren<QAction *>())
            if (action->text() == (english ? QStringLiteral("English") : QStringLiteral("Русский"))) {
                action->trigger();
                chosenEnglish = english;
                return;
            }
        ADD_FAILURE() << "no language in the menu";
    }

    // Picked with something up: no text changes as it is picked.
    void switchNow(const char *where)
    {
        const QMap<QString, QString> before = screenTexts();
        pickLanguage(!chosenEnglish);
        log << QStringLiteral("switch to %1 %2").arg(chosenEnglish ? "English" : "Russian", where);
        const QStringList changed = changedTexts(before, screenTexts());
        EXPECT_EQ(changed, QStringList()) << "texts changed as the switch was picked, " << where;
        // A picture once the screen has painted, only where nothing can go
        // on meanwhile: a dialog the flow opened inside the wait would wait
        // for the walk's next step, which waits for the picture.
        const bool stillScreen = QApplication::activeModalWidget()
            && (QApplication::activeModalWidget()->objectName() != QStringLiteral("pressFlowWait") || hold);
        if (stillScreen)
            picture(QStringLiteral("walk %1 to %2").arg(steps).arg(chosenEnglish ? "en" : "ru").toUtf8().constData(),
                    "held");
    }

    // Holds the Check and gives the page a task it has not checked yet.
    void holdAndEdit()
    {
        if (!hold)
            hold = std::make_unique<CheckHold>();
        if (stack->currentIndex() == SamplesPageIndex) {
            const int shown = pages.samplesPage->currentEntry();
            pages.samplesPage->selectEntry(shown == goodEntry() ? brokenEntry() : goodEntry());
        } else {
            typeGridStep();
        }
        log << QStringLiteral("hold and edit");
        EXPECT_TRUE(hold->waitHeld());
    }

    void typeGridStep()
    {
        QLineEdit *edit = pages.wizard->calculationPage()->deltaSpin->findChild<QLineEdit *>();
        const bool half = pages.wizard->currentProject().delta == 0.5;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, half ? QStringLiteral("1") : QStringLiteral("0.5"));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    int goodEntry() const { return entryIndex(QStringLiteral("b:") + sampleWithCompanions()->id); }
    int brokenEntry() const { return entryIndex(QStringLiteral("u:") + brokenSample); }

    void press(Flow flow)
    {
        const bool card = flow == Flow::CardSave;
        stack->setCurrentIndex(card ? SamplesPageIndex : WizardPageIndex);
        if (card) {
            if (pages.samplesPage->currentEntry() < 0)
                pages.samplesPage->selectEntry(goodEntry());
        } else {
            showSection(MainWindow::Check);
        }
        Press at;
        at.flow = flow;
        at.page = card ? static_cast<QWidget *>(pages.samplesPage) : pages.wizard;
        at.english = isEnglish();
        at.folderBytes = bytesOfFolders();
        at.samplesBefore = userSampleFolders();
        pressedButton(flow)->click();
        at.task = card ? pages.samplesPage->currentBuild().project : pages.wizard->currentProject();
        at.companions = card ? pages.samplesPage->currentBuild().companions : pages.wizard->companionFiles();
        log << QStringLiteral("press %1").arg(int(flow));
        // A button off (the last verdict refused the task) starts nothing.
        if (PressFlow::running())
            pressed = at;
    }

    // A dialog of the flow answered as the user would go on, or turned down.
    void answer(QDialog *dialog, bool goOn)
    {
        log << QStringLiteral("%1 %2").arg(goOn ? "answer" : "turn down", dialog->windowTitle());
        if (qobject_cast<QFileDialog *>(dialog) && pressed) {
            pressed->chosenFolder = goOn ? targets.at(random.bounded(int(targets.size()))) : QString();
            answerFileDialog(dialog, pressed->chosenFolder);
            return;
        }
        // Titles of digits: the user's words are in no language.
        if (dialog->objectName() == QStringLiteral("saveAsSampleDialog") && goOn) {
            dialog->findChild<QLineEdit *>(QStringLiteral("sampleTitle"))->setText(QString::number(++samplesSaved));
            dialog->accept();
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (box && box->icon() == QMessageBox::Information && pressed)
            pressed->saidWritten = true;
        if (box && goOn) {
            QAbstractButton *button = box->button(QMessageBox::Save) ? box->button(QMessageBox::Save)
                                                                     : box->button(QMessageBox::Ok);
            if (!button)
                button = box->buttons().value(random.bounded(int(box->buttons().size())));
            if (button) {
                button->click();
                return;
            }
        }
        dialog->reject();
    }

    // What an ended flow left on disk: the task of its press when it said
    // so, else nothing.
    void expectWritten(const Press &at)
    {
        SCOPED_TRACE(log.join(" | ").toStdString());
        QStringList added = userSampleFolders();
        for (const QString &before : at.samplesBefore)
            added.removeAll(before);
        if (at.flow == Flow::SaveAsSample && at.saidWritten) {
            ASSERT_EQ(added.size(), 1);
            EXPECT_EQ(writtenfiles::differenceFromExport(QDir(userSamples.path()).filePath(added.first()), at.task,
                                                         at.companions),
                      QString());
            return;
        }
        EXPECT_EQ(added, QStringList()) << "a sample saved without a word";
        if (at.saidWritten) {
            ASSERT_FALSE(at.chosenFolder.isEmpty());
            EXPECT_EQ(writtenfiles::differenceFromExport(at.chosenFolder, at.task, at.companions), QString());
        } else {
            EXPECT_EQ(bytesOfFolders(), at.folderBytes) << "written without a word";
        }
    }

    void checkInvariants()
    {
        SCOPED_TRACE(log.join(" | ").toStdString());
        EXPECT_EQ(umxi18n::isRussian(), !isEnglish()) << "the screen is in another language than the pages";
        EXPECT_EQ(textsNotIn(isEnglish(), screenTexts()), QStringList());
        if (pressed && PressFlow::running()) {
            EXPECT_FALSE(pressed->page.isNull()) << "the flow's page was deleted under it";
            EXPECT_EQ(isEnglish(), pressed->english) << "the language changed in the middle of a flow";
        }
        if (pressed && !PressFlow::running()) {
            expectWritten(*pressed);
            pressed.reset();
        }
        if (!PressFlow::running() && !QApplication::activeModalWidget()) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return isEnglish() == chosenEnglish; }, 60000))
                << "the switch was dropped";
            EXPECT_EQ(umxi18n::isRussian(), !isEnglish());
        }
    }

    void step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<QDialog *>(modal);
        const bool waiting = modal && modal->objectName() == QStringLiteral("pressFlowWait");
        const int roll = random.bounded(100);
        if (waiting) {
            if (roll < 30)
                switchNow("during the wait");
            else if (roll < 45) {
                log << QStringLiteral("cancel the wait");
                for (QPushButton *button : modal->findChildren<QPushButton *>())
                    button->click();
            } else if (roll < 80) {
                log << QStringLiteral("release");
                hold.reset();
            } else if (roll < 90) {
                log << QStringLiteral("press again");
                pressedButton(pressed ? pressed->flow : Flow::CreateTaskFile)->click();
                EXPECT_EQ(QApplication::activeModalWidget(), modal) << "a second press started something";
            } else {
                log << QStringLiteral("edit after the press");
                if (stack->currentIndex() == SamplesPageIndex) {
                    const int shown = pages.samplesPage->currentEntry();
                    pages.samplesPage->selectEntry(shown == goodEntry() ? brokenEntry() : goodEntry());
                } else {
                    typeGridStep();
                }
            }
        } else if (dialog && PressFlow::running()) {
            if (roll < 30)
                switchNow(dialog->windowTitle().toUtf8().constData());
            else
                answer(dialog, roll < 80);
        } else if (PressFlow::running()) {
            // Between two dialogs of the flow.
            if (roll < 30)
                switchNow("between the flow's dialogs");
        } else if (!modal) {
            if (roll < 20) {
                log << QStringLiteral("switch while nothing is up");
                pickLanguage(!chosenEnglish);
            } else if (roll < 40) {
                holdAndEdit();
            } else if (roll < 50) {
                log << QStringLiteral("release");
                hold.reset();
            } else if (roll < 58) {
                log << QStringLiteral("the task gets or loses its errors");
                tpl::Project task = pages.wizard->currentProject();
                if (task.ports.isEmpty())
                    task = fixture::guide("wg", {10});
                else
                    task.ports.clear();
                pages.wizard->setProject(task);
            } else {
                press(Flow(random.bounded(3)));
            }
        } else if (dialog) {
            // Not a flow's: a report or question of its own; turned down.
            dialog->reject();
        }
    }

    // Ends what is up: the Check let go, dialogs turned down.
    bool windDown()
    {
        hold.reset();
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            if (dialog->objectName() != QStringLiteral("pressFlowWait"))
                answer(dialog, false);
            return false;
        }
        return !PressFlow::running();
    }

    void tick()
    {
        checkInvariants();
        if (HasFatalFailure())
            steps = kSteps;
        if (steps < kSteps) {
            ++steps;
            step();
        } else if (windDown()) {
            checkInvariants();
            done = true;
            return;
        }
        QTimer::singleShot(5, &window, [this] { tick(); });
    }

    void walk(quint32 seed)
    {
        random.seed(seed);
        steps = 0;
        done = false;
        log.clear();
        useLanguage("English");
        chosenEnglish = true;
        window.show();
        tpl::Project broken = fixture::guide("broken", {10});
        broken.ports.clear();
        ASSERT_TRUE(tpl::samples::saveAsSample(QStringLiteral("0"), QString(), broken, {}, &brokenSample).ok);
        pages.samplesPage->reload();
        pages.samplesPage->selectEntry(goodEntry());
        pages.wizard->setProject(fixture::guide("wg", {10}));
        for (int i = 0; i < 2; ++i) {
            folders.push_back(std::make_unique<QTemporaryDir>());
            targets << folders.back()->path();
        }
        QTimer::singleShot(0, &window, [this] { tick(); });
        EXPECT_TRUE(QTest::qWaitFor([this] { return done; }, 600000)) << log.join(" | ").toStdString();
    }

    static constexpr int kSteps = 80;
    QRandomGenerator random;
    std::unique_ptr<CheckHold> hold;
    std::optional<Press> pressed;
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    QStringList targets;
    QString brokenSample;
    QStringList log;
    bool chosenEnglish = true;
    int samplesSaved = 0;
    int steps = 0;
    bool done = false;
};

TEST_F(PressFlowWalk, AHeldSwitchChangesNoTextUntilTheFlowEndsThenEveryOneAndAFlowWritesItsPressOrNothing)
{
    QList<quint32> seeds{20261, 7};
    if (const char *extra = std::getenv("UMX_WALK_SEED"))
        seeds = {quint32(std::strtoul(extra, nullptr, 10))};
    for (const quint32 seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        walk(seed);
        if (HasFatalFailure())
            return;
    }
}

// The wait on a display of its own, in both languages: its words whole
// inside it, the window still painting under it, and its Cancel, clicked,
// ends the flow with nothing asked or written once the Check speaks.
using PressFlowOnScreen = DesignerOnScreenTest;

TEST_F(PressFlowOnScreen, TheWaitShowsItsWordsWholeAndItsCancelEndsTheFlow)
{
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        stack->setCurrentIndex(WizardPageIndex);
        showSection(MainWindow::Check);
        pages.wizard->setProject(fixture::guide("wg", {10}));
        ASSERT_TRUE(waitForCheck(pages.wizard->taskCheck()));
        CheckHold hold;
        tpl::Project task = fixture::guide("wg", {10});
        task.description = QString::fromUtf8(language);
        pages.wizard->setProject(task);
        ASSERT_TRUE(hold.waitHeld());
        int asked = 0;
        ModalWatch watch([&](QDialog *dialog, int) {
            ++asked;
            dialog->reject();
        });
        QTest::mouseClick(pages.wizard->checkPage()->generateButton, Qt::LeftButton);
        auto *wait = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(wait, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wait));
        EXPECT_EQ(wait->windowTitle(), isEnglish() ? QStringLiteral("Create task file")
                                                   : QStringLiteral("Создать файл задания"));
        for (QLabel *label : wait->findChildren<QLabel *>()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
            EXPECT_TRUE(wait->rect().contains(QRect(label->mapTo(wait, QPoint()), label->size())));
        }
        const QRect screen = wait->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(wait->frameGeometry())) << "the wait leaves the screen";
        QTest::qWait(50);
        saveScreenScreenshot(QStringLiteral("umxdraft_flowwait_%1.png").arg(isEnglish() ? "en" : "ru"));

        QPushButton *cancel = nullptr;
        for (QPushButton *button : wait->findChildren<QPushButton *>())
            cancel = button;
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), isEnglish() ? QStringLiteral("Cancel") : QStringLiteral("Отмена"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_FALSE(PressFlow::running());
        hold.release();
        ASSERT_TRUE(waitForCheck(pages.wizard->taskCheck()));
        QTest::qWait(100);
        EXPECT_EQ(asked, 0) << "the cancelled flow went on";
    }
}

} // namespace
