// CP1251 texts of MFC-style code shown through Qt.
#pragma once

#include <QString>

#include <cstddef>

// Bytes below 0x80 are ASCII; the byte 0x98, which CP1251 leaves undefined,
// becomes U+0098. A null pointer gives an empty text.
QString Cp1251ToQString(const char *lpsz);
QString Cp1251ToQString(const char *bytes, std::size_t length);
