/*
 * Writes a sweep as two texts: a step file that defines a computation step as a macro, and a task
 * file that includes it and calls the macro along the frequencies or angles. Both writers fill a
 * StepSpec with formal parameter names, turn it into lines with writeStep and join those into one
 * macro. A first point that alone exports fields or writes eps files becomes an explicit step
 * instead, and the calls then start at the second point.
 */
#include "macrosteps.h"

#include "includename.h"
#include "language.h"
#include "modelnames.h"
#include "outputnames.h"
#include "stepspec.h"
#include "taskwriter.h"
#include "tplnumbers.h"
#include "tplproject.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <string>

namespace tpl {

namespace {

const QLatin1Char kEnd('\n');
const QLatin1String kContinuation("\\\\");

QString stepFileNameOf(const Project &project)
{
    return project.name + QLatin1String("_step.h");
}

// Both writers append the values of a call in this order and under the same two switches; a
// parameter added here needs a value at the same place in each.
QStringList formalParameters(const Project &project, const char *first)
{
    QStringList formals{QString::fromLatin1(first), QStringLiteral("Tfile__")};
    if (project.sMatrixOn)
        formals << QStringLiteral("Sfile__");
    if (project.patternOn)
        formals << QStringLiteral("Dfile__");
    return formals;
}

QString defineLine(const QString &name, const QStringList &formals)
{
    // The name platestep1 with two formals gives "#define platestep1 Freq__; Tfile__; @". There is
    // no line end, as joinMacroLines adds the continuation.
    return QStringLiteral("#define %1 %2; @").arg(name, formals.join(QLatin1String("; ")));
}

// The names must be spelled as in formalParameters, or the body would use a name its #define line
// does not list. `first` is a formal name in a frequency sweep, but a number in a rotation sweep.
void setFormalNames(StepSpec &spec, const QString &first)
{
    spec.freq = first;
    spec.fileName = QStringLiteral("Tfile__");
    spec.sMatrixName = QStringLiteral("Sfile__");
    spec.patternName = QStringLiteral("Dfile__");
    spec.blockComments = true;
}

QString callLine(const QString &name, const QStringList &values)
{
    return name + QLatin1Char(' ') + values.join(QLatin1String("; ")) + QLatin1String(";\n");
}

QString stepText(const Project &project, const StepSpec &spec)
{
    return writeStep(project, spec).join(kEnd) + QLatin1String("\n\n");
}

QString explicitStepLine(const QString &comments)
{
    return tr("! ===== Шаг записан явно: %1 =====", "! ===== Step written explicitly: %1 =====")
               .arg(comments)
        + kEnd;
}

QString fieldsOnlyHereText()
{
    return tr("поля выгружаются только здесь", "fields are exported only here");
}

QString banner(const QString &stepFileName, bool rotation)
{
    const QString rule = QLatin1String("! ") + QString(74, QLatin1Char('='));
    const QString what = rotation
        ? tr("! %1 — шаг с повёрнутым объектом. Угол — параметр макроса.",
             "! %1 -- step with the rotated object. The angle is a macro parameter.")
        : tr("! %1 — макроопределения шагов расчёта.",
             "! %1 -- macro definitions of the computation steps.");
    QStringList lines;
    lines << rule << what.arg(stepFileName)
          << tr("! Подключается строкой  #include %1  и должен лежать РЯДОМ с .tpl",
                "! Included with the line  #include %1  and must lie NEXT TO the .tpl")
                 .arg(stepFileName)
          << QStringLiteral("!")
          << tr("! ДВА бэкслеша в конце строки = \"текст макроса продолжается ниже\".",
                "! TWO backslashes at the end of a line = \"the macro text continues below\".")
          << tr("! У ПОСЛЕДНЕЙ строки макроса переноса НЕТ — это признак конца.",
                "! The LAST line of the macro has NO continuation -- that marks the end.")
          << rule;
    return lines.join(kEnd) + kEnd;
}


int singleExcitedPort(const Project &project)
{
    return project.excitedPorts.size() == 1 ? project.excitedPorts.first() : -1;
}

} // namespace

// Each line but the last gets the continuation, so the list reads as one macro. An empty list
// gives an empty text.
QString joinMacroLines(const QStringList &lines)
{
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (i + 1 == lines.size()) {
            text += line + kEnd;
            continue;
        }
        const qsizetype bang = line.indexOf(QLatin1Char('!'));
        if (bang < 0) {
            text += line + kContinuation + kEnd;
            continue;
        }
        QString before = line.left(bang);
        while (!before.isEmpty() && (before.endsWith(QLatin1Char(' '))
                                     || before.endsWith(QLatin1Char('\t'))))
            before.chop(1);
        text += before + kContinuation + QLatin1String("   ") + line.mid(bang) + kEnd;
    }
    return text;
}

