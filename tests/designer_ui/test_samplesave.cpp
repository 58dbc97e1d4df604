// Saving the wizard's task into the user's own samples: the proposed title,
// what stops the saving, and what lands in the library.
#include "dialogscript.h"
#include "environmentguard.h"
#include "exportfixtures.h"
#include "modalwatch.h"
#include "qstringprint.h"
#include "smallfilesystem.h"
#include "wizardfixture.h"

#include "projectexport.h"
#include "projectvalidator.h"
#include "usersamples.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <optional>

namespace {

// Points the user's sample library at a folder inside a temporary directory, so the tests write
// there and not into a real library.
class SampleSaveTest : public WizardTest
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // Just a path: the folder is not created here, so a test can leave it missing or put a
        // plain file in its place.
        root = QDir(home.path()).filePath("samples");
        userSamples = std::make_unique<EnvironmentGuard>("UXDR_USER_SAMPLES", root.toUtf8());
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, before the base fixture takes the wizard down.
        userSamples.reset();
        WizardTest::TearDown();
    }

    // Clicks "Save as sample…"; `fill` handles the sample dialog, every
    // other dialog is recorded and closed.
    void save(std::function<void(QDialog *)> fill)
    {
        // Both results describe the latest call, so a test that saves twice counts the message
        // boxes of the second save alone.
        shown.clear();
        dialogSeen = false;
        // The watch is in place before the click and lives until waitForFlow has returned, so it
        // covers dialogs opened during either. The sample dialog is left out of shown, which
        // therefore counts just the other boxes.
        ModalWatch watch([&](QDialog *dialog, int) {
            if (dialog->objectName() == QStringLiteral("saveAsSampleDialog")) {
                dialogSeen = true;
                fill(dialog);
                return;
            }
            // Described before accept(), while the dialog is still open.
            shown.append(describe(dialog));
            dialog->accept();
        });
        window->checkPage()->saveAsSampleButton->click();
        EXPECT_TRUE(waitForFlow());
    }

    QStringList stored() const
    {
        // A folder that does not exist gives an empty list, so this also holds when the library
        // was never created.
        return QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QTemporaryDir home;
    QString root;
    std::unique_ptr<EnvironmentGuard> userSamples;
    QList<ShownDialog> shown;
    bool dialogSeen = false;
};

QLineEdit *titleEdit(QDialog *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("sampleTitle"));
}

