#pragma once

#include "tplnumbers.h"
#include "topologyblocks.h"

#include <QList>
#include <QString>

#include <ostream>

// The blocks laid out as a step of a task file holds them: every BLOCK with
// its comment, body and END_B, then one link line per block.
inline QString blockText(const QList<tpl::TopologyBlock> &blocks)
{
    QString text;
    for (const tpl::TopologyBlock &b : blocks) {
        text += QStringLiteral(" BLOCK %1;%2\n").arg(b.id).arg(b.comment);
        for (const QString &line : b.lines)
            text += line + QLatin1Char('\n');
        text += QLatin1String(" END_B\n");
    }
    for (const tpl::TopologyBlock &b : blocks) {
        text += QStringLiteral(" T %1; %2; %3;\n")
                    .arg(QString::number(b.id),
                         b.xText.isEmpty() ? tpl::formatReal(b.x) : b.xText,
                         b.yText.isEmpty() ? tpl::formatReal(b.y) : b.yText);
    }
    return text;
}

inline QString blockText(const tpl::TopologyBlock &block)
{
    return blockText(QList<tpl::TopologyBlock>{block});
}

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << "\n" << text.toStdString();
}
QT_END_NAMESPACE
