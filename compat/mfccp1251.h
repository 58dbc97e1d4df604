// CP1251 texts of MFC-style code shown through Qt, and Qt texts stored back
// as CP1251. The one conversion of the suite in both directions.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

// Bytes below 0x80 are ASCII; the byte 0x98, which CP1251 leaves undefined,
// becomes U+0098. A null pointer gives an empty text.
QString Cp1251ToQString(const char *lpsz);
QString Cp1251ToQString(const char *bytes, std::size_t length);

// What U+0098 becomes: the layer reads 0x98 as U+0098 and writes it back;
// task files have no such character.
enum class Cp1251Undefined { AsByte98, Lost };

// One byte per character through the whole code page. A character CP1251
// cannot hold, and each surrogate pair, becomes '?' and sets *lossy (which is
// cleared first). U+FFFD never becomes 0x98.
QByteArray QStringToCp1251(const QString &text, bool *lossy = nullptr,
                           Cp1251Undefined undefined = Cp1251Undefined::AsByte98);
