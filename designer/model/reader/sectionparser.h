#pragma once

#include "parsedstep.h"
#include "readercontext.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tpl {

// The steps of an expanded task text. *headerSeen: a "#UMX_QZ_H" line
// outside a step; *endSeen: a "#EOF" line, after which nothing is read.
QList<ParsedStep> parseSections(const ReaderContext &context, const QString &text,
                                bool *headerSeen = nullptr, bool *endSeen = nullptr);

// One #PARM body into `parm`, which holds the state carried in; the body's
// first line has the number `firstLine`.
void parseParm(const ReaderContext &context, const QStringList &lines, int firstLine,
               ParsedParm &parm);
ParsedBlock parseBlock(const ReaderContext &context, int number, int line,
                       const QStringList &bodyLines);
void parseOutput(const ReaderContext &context, const QStringList &lines, int firstLine,
                 const ParsedParm &parm, ParsedOutput &output);

// True when `text` begins with `keyword` not followed by a letter, digit or
// '_'; *rest then gets what follows.
bool takeKeyword(const QString &text, QLatin1String keyword, QString *rest = nullptr);
// How the kernels count a field's characters: with its blanks, or without
// them where they remove the blanks of a block before they split it.
enum class FieldBlanks { Counted, Removed };
// A field of a text as the kernels split it: where it starts and where its
// ';' stands in the text (the text's end for a last text without one), and
// whether a ';' written after that last text could end it at all.
struct FieldSpan
{
    qsizetype from = 0;
    qsizetype end = 0;
    bool separated = false;
    bool closable = true;
};

// Where the fields of a text stand as the kernels split it (see splitFields);
// a field's span holds its blanks but the first one's leading ones.
QList<FieldSpan> fieldSpans(const QString &text, FieldBlanks blanks = FieldBlanks::Counted);
// The text split into fields as the kernels split it: a field ends at the
// first ';' outside (), [] and {} among its 30,000 characters. Each field is
// trimmed; the text after the last such ';' is a last field of its own, and
// empty fields at the end are dropped. *unclosed, when given, gets that last
// text when no ';' can ever end it for the kernels (a bracket left open, or
// 30,000 characters without one): they refuse it.
QStringList splitFields(const QString &text, FieldBlanks blanks = FieldBlanks::Counted,
                        QString *unclosed = nullptr);

} // namespace tpl
