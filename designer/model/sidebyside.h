#pragma once

#include <cstddef>
#include <functional>

namespace tpl {

// Runs work(k) for every k in [0, count) on up to eight threads, the
// caller's among them, and returns when all are done. With `stoppable`
// each thread names the caller's stop flag and a stop leaves the rest
// undone; without it every k is done. An exception thrown by the work
// leaves the rest undone and is thrown again to the caller.
void forEachSideBySide(size_t count, const std::function<void(size_t)> &work, bool stoppable);

// Runs `beside` on another thread (on this one when none can start) while
// `here` runs on this thread, and returns when both are done. An exception
// of either is thrown again to the caller then, `here`'s first.
void runBesideThisThread(const std::function<void()> &beside, const std::function<void()> &here);

} // namespace tpl
