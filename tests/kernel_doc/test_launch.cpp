// The document's starts of the editor and the viewers: the working folder,
// the one file argument, the result file made before the viewer starts, and
// file names from the task that must stay one plain argument.
#include "fakeprogram.h"
#include "guidetask.h"
#include "plavo_hdoc.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace {

// Points the document's launch and view functions at a fake program in a temporary folder and
// checks what that program recorded. A record is the working folder, the number of arguments and
// the argument itself, so one list comparison covers all three. Each launch has to be followed by
// ViewerSaw, which waits for the program's run, before the record or the files are judged. Tests
// that go through a view function first write a task and load its step, because the result file
// names come from the loaded task.
class LaunchTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::string Write(const QString &name, const std::string &text)
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return file.fileName().toLocal8Bit().toStdString();
    }

    QStringList ViewerSaw() { return m_viewer.waitForRun(); }
    std::string Viewer() const { return m_viewer.program(); }

    // Has to stay above m_viewer: members are initialised in declaration order, and the viewer's
    // two paths are built from this folder. Destruction runs the other way, so the folder outlives
    // the fake program.
    QTemporaryDir m_dir;
    FakeProgram m_viewer{m_dir.filePath("viewer.sh"), m_dir.filePath("viewer.log")};
};

TEST_F(LaunchTest, ProgramStartsInTheTaskFolderOrInTheKernelsOwn)
{
    // Expected as the working folder whenever the task path holds no folder, as with "" and a bare
    // "task.tpl".
    const QString here = QDir::currentPath();
    const struct
    {
        const char *name;
        std::string path;
        QString folder;
    } cases[] = {
        {"task with a folder", m_dir.filePath("task.tpl").toStdString(), QFileInfo(m_dir.path()).canonicalFilePath()},
        {"no path", "", here},
        {"no separator", "task.tpl", here},
    };
    // Each document is launched twice, once with a file and once with an empty one, so the folder
    // rule is checked for both forms of the argument.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CPlavo_HDoc doc;
        doc.m_strPathName = c.path;
        doc.m_strTitle = "task.tpl";
        ASSERT_EQ(doc.LaunchWithFile(Viewer().c_str(), "result.t"), 1);
        EXPECT_EQ(ViewerSaw(), (QStringList{c.folder, "1", "result.t"}));
        ASSERT_EQ(doc.LaunchWithFile(Viewer().c_str(), ""), 1);
        EXPECT_EQ(ViewerSaw(), (QStringList{c.folder, "1", "task.tpl"})) << "an empty file gives the title";
    }
}

TEST_F(LaunchTest, EditorGetsTheTaskFileAndAMissingProgramGivesZero)
{
    CPlavo_HDoc doc;
    doc.m_strPathName = Write("Task.TPL", GuideTask({20}));
    ASSERT_EQ(doc.LaunchWithDocument(Viewer().c_str()), 1);
    // mid(1) drops the recorded folder and leaves the argument count and the argument, which must
    // be the task's full path as one piece.
    EXPECT_EQ(ViewerSaw().mid(1), (QStringList{"1", QString::fromStdString(doc.m_strPathName)}));
    // Zero is the answer both for a program that cannot be found and for an empty program name.
    EXPECT_EQ(doc.LaunchWithDocument("umx-no-such-editor"), 0);
    EXPECT_EQ(doc.LaunchWithDocument(""), 0);
}

