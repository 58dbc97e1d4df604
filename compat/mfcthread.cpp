#include "mfcthread.h"

#include "cexception.h"

#include <cstdio>
#include <cxxabi.h>
#include <exception>
#include <map>
#include <mutex>

namespace {

std::mutex registryMutex;

std::map<HANDLE, QThread *> &registry()
{
    static std::map<HANDLE, QThread *> threads;
    return threads;
}

void reportEscaped(const char *what)
{
    std::fprintf(stderr, "UMX: исключение в рабочем потоке: %s\n", what);
    std::fflush(stderr);
}

}  // namespace

MfcThread::MfcThread(AFX_THREADPROC function, LPVOID parameter, CWinThread *owner)
    : m_function(function), m_parameter(parameter), m_owner(owner)
{
}

void MfcThread::run()
{
    UINT code = 0;
    // An escaping exception would end the whole program; it ends only this
    // thread, with an exit code that says so.
    try {
        if (m_function)
            code = m_function(m_parameter);
    } catch (abi::__forced_unwind &) {
        throw;
    } catch (CException *e) {
        char text[512];
        e->GetErrorMessage(text, sizeof text);
        reportEscaped(text);
        delete e;
        code = static_cast<UINT>(THREAD_EXCEPTION_EXIT_CODE);
    } catch (const std::exception &e) {
        reportEscaped(e.what());
        code = static_cast<UINT>(THREAD_EXCEPTION_EXIT_CODE);
    } catch (...) {
        reportEscaped("unknown exception");
        code = static_cast<UINT>(THREAD_EXCEPTION_EXIT_CODE);
    }
    // The thread's last write: whoever sees it ended reads it, and with it
    // everything the thread did.
    m_exitCode.store(code, std::memory_order_release);
}

void RegisterMfcThread(HANDLE handle, QThread *thread)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    registry()[handle] = thread;
}

void UnregisterMfcThread(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    registry().erase(handle);
}

QThread *FindMfcThread(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    const auto it = registry().find(handle);
    return it == registry().end() ? nullptr : it->second;
}
