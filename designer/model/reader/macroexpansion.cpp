/*
 * Turns a task with "#include" and "#define" lines into plain text, roughly as the kernels would
 * read it. The text is held as a list of elements, each a line without its comment or several
 * continued lines joined into one. Included files are spliced in first, because they may hold the
 * definitions; the definitions are then applied from the last to the first. Trouble with a single
 * line goes to `messages` and reading goes on, while an exceeded limit goes to `errors` and ends
 * that stage. The text is returned in either case.
 */
#include "macroexpansion.h"

#include "checktext.h"
#include "includename.h"
#include "language.h"
#include "macrosteps.h"
#include "textfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <string>

namespace tpl {

namespace {

const QLatin1String kContinuation("\\\\");
const QLatin1Char kLf('\n');
// Limits on how many directives are handled, so that a file including itself, or a text with
// endless definitions, comes to an end.
constexpr int kIncludeBudget = 64;
constexpr int kDefinitionBudget = 1024;

// Where `directive` stands followed by a blank or a tab: the first such
// place, or the last one when `last` is set; -1 when there is none.
qsizetype findDirective(const QString &element, QLatin1String directive, bool last)
{
    qsizetype found = -1;
    for (qsizetype at = element.indexOf(directive); at >= 0;
         at = element.indexOf(directive, at + 1)) {
        const qsizetype next = at + directive.size();
        // The blank is required, so a longer word that merely begins with the directive does not
        // count.
        if (next < element.size()
            && (element.at(next) == QLatin1Char(' ') || element.at(next) == QLatin1Char('\t'))) {
            found = at;
            if (!last)
                break;
        }
    }
    return found;
}

qsizetype totalSize(const QStringList &elements)
{
    qsizetype size = 0;
    for (const QString &e : elements)
        size += e.size();
    return size;
}

// One parsed macro; `formals` are in call order, and `name` holds word characters only once
// parseDefinition has accepted it.
struct Definition
{
    QString name;
    QStringList formals;
    QString body;
};

// Empty when the definition is usable, else why not.
QString parseDefinition(const QString &text, Definition &out)
{
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 0)
        return tr("нет разделителя '@'", "no '@' separator");
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // The 8 skips "#define" and the one blank that findDirective made sure of. In "#define step w;
    // h @ body" the head is "step w; h ", which gives the name step and the formals w and h: the
    // first may follow the name without a ';'.
    const QString head = text.mid(8, at - 8);
    out.body = text.mid(at + 1).trimmed();
    const QStringList parts = head.split(QLatin1Char(';'));
    const QStringList words = parts.first().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return tr("нет имени макроса", "no macro name");
    out.name = words.first();
    out.formals = words.mid(1);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString formal = parts.at(i).trimmed();
        if (!formal.isEmpty())
            out.formals.append(formal);
    }
    // Calls are found by comparing whole words, so a name with any other character could not be
    // matched.
    for (const QChar c : out.name) {
        if (!isMacroWordCharacter(c))
            return tr("в имени недопустимый символ", "invalid character in the name");
    }
    return QString();
}

// The body with every word that is a formal parameter replaced by its
// actual parameter.
QString substituted(const Definition &d, const QStringList &actuals)
{
    // One pass over the body: inserted text is not scanned again, so an actual that happens to
    // contain the name of another formal stays as it is. The caller must supply as many actuals as
    // there are formals.
    QString out;
    const QString &body = d.body;
    for (qsizetype i = 0; i < body.size();) {
        if (!isMacroWordCharacter(body.at(i))) {
            out += body.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < body.size() && isMacroWordCharacter(body.at(end)))
            ++end;
        const QString word = body.mid(i, end - i);
        const qsizetype formal = d.formals.indexOf(word);
        out += formal >= 0 ? actuals.at(formal) : word;
        i = end;
    }
    return out;
}

// Collects the actual parameters of a call starting at `from`, up to the
// next LF. Returns the index after the last ';', or -1 when the line ends
// first.
qsizetype collectActuals(const QString &text, qsizetype from, int count, QStringList &actuals)
{
    int depth = 0;
    QString current;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == kLf)
            return -1;
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // A ';' inside parentheses belongs to the actual. With count 2, "1; (a;b);" yields "1"
            // and " a;b ".
            --depth;
        } else if (c == QLatin1Char(';') && depth == 0) {
            QString actual = current.trimmed();
            if (actual.size() > 1 && actual.startsWith(QLatin1Char('('))
                && actual.endsWith(QLatin1Char(')'))) {
                // The parentheses that protected the ';' are blanked, not removed, so the text
                // keeps its length.
                actual[0] = QLatin1Char(' ');
                actual[actual.size() - 1] = QLatin1Char(' ');
            }
            actuals.append(actual);
            current.clear();
            if (actuals.size() == count)
                return i + 1;
            continue;
        }
        current += c;
    }
    return -1;
}

