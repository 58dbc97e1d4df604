/*
 * Binds the shared stream to standard output and flushes every line.
 */
#include "console.h"

#include <cstdio>

QTextStream consoleOut(stdout);

void printLine(const QString &line)
{
    consoleOut << line << '\n';
    consoleOut.flush();
}
