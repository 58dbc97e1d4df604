// The one thread the designer's Checks run on, beside the windows' thread:
// one Check computes at a time, whichever window asked for it. A Check whose
// answer is no longer wanted is told to stop through the set-up stop request
// and its answer is dropped by whoever asked.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CheckWorker
{
public:
    using Flag = std::shared_ptr<std::atomic<bool>>;

    // The worker of the process. It is never destroyed: a Check still
    // computing at the end must not meet destroyed statics (see stop()).
    static CheckWorker &instance();

    // Queues `work` for `client`, dropping the client's job still waiting
    // and telling its running one to stop. `work` runs with `flag` named as
    // the thread's stop request.
    void submit(const void *client, const Flag &flag, std::function<void()> work);
    // Drops the client's waiting job and tells its running one to stop.
    void cancel(const void *client);

    // Stops every job and ends the thread; true once it has ended, false when
    // it is still inside a Check after `patience` (a Check whose loops do not
    // look at the stop request yet), and then the process must end without
    // running its static destructors. Later jobs are dropped.
    bool stop(std::chrono::milliseconds patience);

    // Runs on the worker thread before each job, under its stop request;
    // tests hold a Check with it.
    void setBeforeEachJob(std::function<void()> hook);

private:
    struct Job
    {
        const void *client = nullptr;
        Flag flag;
        std::function<void()> work;
    };

    CheckWorker() = default;
    void run();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable ended;
    std::deque<Job> waiting;
    Job running;
    std::function<void()> beforeEachJob;
    std::thread thread;
    bool started = false;
    bool stopping = false;
    bool finished = false;
};