// Whole words of the element equal to the name.
qsizetype countCalls(const QString &element, const QString &name)
{
    qsizetype calls = 0;
    // The same word test as in applyDefinition, so the size computed from this count agrees with
    // what is then built: "step" is not counted inside "step1" or "my_step".
    for (qsizetype at = element.indexOf(name); at >= 0; at = element.indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || !isMacroWordCharacter(element.at(at - 1)))
            && (end == element.size() || !isMacroWordCharacter(element.at(end))))
            ++calls;
    }
    return calls;
}

// Applies the definition to one element. False, with the element left as
// it was, when the result would be longer than `room`.
bool applyDefinition(QString &element, const Definition &d, qsizetype room,
                     MacroExpansion &result)
{
    // A standard string grows by doubling; appending to a QString here was
    // quadratic on a text of millions of calls.
    std::u16string out;
    const auto append = [&out](QStringView text) {
        out.append(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
    };
    const int n = int(d.formals.size());
    if (n == 0) {
        // The size is known before anything is built: a text past the cap
        // is refused without allocating it.
        const qsizetype calls = countCalls(element, d.name);
        if (calls == 0)
            return element.size() <= room;
        // Each call swaps the name for the body: 100 characters with 3 calls of a 4-letter name
        // and a 10-character body become 100 + 3 * 6 = 118.
        const qsizetype size = element.size() + calls * (d.body.size() - d.name.size());
        if (size > room)
            return false;
        out.reserve(size_t(size));
    }
    qsizetype copied = 0;   // element text before this is in `out`
    qsizetype i = 0;
    while (i < element.size()) {
        // With parameters the final size is not known beforehand, so the output is checked as it
        // grows; the uncopied tail is checked after the loop.
        if (qsizetype(out.size()) > room)
            return false;
        if (!isMacroWordCharacter(element.at(i))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < element.size() && isMacroWordCharacter(element.at(end)))
            ++end;
        if (QStringView(element).mid(i, end - i) != d.name) {
            i = end;
            continue;
        }
        if (n == 0) {
            append(QStringView(element).mid(copied, i - copied));
            append(d.body);
            // Scanning resumes after the call in the source element, not in the pasted body, so a
            // macro whose body holds its own name is not expanded endlessly.
            copied = i = end;
            continue;
        }
        QStringList actuals;
        // end + 1 steps over the single character that closes the name; the actuals begin after
        // it.
        const qsizetype after = collectActuals(element, end + 1, n, actuals);
        if (after < 0) {
            result.messages.append(check::fill(
                tr("вызов макроса «%1» не разобран: не хватает фактических параметров "
                   "(ожидалось %2)",
                   "macro call '%1' not parsed: not enough actual parameters (%2 expected)"),
                {d.name, QString::number(n)}));
            // The name stays in the text and the scan moves past it, so later calls in the same
            // element are still expanded.
            i = end;
            continue;
        }
        append(QStringView(element).mid(copied, i - copied));
        append(substituted(d, actuals));
        ++result.expandedCalls;
        copied = i = after;
    }
    // A replaced call moves `copied` past at least one character, so 0 means nothing was replaced
    // and the element can stay as it is.
    if (copied == 0)
        return element.size() <= room;
    append(QStringView(element).mid(copied));
    if (qsizetype(out.size()) > room)
        return false;
    element = QString::fromUtf16(out.data(), qsizetype(out.size()));
    return true;
}

void reportTooLong(MacroExpansion &result)
{
    result.errors.append(check::fill(
        tr("после раскрытия макросов задание больше %1 символов — чтение остановлено",
           "the task grows beyond %1 characters after macro expansion - reading stopped"),
        {QString::number(kMaxExpandedText)}));
}

// False when expansion must stop: the text grew too long.
bool includeFiles(QStringList &elements, const QString &folder, MacroExpansion &result)
{
    int budget = kIncludeBudget;
    const QLatin1String directive("#include");
    // `i` moves on only past an element without a directive. After an insertion the new lines
    // stand at `i` and are searched in turn, which is how nested includes are resolved.
    for (qsizetype i = 0; i < elements.size();) {
        const qsizetype at = findDirective(elements.at(i), directive, false);
        if (at < 0) {
            ++i;
            continue;
        }
        if (--budget < 0) {
            result.errors.append(tr("слишком много #include — похоже на кольцевую вставку",
                                    "too many #include - looks like a circular inclusion"));
            // Returns true although an error is recorded: the remaining #include lines stay in the
            // text and the definitions read so far are still applied.
            return true;
        }
        // Taking the line out moves the next one to `i`, so the skipping branches below continue
        // without advancing.
        const QString line = elements.takeAt(i);
        const QString prefix = line.left(at);
        const QString name = firstLine(line.mid(at + directive.size() + 1));
        // The kernels keep the blanks after the name.
        const QString rest = line.mid(at + directive.size());
        // Two readings of the name: `name` is trimmed, `kernelName` is what the kernel would open.
        // They differ when blanks follow the name.
        const QString kernelName = QString::fromStdString(
            IncludeFileName(rest.left(rest.indexOf(kLf)).toStdString()));
        if (name.isEmpty()) {
            result.messages.append(tr("строка #include без имени файла — пропущена",
                                      "#include line without a file name - skipped"));
            continue;
        }
        // Checked before any path is formed, so a name that leads out of the folder is reported
        // and not opened.
        if (!IsIncludeNameInsideFolder(name.toStdString())) {
            result.messages.append(check::fill(
                tr("включаемый файл «%1» лежит вне папки задания — ядро такое задание не примет "
                   "('..' и имена дисков недопустимы); файл не прочитан, задание прочитано неполно",
                   "include file '%1' lies outside the task folder - the kernel will refuse the "
                   "task ('..' and drive names are not allowed); the file is not read, the task "
                   "is read incompletely"),
                {name}));
            continue;
        }
        QString path = folder.isEmpty() ? QString() : includedFilePath(folder, kernelName);
        // The file is still read under its trimmed name so the task can be shown, but the user is
        // told that the kernel will not find it. With no folder given there is nowhere to look,
        // and the file is reported as not found.
        if (path.isEmpty() && !folder.isEmpty() && kernelName != name) {
            path = includedFilePath(folder, name);
            if (!path.isEmpty()) {
                result.messages.append(check::fill(
                    tr("у включаемого файла «%1» в строке #include после имени стоят пробелы (их оставляет "
                       "и комментарий после имени): ядро будет искать файл «%2» и откажется от задания. Не "
                       "пишите ничего после имени в этой строке",
                       "include file '%1' has blanks after its name on the #include line (a comment after "
                       "the name leaves them too): the kernel will look for a file '%2' and refuse the task. "
                       "Write nothing after the name on that line"),
                    {name, kernelName}));
            }
        }
        QString text;
        QString error;
        if (path.isEmpty() || !readTextFile(path, &text, &error)) {
            result.messages.append(check::fill(
                path.isEmpty()
                    ? tr("включаемый файл «%1» не найден рядом с заданием — макросы из него не "
                         "раскрыты, задание прочитано неполно",
                         "include file '%1' was not found next to the task - its macros are not "
                         "expanded, the task is read incompletely")
                    : tr("включаемый файл «%1» не прочитан (%2) — макросы из него не раскрыты, "
                         "задание прочитано неполно",
                         "include file '%1' could not be read (%2) - its macros are not "
                         "expanded, the task is read incompletely"),
                {name, error}));
            continue;
        }
        QStringList inserted = splitTaskLines(text);
        // Text before the directive on the same line comes first, as an element of its own.
        if (!prefix.trimmed().isEmpty())
            inserted.prepend(prefix + kLf);
        if (totalSize(elements) + totalSize(inserted) > kMaxExpandedText) {
            // The line stays, so the text says where reading stopped.
            elements.insert(i, line);
            reportTooLong(result);
            return false;
        }
        result.includedFiles.append(name);
        for (qsizetype k = 0; k < inserted.size(); ++k)
            elements.insert(i + k, inserted.at(k));
        // Inserted lines are still single lines, so their continuations must be joined before they
        // are searched; a continuation on the last one also takes in the task line after it.
        joinContinuationLines(elements);
    }
    return true;
}

// Each round removes the last definition of the text and applies it from its own place to the end.
// Of two definitions of one name, the later therefore governs the lines after it and the earlier
// the lines between them. A body may call macros defined above it: the pasted call is expanded
// when the turn of the earlier definition comes.
void applyDefinitions(QStringList &elements, MacroExpansion &result)
{
    const QLatin1String directive("#define");
    int budget = kDefinitionBudget;
    qsizetype total = totalSize(elements);
    for (;;) {
        qsizetype index = elements.size() - 1;
        qsizetype at = -1;
        for (; index >= 0; --index) {
            at = findDirective(elements.at(index), directive, true);
            if (at >= 0)
                break;
        }
        if (index < 0)
            return;
        QString &element = elements[index];
        // The last directive of the element was taken, so everything from here to its end, joined
        // lines included, belongs to this definition.
        QString text = element.mid(at);
        if (text.endsWith(kLf))
            text.chop(1);
        const bool hadLf = element.endsWith(kLf);
        const qsizetype before = element.size();
        element.truncate(at);
        // Text before the definition stays in the list and must keep its line end, or it would run
        // into the next element once all are joined.
        if (hadLf && !element.endsWith(kLf))
            element += kLf;
        // `total` is kept up to date by differences; summing all elements anew for each definition
        // would be slow on a long text.
        total += element.size() - before;

        Definition d;
        const QString reason = parseDefinition(text, d);
        if (!reason.isEmpty()) {
            // A definition that cannot be parsed is reported and is already out of the text, so
            // the next round does not find it again.
            result.messages.append(check::fill(tr("макроопределение не разобрано (%1): %2",
                                                  "macro definition not parsed (%1): %2"),
                                               {firstLine(text), reason}));
        } else {
            for (qsizetype k = index; k < elements.size(); ++k) {
                const qsizetype size = elements.at(k).size();
                // The room for one element is the cap less the size of all the others: with a
                // total of 900 and an element of 100, that is the cap less 800.
                if (!applyDefinition(elements[k], d, kMaxExpandedText - (total - size), result)) {
                    reportTooLong(result);
                    return;
                }
                total += elements.at(k).size() - size;
            }
        }
        // The definition that uses up the budget has still been applied; any that stand before it
        // stay in the text.
        if (--budget == 0) {
            result.errors.append(tr("слишком много макроопределений — разбор остановлен",
                                    "too many macro definitions - parsing stopped"));
            return;
        }
    }
}

} // namespace

