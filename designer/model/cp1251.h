#pragma once

#include <QByteArray>
#include <QString>

// Every task-language file is stored in CP1251. Characters without a code
// become "?" and set *lossy (cleared first); a non-empty text never gives
// empty bytes.
QByteArray toCp1251(const QString &text, bool *lossy = nullptr);
QString fromCp1251(const QByteArray &bytes);

// Text of a file in UTF-8 (with or without BOM), ASCII or CP1251.
QString decodeText(const QByteArray &bytes, bool *wasUtf8 = nullptr);
