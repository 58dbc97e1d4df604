#pragma once

#include <QString>
#include <QTextStream>

// Every line of the program goes to standard output through this stream;
// nothing is written to standard error.
extern QTextStream consoleOut;

// One line with its line feed, flushed at once so nothing is lost when the
// program stops early.
void printLine(const QString &line);
