// A worker thread started the MFC way. The handle stays valid for waits and
// exit-code queries until the object is deleted.
#pragma once

#include "mfcthread.h"

class CWinThread
{
public:
    CWinThread();
    // Unregisters the handle and waits up to 5 s for a running thread; one
    // that still runs then deletes itself when it ends.
    virtual ~CWinThread();

    // Starts a suspended thread (1), leaves a running one alone (1); -1
    // without a thread.
    DWORD ResumeThread();
    // Win32 priority; applied at once to a running thread.
    BOOL SetThreadPriority(int nPriority);

    HANDLE m_hThread = nullptr;
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;
    int m_nPriority = 0;
    MfcThread *m_pThread = nullptr;
};

// The stack size and the security attributes are ignored. Flag
// CREATE_SUSPENDED leaves the thread to ResumeThread. The caller owns the
// object.
CWinThread *AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0, LPVOID lpSecurityAttrs = nullptr);
