#pragma once

#include <QColor>

// Colours of the waveform pictures, in the suite's look.
namespace signalplot {

inline QColor background() { return QColor(0x0a, 0x0e, 0x16); }
inline QColor frame() { return QColor(0x24, 0x30, 0x49); }
inline QColor muted() { return QColor(0x6c, 0x7d, 0x97); }
inline QColor curve(int alpha = 255) { return QColor(0x34, 0xe3, 0xc4, alpha); }
inline QColor window(int alpha = 255) { return QColor(0xe3, 0xb3, 0x41, alpha); }
inline QColor band(int alpha = 255) { return QColor(0x5c, 0xe0, 0x8a, alpha); }

} // namespace signalplot
