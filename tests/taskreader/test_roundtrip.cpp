// A project exported, read back from its task files and written again
// gives the same task texts: opening a task must not change it.
#include "exportfixtures.h"
#include "readerfixtures.h"

#include "projectexport.h"
#include "taskfiles.h"
#include "taskreader.h"
#include "textdifference.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// A magnetised plasma on the default 240 x 80 domain; its magnetisation
// block is widened by two steps (DELTA 1) wherever the domain allows.
tpl::Project plasmaWithB(double x1 = 80, double y1 = 20, double x2 = 120, double y2 = 60)
{
    tpl::Project p = fixture::guide("pls", {10});
    p.kernel = 1;
    // The default corners leave room on every side, so the magnetisation block can grow by two
    // steps all round, to 78..122 by 18..62.
    tpl::Shape s = fixture::wall(5, "plasma", x1, y1, x2, y2);
    s.material = 3;
    s.nOn = true;
    s.nValue = 1e18;
    s.bOn = true;
    s.bValue = 0.25;
    p.shapes << s;
    return p;
}

// Puts three sources of eps into one project: a file name, a formula lens and the plain number
// 4.5. The reader has to keep them apart within the same task, and mixing up two of them would
// show as a text difference.
tpl::Project epsMaps()
{
    tpl::Project p = fixture::guide("maps", {10, 11});
    tpl::Shape fromFile = fixture::wall(5, "sheet", 40, 20, 60, 60);
    fromFile.material = 3;
    fromFile.epsProfile = true;
    fromFile.epsFromFile = true;
    fromFile.epsFile = QStringLiteral("sheet");
    p.shapes << fromFile << fixture::formulaLens(6, "lens", "lensmap", 100, 140);
    tpl::Shape block = fixture::wall(7, "block", 160, 20, 180, 60);
    block.material = 3;
    block.eps = 4.5;
    p.shapes << block;
    return p;
}

tpl::Project sigPort()
{
    tpl::Project p = fixture::guide("wide", {9});
    // The reference points into p.ports, so the writes through it come before the append below:
    // growing the list can move its elements and leave the reference dangling. The fixture has to
    // supply at least one port for index 0.
    tpl::Port &in = p.ports[0];
    in.signalSource = 1;
    in.signal.kind = 3;
    in.signal.f1 = 9;
    in.signal.width = 0.2;
    p.ports << fixture::port(3, "out", 1, false);
    return p;
}

// Fields at every angle but not in the reference step, or at the first
// angle only; a fixed axis away from the object's centre.
tpl::Project rotationWithFields(int fieldExport, bool reference, bool fixedPivot)
{
    tpl::Project p = fixture::rotation({0, 45, 90});
    p.fieldExport = fieldExport;
    p.referenceStep = reference;
    if (fixedPivot) {
        p.autoPivot = false;
        p.pivot = QPointF(100, 30);
    }
    return p;
}

struct Row
{
    const char *what;
    tpl::Project project;
};

QList<Row> rows()
{
    // The plasmas wholly outside stay outside even after widening by two steps: the lower edge of
    // the one above goes from 83 to 81, still over 80, and the left edge of the one on the right
    // from 243 to 241, past 240.
    return {
        {"one step", fixture::guide("one", {10})},
        {"three frequencies as step macros", fixture::guide("flt", {9.5, 10, 10.5})},
        {"variants by excited ports", fixture::variants({9, 10})},
        {"rotation after a reference step", fixture::rotation({0, 30, 60, 90})},
        {"rotation with fields at every step", rotationWithFields(2, true, false)},
        {"rotation with fields once", rotationWithFields(1, true, false)},
        {"rotation without reference about a fixed axis", rotationWithFields(1, false, true)},
        {"pipeline parts", fixture::pipeline()},
        {"plasma with magnetisation", plasmaWithB()},
        {"magnetised plasma wholly above the top edge", plasmaWithB(80, 83, 120, 85)},
        {"magnetised plasma wholly below the bottom edge", plasmaWithB(80, -5, 120, -3)},
        {"magnetised plasma wholly left of the left edge", plasmaWithB(-5, 20, -3, 60)},
        {"magnetised plasma wholly right of the right edge", plasmaWithB(243, 20, 245, 60)},
        {"magnetised plasma across the top edge", plasmaWithB(80, 70, 120, 85)},
        {"magnetised plasma across the left edge", plasmaWithB(-5, 20, 10, 60)},
        {"eps from a file, a formula and a constant", epsMaps()},
        {"a port fed from a signal file", sigPort()},
    };
}

TEST(RoundTrip, ExportedTasksReadBackAndWriteTheSameText)
{
    for (bool english : {true, false}) {
        reader::Language language(english);
        for (const Row &row : rows()) {
            SCOPED_TRACE(std::string(row.what) + (english ? " (en)" : " (ru)"));
            // A fresh folder for each row keeps the files of one row from being read for another.
            // A failed ASSERT below leaves the whole test, so the remaining rows do not run.
            QTemporaryDir folder;
            const tpl::ExportResult exported = tpl::exportProject(folder.path(), row.project, {});
            ASSERT_TRUE(exported.ok) << exported.error.toStdString();
            // The expected texts come from the project in memory, while the reader below gets the
            // files on disk, so a difference between exportProject and buildTaskFiles can show up
            // here too.
            const QList<tpl::TaskFile> tasks = tpl::buildTaskFiles(row.project);
            ASSERT_FALSE(tasks.isEmpty());
            for (const tpl::TaskFile &task : tasks) {
                SCOPED_TRACE(task.name.toStdString());
                const tpl::ReadResult read =
                    tpl::readTaskFile(QDir(folder.path()).filePath(task.name + ".tpl"));
                EXPECT_EQ(read.errors, QStringList());
                EXPECT_EQ(read.messages, QStringList());
                // One file holds one task: name and frequencies are compared with that task, but
                // the numbers of shapes and ports with the whole project, since no task may lose
                // any.
                EXPECT_EQ(read.project.name, task.name);
                EXPECT_EQ(read.project.shapes.size(), row.project.shapes.size());
                EXPECT_EQ(read.project.ports.size(), row.project.ports.size());
                EXPECT_EQ(read.project.frequencies, task.frequencies);
                const QList<tpl::TaskFile> again = tpl::buildTaskFiles(read.project);
                ASSERT_EQ(again.size(), 1);
                // An empty result means the texts are equal; any other result is printed by the
                // failed check.
                EXPECT_EQ(firstDifference(task.taskText, again.first().taskText), QString());
                EXPECT_EQ(firstDifference(task.stepText, again.first().stepText), QString());
                EXPECT_EQ(again.first().stepFileName, task.stepFileName);
            }
        }
    }
}

} // namespace