QString firstLine(const QString &text)
{
    const qsizetype lf = text.indexOf(kLf);
    return (lf < 0 ? text : text.left(lf)).trimmed();
}

// The result ends with an LF in every case, even for a last line that had none: "a = 1 ! note"
// becomes "a = 1 " followed by a blank and the LF.
QString cutComment(const QString &line)
{
    const qsizetype bang = line.indexOf(QLatin1Char('!'));
    if (bang >= 0)
        return line.left(bang) + QLatin1String(" \n");
    return line.endsWith(kLf) ? line : line + kLf;
}

QStringList splitTaskLines(const QString &text)
{
    QStringList lines;
    qsizetype begin = 0;
    // The LF goes with the line it ends, so an empty text gives no lines and a final LF adds no
    // empty one.
    while (begin < text.size()) {
        const qsizetype lf = text.indexOf(kLf, begin);
        const qsizetype end = lf < 0 ? text.size() : lf + 1;
        lines.append(cutComment(text.mid(begin, end - begin)));
        begin = end;
    }
    return lines;
}

void joinContinuationLines(QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The search is repeated on the joined text, since the line just taken in may be continued
        // itself. Whatever follows the backslashes is dropped, and an LF stays in their place: a
        // joined macro is one element with several line ends, which is why a call can still be
        // told to end with its line.
        for (qsizetype at = lines.at(i).indexOf(kContinuation); at >= 0;
             at = lines.at(i).indexOf(kContinuation)) {
            QString joined = lines.at(i).left(at) + QLatin1String(" \n");
            if (i + 1 < lines.size())
                joined += lines.takeAt(i + 1);
            lines[i] = joined;
        }
    }
}

