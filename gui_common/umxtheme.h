#pragma once

// The suite's look shared by every graphical program: program identity, the
// embedded typefaces, the running-program query, and the dark theme with its
// icons that the kernels and the graph viewers install.

#include <QBrush>
#include <QIcon>
#include <QString>

class QWidget;

namespace theme {

void setProgramId(const QString& id);
QString programId();

// Registers the embedded fonts once per process (the first call decides).
void registerFonts();
QString uiFontFamily();
QString monoFontFamily();

// True when a running process has an executable of that name; case and a
// trailing ".exe" are ignored. The process table is read at most once a second.
bool countRunningPrograms(const QString& name);

// Style, numeric locale "C", fonts, window icon, about-box hook, translation
// layer, palette, tool-tip filter and style sheet. Safe to call again.
void install();
QString styleSheet();

QIcon appIcon();
// The empty area behind the document windows of a multiple-document window.
QBrush documentAreaBackground();
// The program's "_on"/"_off" picture of a command, else the one the programs
// share; empty when there is none.
QIcon toolbarStateIcon(const QString& name, bool on);
QIcon toolbarIcon(const QString& name);

// Sizes a window to its size hint within its screen and centres it there.
void fitToScreen(QWidget* w);

} // namespace theme
