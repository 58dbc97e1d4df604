#pragma once

// The window manager's close of a top-level window, as its close button or a
// pager asks for it: _NET_CLOSE_WINDOW to the root window, after which the
// window manager sends the window WM_DELETE_WINDOW. Plain xcb on a connection
// of its own to the display of DISPLAY.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace windowmanagerclose {

inline xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

class Display
{
public:
    Display()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        if (screens.rem)
            m_root = screens.data->root;
    }
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    // A window manager that follows the desktop hints runs on the display.
    bool windowManagerRuns() const
    {
        if (!m_root)
            return false;
        const xcb_atom_t check = atomNamed(m_connection, "_NET_SUPPORTING_WM_CHECK");
        xcb_get_property_reply_t *property = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const bool runs = property && xcb_get_property_value_length(property) == 4;
        std::free(property);
        return runs;
    }

    // The window manager has taken the window over (ICCCM WM_STATE on it);
    // before that it ignores what it is asked about the window.
    bool manages(uint32_t window) const
    {
        const xcb_atom_t state = atomNamed(m_connection, "WM_STATE");
        xcb_get_property_reply_t *property = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, state, XCB_ATOM_ANY, 0, 2), nullptr);
        const bool managed = property && xcb_get_property_value_length(property) > 0;
        std::free(property);
        return managed;
    }

    // Asks the window manager to close the window.
    void close(uint32_t window)
    {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atomNamed(m_connection, "_NET_CLOSE_WINDOW");
        event.data.data32[0] = XCB_CURRENT_TIME;
        // Source 2: a direct request of the user, as a pager or taskbar makes it.
        event.data.data32[1] = 2;
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
};

}  // namespace windowmanagerclose
