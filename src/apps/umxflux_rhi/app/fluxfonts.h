// The two typefaces of the field viewer's own painting, from the suite's
// embedded font files.
#pragma once

#include <QFont>

namespace umxflux {

// Inter at a pixel size and weight (400 regular ... 800 extra bold).
QFont uiFont(int pixelSize, int weight);
// JetBrains Mono at a pixel size and weight.
QFont monoFont(int pixelSize, int weight);

}  // namespace umxflux
