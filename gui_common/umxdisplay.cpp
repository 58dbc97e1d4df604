#include "umxdisplay.h"

#include "umxi18n.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace umxdisplay {

namespace {

enum class Need
{
    Nothing,
    X,
    Wayland,
    // No platform named: the toolkit takes whichever display there is.
    XOrWayland,
};

// A platform entry may carry options after ':' ("xcb:nograb").
Need needOf(const QByteArray &entry)
{
    const qsizetype options = entry.indexOf(':');
    const QByteArray name = (options < 0 ? entry : entry.left(options)).trimmed();
    if (name == "xcb")
        return Need::X;
    if (name.startsWith("wayland"))
        return Need::Wayland;
    return Need::Nothing;
}

// The check's connection, held until the toolkit has connected: an X
// server started without -noreset resets when its last client leaves, and a
// reset drops every client still in its handshake. Closed just before the
// toolkit connects, the check's own connection could be that last client.
struct HeldConnection
{
    xcb_connection_t *connection = nullptr;
    ~HeldConnection() { release(); }
    void hold(xcb_connection_t *opened)
    {
        release();
        connection = opened;
    }
    void release()
    {
        if (connection)
            xcb_disconnect(connection);
        connection = nullptr;
    }
};

HeldConnection &heldConnection()
{
    static HeldConnection held;
    return held;
}

// Once the application exists its platform has connected, or connects
// before its first event is handled.
void releaseOnceTheToolkitHasConnected()
{
    if (!heldConnection().connection)
        return;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && !QGuiApplication::platformName().isEmpty()) {
        heldConnection().release();
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [] { heldConnection().release(); });
}

// A handshake that another client's leaving cut short by a reset fails as
// a missing server does. A server is surely there when the socket of a
// display on this machine exists: it is tried again for a while, however
// busy the others keep it. Otherwise a few tries, so that a display that is
// really gone (a stale DISPLAY of an ended remote session) costs little.
constexpr int kXPauseMs = 20;
constexpr int kXTriesUnsure = 8;
constexpr int kXTriesListening = 100;

bool localSocketExists(const QByteArray &name)
{
    char *host = nullptr;
    int display = 0;
    if (!xcb_parse_display(name.constData(), &host, &display, nullptr))
        return false;
    const bool local = !host || !*host || std::strcmp(host, "unix") == 0;
    std::free(host);
    return local && QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display));
}

