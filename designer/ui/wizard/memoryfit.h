#pragma once

#include "memorydonut.h"

#include <QColor>
#include <QString>

struct MemInfo;

namespace tpl {
struct MemoryEstimate;
}

// Whether a run fits this computer's memory, as one coloured sentence.
struct MemoryVerdict
{
    QString text;
    QColor colour;
};

// Past this share of the free memory a run is tight.
constexpr double kTightMemoryShare = 0.8;

MemoryVerdict memoryVerdict(const MemInfo &memory, const tpl::MemoryEstimate &estimate);
// What the memory gauge draws for the reading and the estimate.
MemoryDonut::Data memoryUsage(const MemInfo &memory, const tpl::MemoryEstimate &estimate);
