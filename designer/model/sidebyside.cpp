/*
 * Spreads work over short-lived threads and joins them before returning, so the work may refer to
 * the caller's locals. An exception is caught on the thread that threw it, held until the joins
 * are done and rethrown on the calling thread.
 */
#include "sidebyside.h"

#include "umxsetupstop.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace tpl {

namespace {

constexpr unsigned kMostThreads = 8;

} // namespace

void forEachSideBySide(size_t count, const std::function<void(size_t)> &work, bool stoppable)
{
    // Read on the calling thread and named again in every run, the caller's own included; null
    // there lets unstoppable work go on to its end.
    const std::atomic<bool> *const stopFlag = stoppable ? umxsetup::CurrentStopFlag() : nullptr;
    std::atomic<size_t> next{0};
    // The first failure (a lack of memory, most likely) ends the work and
    // reaches the caller once every thread is done.
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&] {
        const umxsetup::CStopScope scope(stopFlag);
        try {
            // The shared counter gives each index to one thread only, so a slow item does not hold
            // up the rest.
            for (size_t k = next++; k < count && !umxsetup::StopRequested(); k = next++)
                work(k);
        } catch (...) {
            // Ends the other threads' loops at their next fetch; items already begun still finish.
            next = count;
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    // hardware_concurrency may return 0, hence the lower bound. 16 cores and 3 items give 3
    // threads: two helpers and the caller.
    const size_t threads = std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads), count);
    std::vector<std::thread> helpers;
    helpers.reserve(threads);
    for (size_t k = 1; k < threads; ++k) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error &) {
            // Fewer helpers are no failure: the running threads take the remaining indices.
            break;
        }
    }
    run();
    for (std::thread &helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

void runBesideThisThread(const std::function<void()> &beside, const std::function<void()> &here)
{
    std::exception_ptr besideFailure;
    const auto run = [&] {
        try {
            beside();
        } catch (...) {
            besideFailure = std::current_exception();
        }
    };
    std::optional<std::thread> thread;
    try {
        thread.emplace(run);
    } catch (const std::system_error &) {
        // Here `beside` ends before `here` begins, so it must not wait for anything `here` does.
        run();
    }
    std::exception_ptr hereFailure;
    try {
        here();
    } catch (...) {
        // Held back because destroying a thread that is not yet joined would terminate the
        // program.
        hereFailure = std::current_exception();
    }
    if (thread)
        thread->join();
    if (hereFailure)
        std::rethrow_exception(hereFailure);
    if (besideFailure)
        std::rethrow_exception(besideFailure);
}

} // namespace tpl
