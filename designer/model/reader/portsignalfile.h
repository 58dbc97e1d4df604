#pragma once

#include <QString>

namespace tpl {

struct Port;
struct ReaderContext;

// The waveform of a port whose amplitude field names a signal file in
// brackets, read from that file next to the task: exactly from the service
// line of a file the designer made, else as a table of its samples. False,
// with the port untouched, when the field names no file that can be read;
// warnings name `line`.
bool restorePortSignal(const ReaderContext &context, int line, const QString &text, Port &port);

} // namespace tpl
