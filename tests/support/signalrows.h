#pragma once

// Rows of a port-signal file as a reader that trusts it sees them: its header
// once, then rows whose time steps follow one another from 0, each of the same
// fields and the same length (the output formats give every value its width),
// so a file cut inside its last row is told from a whole one.

#include "umxoutputfile.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <string>

struct SignalRows
{
    bool whole = false;
    int rows = 0;
    std::string problem;
};

inline SignalRows ReadSignalRows(const QString &path)
{
    SignalRows result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = "no file";
        return result;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || !lines.front().startsWith(kSignalFileMark)) {
        result.problem = "no header at its start";
        return result;
    }
    int fields = -1;
    qsizetype length = -1;
    long expected = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('!') || line.startsWith('#')) {
            if (line.startsWith(kSignalFileMark)) {
                result.problem = "a second header in line " + std::to_string(i + 1);
                return result;
            }
            continue;
        }
        const QList<QByteArray> parts = line.simplified().split(' ');
        // A text-mode file ends every row but the last with CR.
        const qsizetype size = lines[i].size() - (lines[i].endsWith('\r') ? 1 : 0);
        if (fields < 0) {
            fields = static_cast<int>(parts.size());
            length = size;
        }
        bool number = false;
        const long nT = parts.front().toLong(&number);
        if (static_cast<int>(parts.size()) != fields || size != length || !number || nT != expected) {
            result.problem = "line " + std::to_string(i + 1) + " breaks the rows: " + line.left(80).toStdString();
            return result;
        }
        ++expected;
        ++result.rows;
    }
    result.whole = true;
    return result;
}
