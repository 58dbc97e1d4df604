#pragma once

#include <QString>

#include <ostream>

// Readable failures: GoogleTest finds this for QString, QStringList and
// containers of them. Fixtures outside this folder define the same printer
// under the same guard, so a test may include both.
#ifndef UMX_TEST_PRINTS_QSTRING
#define UMX_TEST_PRINTS_QSTRING
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
#endif
