#pragma once

#include <QString>
#include <QStringList>

namespace tpl {

// The task text after includes and macros, with what could not be expanded.
struct MacroExpansion
{
    QString text;             // every line ends with LF
    QStringList messages;
    QStringList errors;
    QStringList includedFiles; // as named in their #include lines
    int expandedCalls = 0;     // calls with actual parameters
};

// More than the kernel's preprocessor store holds is refused: chained
// definitions can double the text each time.
constexpr qsizetype kMaxExpandedText = 30000000;

// Cuts comments, joins continued lines, inserts the files of #include
// lines found in `folder` and applies #define definitions from the last to
// the first. `text` has LF line ends. Never fails: problems are listed.
MacroExpansion expandMacros(const QString &text, const QString &folder);

// The text cut after every LF, each piece through cutComment.
QStringList splitTaskLines(const QString &text);
// Everything from the first '!' becomes " \n"; a piece without LF gets one.
QString cutComment(const QString &line);
// An element holding "\\" takes in the next element after a blank and LF.
void joinContinuationLines(QStringList &lines);
// The path of `name` next to the task: as written when it exists, else the
// first plain file of the folder with that name in another letter case;
// empty when there is none.
QString fileNextToTask(const QString &folder, const QString &name);
// Where the kernel looks for the file of an #include line: as
// fileNextToTask, with a name that begins with '/' taken inside the folder.
QString includedFilePath(const QString &folder, const QString &name);
// The text up to its first LF, trimmed.
QString firstLine(const QString &text);

} // namespace tpl
