// Whether a program may show windows, decided before its application exists
// from the platform named and the displays the environment names; and
// whether window places may be stored in this session.
#include "displays.h"
#include "environmentguard.h"
#include "umxdisplay.h"
#include "umxi18n.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// A socket that listens where a Wayland compositor would.
class ListeningSocket
{
public:
    // A constructor cannot return a failure, so every failed step leaves m_fd at -1 and the caller
    // has to ask listening().
    explicit ListeningSocket(const QString &path)
    {
        const QByteArray bytes = path.toLocal8Bit();
        // Zeroed so that the path copied below ends with a null byte.
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // The comparison is >= to keep one byte for that null: with the 108 bytes of Linux, a path
        // of 107 bytes fits and one of 108 is refused.
        if (static_cast<size_t>(bytes.size()) >= sizeof address.sun_path)
            return;
        std::copy(bytes.begin(), bytes.end(), address.sun_path);
        m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        // The steps stop at the first failure. Nothing ever accepts a connection: listening is
        // enough for a client's connect to succeed while the queue of 4 has room.
        if (m_fd < 0 || bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            || listen(m_fd, 4) != 0) {
            if (m_fd >= 0)
                close(m_fd);
            m_fd = -1;
        }
    }
    // Closing does not remove the socket's file from its folder.
    ~ListeningSocket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool listening() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// One environment and command line with the expected result of checkDisplay.
struct DisplayCase
{
    const char *name;
    // Environment; null removes the variable. "@nowhere" is an X display
    // no server answers on, "@socket" the listening socket's name.
    const char *platform;
    const char *display;
    const char *wayland;
    // The words after the program name, which the test puts in front itself.
    std::vector<std::string> arguments;
    bool usable;
    // Displays that are set but could not be opened, each written as NAME=value. Variables that
    // are needed but missing go into the next list by name alone.
    std::vector<std::string> unopened;
    std::vector<std::string> unset;
    // Position in argv of the platform name that counts, 0 when the command line names none. The
    // program name is entry 0, so in "task.tpl --platform xcb" the name xcb has position 3.
    int platformArgument;
};

TEST(DisplayCheck, ThePlatformNamedAndTheDisplaysThatOpenDecide)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // Declared after the temporary folder, so the socket is closed before the folder and the
    // socket file in it are removed.
    ListeningSocket compositor(QDir(runtime.path()).filePath(QStringLiteral("wayland-test")));
    ASSERT_TRUE(compositor.listening());
    const std::string nowhere = testdisplays::unusedXDisplay().toStdString();
    const std::string socketPath = QDir(runtime.path()).filePath(QStringLiteral("wayland-test")).toStdString();

