// What the field viewer settles before its first window exists: identity
// (and with it the settings store), the rendering backend and its own dark
// look.
#pragma once

#include <QString>
#include <QStringList>

class QApplication;

namespace umxflux {

// The open dialog's filter.
extern const QString fieldFileFilter;

// Name, organisation, display name and version, then the theme.
void setupApplication(QApplication &app);

// Sets startupRhiApi from UMXFLUX_RHI and the options "--rhi X", "--rhi=X"
// and "--warp", which it removes from the list; a later option wins over an
// earlier one and every option over the variable. Unknown names give OpenGL.
void chooseRhiBackend(QStringList &arguments);

// Fonts, Fusion, the application font, palette and style sheet.
void applyTheme(QApplication &app);
QString fluxStyleSheet();

}  // namespace umxflux