TEST_F(LaunchTest, EachViewerGetsItsResultFileCreatedEmptyWhenMissing)
{
    CPlavo_HDoc doc;
    doc.m_strPathName = Write("guide.tpl", GuideTask({20}));
    doc.m_strTitle = "guide.tpl";
    doc.LoadCurrentStep();
    ASSERT_STRNE(doc.GetIndanOutput()->GetSignalName(), "") << "the task did not load";
    const QString folder = QFileInfo(m_dir.path()).canonicalFilePath();
    const struct
    {
        const char *name;
        // Pointers to members pair each viewer's setter with the function that starts it, so one
        // loop body serves all four.
        void (CPlavo_HDoc::*set)(std::string);
        int (CPlavo_HDoc::*view)();
        QString file;
    } cases[] = {
        {"signals", &CPlavo_HDoc::SetSignalViewerName, &CPlavo_HDoc::ViewSignals, folder + "/guide.t"},
        {"field", &CPlavo_HDoc::SetFieldViewerName, &CPlavo_HDoc::ViewField, folder + "/guide.ex"},
        {"S-matrix", &CPlavo_HDoc::SetSMatrixViewerName, &CPlavo_HDoc::ViewSMatrix, folder + "/sm.s"},
        // No field distribution asked: the task's title stands in.
        {"pattern", &CPlavo_HDoc::SetPatternViewerName, &CPlavo_HDoc::ViewDirectionalPattern, "guide.tpl"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        (doc.*c.set)(Viewer());
        ASSERT_EQ((doc.*c.view)(), 1);
        EXPECT_EQ(ViewerSaw(), (QStringList{folder, "1", c.file}));
        // Only an absolute name is a result file to look for on disk. The pattern case expects the
        // bare title "guide.tpl", which does not start with '/', so it skips the file checks.
        if (c.file.startsWith('/')) {
            EXPECT_TRUE(QFileInfo(c.file).isFile());
            EXPECT_EQ(QFileInfo(c.file).size(), 0);
        }
    }

    // An existing result is left as it is.
    QFile existing(folder + "/guide.t");
    // The signals case above left this file with 0 bytes. It now gets 8, seven letters and a line
    // feed, so a size of 8 after the view shows that it was neither emptied nor added to.
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("signals\n");
    existing.close();
    doc.SetSignalViewerName(Viewer());
    ASSERT_EQ(doc.ViewSignals(), 1);
    // The record is not compared here; the call only waits until the viewer has run.
    ViewerSaw();
    EXPECT_EQ(QFileInfo(folder + "/guide.t").size(), 8);
}

TEST_F(LaunchTest, FileNamesFromTheTaskStayOnePlainArgument)
{
    // In a shell, ${IFS} expands to white space, so both names would run "touch injected" although
    // the names themselves hold no blank.
    const struct
    {
        const char *name;
        std::string base;
    } cases[] = {
        {"quote and command substitution", "odd\"name$(touch${IFS}injected)"},
        {"back quotes", "odd`touch${IFS}injected`"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CPlavo_HDoc doc;
        doc.m_strPathName = Write("odd.tpl", GuideTask({20}, 0.1, 1, c.base));
        doc.LoadCurrentStep();
        const QString signal = QString::fromLocal8Bit(doc.GetIndanOutput()->GetSignalName());
        ASSERT_FALSE(signal.isEmpty()) << "the task did not load: " << doc.GetStatusText();
        // Makes sure the odd characters survived the reading of the task; otherwise the checks
        // below would pass on a harmless name.
        ASSERT_TRUE(signal.endsWith(QString::fromStdString(c.base) + ".t")) << signal.toStdString();
        doc.SetSignalViewerName(Viewer());
        ASSERT_EQ(doc.ViewSignals(), 1);
        EXPECT_EQ(ViewerSaw().mid(1), (QStringList{"1", signal}));
        EXPECT_TRUE(QFileInfo(signal).isFile());
        // The viewer's working folder is the task's folder, so a command run from the name would
        // leave its file here.
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("injected"))) << "a file name ran a command";
    }

    // A name that starts with '-' is no option of the program.
    CPlavo_HDoc doc;
    ASSERT_EQ(doc.LaunchWithFile(Viewer().c_str(), "-rf"), 1);
    // The "./" in front names the same file in the working folder, but the argument no longer
    // starts with '-'.
    EXPECT_EQ(ViewerSaw().mid(1), (QStringList{"1", "./-rf"}));
}

} // namespace
