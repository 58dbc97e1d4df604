#pragma once

#include "tplproject.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

// One of the two-port guides written once per active port.
struct SampleRow
{
    const char *name;
    bool plasma;
    int activePort;         // 0 the left port, 1 the right one
    const char *sMatrixFile;
};

extern const std::array<SampleRow, 4> sampleTable;

// The guide between two metal walls with a port at each end, optionally
// with a magnetized plasma block; the frequency list is left empty.
tpl::Project makeSampleProject(bool plasma, int activePort, const QString &name,
                               const QString &sMatrixFile);

// The reference set in writing order. Each entry builds its project only
// when called, so a project lives no longer than its writing.
using SampleBuilder = std::function<tpl::Project()>;
QList<SampleBuilder> referenceSet();
