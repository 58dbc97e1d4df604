/*
 * Words the failures to read a data file, for callers that need a string and for the message on
 * opening. ProblemLine composes the translated line that all three public functions share. The two
 * text functions return it as local 8-bit, while ShowReadProblems joins one line per problem and
 * reports them together.
 */
#include "readproblemtext.h"

#include "umxi18n.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

#include <cstdio>

namespace {

QString Local(const std::string &text)
{
    return QString::fromLocal8Bit(text.c_str());
}

// The pieces are translated one by one: a file name never matches a text of
// the dictionary, and the reader's reason is a text of its own.
QString ProblemLine(const FileProblem &problem)
{
    const QString what = umxi18n::translate(Local(problem.What));
    if (problem.File.empty())
        return what;
    const QString file = Local(problem.File);
    const QString line = QString::number(problem.Line);
    const QString head = problem.Line > 0 ? umxi18n::translate(QStringLiteral("%1, line %2:").arg(file, line))
                                          : file + QLatin1Char(':');
    return head + QLatin1Char(' ') + what;
}

}  // namespace

std::string ReadProblemText(const FileProblem &problem)
{
    return ProblemLine(problem).toLocal8Bit().toStdString();
}

std::string LostFileText(const FileProblem &problem)
{
    return (umxi18n::translate(QStringLiteral("The file can no longer be read:")) + QLatin1Char(' ')
            + ProblemLine(problem))
        .toLocal8Bit()
        .toStdString();
}

void ShowReadProblems(const std::vector<FileProblem> &problems)
{
    if (problems.empty())
        return;
    QStringList lines;
    for (const FileProblem &problem : problems)
        lines << ProblemLine(problem);
    const QString text = lines.join(QLatin1Char('\n'));
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    // A message box needs a QApplication; under a plain QCoreApplication, or with no application
    // object, the text on standard error is all there is.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                    umxi18n::translate(QStringLiteral("These data files cannot be read:")) + QLatin1Char('\n')
                        + text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("readProblemBox"));
    box.exec();
}
