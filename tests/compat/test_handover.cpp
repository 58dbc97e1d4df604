#include "coreapplication.h"
#include "handover.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The work a run's thread hands to the window's thread reads what that
// thread wrote just before, without a lock of its own; in a ThreadSanitizer
// build these tests report a hand-over that does not order the two.

namespace {

class HandOver : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    // Processes events until `done` holds; a generous bound only guards
    // against a hand-over that never arrives.
    template <typename Done>
    static bool ProcessUntil(Done done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
};

// What one sender writes before each hand-over, plainly.
struct Sent
{
    std::vector<std::string> texts;
};

TEST_F(HandOver, WorkFromSeveralThreadsRunsOnTheObjectsThreadInOrderAndSeesWhatItsSenderWrote)
{
    constexpr int kSenders = 4;
    constexpr int kEach = 200;
    QObject context;
    std::vector<Sent> sent(kSenders);
    // Never moved while the window's thread reads what was sent before.
    for (Sent &each : sent)
        each.texts.reserve(kEach);
    std::vector<std::vector<std::string>> received(kSenders);
    std::atomic<int> wrongThread{0};
    int ran = 0;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        senders.emplace_back([&, s] {
            for (int i = 0; i < kEach; ++i) {
                // Written here, read there: only the hand-over orders it.
                sent[s].texts.push_back(std::to_string(s) + ":" + std::to_string(i));
                const size_t index = sent[s].texts.size() - 1;
                handOverToThreadOf(&context, [&, s, index] {
                    if (QThread::currentThread() != context.thread())
                        ++wrongThread;
                    received[s].push_back(sent[s].texts[index]);
                    ++ran;
                });
            }
        });
    }
    for (std::thread &sender : senders)
        sender.join();
    ASSERT_TRUE(ProcessUntil([&] { return ran == kSenders * kEach; })) << ran << " of " << kSenders * kEach;
    EXPECT_EQ(wrongThread.load(), 0);
    for (int s = 0; s < kSenders; ++s) {
        ASSERT_EQ(received[s].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(received[s][i], std::to_string(s) + ":" + std::to_string(i)) << "sender " << s;
    }
}

TEST_F(HandOver, WorkForAnObjectDeletedBeforeItRunsIsDroppedWithWhatItHolds)
{
    auto context = std::make_unique<QObject>();
    std::atomic<int> ran{0};
    std::weak_ptr<Sent> held;
    std::thread sender([&] {
        auto payload = std::make_shared<Sent>();
        payload->texts.assign(100, std::string(64, 'x'));
        held = payload;
        handOverToThreadOf(context.get(), [payload, &ran] { ran += static_cast<int>(payload->texts.size()); });
    });
    sender.join();
    EXPECT_FALSE(held.expired()) << "the work holds its data until it runs or is dropped";
    // Dropped on the object's thread, which frees what the sender wrote.
    context.reset();
    EXPECT_TRUE(held.expired());
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.load(), 0);
}

TEST_F(HandOver, WorkHandedOverOnTheObjectsOwnThreadWaitsForTheEventLoop)
{
    QObject context;
    int ran = 0;
    handOverToThreadOf(&context, [&ran] { ++ran; });
    handOverToThreadOf(nullptr, [&ran] { ++ran; });
    handOverToThreadOf(&context, {});
    EXPECT_EQ(ran, 0) << "a hand-over never runs inside its caller";
    ASSERT_TRUE(ProcessUntil([&] { return ran > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
}

}  // namespace
