// What the sample tests share: the language flag put back after a test,
// and a developer's view of a built sample.
#pragma once

#include "languageguard.h"
#include "registry.h"
#include "samplerecords.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <cmath>

namespace samplestest {

// The designer's language is process-wide; every test leaves it as found.
using LanguageGuard = ::LanguageGuard;

// A family's tests read the English texts unless a test switches.
class InEnglish : public ::testing::Test
{
protected:
    LanguageGuard english{true};
};

// Lengths built from whole grid steps agree to this, in mm.
constexpr double kMm = 1e-9;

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

// The sample `id` of the registry built from `values`; an empty build when
// there is no such sample.
inline tpl::samples::Build Built(const char *id, const tpl::samples::Values &values = {})
{
    const tpl::samples::Sample *sample = tpl::samples::find(QString::fromLatin1(id));
    EXPECT_NE(sample, nullptr) << id;
    return sample ? tpl::samples::build(*sample, values) : tpl::samples::Build();
}

inline QString RowValue(const tpl::samples::Build &b, const QString &label)
{
    for (const tpl::samples::InfoRow &row : b.rows) {
        if (row.label == label)
            return row.value;
    }
    return QStringLiteral("<no row %1>").arg(label);
}

inline bool HasRow(const tpl::samples::Build &b, const QString &label)
{
    for (const tpl::samples::InfoRow &row : b.rows) {
        if (row.label == label)
            return true;
    }
    return false;
}

inline const tpl::Shape *ShapeNamed(const tpl::samples::Build &b, const QString &name)
{
    for (const tpl::Shape &s : b.project.shapes) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}
// The shape would live in the temporary: keep the build in a variable.
const tpl::Shape *ShapeNamed(tpl::samples::Build &&, const QString &) = delete;

inline long Cells(double length, double step)
{
    return std::lround(length / step);
}

// Russian and English builds of the sample give the same task, differ in
// every shape name, and leave no placeholder unfilled in any text.
inline void ExpectSameTaskInBothLanguages(const char *id, const tpl::samples::Values &values)
{
    const QRegularExpression placeholder("%\\d");
    tpl::samples::Build builds[2];
    for (bool english : {false, true}) {
        LanguageGuard language(english);
        const tpl::samples::Sample *sample = tpl::samples::find(QString::fromLatin1(id));
        ASSERT_NE(sample, nullptr) << id;
        builds[english] = tpl::samples::build(*sample, values);
        const tpl::samples::Build &b = builds[english];
        QStringList texts = b.notes;
        texts << b.project.description;
        for (const tpl::samples::InfoRow &row : b.rows)
            texts << row.label << row.value;
        for (const tpl::Shape &s : b.project.shapes)
            texts << s.name;
        for (const tpl::Port &port : b.project.ports)
            texts << port.name;
        for (const QString &text : texts)
            EXPECT_FALSE(text.contains(placeholder)) << text.toStdString();
    }
    const tpl::Project &ru = builds[0].project, &en = builds[1].project;
    EXPECT_EQ(ru.frequencies, en.frequencies);
    EXPECT_EQ(ru.runTime, en.runTime);
    EXPECT_EQ(ru.xMax, en.xMax);
    EXPECT_EQ(ru.yMax, en.yMax);
    EXPECT_EQ(ru.delta, en.delta);
    ASSERT_EQ(ru.shapes.size(), en.shapes.size());
    for (int i = 0; i < ru.shapes.size(); ++i) {
        EXPECT_EQ(ru.shapes[i].x1, en.shapes[i].x1);
        EXPECT_EQ(ru.shapes[i].vertices, en.shapes[i].vertices);
        EXPECT_NE(ru.shapes[i].name, en.shapes[i].name);
    }
    ASSERT_EQ(ru.ports.size(), en.ports.size());
    for (int i = 0; i < ru.ports.size(); ++i) {
        EXPECT_EQ(ru.ports[i].side, en.ports[i].side);
        EXPECT_EQ(ru.ports[i].eps, en.ports[i].eps);
        EXPECT_EQ(ru.ports[i].signal.width, en.ports[i].signal.width);
    }
    EXPECT_EQ(builds[0].rows.size(), builds[1].rows.size());
    EXPECT_EQ(builds[0].notes.size(), builds[1].notes.size());
}

} // namespace samplestest