    // The cases go from no choice at all to a platform in the environment, then to the command
    // line, which wins over it. With -platform given twice, the second name at position 4 decides.
    // When the platform needs no display, both lists stay empty even though DISPLAY is dead.
    const DisplayCase cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, {}, false, {}, {"DISPLAY", "WAYLAND_DISPLAY"}, 0},
        {"a display no server answers on", nullptr, "@nowhere", nullptr, {}, false, {"DISPLAY=@nowhere"},
         {"WAYLAND_DISPLAY"}, 0},
        {"offscreen named in the environment", "offscreen", "@nowhere", nullptr, {}, true, {}, {}, 0},
        {"offscreen on the command line over xcb in the environment", "xcb", "@nowhere", nullptr,
         {"-platform", "offscreen"}, true, {}, {}, 2},
        {"xcb on the command line over offscreen in the environment", "offscreen", "@nowhere", nullptr,
         {"task.tpl", "--platform", "xcb"}, false, {"DISPLAY=@nowhere"}, {}, 3},
        {"the last -platform counts", nullptr, "@nowhere", nullptr,
         {"-platform", "offscreen", "-platform", "xcb"}, false, {"DISPLAY=@nowhere"}, {}, 4},
        {"-platform without a name is no choice", "offscreen", "@nowhere", nullptr, {"-platform"}, true, {}, {}, 0},
        {"a fallback that needs no display", "xcb;offscreen", "@nowhere", nullptr, {}, true, {}, {}, 0},
        {"xcb with options and no DISPLAY", "xcb:nograb", nullptr, "@socket", {}, false, {}, {"DISPLAY"}, 0},
        {"wayland named, only an X display set", "wayland", "@nowhere", nullptr, {}, false, {},
         {"WAYLAND_DISPLAY"}, 0},
        {"a compositor that listens", nullptr, nullptr, "@socket", {}, true, {}, {}, 0},
        {"a compositor named by its path", nullptr, "@nowhere", "@path", {}, true, {}, {}, 0},
        {"a compositor that is gone", nullptr, "@nowhere", "wayland-gone", {}, false,
         {"DISPLAY=@nowhere", "WAYLAND_DISPLAY=wayland-gone"}, {}, 0},
        {"a platform of its own device", "linuxfb", nullptr, nullptr, {}, true, {}, {}, 0},
        {"vnc serves its own screen", "vnc", nullptr, nullptr, {}, true, {}, {}, 0},
    };
    const auto expand = [&](const std::string &text) {
        std::string out = text;
        for (const auto &[token, value] :
             {std::pair<std::string, std::string>{"@nowhere", nowhere}, {"@socket", "wayland-test"},
              {"@path", socketPath}}) {
            // Replaces every occurrence and searches from the start each time, so it ends only
            // because no value contains its own token.
            for (size_t at; (at = out.find(token)) != std::string::npos;)
                out.replace(at, token.size(), value);
        }
        return out;
    };
    // A null text has to stay a null QByteArray, since an unset variable and an empty one are
    // different things in this table.
    const auto value = [&](const char *text) {
        return text ? QByteArray::fromStdString(expand(text)) : QByteArray();
    };
    for (const DisplayCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The guards are locals of the loop body and have to live until checkDisplay has returned.
        EnvironmentGuard platform("QT_QPA_PLATFORM", value(c.platform));
        EnvironmentGuard display("DISPLAY", value(c.display));
        EnvironmentGuard wayland("WAYLAND_DISPLAY", value(c.wayland));
        // A Wayland display name without a slash is looked up in this folder. So wayland-test
        // meets the listening socket, while wayland-gone finds nothing.
        EnvironmentGuard folder("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        // The list is completed before pointers into its strings are taken, because adding a word
        // later could move them.
        std::vector<std::string> words = {"umxsig"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        // Ends the array with a null as main's argv does; the count passed below leaves it out.
        argv.push_back(nullptr);

        const umxdisplay::DisplayCheck check = umxdisplay::checkDisplay(int(words.size()), argv.data());
        EXPECT_EQ(check.usable, c.usable);
        QStringList unopened;
        for (const std::string &name : c.unopened)
            unopened << QString::fromStdString(expand(name));
        QStringList unset;
        for (const std::string &name : c.unset)
            unset << QString::fromStdString(name);
        // The lists are compared in order, so DISPLAY has to come before WAYLAND_DISPLAY.
        EXPECT_EQ(check.unopened, unopened) << check.unopened.join(' ').toStdString();
        EXPECT_EQ(check.unset, unset) << check.unset.join(' ').toStdString();
        EXPECT_EQ(check.platformArgument, c.platformArgument);
    }
}

// The text names what the window needs and why it is missing, in the
// language of the layer.
TEST(DisplayCheck, TheTextSaysWhichDisplayIsMissingInEitherLanguage)
{
    // The results are filled in by hand, so the text is tested without any real display or
    // environment.
    umxdisplay::DisplayCheck both;
    both.unset = QStringList{"DISPLAY", "WAYLAND_DISPLAY"};
    umxdisplay::DisplayCheck one;
    one.unset = QStringList{"DISPLAY"};
    umxdisplay::DisplayCheck dead;
    dead.unopened = QStringList{"DISPLAY=:4711", "WAYLAND_DISPLAY=wayland-9"};
    const struct
    {
        int language;
        // A reference to one of the three results above, which live longer than the table.
        const umxdisplay::DisplayCheck &check;
        const char *text;
    } cases[] = {
        {2, both, "No display: DISPLAY and WAYLAND_DISPLAY are unset, and the program's window needs one."},
        {2, one, "No display: DISPLAY is unset, and the program's window needs one."},
        {2, dead,
         "No display: DISPLAY=:4711, WAYLAND_DISPLAY=wayland-9 cannot be opened, and the program's window needs one."},
        {1, both, "Нет экрана: DISPLAY и WAYLAND_DISPLAY не заданы, а окну программы он нужен."},
        {1, one, "Нет экрана: DISPLAY не задан, а окну программы он нужен."},
        {1, dead, "Нет экрана: DISPLAY=:4711, WAYLAND_DISPLAY=wayland-9 не открываются, а окну программы он нужен."},
    };
    // The language is shared by the whole program. The loop uses EXPECT, so a wrong text does not
    // leave the test before the setting is put back.
    const int saved = umxi18n::languageSetting();
    for (const auto &c : cases) {
        umxi18n::setLanguage(c.language);
        EXPECT_EQ(umxdisplay::noDisplayText(c.check).toStdString(), c.text);
    }
    umxi18n::setLanguage(saved);
}

// The offscreen platform's screen is a pretence: nothing that depends on a
// screen may be stored from it.
TEST(ScreenSettings, NotStoredFromTheOffscreenPlatform)
{
    // Asserted first, because on another platform the next line would say nothing about offscreen.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    EXPECT_FALSE(umxdisplay::storesScreenSettings());
}

TEST(ScreenSettingsOnScreen, StoredFromARealDisplayThatOpens)
{
    // The usual run has no real screen, so this test is skipped unless Qt itself runs on xcb.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a display of its own (run_under_xvfb.sh)";
    EXPECT_TRUE(umxdisplay::storesScreenSettings());
    // argv needs writable characters, which a string literal does not give.
    std::string name = "umxsig";
    char *argv[] = {name.data(), nullptr};
    const umxdisplay::DisplayCheck check = umxdisplay::checkDisplay(1, argv);
    EXPECT_TRUE(check.usable) << check.unopened.join(' ').toStdString();
    // The first check took the platform from the environment as it was; naming xcb must give the
    // same answer on the same display.
    EnvironmentGuard platform("QT_QPA_PLATFORM", "xcb");
    EXPECT_TRUE(umxdisplay::checkDisplay(1, argv).usable);
}

}  // namespace
