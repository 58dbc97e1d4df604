// Message boxes of a program without a graphical application: the text goes
// to standard error and the box's default answer comes back.
#include "afxmessagebox.h"
#include "cwnd.h"
#include "postmessage.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// One call of AfxMessageBox: its text and type, the answer expected back and the exact bytes
// expected on standard error.
struct ConsoleCase
{
    const char *text;
    UINT type;
    int answer;
    const char *printed;
};

TEST(ConsoleMessages, BoxesPrintTheirTextAndGiveTheDefaultAnswer)
{
    // Types ending in 4 answer IDYES, those ending in 0 or 1 answer IDOK. A null text still prints
    // its line end.
    const ConsoleCase cases[] = {
        {"Save changes?", 0x34, IDYES, "Save changes?\n"},
        {"Done", 0x30, IDOK, "Done\n"},
        {"Go on?", 0x21, IDOK, "Go on?\n"},
        {nullptr, 0x04, IDYES, "\n"},
    };
    for (const ConsoleCase &c : cases) {
        SCOPED_TRACE(c.type);
        // googletest allows one capture of standard error at a time; GetCapturedStderr ends it
        // before the next round starts.
        testing::internal::CaptureStderr();
        EXPECT_EQ(AfxMessageBox(c.text, c.type), c.answer);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
    }
    testing::internal::CaptureStderr();
    DefaultMessageHook("\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\xCF\xF0\xE8\xE2\xE5\xF2\n") << "the bytes as they are";
}

TEST(ConsoleMessages, PostWithoutAnApplicationIsRefused)
{
    if (QCoreApplication::instance())
        GTEST_SKIP() << "an application was made by an earlier test of this process";
    // A real window is passed, so the refusal comes from the missing application and not from a
    // null target.
    CWnd window;
    EXPECT_FALSE(PostMessage(&window, 0x0401, 1, 2));
}

}  // namespace