// A server that drops a connection while its first request is being
// written raises SIGPIPE, which would end the program: the signal is held
// back during the check, and one raised meanwhile taken back unseen.
class PipeSignalHeldBack
{
public:
    PipeSignalHeldBack()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_before);
    }
    ~PipeSignalHeldBack()
    {
        if (!sigismember(&m_before, SIGPIPE)) {
            const timespec none = {};
            while (sigtimedwait(&m_pipe, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    PipeSignalHeldBack(const PipeSignalHeldBack &) = delete;
    PipeSignalHeldBack &operator=(const PipeSignalHeldBack &) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_before;
};

// The connection the X platform makes, with its authorisation: a server
// that refuses this user is as good as none.
bool xDisplayOpens(const QByteArray &name)
{
    const PipeSignalHeldBack pipeSignal;
    const int tries = localSocketExists(name) ? kXTriesListening : kXTriesUnsure;
    for (int attempt = 1;; ++attempt) {
        xcb_connection_t *connection = xcb_connect(name.constData(), nullptr);
        if (xcb_connection_has_error(connection) == 0) {
            // With an application the toolkit is connected already.
            if (QCoreApplication::instance())
                xcb_disconnect(connection);
            else
                heldConnection().hold(connection);
            return true;
        }
        xcb_disconnect(connection);
        if (attempt == tries)
            return false;
        // Pauses of differing length, so that the tries do not keep step
        // with a client that comes and goes at a steady beat.
        std::this_thread::sleep_for(std::chrono::milliseconds(kXPauseMs / 2 + (attempt * 7) % kXPauseMs));
    }
}

bool waylandDisplayOpens(const QByteArray &name)
{
    QByteArray path = name;
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + name;
    }
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (static_cast<size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool opened = connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return opened;
}

struct DisplayVariable
{
    const char *name;
    bool (*opens)(const QByteArray &);
};

const DisplayVariable kX = {"DISPLAY", &xDisplayOpens};
const DisplayVariable kWayland = {"WAYLAND_DISPLAY", &waylandDisplayOpens};

// Opens the display a variable names; notes it when it is unset or does not
// open. Each variable is tried once however often the platforms name it.
bool opens(const DisplayVariable &variable, DisplayCheck &check)
{
    const QString name = QString::fromLatin1(variable.name);
    const QByteArray value = qgetenv(variable.name);
    const QString shown = value.isEmpty() ? name : name + QLatin1Char('=') + QString::fromLocal8Bit(value);
    if (check.unset.contains(shown) || check.unopened.contains(shown))
        return false;
    if (value.isEmpty()) {
        check.unset.append(shown);
        return false;
    }
    if (variable.opens(value))
        return true;
    check.unopened.append(shown);
    return false;
}

}  // namespace

DisplayCheck checkDisplay(int argc, char **argv)
{
    DisplayCheck check;
    // The toolkit takes the last -platform (with one dash or two) over the
    // environment; a list separated by ';' is tried in its order.
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            check.platformArgument = i + 1;
            platforms = argv[i + 1];
        }
    }
    QList<Need> needs;
    for (const QByteArray &entry : platforms.split(';'))
        if (!entry.trimmed().isEmpty())
            needs.append(needOf(entry));
    if (needs.isEmpty())
        needs.append(Need::XOrWayland);

    for (const Need need : needs) {
        switch (need) {
        case Need::Nothing:
            check.usable = true;
            break;
        case Need::X:
            check.usable = opens(kX, check);
            break;
        case Need::Wayland:
            check.usable = opens(kWayland, check);
            break;
        case Need::XOrWayland:
            check.usable = opens(kX, check) || opens(kWayland, check);
            break;
        }
        if (check.usable) {
            check.unopened.clear();
            check.unset.clear();
            break;
        }
    }
    return check;
}

QString noDisplayText(const DisplayCheck &check)
{
    if (check.unopened.size() > 1)
        return umxi18n::tr("Нет экрана: %1 не открываются, а окну программы он нужен.",
                           "No display: %1 cannot be opened, and the program's window needs one.")
            .arg(check.unopened.join(QStringLiteral(", ")));
    if (!check.unopened.isEmpty())
        return umxi18n::tr("Нет экрана: %1 не открывается, а окну программы он нужен.",
                           "No display: %1 cannot be opened, and the program's window needs one.")
            .arg(check.unopened.first());
    if (check.unset.size() > 1)
        return umxi18n::tr("Нет экрана: %1 и %2 не заданы, а окну программы он нужен.",
                           "No display: %1 and %2 are unset, and the program's window needs one.")
            .arg(check.unset.at(0), check.unset.at(1));
    return umxi18n::tr("Нет экрана: %1 не задан, а окну программы он нужен.",
                       "No display: %1 is unset, and the program's window needs one.")
        .arg(check.unset.value(0, QStringLiteral("DISPLAY")));
}

bool windowCanOpen(int argc, char **argv)
{
    const DisplayCheck check = checkDisplay(argc, argv);
    if (check.usable)
        return true;
    QCoreApplication app(argc, argv);
    umxi18n::install();
    const QString program = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")).fileName();
    const QString line = program + QStringLiteral(": ") + noDisplayText(check) + QLatin1Char('\n');
    std::fputs(line.toLocal8Bit().constData(), stderr);
    return false;
}

bool storesScreenSettings()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")
           && platform != QLatin1String("minimalegl");
}

}  // namespace umxdisplay

namespace {

void releaseDisplayCheckConnection()
{
    umxdisplay::releaseOnceTheToolkitHasConnected();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(releaseDisplayCheckConnection)
