// The QThread behind a CWinThread, and the registry through which waits and
// exit-code queries find it by handle.
#pragma once

#include "mfctypes.h"

#include <QThread>

#include <atomic>

class CWinThread;

typedef UINT (*AFX_THREADPROC)(LPVOID pParam);

// Exit code of a thread whose function let an exception escape.
constexpr DWORD THREAD_EXCEPTION_EXIT_CODE = 0xFFFFFFFFul;

class MfcThread : public QThread
{
public:
    MfcThread(AFX_THREADPROC function, LPVOID parameter, CWinThread *owner);

    // Read once the thread has ended: what the thread wrote is then seen.
    UINT exitCode() const { return m_exitCode.load(std::memory_order_acquire); }

protected:
    void run() override;

private:
    AFX_THREADPROC m_function;
    LPVOID m_parameter;
    CWinThread *m_owner;
    // Written by the thread as it ends, read by whoever waits for it.
    std::atomic<UINT> m_exitCode{0};
};

// An existing entry for the handle is replaced.
void RegisterMfcThread(HANDLE handle, QThread *thread);
void UnregisterMfcThread(HANDLE handle);
// Null for a handle that is not registered.
QThread *FindMfcThread(HANDLE handle);
