// Parsing of one field frame: the eleven-line header and the block of
// binary value rows. Failures return false (or -1) and put an English text
// into `error` when it is given.
#pragma once

#include "fieldframe.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace umxflux {

// The offset after the header, or -1.
int64_t parseFieldHeader(const char *bytes, int64_t length, FrameHeader *header, QString *error);

// Checks the value block at `bytes` against `header` and fills `frame`;
// `doubles`, when given, receives the unrounded values.
bool parseFieldValues(const char *bytes, int64_t length, const FrameHeader &header, FieldFrame &frame,
                      QString *error, std::vector<double> *doubles = nullptr);

// A frame held whole in memory; bytes after its block are ignored.
bool parseFieldFrame(const QByteArray &buffer, FieldFrame &frame, QString *error,
                     std::vector<double> *doubles = nullptr);

}  // namespace umxflux