// Joins the word characters of the lower-case project name, the kind and the case number:
// "My-Plate", "step" and case 3 of 12 give myplatestep3, if the length limit allows.
QString stepMacroName(const QString &projectName, const QString &kind, int caseNumber,
                      int caseCount)
{
    // The kernels find a call as a run of word characters equal to the name.
    QString front;
    for (QChar c : projectName.toLower()) {
        if (isMacroWordCharacter(c))
            front += c;
    }
    front += kind;
    if (caseNumber <= 0)
        return front.left(kMacroNameLength);
    // Room for the longest number is reserved before the front is cut: two characters with 12
    // cases, even for case 3. Cutting the finished name instead could drop digits and give two
    // cases the same name.
    const int width = static_cast<int>(QString::number(std::max(caseCount, caseNumber)).size());
    return front.left(kMacroNameLength - width) + QString::number(caseNumber);
}

bool kernelCanInclude(const QString &fileName)
{
    // The kernels cut the line at '!', join it with the next at two
    // backslashes, and a line end ends it.
    for (const char *cut : {"!", "\\\\", "\r", "\n"}) {
        if (fileName.contains(QLatin1String(cut)))
            return false;
    }
    const std::string name = fileName.toStdString();
    return !name.empty() && IncludeFileName(name) == name && IsIncludeNameInsideFolder(name);
}

// Measures lines as they are after joining: pieces linked by continuations count as one line, each
// with its joint or line end. "ab\\" followed by "cd" counts 4 + 3 = 7.
qsizetype longestJoinedLine(const QString &text)
{
    qsizetype longest = 0;
    qsizetype current = 0;
    for (QString line : text.split(kEnd)) {
        // The comment is cut first, so two backslashes inside it do not count as a joint, while
        // one that joinMacroLines put before the comment stays.
        const qsizetype bang = line.indexOf(QLatin1Char('!'));
        if (bang >= 0)
            line = line.left(bang) + QLatin1Char(' ');
        const qsizetype join = line.indexOf(kContinuation);
        if (join >= 0) {
            current += join + 2;  // the joint becomes a blank and a line end
            continue;
        }
        current += line.size() + 1;
        longest = std::max(longest, current);
        current = 0;
    }
    // `current` is above zero here only when the last line has a continuation; that unfinished
    // line counts too.
    return std::max(longest, current);
}

MacroTaskText writeSweepMacros(const Project &project)
{
    // A rotation sweep varies the angle at one frequency, so its macro has other formals.
    if (rotationSweepApplies(project))
        return assembleMacroTask(project);

    MacroTaskText out;
    out.stepFileName = stepFileNameOf(project);
    const QList<StepCase> cases = stepCases(project);
    const int caseCount = static_cast<int>(cases.size());
    const QStringList formals = formalParameters(project, "Freq__");
    const double firstFrequency = project.frequencies.value(0);

    // Every eps file is written by one step: the first frequency of the first
    // case whose variant keeps its shape.
    QSet<int> seen;
    QList<QSet<int>> newEps;
    QList<bool> explicitFirst;
    for (int i = 0; i < caseCount; ++i) {
        // Cases with ids {1, 2}, {2, 3} and {1} give {1, 2}, {3} and none: the first two then open
        // with an explicit step, the third needs one only for other reasons.
        const QSet<int> fresh = variantFormulaEpsIds(project, cases.at(i).variant) - seen;
        seen += fresh;
        newEps.append(fresh);
        explicitFirst.append(!fresh.isEmpty() || (i == 0 && project.fieldExport == 1));
    }

    QStringList names;
    out.stepText = banner(out.stepFileName, false);
    for (int i = 0; i < caseCount; ++i) {
        const StepCase &stepCase = cases.at(i);
        names.append(stepMacroName(project.name, QStringLiteral("step"),
                                   caseCount > 1 ? i + 1 : 0, caseCount));
        // setFormalNames has to follow, as it overwrites the frequency and file names of the spec
        // returned here; in the other order the parameters would be lost.
        StepSpec spec = caseStepSpec(project, stepCase, -1);
        setFormalNames(spec, QStringLiteral("Freq__"));
        spec.topology = project.topology;
        // fieldExport 2 puts the export into the macro and so into its every call; 1 exports in a
        // single step, which therefore cannot be a call.
        spec.fields = project.fieldExport == 2;
        QStringList lines{defineLine(names.last(), formals)};
        lines << writeStep(project, spec);

        if (i > 0)
            out.stepText += kEnd;
        if (!stepCase.label.isEmpty())
            out.stepText += QLatin1String("! ") + stepCase.label + kEnd;
        out.stepText += joinMacroLines(lines);
    }

    QString task = writeTaskHeader(project) + kEnd;
    task += QLatin1String("#include ") + out.stepFileName + QLatin1String("\n\n");
    for (int i = 0; i < caseCount; ++i) {
        const StepCase &stepCase = cases.at(i);
        const bool firstFields = project.fieldExport == 1 && i == 0;
        if (explicitFirst.at(i)) {
            QStringList comments;
            if (firstFields)
                comments << fieldsOnlyHereText();
            if (!newEps.at(i).isEmpty())
                comments << tr("здесь считается профиль eps, дальше берётся из файла",
                               "the eps profile is computed here, later it is taken from the file");
            task += explicitStepLine(comments.join(QLatin1String("; ")));
            if (!stepCase.label.isEmpty())
                task += QLatin1String("! ") + stepCase.label + kEnd;
            StepSpec spec = caseStepSpec(project, stepCase, firstFrequency);
            spec.freq = formatTenths(firstFrequency);
            spec.blockComments = true;
            spec.topology = project.topology;
            spec.epsWriteIds = newEps.at(i);
            spec.fields = project.fieldExport == 2 || firstFields;
            task += stepText(project, spec);
        }
        if (!stepCase.label.isEmpty())
            task += QLatin1String("! ") + stepCase.label + kEnd;
        // The explicit step has already covered the first frequency: of three frequencies, two
        // calls remain.
        for (qsizetype k = explicitFirst.at(i) ? 1 : 0; k < project.frequencies.size(); ++k) {
            const double f = project.frequencies.at(k);
            QStringList values{formatTenths(f),
                               caseFileName(project, stepCase.variant, stepCase.excitedPort, f)};
            if (project.sMatrixOn)
                values << variantSMatrixName(project, stepCase.variant);
            if (project.patternOn)
                values << casePatternName(project, stepCase.variant, stepCase.excitedPort, f);
            task += callLine(names.at(i), values);
        }
        task += kEnd;
    }
    task += QLatin1String("\n#EOF\n");
    out.taskText = task;
    return out;
}

