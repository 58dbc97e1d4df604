#pragma once

#include <QString>
#include <QStringList>

namespace tpl {

struct Project;

// A sweep written as "#define" macros in a step file beside the task, the
// task holding one call line per step.
struct MacroTaskText
{
    QString taskText;
    QString stepText;
    QString stepFileName;   // bare name: the task includes it from its own folder
};

// Longest macro name the designer writes.
constexpr int kMacroNameLength = 32;

// The macro form of the frequency sweep, or of the rotation sweep when one
// applies. Meant for projects with several steps (usesMacroSteps).
MacroTaskText writeSweepMacros(const Project &project);
MacroTaskText assembleMacroTask(const Project &project);

// Lines of one macro, every one but the last ended by the double backslash;
// a comment goes after the backslashes, since the kernels cut a line at "!".
QString joinMacroLines(const QStringList &lines);

// Name of a step macro: the word characters of the project name in lower
// case, then `kind` ("step", "rot") and the case number (0: none). When the
// name must be cut, the front is shortened to the same length for every
// case up to `caseCount`, so the numbers keep the names apart.
QString stepMacroName(const QString &projectName, const QString &kind, int caseNumber,
                      int caseCount);

// Longest joined "#define" line (line ends included) the kernels read.
constexpr int kKernelDefineLineLength = 500000;

// Whether the kernels open a step file of this name from a task's "#include"
// line: they skip blanks before the name, cut the line at "!", join it with
// the next at two backslashes and refuse ':' and ".." components.
bool kernelCanInclude(const QString &fileName);

// Letters, digits and '_': what macro names and the words of a task text
// are made of.
bool isMacroWordCharacter(QChar c);

// Longest line of the text as the kernels store it once comments are cut
// and continued lines joined (a macro is one such line).
qsizetype longestJoinedLine(const QString &text);

} // namespace tpl
