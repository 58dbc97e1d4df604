/*
 * Tells a thread whether its work should stop, from one program-wide flag and one flag pointer per
 * thread. CStopScope sets that pointer and later puts the old one back; StopRequested looks at
 * both flags.
 */
#include "umxsetupstop.h"

namespace umxsetup {

namespace {
thread_local const std::atomic<bool> *t_pStopFlag = nullptr;
// Lock-free, so a signal handler may set it.
std::atomic<bool> g_stopEverywhere{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
}

bool StopRequested()
{
    return g_stopEverywhere.load(std::memory_order_acquire)
           || (t_pStopFlag != nullptr && t_pStopFlag->load(std::memory_order_acquire));
}

void StopEverywhere() { g_stopEverywhere.store(true, std::memory_order_release); }

void ForgetStopEverywhere() { g_stopEverywhere.store(false, std::memory_order_release); }

bool StopEverywhereRequested() { return g_stopEverywhere.load(std::memory_order_acquire); }

const std::atomic<bool> *CurrentStopFlag() { return t_pStopFlag; }

// Only the address is kept: the flag must outlive the scope, and nested scopes must end in reverse
// order on the thread that made them.
CStopScope::CStopScope(const std::atomic<bool> *flag) : m_pPrevious(t_pStopFlag) { t_pStopFlag = flag; }

CStopScope::~CStopScope() { t_pStopFlag = m_pPrevious; }

}  // namespace umxsetup
