// Writing the task from the Check section: the files and the report, the
// overwrite question, and what stops the writing.
#include "dialogscript.h"
#include "checkwait.h"
#include "exportfixtures.h"
#include "modalwatch.h"
#include "wizardfixture.h"

#include "appsettings.h"
#include "formtesting.h"
#include "memoryestimate.h"
#include "projectexport.h"
#include "sametask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    return fixture::fileBytes(path);
}

// Replaces an existing file, and the bytes are on disk on return because the destructor of QFile
// closes it. A failed ASSERT here leaves only this helper; the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Fixture that runs one whole generating flow per generate() call, with a temporary folder as the
// usual target. The tests then read what the dialogs said from shown and folderAsked.
class GenerateTest : public WizardTest
{
protected:
    void TearDown() override
    {
        // The settings outlive the fixture's window, and several tests switch the question off;
        // TearDown runs after a failed ASSERT too, so the next test starts with the question on.
        appSettings().confirmOverwrite = true;
        WizardTest::TearDown();
    }

    // Clicks "Create task file", picks `folder` in the folder dialog and
    // answers every later dialog with `answer` (by default "Stay in the
    // task"); keeps what the dialogs after the folder dialog showed. With
    // `click` the button itself is clicked, as a hand does.
    void generate(const QString &folder, std::function<void(QDialog *)> answer = nullptr, bool click = false)
    {
        // Both results describe the latest call only, so the tests can index shown from 0 after
        // each generate().
        shown.clear();
        folderAsked = false;
        ModalWatch watch([&](QDialog *dialog, int) {
            // The folder dialog is kept out of shown. A refusal before it therefore leaves
            // folderAsked false with one box in shown, and a cancelled folder leaves it true with
            // none.
            if (qobject_cast<QFileDialog *>(dialog)) {
                folderAsked = true;
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Where to put the task"));
                answerFileDialog(dialog, folder);
                return;
            }
            shown.append(describe(dialog));
            // The default answer also has to close boxes that lack the stay button, such as an
            // error box; these are rejected.
            if (answer)
                answer(dialog);
            else if (!clickButton(dialog, QStringLiteral("Stay in the task")))
                dialog->reject();
        });
        // A mouse click has no effect on a disabled button, while the direct call reaches the slot
        // regardless. Tests of a refusal use the direct call for that reason.
        if (click)
            QTest::mouseClick(window->checkPage()->generateButton, Qt::LeftButton);
        else
            window->onGenerate();
        // The watch is still alive here, so dialogs that open after the call has returned are
        // answered as well.
        EXPECT_TRUE(waitForFlow());
    }

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    QTemporaryDir dir;
    // Dialogs of the last generate() in the order they appeared, without the folder dialog.
    QList<ShownDialog> shown;
    bool folderAsked = false;
};

TEST_F(GenerateTest, WritesTheReportedFilesInOrderAndTheLaunchLineOfItsKernel)
{
    struct Case
    {
        int kernel;
        bool timeKey;
        const char *launch;
    };
    const Case cases[] = {
        {0, false, "\nLaunch: plavex_h wg.tpl /Arb"},
        {1, true, "\nLaunch: plavex_x wg.tpl /Arb /Time"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.launch);
        // A new folder for each case keeps the overwrite question away, so the final box is the
        // one dialog in shown.
        QTemporaryDir out;
        tpl::Project p = fixture::guide("wg", {9, 10, 11});
        p.kernel = c.kernel;
        p.timeKey = c.timeKey;
        const QMap<QString, QByteArray> files{{QStringLiteral("map.eps"), QByteArray("1 1\n2\n")}};
        window->openSample(p, files);
        // The expected names come from the same project and companion files that the window holds,
        // and their order is the order expected in the report.
        const QStringList names = tpl::exportFileNames(project(), files);
        ASSERT_EQ(names.size(), 3); // the task, its step macros and the companion

        generate(out.path());
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].title, QStringLiteral("Task created"));
        // The whole text is compared, so the order of its parts counts too: the list of files, the
        // warning on res.s, the sentence on the second file, then the launch line. names.at(1) is
        // the file of step macros.
        const QString expected =
            QStringLiteral("Written to %1:\n\n  %2\n").arg(out.path(), names.join(QStringLiteral("\n  ")))
            + QStringLiteral("\nBefore the run delete res.s — the kernel will APPEND to it, not "
                             "overwrite it, and old data will mix with the new.\n")
            + QStringLiteral("\nBoth files must lie NEXT TO each other: the kernel looks for %1 "
                             "only in the task folder. Run with the path to the .tpl.\n")
                  .arg(names.at(1))
            + QString::fromUtf8(c.launch);
        EXPECT_EQ(shown[0].text, expected);
        for (const QString &name : names)
            EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath(name))) << name.toStdString();
        // The companion must arrive byte for byte, not merely exist.
        EXPECT_EQ(fileBytes(QDir(out.path()).filePath("map.eps")), files.value("map.eps"));
    }
}

