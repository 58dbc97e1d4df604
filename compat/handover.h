// Work handed over from any thread to the thread an object lives in (a
// window's work to the GUI thread), as a queued call through Qt's event
// queue.
#pragma once

#include <functional>

class QObject;

// Queues `work` to run on the thread of `context`, after everything the
// calling thread did before; dropped with `context` when that is deleted
// first. Nothing happens without a context or work.
//
// The queue's own lock is Qt's, and a ThreadSanitizer build cannot see it:
// a lock of ours, held while the call is queued and passed again before the
// work runs or is dropped, makes the order seen; what Qt itself does to its
// queue meanwhile goes unchecked there.
void handOverToThreadOf(QObject *context, std::function<void()> work);
