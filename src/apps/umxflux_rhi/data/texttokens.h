// Line and number tokens shared by the field-file and topology readers.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace umxflux {

// Walks the lines of a byte buffer; a line keeps its LF and is cut at
// 9999 bytes.
struct LineCursor
{
    const char *data = nullptr;
    int64_t length = 0;
    int64_t position = 0;

    bool nextLine(QByteArray &line);
};

// A real number starting at `position` (after white space); `fallback` when
// there is none. `end`, when given, receives where the scan stopped.
double parseRealToken(const QByteArray &line, int position, int *end, double fallback);
// A blank-delimited name, then a real number after it; both keep their
// value when absent.
void parseNameAndReal(const QByteArray &line, int position, QString &name, double &value);
// A decimal 32-bit integer starting at `position`; `fallback` otherwise.
int parseIntToken(const QByteArray &line, int position, int fallback);

}  // namespace umxflux
