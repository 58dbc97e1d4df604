// Linked into the programs and tests of a ThreadSanitizer build
// (umx_thread_checker_program in cmake/UmxSanitizers.cmake): the threads Qt
// starts for its own work go unchecked.
//
// - Qt's raster painting hands parts of a large fill (a gradient wider than
//   about a hundred pixels, the program's icon at 256 pixels) to the
//   threads of Qt's global pool and waits for them on a semaphore.
// - On a display (xcb), Qt reads the display's events on a thread of its
//   own and hands them to the window's thread through a queue of Qt's
//   atomics; it talks to the session's D-Bus on another (the menu bar asks
//   it for a global menu), which posts its answers to the window's thread.
// The system's Qt is not built for the thread checker: of that work it sees
// only the allocator and copy calls, made from functions Qt does not export,
// so a report names no function a suppression could select, only the
// library; and the pool's queue, the semaphore, the event queue, the
// reference counts of the strings Qt hands over (the thread's own name
// among them) are Qt's own locks and atomics, which it cannot see. What such
// a thread touches is Qt's: its pixel buffers, its jobs, its messages and
// events. The programs' own code never runs on these threads on the kernel
// window's paths (only the compute dialog's device inventory and self-tests
// run in Qt's pool, and go unchecked with it).
//
// Such a thread is recognised as QThread::start creates it, by the class of
// the QThread it starts; from its first instruction to its very end (Qt's
// setting up of the thread, its jobs, Qt's tidying of it) the checker
// ignores what that thread reads and writes. Its locks and atomics still
// order what other threads do. Every other thread is created as before.

#include <QThread>

#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>

extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace {

using StartRoutine = void *(*)(void *);
using CreateThread = int (*)(pthread_t *, const pthread_attr_t *, StartRoutine, void *);

// Ends the ignoring as the thread ends, after Qt has tidied it up and
// before the checker takes its leave of the thread, which must not end
// ignoring.
class IgnoredToTheEnd
{
public:
    void Begin()
    {
        if (m_ignoring)
            return;
        __tsan_ignore_thread_begin();
        m_ignoring = true;
    }
    ~IgnoredToTheEnd()
    {
        if (m_ignoring)
            __tsan_ignore_thread_end();
    }

private:
    bool m_ignoring = false;
};

thread_local IgnoredToTheEnd t_ignored;

// Qt's own thread classes: a pool's worker, the display's event reader,
// the D-Bus connection thread.
bool IsQtsOwnThread(const QThread *thread)
{
    const char *name = thread->metaObject()->className();
    return std::strcmp(name, "QThreadPoolThread") == 0 || std::strcmp(name, "QXcbEventQueue") == 0 ||
           std::strcmp(name, "QDBusConnectionManager") == 0;
}

// Whether the call to create a thread was made inside QThread::start, whose
// argument is then the QThread being started.
bool MadeByQThreadStart(const void *caller)
{
    Dl_info info;
    void *entry = nullptr;
    if (!dladdr1(caller, &info, &entry, RTLD_DL_SYMENT) || !info.dli_sname || !entry)
        return false;
    const auto *symbol = static_cast<const ElfW(Sym) *>(entry);
    const auto *begin = static_cast<const char *>(info.dli_saddr);
    const auto *at = static_cast<const char *>(caller);
    return std::strcmp(info.dli_sname, "_ZN7QThread5startENS_8PriorityE") == 0 && at >= begin &&
           at < begin + symbol->st_size;
}

struct UncheckedStart
{
    StartRoutine routine;
    void *argument;
};

void *StartUnchecked(void *start)
{
    const UncheckedStart own = *static_cast<UncheckedStart *>(start);
    delete static_cast<UncheckedStart *>(start);
    t_ignored.Begin();
    return own.routine(own.argument);
}

}  // namespace

// Every thread of the process is created here, then by the checker's own
// creation, which follows it.
extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, StartRoutine routine,
                              void *argument)
{
    static const auto next = reinterpret_cast<CreateThread>(dlsym(RTLD_NEXT, "pthread_create"));
    if (!MadeByQThreadStart(__builtin_return_address(0)) || !IsQtsOwnThread(static_cast<QThread *>(argument)))
        return next(thread, attributes, routine, argument);
    auto *start = new UncheckedStart{routine, argument};
    const int created = next(thread, attributes, &StartUnchecked, start);
    if (created != 0)
        delete start;
    return created;
}