// QDir::filePath returns an absolute name unchanged, which would lead away from the task folder,
// so the folder is put in front first.
QString includedFilePath(const QString &folder, const QString &name)
{
    // The kernel puts the name after the folder even when it begins with '/'.
    return fileNextToTask(folder, QDir::isAbsolutePath(name) ? folder + QLatin1Char('/') + name : name);
}

QString fileNextToTask(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const QString path = dir.filePath(name);
    if (QFileInfo::exists(path))
        return path;
    // A task written on a system that ignores case may name the file in other letters, so the
    // folder is searched again without regard to case. The listing holds bare names, so a name
    // with a subfolder is found by the exact test only. An empty result means no such file.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(file);
    }
    return QString();
}

MacroExpansion expandMacros(const QString &text, const QString &folder)
{
    MacroExpansion result;
    // Comments are cut before lines are joined, so backslashes inside a comment do not continue a
    // line, while a comment after the backslashes does no harm.
    QStringList elements = splitTaskLines(text);
    joinContinuationLines(elements);
    // When an included file would pass the size cap, the definitions are left unapplied and the
    // text is returned as far as it was assembled.
    if (includeFiles(elements, folder, result))
        applyDefinitions(elements, result);
    result.text = elements.join(QString());
    return result;
}

} // namespace tpl
