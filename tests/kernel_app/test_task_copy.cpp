// Save As of a task: the copy and the document's new name, and the cases
// where the task file must survive untouched.
#include "plavo_hdoc.h"
#include "plavo_hview.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Calls SaveTaskCopy on a bare document and view in a temporary folder, with no window or file
// dialog. After each call the tests compare the returned flag, the files on disk and
// m_strPathName, which may move to the target only when the copy succeeds. ReadAll gives an empty
// string for a file it can't open, so a lost task shows up as a mismatch.
std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TaskCopyTest, CopyOntoTheTaskItselfOrThroughALinkLeavesItWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string task = folder + "/task.tpl";
    const std::string text = "! task\n#STEP\n#END_STEP\n#EOF\n";
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // the first copy.
    std::ofstream(task, std::ios::binary) << text;
    std::filesystem::create_symlink(task, folder + "/link.tpl");
    // sub must exist for sub/../task.tpl to resolve to the task, a spelling that a plain
    // comparison of path strings would miss.
    std::filesystem::create_directory(folder + "/sub");

    const struct
    {
        const char *name;
        std::string target;
        bool copied;
    } cases[] = {
        {"same name", task, false},
        {"same file through a relative path", folder + "/sub/../task.tpl", false},
        {"link to the task", folder + "/link.tpl", false},
        {"folder that does not exist", folder + "/none/copy.tpl", false},
        {"new name", folder + "/copy.tpl", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CPlavo_HDoc doc;
        doc.m_strPathName = task;
        CPlavo_HView view;
        view.m_pDocument = &doc;
        EXPECT_EQ(view.SaveTaskCopy(c.target), c.copied);
        EXPECT_EQ(ReadAll(task), text) << "the task file changed";
        EXPECT_EQ(doc.m_strPathName, c.copied ? c.target : task);
        if (c.copied) {
            EXPECT_EQ(ReadAll(c.target), text);
        }
        // The view is destroyed before doc, being declared after it, and is detached from the
        // stack document first.
        view.m_pDocument = nullptr;
    }
    // No temporary file is left behind.
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".tpl."), std::string::npos) << entry.path();
}

TEST(TaskCopyTest, AMissingTaskCopiesNothingAndKeepsTheName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    CPlavo_HDoc doc;
    // gone.tpl is never created while the target's folder exists, so only the source can make the
    // copy fail.
    doc.m_strPathName = folder + "/gone.tpl";
    CPlavo_HView view;
    view.m_pDocument = &doc;
    EXPECT_FALSE(view.SaveTaskCopy(folder + "/copy.tpl"));
    // Not even an empty target may remain.
    EXPECT_FALSE(std::filesystem::exists(folder + "/copy.tpl"));
    EXPECT_EQ(doc.m_strPathName, folder + "/gone.tpl");
    view.m_pDocument = nullptr;
}

} // namespace
