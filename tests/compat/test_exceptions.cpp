/*
 * Checks the exception thrown when memory runs out, from its message text to a heap that is really
 * exhausted. A failed operator new calls the installed new handler, AfxThrowMemoryException, which
 * throws a pointer that the catcher reads and then deletes. The tests cover message buffers of
 * several sizes, one huge request, many exceptions alive together and a child process with little
 * address space.
 */
#include "cmemoryexception.h"
#include "cobject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

TEST(MemoryException, GetErrorMessageCutsTheTextToTheBuffer)
{
    struct Case
    {
        UINT size;
        const char *expected;
    };
    // The size includes the closing zero. The text has 17 letters, so 18 is the smallest size that
    // holds it whole, 17 cuts one letter and 1 leaves room for the zero alone.
    const Case cases[] = {
        {100, "Not enough memory"},
        {18, "Not enough memory"},
        {17, "Not enough memor"},
        {4, "Not"},
        {1, ""},
    };
    CMemoryException e;
    for (const Case &c : cases) {
        // The extra byte at the end is a marker that must still be 'x' after the call.
        std::vector<char> buffer(c.size + 1, 'x');
        UINT help = 77;
        EXPECT_EQ(e.GetErrorMessage(buffer.data(), c.size, &help), TRUE);
        EXPECT_STREQ(buffer.data(), c.expected) << c.size;
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the given size " << c.size;
        EXPECT_EQ(help, 0u);
    }
}

TEST(MemoryException, ZeroSizeOrNullBufferWritesNothingAndStillAnswersTrue)
{
    CMemoryException e;
    char buffer[8] = "keep";
    EXPECT_EQ(e.GetErrorMessage(buffer, 0), TRUE);
    EXPECT_STREQ(buffer, "keep");
    // The help id is set to 0 even when there is no buffer to write to.
    UINT help = 5;
    EXPECT_EQ(e.GetErrorMessage(nullptr, 8, &help), TRUE);
    EXPECT_EQ(help, 0u);
}

TEST(MemoryException, FailedAllocationThrowsAMemoryExceptionPointer)
{
#ifdef UMX_SANITIZE
    GTEST_SKIP() << "the sanitizer's allocator refuses a size this large itself and never calls the new handler";
#endif
    // Linking any MFC-style class installs the handler.
    CObject anchor;
    (void)anchor;
    EXPECT_EQ(std::get_new_handler(), &AfxThrowMemoryException);
    std::string text;
    try {
        // A request of 2 to the power 62 bytes cannot be met, so operator new turns to the
        // handler, whose throw ends the attempt.
        void *p = ::operator new(static_cast<size_t>(1) << 62);
        ::operator delete(p);
    } catch (CException *e) {
        char buffer[64];
        e->GetErrorMessage(buffer, sizeof buffer);
        text = buffer;
        delete e;
    }
    EXPECT_EQ(text, "Not enough memory");
}

TEST(MemoryException, CaughtExceptionsCanBeDeletedEvenWhenMoreAreInFlightThanSpares)
{
    // The exceptions are kept until all 20 are thrown, so none can reuse the storage of one
    // already deleted.
    std::vector<CException *> caught;
    for (int i = 0; i < 20; ++i) {
        try {
            AfxThrowMemoryException();
        } catch (CException *e) {
            caught.push_back(e);
        }
    }
    for (CException *e : caught)
        EXPECT_STREQ(e->GetErrorText(), "Not enough memory");
    for (CException *e : caught)
        delete e;
}

// The heap is exhausted for real, down to its smallest blocks: the handler
// must still be able to throw without allocating, and the program must be
// able to report and go on.
TEST(MemoryExceptionDeathTest, ExhaustedHeapStillGivesACatchableException)
{
#ifdef UMX_SANITIZE
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit in an address-space limit";
#endif
    // In this style the child runs the test program afresh, and the lowered limit stays in the
    // child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::vector<void *> blocks;
            blocks.reserve(4u << 20);
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = 512ul << 20;
            setrlimit(RLIMIT_AS, &limit);
            int caught = 0;
            for (size_t size = 64u << 10; size >= 16; size /= 2) {
                // Sizes halve from 65536 to 16, which makes 13 rounds. Each must end in one
                // exception with the right text, hence the 13 at the exit.
                try {
                    // The vector was reserved before the limit was set and the loop stops at its
                    // capacity, so push_back itself asks for no memory.
                    while (blocks.size() < blocks.capacity())
                        blocks.push_back(::operator new(size));
                } catch (CException *e) {
                    // The text goes to the stack because the heap has nothing left to give.
                    char buffer[64];
                    e->GetErrorMessage(buffer, sizeof buffer);
                    if (std::strcmp(buffer, "Not enough memory") == 0)
                        ++caught;
                    delete e;
                }
            }
            for (void *p : blocks)
                ::operator delete(p);
            std::exit(caught == 13 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
