#pragma once

#include "issues.h"

#include <QString>
#include <QStringList>

namespace tpl {

struct Project;

// Names that become file names travel through the task text (where the
// kernel drops blanks, splits at ';' and brackets and cuts at '!'), through
// the run scripts (inside double quotes) and onto the disk. Only Latin
// letters, digits and _ - + travel safely; dots have messages of their own
// and are never reported here.
enum NameRule : unsigned {
    NameDefault = 0,
    // Letters outside ASCII pass: the name never travels through the task
    // text, or the caller has a message of its own for them. Otherwise they
    // are refused: the kernel looks for the CP1251 bytes of a name the
    // designer writes to disk in UTF-8, and an emoji becomes '?'.
    NameLettersOutsideAscii = 1u << 0,
    // Blanks and ';' are left to a message of the caller's own.
    NameSkipBlanksAndSemicolons = 1u << 1,
    // A leading '-' turns "rm -f" in the shell script into an option.
    NameNoLeadingDash = 1u << 2,
};

// One message for the first character of `name` that cannot travel; `what`
// says whose name it is ("signals", "task name", ...). Output file names
// (signals, S-matrix, radiation pattern) are checked with NameNoLeadingDash.
void checkFileNameCharacters(QStringList &errors, const QString &name, const QString &what,
                             unsigned rules);

// The task name also names the task file, the step macro file, the derived
// .sig files, the pipeline parts in the run scripts and, in a task with
// several steps, the step macros, whose names the kernel matches only as
// runs of Latin letters, digits and '_'.
void checkTaskName(const Project &project, Issues &issues);

// Shape, port and variant names are written into comment lines of the task;
// a line break would start a task line of its own.
void checkCommentName(QStringList &errors, const QString &shown, const QString &name);

// The file the kernel opens for a bracketed name: it drops blanks, stops at
// the first ']' and may match the letter case either way.
QString kernelFileKey(const QString &name);

} // namespace tpl
