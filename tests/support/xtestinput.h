// A person's pointer and keys on the X display of DISPLAY, through the XTEST
// extension: for tests that drive a program running in a process of its own.
// The libraries (libx11-6, libxtst6) are loaded when first asked for, so a
// test program needs them only where it types.
#pragma once

#include <dlfcn.h>

#include <initializer_list>

namespace xtestinput {

class Display
{
public:
    Display()
    {
        m_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        m_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!m_x11 || !m_xtst)
            return;
        m_open = reinterpret_cast<void *(*)(const char *)>(dlsym(m_x11, "XOpenDisplay"));
        m_close = reinterpret_cast<int (*)(void *)>(dlsym(m_x11, "XCloseDisplay"));
        m_sync = reinterpret_cast<int (*)(void *, int)>(dlsym(m_x11, "XSync"));
        m_keycode = reinterpret_cast<unsigned char (*)(void *, unsigned long)>(dlsym(m_x11, "XKeysymToKeycode"));
        m_key = reinterpret_cast<int (*)(void *, unsigned, int, unsigned long)>(dlsym(m_xtst, "XTestFakeKeyEvent"));
        m_motion = reinterpret_cast<int (*)(void *, int, int, int, unsigned long)>(
            dlsym(m_xtst, "XTestFakeMotionEvent"));
        m_button = reinterpret_cast<int (*)(void *, unsigned, int, unsigned long)>(dlsym(m_xtst, "XTestFakeButtonEvent"));
        if (m_open && m_close && m_sync && m_keycode && m_key && m_motion && m_button)
            m_display = m_open(nullptr);
    }
    ~Display()
    {
        if (m_display)
            m_close(m_display);
        if (m_xtst)
            dlclose(m_xtst);
        if (m_x11)
            dlclose(m_x11);
    }
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    bool usable() const { return m_display != nullptr; }

    void movePointer(int x, int y)
    {
        m_motion(m_display, 0, x, y, 0);
        m_sync(m_display, 0);
    }

    // The left button pressed and let go where the pointer is: a window
    // without a window manager takes the focus so.
    void click()
    {
        m_button(m_display, 1, 1, 0);
        m_button(m_display, 1, 0, 0);
        m_sync(m_display, 0);
    }

    // The key (an X keysym) with the modifiers held, pressed and let go.
    void type(unsigned long keysym, std::initializer_list<unsigned long> modifiers = {})
    {
        for (unsigned long modifier : modifiers)
            m_key(m_display, m_keycode(m_display, modifier), 1, 0);
        m_key(m_display, m_keycode(m_display, keysym), 1, 0);
        m_key(m_display, m_keycode(m_display, keysym), 0, 0);
        for (unsigned long modifier : modifiers)
            m_key(m_display, m_keycode(m_display, modifier), 0, 0);
        m_sync(m_display, 0);
    }

    static constexpr unsigned long ControlL = 0xffe3;

private:
    void *m_x11 = nullptr;
    void *m_xtst = nullptr;
    void *m_display = nullptr;
    void *(*m_open)(const char *) = nullptr;
    int (*m_close)(void *) = nullptr;
    int (*m_sync)(void *, int) = nullptr;
    unsigned char (*m_keycode)(void *, unsigned long) = nullptr;
    int (*m_key)(void *, unsigned, int, unsigned long) = nullptr;
    int (*m_motion)(void *, int, int, int, unsigned long) = nullptr;
    int (*m_button)(void *, unsigned, int, unsigned long) = nullptr;
};

}  // namespace xtestinput
