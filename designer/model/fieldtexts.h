#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace tpl {

struct Project;

// The texts of a task's numeric fields as a file gave them, where they were
// more than a plain number (a formula, a program in braces), by where the
// field stands: the reader keeps them, the writer writes one back in place
// of its number while it still computes that number.
using FieldTexts = QMap<QString, QStringList>;

// Where a field stands. `field` counts the fields after the keyword from 0
// (a block's material or a port's profile is field 0).
QString parmFieldKey(const QString &keyword, int field);
// keyword: the block's primitive keyword ("RECT_STAT_N", "INPUT_X"...).
QString blockFieldKey(const QString &keyword, int block, int field);
QString vertexFieldKey(int block, int vertex, int coordinate);
// A moving polygon's motion fields, on the lines before its vertices.
QString motionFieldKey(int block, int field);
QString linkFieldKey(int block, int field);
QString outputFieldKey(const QString &keyword, int field);

// Keeps the text of the field at `key` unless it is empty, a plain number
// or a file name in brackets; line breaks become blanks, since the writer
// puts a field on one line.
void keepFieldText(FieldTexts &texts, const QString &key, const QString &text);

// One step of a task as the writer makes it (its lines from "#STEP" to
// "#END_STEP"), with each number of a field the project holds a text of
// replaced by that text where the text computes the number there: in the
// order in which the kernels evaluate the step's fields, from every start
// of the variables (so neither earlier steps nor a number written in place
// of another text can change it), and never in place of anything but a
// plain number.
void restoreFieldTexts(const Project &project, QStringList &stepLines);

} // namespace tpl
