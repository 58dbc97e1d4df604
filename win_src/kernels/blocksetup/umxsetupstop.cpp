/*
 * Holds one stop-flag pointer per thread; CStopScope installs a flag and puts the previous one
 * back, so nested scopes must end in reverse order.
 */
#include "umxsetupstop.h"

namespace umxsetup {

namespace {
thread_local const std::atomic<bool> *t_pStopFlag = nullptr;
}

bool StopRequested()
{
    return t_pStopFlag != nullptr && t_pStopFlag->load(std::memory_order_acquire);
}

const std::atomic<bool> *CurrentStopFlag() { return t_pStopFlag; }

CStopScope::CStopScope(const std::atomic<bool> *flag) : m_pPrevious(t_pStopFlag) { t_pStopFlag = flag; }

CStopScope::~CStopScope() { t_pStopFlag = m_pPrevious; }

}  // namespace umxsetup
