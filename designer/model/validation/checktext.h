#pragma once

#include <QString>
#include <QStringList>

namespace tpl {

struct Port;
struct Shape;

namespace check {

// Puts args[n - 1] in place of every %n in one pass, so a value that itself
// holds "%2" is never substituted again.
QString fill(const QString &text, const QStringList &args);

bool isBlank(const QString &text);
// A NaN velocity counts as moving, as the block writer treats it.
bool isMoving(const Shape &shape);
bool hasPlasma(const Shape &shape);

// "port 'x'" / "порт «x»" and its genitive "порта «x»".
QString portNominative(const Port &port);
QString portGenitive(const Port &port);

} // namespace check
} // namespace tpl
