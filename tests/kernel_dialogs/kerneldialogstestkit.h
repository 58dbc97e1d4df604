// What the kernel dialog tests share: the program's start-up pieces, task
// files written for a test, and acting on a modal dialog while it runs.
#pragma once

#include "modalwatch.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <string>

class QWidget;

// Readable failures.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *os) { *os << list.join(QStringLiteral(" | ")).toStdString(); }

// A task file of the given text and its end mark in the private home; its
// path.
std::string WriteTask(const QString &name, const QString &text);


// The text of the named control of a dialog ("" when there is none).
QString ControlText(QWidget *dialog, const char *name);
// Sets the text of a named line edit as the user would.
void TypeInto(QWidget *dialog, const char *name, const QString &text);
// Clicks a named button.
void Click(QWidget *dialog, const char *name);

// Switches the interface language for the life of the object.
class LanguageScope
{
public:
    explicit LanguageScope(bool russian);
    ~LanguageScope();
};

// A one-step task: units mm, ns, GHz, a 100 x 50 grid of 1 mm, the given
// further #PARM lines, three blocks (a rectangle, a disc, a port) and the
// given #OUTPUT lines (else the signal file "guide").
QString TaskText(const QString &parmLines, const QString &outputLines = QString());
