/*
 * Runs an MFC-style worker on a Qt thread. AfxBeginThread builds the wrapper and the thread, links
 * them, registers the handle and starts the thread, unless it is to stay suspended; ResumeThread
 * then starts it with the stored priority. The destructor takes these steps back, and a thread
 * that outlasts its wait is left to delete itself.
 */
#include "cwinthread.h"

#include <QDeadlineTimer>

namespace {

// Win32 levels beyond one step from normal are folded together: -2 and -15 both give
// LowestPriority, 2 and 15 both HighestPriority.
QThread::Priority qtPriority(int priority)
{
    if (priority < -1)
        return QThread::LowestPriority;
    if (priority == -1)
        return QThread::LowPriority;
    if (priority == 0)
        return QThread::NormalPriority;
    if (priority == 1)
        return QThread::HighPriority;
    return QThread::HighestPriority;
}

}  // namespace

CWinThread::CWinThread() = default;

CWinThread::~CWinThread()
{
    if (!m_pThread)
        return;
    UnregisterMfcThread(m_hThread);
    if (m_pThread->isRunning())
        m_pThread->wait(QDeadlineTimer(5000));
    // Destroying a QThread that still runs aborts the program, so only a finished or never started
    // one is deleted here.
    if (!m_pThread->isRunning()) {
        // Its last write is read before it goes.
        static_cast<void>(m_pThread->exitCode());
        delete m_pThread;
    }
    else
        QObject::connect(m_pThread, &QThread::finished, m_pThread, &QObject::deleteLater);
}

DWORD CWinThread::ResumeThread()
{
    if (!m_pThread)
        return static_cast<DWORD>(-1);
    if (!m_pThread->isRunning())
        m_pThread->start(qtPriority(m_nPriority));
    return 1;
}

BOOL CWinThread::SetThreadPriority(int nPriority)
{
    if (!m_pThread)
        return FALSE;
    // Kept even when the thread is not running, because QThread::setPriority works only on a
    // running one; start applies the value later.
    m_nPriority = nPriority;
    if (m_pThread->isRunning())
        m_pThread->setPriority(qtPriority(nPriority));
    return TRUE;
}

CWinThread *AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT, DWORD dwCreateFlags,
                           LPVOID)
{
    auto *object = new CWinThread;
    auto *thread = new MfcThread(pfnThreadProc, pParam, object);
    object->m_pfnThreadProc = pfnThreadProc;
    object->m_pThreadParams = pParam;
    object->m_pThread = thread;
    object->m_hThread = thread;
    // The wrapper is filled and the handle registered before the start, since the worker may run
    // at once.
    RegisterMfcThread(object->m_hThread, thread);
    object->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        thread->start(qtPriority(object->m_nPriority));
    return object;
}
