// Short-lived clients of an X display, as a script that polls the display
// makes them: one that connects and leaves again and again, noting when the
// server has reset in between, and whether a process shows a window there.
// Plain xcb, so that the test process itself holds no connection between
// visits.
#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <random>
#include <string>
#include <sys/types.h>
#include <thread>

namespace displayclients {

inline xcb_atom_t atom(xcb_connection_t *connection, const char *name, bool onlyIfExists)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, onlyIfExists ? 1 : 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// Whether a viewable top-level window of the screen carries the process id
// (_NET_WM_PID, which the toolkit sets on each window it makes).
inline bool processWindowShown(xcb_connection_t *connection, pid_t pid)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem)
        return false;
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID", true);
    if (pidAtom == XCB_ATOM_NONE)
        return false;
    xcb_query_tree_reply_t *tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, screens.data->root), nullptr);
    if (!tree)
        return false;
    bool shown = false;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !shown; ++i) {
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable)
            continue;
        xcb_get_property_reply_t *property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        shown = property && xcb_get_property_value_length(property) == 4
                && *static_cast<const uint32_t *>(xcb_get_property_value(property)) == uint32_t(pid);
        std::free(property);
    }
    std::free(tree);
    return shown;
}

// A client that connects to the display, looks around and leaves, over and
// over, with a short random pause (seeded) between visits. An atom it
// interns lives until the server resets, so a visit that finds it gone
// counts a reset. It also looks for the window of the process it is told
// to watch.
class ComingAndGoingClient
{
public:
    ComingAndGoingClient(std::string display, unsigned seed, int longestPauseMs)
        : m_display(std::move(display)), m_random(seed), m_longestPauseMs(longestPauseMs),
          m_thread([this] { run(); })
    {
    }

    ~ComingAndGoingClient()
    {
        m_stop = true;
        m_thread.join();
    }

    ComingAndGoingClient(const ComingAndGoingClient &) = delete;
    ComingAndGoingClient &operator=(const ComingAndGoingClient &) = delete;

    // The process whose window later visits look for (0: none).
    void watch(pid_t pid)
    {
        m_shown = 0;
        m_watched = pid;
    }
    bool windowShown(pid_t pid) const { return pid > 0 && m_shown == pid; }

    int visits() const { return m_visits; }
    int resets() const { return m_resets; }

private:
    void run()
    {
        // A visit the server drops while it writes would end the test
        // process with SIGPIPE; in this thread it stays pending, unseen.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        static const char kMark[] = "UMX_TEST_VISITED";
        bool marked = false;
        std::uniform_int_distribution<int> pause(0, m_longestPauseMs);
        while (!m_stop) {
            xcb_connection_t *connection = xcb_connect(m_display.c_str(), nullptr);
            if (xcb_connection_has_error(connection) == 0) {
                ++m_visits;
                if (marked && atom(connection, kMark, true) == XCB_ATOM_NONE)
                    ++m_resets;
                marked = atom(connection, kMark, false) != XCB_ATOM_NONE;
                const pid_t watched = m_watched;
                if (watched > 0 && processWindowShown(connection, watched))
                    m_shown = watched;
            }
            xcb_disconnect(connection);
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(m_random)));
        }
    }

    const std::string m_display;
    std::mt19937 m_random;
    const int m_longestPauseMs;
    std::atomic<bool> m_stop{false};
    std::atomic<pid_t> m_watched{0};
    std::atomic<pid_t> m_shown{0};
    std::atomic<int> m_visits{0};
    std::atomic<int> m_resets{0};
    std::thread m_thread;
};

}  // namespace displayclients
