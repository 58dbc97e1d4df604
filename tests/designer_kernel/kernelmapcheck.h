// A designer's permittivity map of 0.5 + 0.1 x + 0.05 y over 0..10 x 0..6 mm
// at DELTA 1 against the kernel of this build's mode: the map the kernel
// makes from that formula is the same file, and the designer's file read
// through a FILE block gives the same grid.
#pragma once

#include "gridpreparehelpers.h"

#include "epsfile.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <string>
#include <vector>

namespace gridprepare {

inline double kernelMapIncrement(double x, double y)
{
    return 0.5 + 0.1 * x + 0.05 * y;
}

inline void expectKernelReadsItsOwnMap(const QByteArray &ours)
{
    gridtest::TempFolder folder;
    // Anchored inside a 20 mm domain; the increment grows along x and y so
    // that a node read at another place shows.
    const std::string made = folder.Write(
        "made.tpl", gridtest::TaskText({{"RECT_STAT [kernelmap]0.5+0.1*x+0.05*y; 0; 10; 0; 6;", 4, 5}}));
    StatusRecorder status;
    RectNodeProbe maker;
    gridtest::LoadAndPrepare(maker, made);
    ASSERT_FALSE(maker.IsError()) << maker.GetError();
    const std::string base = made.substr(0, made.rfind('/') + 1);

    ASSERT_FALSE(ours.isEmpty());
    // The same header and records; the values may differ in their last bit,
    // the two formula engines computing them in their own order.
    const QByteArray theirs = fileBytes(base + "kernelmap.eps");
    ASSERT_EQ(theirs.size(), ours.size());
    const qsizetype values = ours.indexOf('\n', ours.indexOf("#sValueFormat")) + 1;
    EXPECT_EQ(theirs.left(values), ours.left(values));
    tpl::EpsGrid grid;
    ASSERT_TRUE(tpl::readEpsHeader(theirs, &grid));
    const QList<double> kernelValues = tpl::readEpsValues(theirs, grid);
    const QList<double> designerValues = tpl::readEpsValues(ours, grid);
    ASSERT_EQ(kernelValues.size(), 77);
    ASSERT_EQ(designerValues.size(), 77);
    for (qsizetype i = 0; i < 77; ++i)
        EXPECT_NEAR(designerValues[i], kernelValues[i], 1e-12) << "node " << i;
    folder.Write("designermap.eps", ours.toStdString());

    const std::string read = folder.Write("read.tpl", gridtest::TaskText({{"FILE designermap;", 4, 5}}));
    RectNodeProbe reader;
    gridtest::LoadAndPrepare(reader, read);
    ASSERT_FALSE(reader.IsError()) << reader.GetError();
    const std::vector<double> a = nodeValues(maker);
    const std::vector<double> b = nodeValues(reader);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_DOUBLE_EQ(a[i], b[i]) << "value " << i;
}

} // namespace gridprepare
