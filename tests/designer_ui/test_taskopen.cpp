// Opening a task file in the wizard: the report, the question on units
// written below their values, the .eps files the shapes read, and a file that
// cannot be read.
#include "checkwait.h"
#include "dialogscript.h"
#include "exportfixtures.h"
#include "modalwatch.h"
#include "wizardfixture.h"

#include "projectexport.h"
#include "specialfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The file name is given without its extension: "map" is read as map.eps, and "../x" as ../x.eps.
tpl::Shape epsFromFile(int id, const char *file, double x1, double x2)
{
    tpl::Shape s = fixture::formulaLens(id, "map", file, x1, x2);
    s.epsFromFile = true;
    return s;
}

// A one-step task: a wall and a port in a box 8 high; `parm` gives its
// length and units, `head` comes before the step.
QByteArray smallTask(const char *parm, const char *head = "")
{
    // parm lands after the TIME line and before DELTA, and has to supply X_MAX, which the fixed
    // text lacks. The wall runs to 24, so callers keep X_MAX at 24 in the same units.
    return QByteArray("#UMX_QZ_H\n") + head
        + "#STEP\n#PARM\n TIME_UNIT ns;\n TIME 0.; 100.;\n" + parm
        + " DELTA 0.1;\n X_MIN 0;\n Y_MIN 0;\n Y_MAX 8;\n FREQ 10;\n#END_PARM\n#TOPOLOGY\n"
          " BLOCK 1;\n  RECT_STAT METAL; 0; 24; 0; 0.2;\n END_B\n"
          " BLOCK 2;\n  INPUT_X ; 2; 6; 0; 100; 1; 0;\n END_B\n#END_TOPOLOGY\n"
          "#LINK_LIST\n T 1; 0; 0;\n T 2; 0; 0;\n#END_LINK\n#OUTPUT\n FILE res;\n#END_OUTPUT\n"
          "#END_STEP\n#EOF\n";
}

// X_MAX 24 set before its LONG_UNIT cm.
QByteArray unitBelowValueTask()
{
    return smallTask(" X_MAX 24;\n LONG_UNIT cm;\n");
}

// Fixture that opens files in the wizard's window and records the boxes on the way; the return
// value and shown together tell a refusal from a reading with remarks.
class TaskOpenTest : public WizardTest
{
protected:
    // Opens the file, answering each dialog with `answer` (null: its default
    // way out), and keeps what every dialog showed.
    bool open(const QString &path, std::function<void(QDialog *, int)> answer = nullptr)
    {
        // Only the latest open() is kept, so index 0 in shown and in answer is its first dialog.
        shown.clear();
        ModalWatch watch([&](QDialog *dialog, int index) {
            shown.append(describe(dialog));
            if (answer)
                answer(dialog, index);
            else
                dialog->accept();
        });
        // False means that nothing was read. A task read with errors or dropped lines still gives
        // true, and the difference shows in the box.
        return openTaskFileChecked(*window, path);
    }

    QTemporaryDir dir;
    QList<ShownDialog> shown;
};

TEST_F(TaskOpenTest, AWrittenTaskOpensWithTheCountsReportAndItsFolderAndName)
{
    tpl::Project written = fixture::guide("wg", {9, 10, 11});
    // The guide brings one shape of its own, so the wall makes the two that the report counts.
    written.shapes << fixture::wall(5, "iris", 118, 2, 122, 30);
    ASSERT_TRUE(tpl::exportProject(dir.path(), written, {}).ok);
    // Puts one step into the undo history first; otherwise the 0 expected after opening would
    // prove nothing.
    window->calculationPage()->timeSpin->setValue(50);
    window->recordChange();
    ASSERT_EQ(window->undoCount(), 1);

    ASSERT_TRUE(open(QDir(dir.path()).filePath("wg.tpl")));
    ASSERT_EQ(shown.size(), 1) << "no unit question for units written first";
    // Three frequencies are written through a macro include, so the report has to name wg_step.h
    // besides the counts.
    EXPECT_EQ(shown[0].title, QStringLiteral("File read"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Read from wg.tpl:\n\n  shapes: 2\n  ports: 1\n"
                                            "  frequencies: 3\n\nThe file was a macro version "
                                            "(included: wg_step.h). Macros are expanded — you "
                                            "edit the geometry, not the text.\n"));
    EXPECT_EQ(project().shapes.size(), 2);
    EXPECT_EQ(project().frequencies, (QList<double>{9, 10, 11}));
    EXPECT_EQ(window->undoCount(), 0) << "an opened task starts a fresh history";
    EXPECT_TRUE(window->hasTask());

    // Generating right away proposes the folder the task came from.
    QString proposed;
    // Reads the folder that the dialog starts in and then cancels, so nothing is written.
    ModalWatch watch([&](QDialog *dialog, int) {
        if (auto *files = qobject_cast<QFileDialog *>(dialog))
            proposed = files->directory().absolutePath();
        dialog->reject();
    });
    window->onGenerate();
    EXPECT_TRUE(waitForFlow());
    EXPECT_EQ(proposed, QDir(dir.path()).absolutePath());
}

