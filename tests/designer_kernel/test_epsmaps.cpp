// Permittivity maps the designer writes, read by the kernel of this build's
// mode: the map the kernel makes itself from a formula and the designer's
// map of the same formula are the same file and give the same grid.
#include "gridpreparehelpers.h"

#include "epsfile.h"
#include "umxkernelmode.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <string>
#include <vector>

using namespace gridprepare;

namespace {

QByteArray fileBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<double> nodeValues(const CUmxQZHRectNode &node)
{
    const double *start = node.GetCoefficientArray();
    if (!start)
        return {};
    return std::vector<double>(start, start + umxmode::kValuesPerNode * node.GetNumNode());
}

TEST(DesignerEpsMap, KernelReadsTheSameMapItMakesFromTheFormula)
{
    gridtest::TempFolder folder;
    // An 10 x 6 mm map anchored inside a 20 mm domain; the increment grows
    // along x and y so that a node read at another place shows.
    const std::string made = folder.Write(
        "made.tpl", gridtest::TaskText({{"RECT_STAT [kernelmap]0.5+0.1*x+0.05*y; 0; 10; 0; 6;", 4, 5}}));
    StatusRecorder status;
    RectNodeProbe maker;
    gridtest::LoadAndPrepare(maker, made);
    ASSERT_FALSE(maker.IsError()) << maker.GetError();
    const std::string base = made.substr(0, made.rfind('/') + 1);

    const QByteArray ours = tpl::writeEpsFile(
        {1, 0, 0, 11, 7}, [](double x, double y) { return 0.5 + 0.1 * x + 0.05 * y; });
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

} // namespace
