#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace tpl {

// Variant names of the step comments ("variant: <name>, excited ..."), in
// the order of their first appearance, each once.
QStringList variantNamesFromComments(const QString &text);

// Block number -> name from the comments of the writer's BLOCK lines
// ("BLOCK 3; ! wall -- ..."), also inside continued macro lines; a later
// line for a number wins.
QMap<int, QString> blockNamesFromComments(const QString &text);

// The name without the suffixes the writer appends to output names.
QString stripPortSuffix(const QString &name);
QString stripFrequencySuffix(const QString &name, double ghz);
QString stripRotationSuffix(const QString &name);

// The longest prefix all texts share; empty for no texts.
QString commonPrefix(const QStringList &texts);

} // namespace tpl
