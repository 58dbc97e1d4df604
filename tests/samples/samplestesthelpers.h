// What the sample tests share: the language flag put back after a test,
// and a developer's view of a built sample.
#pragma once

#include "language.h"
#include "samplerecords.h"

#include <QString>

#include <cmath>

namespace samplestest {

// The designer's language is process-wide; every test leaves it as found.
class LanguageGuard
{
public:
    explicit LanguageGuard(bool english) : m_saved(isEnglish()) { setEnglish(english); }
    ~LanguageGuard() { setEnglish(m_saved); }
    LanguageGuard(const LanguageGuard &) = delete;
    LanguageGuard &operator=(const LanguageGuard &) = delete;

private:
    bool m_saved;
};

// Task name, grid size in cells, DELTA, run time, step count, the datasheet
// rows and the notes, one item a line. The sample families' tests print it
// for the samples they add.
inline QString SampleSummary(const tpl::samples::Build &b)
{
    const tpl::Project &p = b.project;
    QString text = QStringLiteral("task %1: %2 x %3 cells of DELTA %4 mm, run %5 ns, %6 step(s)\n")
                       .arg(p.name)
                       .arg(std::lround((p.xMax - p.xMin) / p.delta))
                       .arg(std::lround((p.yMax - p.yMin) / p.delta))
                       .arg(p.delta)
                       .arg(p.runTime)
                       .arg(p.stepCount());
    for (const tpl::samples::InfoRow &row : b.rows)
        text += QStringLiteral("  %1: %2\n").arg(row.label, row.value);
    for (const QString &note : b.notes)
        text += QStringLiteral("  note: %1\n").arg(note);
    return text;
}

} // namespace samplestest