TEST_F(GenerateTest, OneFileWithoutSMatrixGivesNeitherTheSecondFileNorTheBatchSentence)
{
    tpl::Project p = fixture::guide("one", {10});
    // With one frequency and no S-matrix the report shrinks to the file and the launch line; the
    // exact comparison below shows that both the res.s warning and the sentence on the second file
    // are gone.
    p.sMatrixOn = false;
    window->setProject(p);
    generate(dir.path());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, QStringLiteral("Written to %1:\n\n  one.tpl\n\nLaunch: plavex_h one.tpl /Arb")
                                 .arg(dir.path()));
}

TEST_F(GenerateTest, ATaskInPartsNamesTheBatchScriptsInsteadOfALaunchLine)
{
    window->setProject(fixture::pipeline());
    generate(dir.path());
    ASSERT_EQ(shown.size(), 1);
    // More than three names means that the task was split. The first is a part that the second
    // half of the test overwrites, and the second is the include named in the report.
    const QStringList names = tpl::exportFileNames(project(), {});
    ASSERT_GT(names.size(), 3);
    // This refers into shown, which the next generate() clears, so text must not be read after
    // that call.
    const QString &text = shown[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("the kernel looks for %1 only").arg(names.at(1))))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        "\nRun the whole batch: flt_run.bat (Windows) or sh flt_run.sh (Linux, macOS). The tasks "
        "are independent, so they can also be run simultaneously.")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Launch:")));

    // Its parts are overwritten only after the question, though no file of
    // the bare task name is ever written.
    const QString firstPart = path(names.first());
    // The marker replaces a part that was really written, so a Cancel that still wrote would show
    // up as changed bytes.
    writeFile(firstPart, "mine");
    generate(dir.path(), [](QDialog *dialog) { clickStandard(dialog, QMessageBox::Cancel); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Overwrite the file?"));
    EXPECT_TRUE(shown[0].text.contains(firstPart));
    EXPECT_EQ(fileBytes(firstPart), QByteArray("mine"));
}

TEST_F(GenerateTest, HomeInTheFinalBoxGoesBackToTheStartAndStayDoesNot)
{
    window->setProject(fixture::guide("wg", {10}));
    QSignalSpy home(window.get(), &MainWindow::backToStartRequested);
    // The same folder is written three times. With the question on, it would come before the final
    // box from the second time, and the answers below would meet the wrong dialog.
    appSettings().confirmOverwrite = false;
    generate(dir.path());
    EXPECT_EQ(home.count(), 0);
    // The spy adds up over the whole test: 0 after staying, 1 after Home, and still 1 after the
    // box is closed.
    generate(dir.path(), [](QDialog *dialog) { clickButton(dialog, QStringLiteral("Home")); });
    EXPECT_EQ(home.count(), 1);
    generate(dir.path(), [](QDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(home.count(), 1) << "closing the box keeps the wizard";
}

TEST_F(GenerateTest, OverwritingAsksWithTheSameFileTextOnlyForTheFileTheWizardOpenedOrWrote)
{
    window->setProject(fixture::guide("wg", {10}));
    const QString task = path("wg.tpl");
    writeFile(task, "someone else's");
    // Two wordings are told apart here: one for a file the wizard knows nothing about, and one for
    // a file it has opened or written itself.
    const QString other = QStringLiteral("The file already exists and will be overwritten:\n\n%1").arg(task);
    const QString same = QStringLiteral(
        "This is the very file you opened. It will be overwritten entirely:\n\n%1\n\nTo save a new "
        "one next to it, change the task name on the «Calculation» page.").arg(task);

    // Cancelling must also leave the file a stranger's: it has not been written, so the next
    // question may not call it the wizard's own.
    generate(dir.path(), [](QDialog *dialog) { clickStandard(dialog, QMessageBox::Cancel); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Overwrite the file?"));
    EXPECT_EQ(shown[0].text, other);
    EXPECT_EQ(fileBytes(task), QByteArray("someone else's")) << "Cancel writes nothing";

    int asked = 0;
    generate(dir.path(), [&](QDialog *dialog) {
        // The first dialog is the question, answered with Save; the second is the final box. Both
        // land in shown, hence the size of 2.
        if (++asked == 1)
            clickStandard(dialog, QMessageBox::Save);
        else
            clickButton(dialog, QStringLiteral("Stay in the task"));
    });
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].title, QStringLiteral("Task created"));
    EXPECT_NE(fileBytes(task), QByteArray("someone else's"));

    // Written once, the same file is now the wizard's own.
    generate(dir.path(), [](QDialog *dialog) { clickStandard(dialog, QMessageBox::Cancel); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, same);

    // And so is a file opened from there.
    MainWindow opened;
    {
        // The block ends this watch before the next one is set up, so two watches do not answer
        // the same dialog.
        ModalWatch watch([](QDialog *dialog, int) { dialog->accept(); });
        ASSERT_TRUE(openTaskFileChecked(opened, task));
    }
    QList<ShownDialog> seen;
    {
        // Repeats the work of generate(), which is tied to the fixture's own window.
        ModalWatch watch([&](QDialog *dialog, int) {
            if (qobject_cast<QFileDialog *>(dialog)) {
                answerFileDialog(dialog, dir.path());
                return;
            }
            seen.append(describe(dialog));
            clickStandard(dialog, QMessageBox::Cancel);
        });
        opened.onGenerate();
        EXPECT_TRUE(waitForFlow());
    }
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].text, same);

    // Another task name in the same folder is a stranger's file again.
    window->calculationPage()->taskNameEdit->setText(QStringLiteral("wg2"));
    writeFile(path("wg2.tpl"), "x");
    generate(dir.path(), [](QDialog *dialog) { clickStandard(dialog, QMessageBox::Cancel); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("The file already exists")));
}

TEST_F(GenerateTest, WithConfirmationOffAnExistingTaskIsOverwrittenWithoutAQuestion)
{
    window->setProject(fixture::guide("wg", {10}));
    writeFile(path("wg.tpl"), "old");
    appSettings().confirmOverwrite = false;
    generate(dir.path());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Task created"));
    // The header at the very start shows that the old content was replaced, not added to.
    EXPECT_TRUE(fileBytes(path("wg.tpl")).startsWith("#UMX_QZ_H"))
        << fileBytes(path("wg.tpl")).left(40).toStdString();
}

// A port drawn below the domain: the kernels would stop its step with
// "Ymax < Ymin", so the Check names that stop as an error, "Create task
// file" stays off and no file is written.
TEST_F(GenerateTest, AnApertureWithNoNodeOnTheKernelsGridWritesNothing)
{
    tpl::Project p = portedTask();
    // The kernel's band is 2.0 to 79.0 mm, that is 0.0...81.0 less 2*DELTA at each end. The
    // aperture ends at -10, below 2.0, so no node is left in it.
    p.ports[0].apertureFrom = -70;
    p.ports[0].apertureTo = -10;
    window->setProject(p);
    // The button state and the list of issues belong to this project only once the check has
    // finished.
    ASSERT_TRUE(waitForCheck(window->taskCheck()));
    EXPECT_FALSE(window->checkPage()->generateButton->isEnabled());
    auto *issues = window->findChild<QListWidget *>();
    ASSERT_TRUE(issues);
    QStringList rows;
    for (int i = 0; i < issues->count(); ++i)
        rows << issues->item(i)->text();
    // contains() on a string list compares whole entries, so the row has to match this text to the
    // letter.
    EXPECT_TRUE(rows.contains(QStringLiteral(
        "Error: the aperture of port 'in' (-70.0...-10.0 mm) leaves no node on the kernel's grid: the kernel "
        "keeps a port 2*DELTA (2.0 mm) inside the edges of its grid 0.0...81.0 and stops the step with "
        "\"Ymax < Ymin for block 1\", the step's S-matrix stays zero. Move the aperture into the domain")))
        << rows.join('\n').toStdString();

    // Called past the disabled button, the slot must refuse by itself, before any folder is asked
    // for.
    generate(dir.path());
    EXPECT_FALSE(folderAsked);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Cannot create the file"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(GenerateTest, WhatStopsTheWritingLeavesTheFolderAsItWas)
{
    // Errors of the validator: no folder is asked for.
    window->setProject(tpl::Project());
    generate(dir.path());
    EXPECT_FALSE(folderAsked);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Cannot create the file"));
    EXPECT_TRUE(shown[0].text.contains(
        QStringLiteral("The kernel would reject such a task. Fix these first:")));

    // A cancelled folder dialog.
    window->setProject(fixture::guide("wg", {10}));
    // An empty folder name stands for cancelling, which must end the flow silently, without any
    // box.
    generate(QString());
    EXPECT_TRUE(folderAsked);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // A folder where the task's file cannot be put.
    ASSERT_TRUE(QDir(dir.path()).mkdir("wg.tpl"));
    // With the question off, the failure box is the first dialog after the folder, whatever
    // already lies under that name.
    appSettings().confirmOverwrite = false;
    generate(dir.path());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Could not write"));
    EXPECT_FALSE(shown[0].text.isEmpty());
    // The failed folder is not taken as the task's own.
    QDir(dir.path()).rmdir("wg.tpl");
    writeFile(path("wg.tpl"), "x");
    appSettings().confirmOverwrite = true;
    // Had the failed attempt been remembered as the task's own place, the question would now use
    // the wording for the very file that was opened.
    generate(dir.path(), [](QDialog *dialog) { clickStandard(dialog, QMessageBox::Cancel); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("The file already exists")));
}

// A grid far beyond this computer's memory that a 64-bit kernel can still
// take (240,001 x 80,001 nodes at DELTA 0.001 mm, some 900 GB): the Check
// finds no error, the memory line says it may not fit here and that the
// file can be saved, the preview shows the file, and "Create task file",
// clicked, writes it with the grid step typed.
TEST_F(GenerateTest, ATaskBeyondThisComputersMemoryIsWrittenWithItsWarning)
{
    window->setProject(fixture::guide("big", {10}));
    // This copy is taken before the typing and gets the same single change by hand, so comparing
    // whole projects shows whether the typing touched anything else.
    tpl::Project p = project();
    window->show();
    window->activateWindow();
    // Keyboard focus needs an active window, and the step is typed by key and left with Tab.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->onSectionChanged(MainWindow::Calculation);
    typeByHand(window->calculationPage()->deltaSpin, QStringLiteral("0.001"), Qt::Key_Tab, [] {});
    p.delta = 0.001;
    EXPECT_TRUE(project() == p) << "more than the grid step changed";
    window->onSectionChanged(MainWindow::Check);
    // Entering the section starts the check, and the rows, the verdict and the buttons below are
    // its results.
    ASSERT_TRUE(waitForCheck(window->taskCheck()));

    const tpl::MemoryEstimate e = tpl::estimateKernelMemory(project(), 0);
    // 240 mm at a step of 0.001 mm is 240,000 cells and so 240,001 nodes; 80 mm gives 80,001. The
    // product, 19,200,320,001, does not fit into 32 bits, hence the double factor, which still
    // holds it exactly.
    EXPECT_EQ(e.nodes, 240001.0 * 80001);
    auto *issues = window->findChild<QListWidget *>();
    ASSERT_TRUE(issues);
    // Rows of other kinds may stand in the list; only an error would block the writing.
    for (int i = 0; i < issues->count(); ++i)
        EXPECT_FALSE(issues->item(i)->text().startsWith(QStringLiteral("Error")))
            << issues->item(i)->text().toStdString();
    EXPECT_TRUE(window->checkPage()->generateButton->isEnabled());
    EXPECT_TRUE(window->checkPage()->saveAsSampleButton->isEnabled());
    const QString verdict = window->checkPage()->memoryStatus->text();
    // The quoted need is the sum of the kernel's and the pattern's bytes, formatted by the same
    // function the estimate offers, so the test fixes no figure of its own.
    EXPECT_TRUE(verdict.startsWith(QStringLiteral("The task may not fit into the RAM of this computer: the run needs "
                                                  "about %1, while ")
                                       .arg(tpl::formatByteSize(e.kernelBytes + e.patternBytes))))
        << verdict.toStdString();
    EXPECT_TRUE(verdict.contains(QStringLiteral("The file can be saved")));
    EXPECT_TRUE(verdict.endsWith(QStringLiteral(" More than 2 GB — only with a 64-bit kernel.")))
        << verdict.toStdString();
    EXPECT_EQ(window->checkPage()->memoryStatus->styleSheet(), QStringLiteral("color:#ff6b6b;"));
    EXPECT_TRUE(preview().contains(QStringLiteral(" DELTA  0.001;"))) << preview().toStdString();

    // Clicks the real button, since a direct call would succeed even if the warning had disabled
    // it.
    generate(dir.path(), nullptr, true);
    EXPECT_TRUE(folderAsked);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Task created"));
    EXPECT_TRUE(fileBytes(path("big.tpl")).contains(" DELTA  0.001;"));
}

} // namespace
