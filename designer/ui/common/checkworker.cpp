/*
 * Runs queued jobs one at a time on a thread that the first submit() starts. The queue, the
 * running job and the state flags are shared under one mutex, which run() releases while a job
 * computes so that submit(), cancel() and stop() can get in. Stopping is cooperative: they raise
 * the job's flag, and the job ends early only if its own code looks at it.
 */
#include "checkworker.h"

#include "umxsetupstop.h"

#include <algorithm>

CheckWorker &CheckWorker::instance()
{
    static CheckWorker *const worker = new CheckWorker;
    return *worker;
}

void CheckWorker::submit(const void *client, const Flag &flag, std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (stopping)
        return;
    // Between jobs running is an empty Job with a null flag, hence the second test.
    if (running.client == client && running.flag)
        *running.flag = true;
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [client](const Job &job) { return job.client == client; }),
                  waiting.end());
    waiting.push_back(Job{client, flag, std::move(work)});
    if (!started) {
        started = true;
        thread = std::thread(&CheckWorker::run, this);
    }
    wake.notify_one();
}

void CheckWorker::cancel(const void *client)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (running.client == client && running.flag)
        *running.flag = true;
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [client](const Job &job) { return job.client == client; }),
                  waiting.end());
}

bool CheckWorker::stop(std::chrono::milliseconds patience)
{
    std::unique_lock<std::mutex> lock(mutex);
    stopping = true;
    waiting.clear();
    if (running.flag)
        *running.flag = true;
    // With no thread, nothing would set finished and the wait below would use up the whole
    // patience.
    if (!started)
        return true;
    wake.notify_one();
    if (!ended.wait_for(lock, patience, [this] { return finished; }))
        return false;
    lock.unlock();
    if (thread.joinable())
        thread.join();
    return true;
}

void CheckWorker::setBeforeEachJob(std::function<void()> hook)
{
    std::lock_guard<std::mutex> lock(mutex);
    beforeEachJob = std::move(hook);
}

void CheckWorker::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !waiting.empty(); });
        if (stopping)
            break;
        running = std::move(waiting.front());
        waiting.pop_front();
        // Copied under the lock, so setBeforeEachJob() can replace the hook while this job calls
        // its copy.
        const std::function<void()> hook = beforeEachJob;
        lock.unlock();
        {
            const umxsetup::CStopScope scope(running.flag.get());
            if (hook)
                hook();
            running.work();
        }
        lock.lock();
        // Emptied under the lock, so a later cancel() or submit() no longer matches the finished
        // job.
        running = Job();
    }
    finished = true;
    ended.notify_all();
}
