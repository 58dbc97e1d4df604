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
// The text split at ';', each part trimmed, empty parts at the end dropped.
QStringList splitFields(const QString &text);

} // namespace tpl
