// The table of preprocessed copies is read from a signal handler: fixed
// arrays, a slot published only once its name is complete.
#include "umxpreprocessor.h"

#include <atomic>
#include <cstring>
#include <unistd.h>

namespace {

// Keeps up to eight paths for RemovePreprocessedCopiesNow to unlink. RememberPreprocessedCopy
// returns a slot number, or -1 when none is free, and ForgetPreprocessedCopy takes that number to
// release the slot.
constexpr int kCopySlots = 8;
constexpr size_t kCopyPathRoom = 512;

enum : int
{
    kSlotFree = 0,
    kSlotFilling = 1,
    kSlotSet = 2,
};

struct sCopySlot
{
    std::atomic<int> state{kSlotFree};
    char path[kCopyPathRoom];
};

sCopySlot g_copies[kCopySlots];

}  // namespace

int RememberPreprocessedCopy(const char *path)
{
    // The closing NUL needs room too: 511 characters fit, 512 are refused.
    if (!path || !*path || std::strlen(path) >= kCopyPathRoom)
        return -1;
    for (int place = 0; place < kCopySlots; ++place) {
        sCopySlot &slot = g_copies[place];
        int expected = kSlotFree;
        if (!slot.state.compare_exchange_strong(expected, kSlotFilling))
            continue;
        std::strcpy(slot.path, path);
        slot.state = kSlotSet;
        return place;
    }
    return -1;
}

void ForgetPreprocessedCopy(int place)
{
    if (place < 0 || place >= kCopySlots)
        return;
    sCopySlot &slot = g_copies[place];
    int expected = kSlotSet;
    // Leaving the set state first hides the slot from the removal loop before its path is cleared;
    // a slot that isn't set stays untouched.
    if (slot.state.compare_exchange_strong(expected, kSlotFilling)) {
        slot.path[0] = '\0';
        slot.state = kSlotFree;
    }
}

void RemovePreprocessedCopiesNow()
{
    for (sCopySlot &slot : g_copies)
        if (slot.state.load() == kSlotSet)
            unlink(slot.path);
}
