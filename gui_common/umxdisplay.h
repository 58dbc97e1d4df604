// Whether the programs' windows have a display: asked before the application
// exists, so that a program started in a batch job, over a remote shell that
// inherited a dead DISPLAY or after the desktop's logout says so in one line
// instead of the toolkit's abort; and asked again by whatever stores window
// places, which must not take a pretend screen's geometry for the user's.
#pragma once

#include <QString>
#include <QStringList>

namespace umxdisplay {

struct DisplayCheck
{
    // The platform the toolkit will load can show windows: its display
    // opens, or it needs none (offscreen, named by the user).
    bool usable = false;
    // When not usable: the display variables that are set but cannot be
    // opened, as "DISPLAY=:99", and those the platform would use that are
    // unset, as "DISPLAY".
    QStringList unopened;
    QStringList unset;
    // The index in argv of the platform named after -platform, or 0.
    int platformArgument = 0;
};

// Looks at -platform, QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY and
// opens each display the platform may use. Call before the application:
// an X connection that opens stays open until the application's platform
// has connected, so that a server that resets when its last client leaves
// cannot reset in between.
DisplayCheck checkDisplay(int argc, char **argv);

// That the program's window needs a display and why it has none, in the
// language of the translation layer (installed by then).
QString noDisplayText(const DisplayCheck &check);

// For a program that is nothing without its window: true when it can show
// one. Otherwise "program: " and the text above are one line on standard
// error in the user's language; call it before the application exists.
bool windowCanOpen(int argc, char **argv);

// Whether the running application's windows stand on a real screen. On the
// offscreen and minimal platforms their geometry says nothing of the user's
// screen, and window places and other screen-dependent settings are not
// stored.
bool storesScreenSettings();

}  // namespace umxdisplay
