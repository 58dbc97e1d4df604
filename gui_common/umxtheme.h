#pragma once

// The suite's look shared by every graphical program: program identity, the
// embedded typefaces and the running-program query.

#include <QString>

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

} // namespace theme
