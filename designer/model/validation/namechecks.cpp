/*
 * Checks names character by character against a mask of rules that the caller picks, and appends a
 * message for what it refuses; no name is corrected here. The task name gets its mask from the
 * project, because the places it ends up in depend on the number of parts, steps and derived
 * signal files. One scanning helper serves both the file-name message and the macro-name test,
 * which lets the second skip what the first has already reported. A separate function reduces a
 * name to the key under which two names mean the same kernel file.
 */
#include "namechecks.h"

#include "checktext.h"
#include "language.h"
#include "tplproject.h"

namespace tpl {

namespace {

bool isLatinOrDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool isBlankOrSemicolon(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r' || u == ';';
}

// Index of the first character that `rules` refuse, or -1.
qsizetype firstRefused(const QString &name, unsigned rules)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const ushort u = c.unicode();
        if (isLatinOrDigit(c) || u == '_' || u == '-' || u == '+' || u == '.')
            continue;
        // Tested before the blank rule, so a no-break space counts as a character outside ASCII
        // and not as a blank.
        if (u > 127) {
            if (rules & NameLettersOutsideAscii)
                continue;
            return i;
        }
        if ((rules & NameSkipBlanksAndSemicolons) && isBlankOrSemicolon(c))
            continue;
        return i;
    }
    return -1;
}

QString shownCharacter(QChar c)
{
    // A control character would be invisible or break the message, so its code is shown: a tab
    // becomes U+0009.
    if (c.unicode() < 32 || c.unicode() == 127)
        return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return QString(c);
}

} // namespace

void checkFileNameCharacters(QStringList &errors, const QString &name, const QString &what,
                             unsigned rules)
{
    // Returns at once, so a name such as "-a b" gets the message about the dash and none about the
    // blank.
    if ((rules & NameNoLeadingDash) && name.startsWith(QLatin1Char('-'))) {
        errors.append(check::fill(
            ::tr("имя «%1» (%2) начинается с «-»: сценарии запуска примут его за ключ",
                 "the name '%1' (%2) begins with '-': the run scripts would take it for an option"),
            {name, what}));
    }
    const qsizetype i = firstRefused(name, rules);
    if (i < 0)
        return;
    errors.append(check::fill(
        ::tr("имя «%1» (%2) содержит знак «%3», который ядро или сценарии запуска не пронесут: "
             "в имени файла допустимы только латинские буквы, цифры и знаки _ - +",
             "the name '%1' (%2) contains the character '%3', which the kernel or the run "
             "scripts cannot carry: a file name may hold only Latin letters, digits and the "
             "signs _ - +"),
        {name, what, shownCharacter(name.at(i))}));
}

void checkTaskName(const Project &project, Issues &issues)
{
    const QString &name = project.name;
    if (name.isEmpty())
        return;
    const bool parts = project.partCount() > 1;
    // A part of a split task holds freqsPerTask frequencies (the last one
    // possibly fewer), so its steps are macros exactly when that is above 1.
    const bool macros = project.isRotationSweep()
        || (parts ? project.freqsPerTask > 1 : project.frequencies.size() > 1);
    // A port that needs a signal file but has no name for it takes one derived from the task name,
    // which then travels through the task text even in a one-step task.
    bool derivedSig = false;
    for (const Port &port : project.ports) {
        if (project.portNeedsSigFile(port) && port.sigName.isEmpty())
            derivedSig = true;
    }
    // A one-step task's name names only its own file, which the kernel
    // gets from the command line, never from a task text.
    unsigned rules = NameNoLeadingDash;
    if (!parts && !macros && !derivedSig)
        rules |= NameLettersOutsideAscii;
    checkFileNameCharacters(issues.errors, name, ::tr("имя задания", "task name"), rules);
    if (!macros)
        return;
    // With macros the mask refuses everything outside ASCII, so what is left to report here is '-'
    // and '+': a file name may hold them, a macro name may not. One message is enough, hence the
    // return after the first.
    for (const QChar c : name) {
        if (isLatinOrDigit(c) || c == QLatin1Char('_') || c == QLatin1Char('.'))
            continue;
        // Whatever the file-name rule refused is reported already.
        if (firstRefused(QString(c), rules) >= 0)
            continue;
        issues.errors.append(check::fill(
            ::tr("имя задания «%1» содержит знак «%2»: из имени получается и имя макроса шага, "
                 "а в имени макроса допустимы только латинские буквы, цифры и «_»",
                 "the task name '%1' contains the character '%2': the name also becomes the "
                 "name of the step macro, and a macro name holds only Latin letters, digits "
                 "and '_'"),
            {name, QString(c)}));
        return;
    }
}

void checkCommentName(QStringList &errors, const QString &shown, const QString &name)
{
    // Either character alone counts as a line break, not just the pair.
    if (!name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r')))
        return;
    errors.append(check::fill(
        ::tr("в имени «%1» есть перевод строки: имя пишется в комментарий файла задания, "
             "и остаток имени станет строкой задания. Уберите перевод строки",
             "the name of '%1' contains a line break: the name is written into a comment of "
             "the task file, and the rest of it would become a line of the task. Remove the "
             "line break"),
        {shown}));
}

QString kernelFileKey(const QString &name)
{
    // Keys are meant for comparison, not for opening files: "My Sig].x" and "mysig" both give
    // "mysig".
    QString key;
    for (const QChar c : name) {
        if (c == QLatin1Char(']'))
            break;
        if (!c.isSpace())
            key += c;
    }
    return key.toLower();
}

} // namespace tpl
