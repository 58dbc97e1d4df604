// Work shared among threads: each item done once, a stop leaves the rest,
// a failure on any thread reaches the caller instead of ending the program.
#include "sidebyside.h"
#include "umxsetupstop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(SideBySide, EveryItemIsDoneOnceUnlessStopped)
{
    for (const bool stoppable : {false, true}) {
        std::vector<std::atomic<int>> done(1000);
        tpl::forEachSideBySide(done.size(), [&](size_t k) { ++done[k]; }, stoppable);
        for (size_t k = 0; k < done.size(); ++k)
            ASSERT_EQ(done[k].load(), 1) << "item " << k << (stoppable ? ", stoppable" : "");
    }
    // A stop asked before the work leaves all of it to a stoppable caller
    // and none of it to the others.
    const std::atomic<bool> stop{true};
    const umxsetup::CStopScope named(&stop);
    for (const bool stoppable : {false, true}) {
        std::atomic<int> done{0};
        tpl::forEachSideBySide(200, [&](size_t) { ++done; }, stoppable);
        EXPECT_EQ(done.load(), stoppable ? 0 : 200);
    }
}

TEST(SideBySide, AFailureOnAnyThreadReachesTheCaller)
{
    for (const size_t failing : {size_t(0), size_t(7), size_t(499)}) {
        std::atomic<int> done{0};
        EXPECT_THROW(tpl::forEachSideBySide(
                         500,
                         [&](size_t k) {
                             if (k == failing)
                                 throw std::runtime_error("no memory");
                             ++done;
                         },
                         false),
                     std::runtime_error)
            << "item " << failing;
        EXPECT_LT(done.load(), 500);
    }
}

// The work beside runs on another thread while the caller's runs on its
// own; a failure of either reaches the caller once both are done.
TEST(SideBySide, WorkBesideTheCallerRunsWhileItWorksAndItsFailureReachesIt)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id besideOn;
    std::thread::id hereOn;
    tpl::runBesideThisThread([&] { besideOn = std::this_thread::get_id(); },
                             [&] { hereOn = std::this_thread::get_id(); });
    EXPECT_EQ(hereOn, caller);
    EXPECT_NE(besideOn, caller);

    std::atomic<bool> hereDone{false};
    EXPECT_THROW(tpl::runBesideThisThread([] { throw std::runtime_error("beside"); }, [&] { hereDone = true; }),
                 std::runtime_error);
    EXPECT_TRUE(hereDone);
    try {
        tpl::runBesideThisThread([] { throw std::logic_error("beside"); }, [] { throw std::runtime_error("here"); });
        ADD_FAILURE() << "no failure reached the caller";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "here");
    }
}

} // namespace
