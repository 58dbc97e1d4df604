// The designer's Check runs beside the window: tests wait for its verdict,
// hold a Check to act while it runs, and end its thread before the
// application goes.
#pragma once

#include "checkrunner.h"
#include "checkworker.h"
#include "pressflow.h"
#include "umxsetupstop.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Waits, with the window answering, until the Check of the task last asked
// for has its verdict on show.
inline bool waitForCheck(CheckRunner *check)
{
    return QTest::qWaitFor([check] { return check->verdict() != nullptr; }, 120000);
}

// Waits for the verdict of the task on show and for the report of a file
// opened, which comes with it, to be answered: the report does not wait in
// a loop of its own.
inline bool waitForOpenReport(CheckRunner *check)
{
    return waitForCheck(check) && QTest::qWaitFor(
                                      [] {
                                          QWidget *modal = QApplication::activeModalWidget();
                                          return !modal || !modal->isVisible();
                                      },
                                      120000);
}

// Opens a task file in the wizard and waits for its report to be answered.
template <class Wizard> bool openTaskFileChecked(Wizard &wizard, const QString &path)
{
    return wizard.openTaskFile(path) && waitForOpenReport(wizard.taskCheck());
}

// Waits, with the window answering, until the flow of a press (Create task
// file, Save as sample, the card's Save) has ended: its Check spoken, its
// dialogs answered.
inline bool waitForFlow()
{
    return QTest::qWaitFor([] { return !PressFlow::running(); }, 120000);
}

// While it lives, every Check waits before it starts until released or told
// to stop, as a long Check whose loops look at the stop request does.
class CheckHold
{
public:
    CheckHold()
    {
        CheckWorker::instance().setBeforeEachJob([state = state] {
            std::unique_lock<std::mutex> lock(state->mutex);
            ++state->entered;
            while (!state->released && !umxsetup::StopRequested())
                state->wake.wait_for(lock, std::chrono::milliseconds(5));
            ++state->left;
            if (umxsetup::StopRequested())
                ++state->stopped;
        });
    }
    ~CheckHold()
    {
        CheckWorker::instance().setBeforeEachJob(nullptr);
        release();
    }
    CheckHold(const CheckHold &) = delete;
    CheckHold &operator=(const CheckHold &) = delete;

    void release()
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->released = true;
        state->wake.notify_all();
    }
    // Checks that began and wait now.
    int holding() const
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        return state->entered - state->left;
    }
    // Checks that were told to stop while held.
    int stopped() const
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        return state->stopped;
    }
    // Waits until a Check is held, with the window answering.
    bool waitHeld() const
    {
        return QTest::qWaitFor([this] { return holding() > 0; }, 60000);
    }

private:
    struct State
    {
        mutable std::mutex mutex;
        std::condition_variable wake;
        int entered = 0;
        int left = 0;
        int stopped = 0;
        bool released = false;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

// Ends the Check thread before the application of the run goes.
class CheckWorkerEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { EXPECT_TRUE(CheckWorker::instance().stop(std::chrono::minutes(5))); }
};