// A blank first line falls back to the task name "wg"; the second line is not tried.
TEST_F(SampleSaveTest, TheProposedTitleIsTheDescriptionsFirstLineCutTo80OrTheTaskName)
{
    struct Case
    {
        const char *what;
        QString description;
        QString title;
    };
    const QString latin(100, QLatin1Char('a'));
    // 80 of these letters take 160 bytes in UTF-8, so this case shows that the limit counts
    // characters, not bytes.
    const QString cyrillic(100, QChar(0x0436));
    const Case cases[] = {
        {"no description", QString(), QStringLiteral("wg")},
        {"blank first line", QStringLiteral("   \nsecond"), QStringLiteral("wg")},
        {"first line trimmed", QStringLiteral("  Short title  \nmore"), QStringLiteral("Short title")},
        {"100 letters", latin, latin.left(80)},
        {"100 Cyrillic letters", cyrillic + QStringLiteral("\nx"), cyrillic.left(80)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tpl::Project p = fixture::guide("wg", {10});
        p.description = c.description;
        window->setProject(p);
        QString proposed;
        save([&](QDialog *dialog) {
            // The title is copied out here because the dialog is available only inside the
            // callback.
            proposed = titleEdit(dialog)->text();
            clickButton(dialog, QStringLiteral("Cancel"));
        });
        EXPECT_TRUE(dialogSeen);
        EXPECT_EQ(proposed, c.title);
        EXPECT_TRUE(shown.isEmpty());
    }
    EXPECT_TRUE(stored().isEmpty()) << "Cancel stores nothing";
}

TEST_F(SampleSaveTest, TheDialogSaysWhereTheSampleGoes)
{
    window->setProject(fixture::guide("wg", {10}));
    save([&](QDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save as sample"));
        EXPECT_EQ(dialog->parentWidget(), window.get());
        EXPECT_GE(titleEdit(dialog)->minimumWidth(), 420);
        auto *summary = dialog->findChild<QPlainTextEdit *>(QStringLiteral("sampleSummary"));
        EXPECT_TRUE(summary->toPlainText().isEmpty());
        EXPECT_EQ(summary->placeholderText(),
                  QStringLiteral("What this task is and what to look at in the results"));
        // The label is found by its full text, since the test knows no object name for it; one
        // match is enough.
        bool where = false;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            where = where || label->text() == QStringLiteral("Will be saved to: ") + root;
        EXPECT_TRUE(where);
        dialog->reject();
    });
    EXPECT_TRUE(dialogSeen);
}

// Save is really pressed here, unlike in the Cancel case: a title of spaces counts as no title and
// ends the flow without a message.
TEST_F(SampleSaveTest, ABlankTitleStoresNothingAndSaysNothing)
{
    window->setProject(fixture::guide("wg", {10}));
    save([&](QDialog *dialog) {
        titleEdit(dialog)->setText(QStringLiteral("   "));
        clickButton(dialog, QStringLiteral("Save"));
    });
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(SampleSaveTest, TheStoredSampleHoldsAFormEditNotYetTakenIntoTheTask)
{
    const QMap<QString, QByteArray> files{{QStringLiteral("map.eps"), QByteArray("1 1\n2\n")}};
    tpl::Project p = fixture::guide("wg", {10});
    // An absorber smaller than a grid cell: a warning, which does not stop the saving.
    tpl::Shape speck;
    speck.id = 9;
    speck.kind = 1;
    speck.material = 2;
    speck.centre = QPointF(200, 40);
    speck.outerRadius = 0.5;
    speck.endAngle = 6.283185307179586;
    p.shapes << speck;
    window->openSample(p, files);
    {
        // Typed, but the task has not heard of it yet.
        const QSignalBlocker quiet(window->calculationPage()->taskNameEdit);
        window->calculationPage()->taskNameEdit->setText(QStringLiteral("edited"));
    }
    ASSERT_EQ(project().name, QStringLiteral("wg"));
    // These two checks make sure the speck has the intended effect: a warning is present and no
    // error, so a successful save proves that warnings do not block it.
    ASSERT_FALSE(tpl::checkProject(project()).warnings.isEmpty());
    ASSERT_TRUE(tpl::checkProject(project()).errors.isEmpty());
    save([&](QDialog *dialog) {
        titleEdit(dialog)->setText(QStringLiteral("My guide"));
        dialog->findChild<QPlainTextEdit *>(QStringLiteral("sampleSummary"))
            ->setPlainText(QStringLiteral("Look at S21."));
        clickButton(dialog, QStringLiteral("Save"));
    });
    const QList<tpl::samples::UserSample> samples = tpl::samples::scanUserSamples();
    ASSERT_EQ(samples.size(), 1);
    const tpl::samples::UserSample &sample = samples.first();
    EXPECT_EQ(sample.title, QStringLiteral("My guide"));
    EXPECT_EQ(sample.summary, QStringLiteral("Look at S21."));
    // The task file is named after the task, with the edit taken in, while the title "My guide" is
    // kept separately in the sample.
    EXPECT_EQ(QFileInfo(sample.tplPath).fileName(), QStringLiteral("edited.tpl"));
    EXPECT_EQ(fixture::fileBytes(QDir(sample.dir).filePath("map.eps")), files.value("map.eps"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Sample saved"));
    EXPECT_EQ(shown[0].text, QStringLiteral("The task is in «My samples»:\n\n%1\n\nIt is visible in "
                                            "the sample library, section «My samples».")
                                 .arg(sample.dir));
}

// Two different stops: errors in the task end the flow before the sample dialog appears, while a
// library that cannot be written shows up after Save has been pressed.
TEST_F(SampleSaveTest, ATaskWithErrorsOrAnUnwritableLibraryIsNotStored)
{
    window->setProject(tpl::Project());
    save([](QDialog *dialog) { dialog->reject(); });
    EXPECT_FALSE(dialogSeen) << "no dialog for a task the kernel would reject";
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Cannot save the sample"));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral(
        "Only tasks the kernel will accept go into samples. Fix these first:")));
    EXPECT_TRUE(stored().isEmpty());

    // The library's folder cannot be made under a plain file.
    QFile blocker(root);
    // Opening for writing creates an empty file at the library's path, so no folder can be made
    // there or below it.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    window->setProject(fixture::guide("wg", {10}));
    // The title is left as proposed, which is "wg" because it is not blank and the task has a
    // name.
    save([](QDialog *dialog) { clickButton(dialog, QStringLiteral("Save")); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Could not save the sample"));
    EXPECT_FALSE(shown[0].text.isEmpty());
}

// Where the library cannot take the sample, the box names the file or
// folder (in the sample's own folder, where the user looks for it) and the
// system's reason, as "Create task file" does, and nothing is stored.
TEST_F(SampleSaveTest, ARefusalNamesTheFileAndTheReason)
{
    // Disk space is counted in blocks of this size, so a file of 4097 bytes takes two.
    constexpr unsigned long long kPage = 4096;
    enum Disk { UnderAFile, ReadOnly, FullAtCompanion, FullAtDescription };
    struct Case
    {
        const char *what;
        Disk disk;
        const char *file;  // in the sample's folder; empty: the folder itself
        int reason;
    };
    const Case cases[] = {
        {"the library's folder under a plain file", UnderAFile, "", ENOTDIR},
        {"a read-only library", ReadOnly, "", EROFS},
        {"a disk full at the companion file", FullAtCompanion, "map.eps", ENOSPC},
        {"a disk full at sample.json", FullAtDescription, "sample.json", ENOSPC},
    };
    const tpl::Project p = fixture::guide("wg", {10});
    for (const bool english : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (english ? " (English)" : " (Russian)"));
            // A fresh disk for each case that needs one. It is declared before the environment
            // guard, so the guard is destroyed first, while the disk still exists.
            std::optional<SmallFileSystem> disk;
            QString library = root;
            QMap<QString, QByteArray> files;
            if (c.disk == UnderAFile) {
                QFile blocker(library);
                ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            } else {
                disk.emplace(128 * kPage);
                if (!disk->mounted()) {
                    // This ends the whole test, not just the case. The plain-file case needs no
                    // disk and stands first, so it has already run in English by then.
                    GTEST_SKIP() << disk->skipReason();
                }
                library = disk->filePath(QStringLiteral("samples"));
                // The library has to be made now, because after the next steps the disk may be
                // read-only or nearly full.
                ASSERT_TRUE(QDir().mkpath(library));
            }
            if (c.disk == ReadOnly) {
                ASSERT_TRUE(disk->makeReadOnly());
            }
            if (c.disk == FullAtCompanion) {
                // The companion file needs 64 pages, or 262144 bytes, and the disk is left with 2,
                // so writing it must fail.
                files.insert(QStringLiteral("map.eps"), QByteArray(64 * kPage, 'e'));
                ASSERT_TRUE(disk->leaveFree(2 * kPage));
            }
            if (c.disk == FullAtDescription) {
                // Room for the task's own files, page by page, and no more.
                QTemporaryDir dry;
                // A trial export into an ordinary folder shows how much the task's files take.
                // Sizes are rounded up to whole pages: 5000 bytes give (5000 + 4095) / 4096 = 2.
                // With just that much left free, sample.json is the file that finds no room.
                ASSERT_TRUE(tpl::exportProject(dry.path(), p, files).ok);
                unsigned long long pages = 0;
                for (const QFileInfo &file : QDir(dry.path()).entryInfoList(QDir::Files))
                    pages += (static_cast<unsigned long long>(file.size()) + kPage - 1) / kPage;
                ASSERT_TRUE(disk->leaveFree(pages * kPage));
            }
            const EnvironmentGuard libraryHere("UXDR_USER_SAMPLES", library.toUtf8());
            // Set before the task is opened and saved, because the button is looked up by its text
            // in the current language.
            setEnglish(english);
            window->openSample(p, files);
            save([english](QDialog *dialog) {
                titleEdit(dialog)->setText(QStringLiteral("My guide"));
                clickButton(dialog, english ? QStringLiteral("Save") : QStringLiteral("Сохранить"));
            });
            const QString folder = QDir(library).filePath(QStringLiteral("My guide"));
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].title, english ? QStringLiteral("Could not save the sample")
                                              : QStringLiteral("Не удалось сохранить образец"));
            // The system's own wording for the error number, so the check does not depend on a
            // text written out here.
            const QString reason = qt_error_string(c.reason);
            // An empty file name means that making the folder failed, and there the whole message
            // is compared. For a file, just the path at the start and the reason at the end are
            // checked.
            if (*c.file == 0) {
                EXPECT_EQ(shown[0].text, english ? QStringLiteral("%1: could not create folder: %2").arg(folder, reason)
                                                 : QStringLiteral("%1: не удалось создать папку: %2").arg(folder, reason));
            } else {
                EXPECT_TRUE(shown[0].text.startsWith(QDir(folder).filePath(QString::fromLatin1(c.file)) + ": "))
                    << shown[0].text.toStdString();
                EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral(": ") + reason)) << shown[0].text.toStdString();
            }
            // Hidden entries are listed too, and the filter matches any name containing the title,
            // so a half-written folder left under a similar name would also be found.
            EXPECT_TRUE(QDir(library).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                            .filter(QStringLiteral("My guide")).isEmpty());
            if (c.disk == UnderAFile)
                QFile::remove(library);
        }
    }
}

} // namespace