TEST_F(TaskOpenTest, OneStepTaskReportsOnlyTheCountsInBothLanguages)
{
    // A single frequency is written without macros, so the report must end after the counts, with
    // no sentence on expansion.
    ASSERT_TRUE(tpl::exportProject(dir.path(), fixture::guide("wg", {10}), {}).ok);
    const QString path = QDir(dir.path()).filePath("wg.tpl");
    ASSERT_TRUE(open(path));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Read from wg.tpl:\n\n  shapes: 1\n  ports: 1\n  frequencies: 1\n"));
    // The same window goes on in the other language, so the report must take its words when it is
    // built, not when the window was.
    setEnglish(false);
    ASSERT_TRUE(open(path));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Файл прочитан"));
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Прочитано из wg.tpl:\n\n  фигур: 1\n  портов: 1\n  частот: 1\n"));
}

TEST_F(TaskOpenTest, AUnitBelowItsValueAsksAndYesReadsTheUnitForTheWholeSection)
{
    const QString path = QDir(dir.path()).filePath("u.tpl");
    writeFile(path, unitBelowValueTask());
    struct Case
    {
        QMessageBox::StandardButton answer;
        double xMax; // mm
    };
    // The value is 24 in both cases. Yes applies the centimetres to it and gives 240 mm; No leaves
    // it as read before the unit, 24 mm.
    for (const Case &c : {Case{QMessageBox::Yes, 240}, Case{QMessageBox::No, 24}}) {
        SCOPED_TRACE(c.answer == QMessageBox::Yes ? "Yes" : "No");
        // Clears the result of the previous answer, so the second case cannot pass on values left
        // by the first.
        window->newTask();
        ASSERT_TRUE(open(path, [&](QDialog *dialog, int index) {
            // The question comes first; whatever follows is a report and is accepted, hence at
            // least two dialogs.
            if (index == 0)
                clickStandard(dialog, c.answer);
            else
                dialog->accept();
        }));
        ASSERT_GE(shown.size(), 2);
        EXPECT_EQ(shown[0].title, QStringLiteral("Unit after its value"));
        EXPECT_TRUE(shown[0].text.startsWith(
            QStringLiteral("Here a unit is written after its value (lines 7 of u.tpl) - fix it?")))
            << shown[0].text.toStdString();
        EXPECT_DOUBLE_EQ(project().xMax, c.xMax);
        EXPECT_EQ(project().name, QStringLiteral("u"));
    }
}

TEST_F(TaskOpenTest, MacrosWithoutIncludesAndLinesTheModelDropsAreSaidInTheReport)
{
    struct Case
    {
        const char *what;
        QByteArray text;
        QString title;
        QString tail;
    };
    // In the first case the line "xm 24;" expands to "X_MAX 24;" and, with the unit set above it,
    // reads as 240 mm. The second case reaches the same length directly and adds a HEIGHT line,
    // which the model drops.
    const Case cases[] = {
        {"a macro, no include", smallTask(" LONG_UNIT cm;\n xm 24;\n", "#define xm a @ X_MAX a\n"),
         QStringLiteral("File read"),
         QStringLiteral("  frequencies: 1\n\nThe file was a macro version. Macros are expanded — you "
                        "edit the geometry, not the text.\n")},
        {"a parameter the model does not carry", smallTask(" LONG_UNIT cm;\n X_MAX 24;\n HEIGHT 3;\n"),
         QStringLiteral("File read incompletely"),
         QStringLiteral("The editor model expresses part of the task differently from the file. If "
                        "you save over it, what is written below will change.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QDir(dir.path()).filePath("m.tpl");
        writeFile(path, c.text);
        ASSERT_TRUE(open(path));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].title, c.title);
        EXPECT_TRUE(shown[0].text.contains(c.tail)) << shown[0].text.toStdString();
        EXPECT_DOUBLE_EQ(project().xMax, 240);
    }
    // shown still holds the last case here, so the HEIGHT case has to stay at the end of the
    // table.
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("HEIGHT 3;"))) << "the notes are listed";
}

TEST_F(TaskOpenTest, EpsFilesAreTakenOnceFromTheTaskFolderAndANameWithAPathIsRefused)
{
    // task/ holds the task and map.eps; x.eps lies one folder up.
    const QString taskDir = QDir(dir.path()).filePath("task");
    ASSERT_TRUE(QDir().mkpath(taskDir));
    // Four shapes cover four situations: a file in the folder, the same file again, a name with a
    // path, and a file that does not exist.
    tpl::Project written = fixture::guide("lens", {10});
    written.shapes << epsFromFile(3, "map", 60, 80) << epsFromFile(4, "map", 100, 120)
                   << epsFromFile(6, "../x", 150, 170) << epsFromFile(7, "missing", 180, 190);
    // No companion files are passed to the export, so the eps files are laid out by hand below.
    ASSERT_TRUE(tpl::exportProject(taskDir, written, {}).ok);
    writeFile(QDir(taskDir).filePath("map.eps"), "2 2\n1 2\n3 4\n");
    // The file really is there to be read, so the refusal must come from the form of the name and
    // not from a failed search.
    writeFile(QDir(dir.path()).filePath("x.eps"), "secret");
    // A companion of the previous task must not survive the opening; the exact comparison of the
    // map below would show old.eps.
    window->openSample(tpl::Project(), {{QStringLiteral("old.eps"), QByteArray("old")}});

    ASSERT_TRUE(open(QDir(taskDir).filePath("lens.tpl")));
    const QMap<QString, QByteArray> expected{{QStringLiteral("map.eps"), QByteArray("2 2\n1 2\n3 4\n")}};
    EXPECT_EQ(window->companionFiles(), expected);
    ASSERT_FALSE(shown.isEmpty());
    const QString refusal = QStringLiteral("The eps file \"../x.eps\" was not read: its name must be a "
                                           "file name in the task folder, without a path.");
    EXPECT_TRUE(shown.last().text.contains(refusal)) << shown.last().text.toStdString();
    // The missing file is passed over without a remark, so the phrase occurs once, for the name
    // with a path.
    EXPECT_EQ(shown.last().text.count(QStringLiteral("was not read")), 1)
        << "a missing file is not reported";
}