MacroTaskText assembleMacroTask(const Project &project)
{
    MacroTaskText out;
    out.stepFileName = stepFileNameOf(project);
    const QString name = stepMacroName(project.name, QStringLiteral("rot"), 0, 1);
    const QStringList formals = formalParameters(project, "Ang__");
    // The ids go to the first step written out below and are cleared there, so that no later step
    // writes the same eps files again. The reference step takes them if there is one, else the
    // first angle.
    QSet<int> eps = formulaEpsIds(project);
    // The first angle is written out to export fields once, or to write eps files when no
    // reference step does. With both a reference step and fieldExport 1 it exports fields and has
    // no eps ids left.
    const bool firstExplicit =
        !project.angles.isEmpty()
        && (project.fieldExport == 1 || (!project.referenceStep && !eps.isEmpty()));

    StepSpec body;
    // The frequency is the same at every angle, so it stands in the macro as a number.
    setFormalNames(body, formatTenths(project.frequencies.value(0)));
    body.topology = project.topology;
    body.fields = project.fieldExport == 2;
    body.excitedPort = singleExcitedPort(project);
    body.angle = QStringLiteral("Ang__");
    QStringList lines{defineLine(name, formals)};
    lines << writeStep(project, body);
    out.stepText = banner(out.stepFileName, true) + joinMacroLines(lines);

    QString task = writeTaskHeader(project) + kEnd;
    if (project.referenceStep) {
        task += tr("! ===== Опорный шаг: та же сцена без объекта =====",
                   "! ===== Reference step: the same scene without the object =====")
            + kEnd;
        StepSpec spec = referenceStepSpec(project);
        spec.epsWriteIds = eps;
        eps.clear();
        task += stepText(project, spec);
    }
    if (firstExplicit) {
        const double angle = project.angles.first();
        task += explicitStepLine(project.fieldExport == 1
                                     ? fieldsOnlyHereText()
                                     : tr("здесь считается профиль eps",
                                          "the eps profile is computed here"));
        task += rotationStepComment(angle);
        StepSpec spec = rotationStepSpec(project, angle);
        spec.fields = project.fieldExport == 1 || project.fieldExport == 2;
        spec.epsWriteIds = eps;
        eps.clear();
        task += stepText(project, spec);
    }
    // The reference step and the explicit first angle use no macro, so the include can wait until
    // just before the calls.
    task += QLatin1String("#include ") + out.stepFileName + QLatin1String("\n\n");
    for (qsizetype k = firstExplicit ? 1 : 0; k < project.angles.size(); ++k) {
        const double angle = project.angles.at(k);
        QStringList values{formatNumber(angle),
                           project.signalFile + QLatin1Char('_') + angleTag(angle)};
        if (project.sMatrixOn)
            values << rotationSMatrixName(project, angle);
        if (project.patternOn)
            values << project.patternFile + QLatin1Char('_') + angleTag(angle);
        task += callLine(name, values);
    }
    task += QLatin1String("\n#EOF\n");
    out.taskText = task;
    return out;
}

// Spelled out for ASCII, because QChar::isLetter would accept Cyrillic too. stepMacroName drops
// such letters, so a project named wholly in Cyrillic gives just the kind and the number.
bool isMacroWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

} // namespace tpl
