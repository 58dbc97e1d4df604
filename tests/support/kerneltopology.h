#pragma once

// The port blocks of a topology file (.tt) a kernel program wrote: for every
// port the border its set-up took and the bytes of its node set.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <map>
#include <sstream>

struct KernelTopologyPort
{
    int type = 0;            // 102 left, 103 right, 104 top, 105 bottom
    long long memory = -1;   // bytes of its node set
};

// The border type of a designer port side (0 left, 1 right, 2 top, 3 bottom).
inline int kernelBorderType(int side)
{
    switch (side) {
    case 1: return 103;
    case 2: return 104;
    case 3: return 105;
    default: return 102;
    }
}

// By block number; empty when the file cannot be read.
inline std::map<int, KernelTopologyPort> readTopologyPorts(const QString &path)
{
    std::map<int, KernelTopologyPort> ports;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ports;
    const QByteArray text = file.readAll();
    const qsizetype end = text.indexOf("#BlockListEnd");
    const QList<QByteArray> lines = text.left(end < 0 ? 0 : end).split('\n');
    // A block: its keyword, material, signal, phase and eps lines, then its
    // numbers.
    for (qsizetype i = 0; i + 5 < lines.size(); ++i) {
        if (!lines[i].startsWith("INPUT_X ") && !lines[i].startsWith("INPUT_Y "))
            continue;
        std::istringstream numbers(lines[i + 5].toStdString());
        double skipped = 0;
        for (int k = 0; k < 6; ++k)
            numbers >> skipped;
        int number = 0;
        int points = 0;
        KernelTopologyPort port;
        numbers >> number >> port.memory >> port.type >> points;
        if (numbers)
            ports[number] = port;
    }
    return ports;
}