TEST_F(TaskOpenTest, AFileThatIsNoTaskIsReportedAndTheWizardKeepsItsTask)
{
    const QMap<QString, QByteArray> files{{QStringLiteral("a.eps"), QByteArray("1")}};
    tpl::Project before = portedTask();
    before.name = QStringLiteral("kept");
    // The wizard starts with a named task and a companion file, and a failed opening has to leave
    // both as they were.
    window->openSample(before, files);
    const QString path = QDir(dir.path()).filePath("note.tpl");
    writeFile(path, "! just a note\n");

    EXPECT_FALSE(open(path));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Could not read the file"));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("File note.tpl could not be read.")));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("no #UMX_QZ_H header")));
    EXPECT_EQ(project().name, QStringLiteral("kept"));
    EXPECT_EQ(window->companionFiles(), files);

    // A path with no file behind it must fail in the same way and keep the task too.
    EXPECT_FALSE(open(QDir(dir.path()).filePath("absent.tpl")));
    EXPECT_EQ(project().name, QStringLiteral("kept"));
}

// Every step of the task sits in an include the designer cannot read: the
// box gave only "no #STEP", while the reading knew the include's reason.
TEST_F(TaskOpenTest, AnUnreadableIncludeIsListedBesideTheErrorItCauses)
{
    const QString folder = dir.path();
    const QString path = QDir(folder).filePath("split.tpl");
    writeFile(path, "#UMX_QZ_H\n#include steps.inc\n#EOF\n");
    const QString include = QDir(folder).filePath("steps.inc");
    struct Case
    {
        const char *label;
        std::function<bool()> make;
        QString reason;
    };
    // The missing case comes first, while nothing lies at the include's path yet; the cases added
    // after it put a special file there.
    std::vector<Case> cases = {
        {"missing", [] { return true; },
         QStringLiteral("include file 'steps.inc' was not found next to the task")},
    };
    for (const specialfiles::Special &special : specialfiles::kAll)
        cases.push_back({special.label, [&special, include] { return specialfiles::make(special.kind, include.toStdString()); },
                         QStringLiteral("include file 'steps.inc' could not be read (could not open file: %1: not "
                                        "a regular file)")
                             .arg(include)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(c.make());
        EXPECT_FALSE(open(path));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].title, QStringLiteral("Could not read the file"));
        // The box must carry the effect, a task without steps, as well as its cause in the
        // include.
        EXPECT_TRUE(shown[0].text.contains(QStringLiteral("the task has no #STEP - nothing to compute")))
            << shown[0].text.toStdString();
        // Exactly one mention: the reason may be neither lost nor repeated in the list of remarks.
        EXPECT_EQ(shown[0].text.count(c.reason), 1) << shown[0].text.toStdString();
    }

    // The FIFO's box in Russian too.
    ASSERT_TRUE(specialfiles::make(specialfiles::Kind::Fifo, include.toStdString()));
    setEnglish(false);
    EXPECT_FALSE(open(path));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("в задании нет ни одного #STEP — считать нечего")));
    EXPECT_TRUE(shown[0].text.contains(
        QStringLiteral("включаемый файл «steps.inc» не прочитан (не удалось открыть файл: %1: это не обычный файл)")
            .arg(include)))
        << shown[0].text.toStdString();
}

TEST_F(TaskOpenTest, ATaskTheKernelWouldRejectOpensWithItsErrorsListed)
{
    tpl::Project noPort = fixture::guide("bare", {10});
    // Without a port the kernel has nothing to feed the task with, yet the export writes the file,
    // which gives an invalid task that can still be parsed.
    noPort.ports.clear();
    ASSERT_TRUE(tpl::exportProject(dir.path(), noPort, {}).ok);
    // Errors do not stop the opening: the project is loaded so that they can be fixed in the
    // wizard, and the one box lists them.
    ASSERT_TRUE(open(QDir(dir.path()).filePath("bare.tpl")));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("The task has errors"));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral(
        "As a task the file is invalid: the program will not generate it until the errors are fixed.")));
    EXPECT_EQ(project().name, QStringLiteral("bare"));
}

} // namespace
