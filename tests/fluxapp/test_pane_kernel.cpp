// A kernel run writes a field frame and its topology; a pane shows the frame
// with the ε layer of that topology on one grid. With UMX_SCREENSHOT_DIR set
// the pane is also saved as a picture in both languages.
#include "panetesthelpers.h"

#include "fieldtesthelpers.h"
#include "guitestenvironment.h"
#include "runtesthelpers.h"

#include "fielddocument.h"
#include "fieldrhiview.h"
#include "topology.h"
#include "umxi18n.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs the X-mode kernel on the guide with field and topology output; the
// path of the field file, empty after a failed run.
std::string RunKernel(const gridtest::TempFolder &folder, runtest::WaveguideTask guide, int *nX = nullptr,
                      int *nY = nullptr)
{
    guide.extraOutput = "FIELDS;\nTOPOLOGY;\n";
    const std::string task = folder.Write("wg.tpl", guide.Text());
    CUmxQZHRectNode node;
    runtest::LoadAndRun(node, task);
    EXPECT_FALSE(node.IsError()) << node.GetError();
    if (node.IsError())
        return {};
    if (nX)
        *nX = node.GetnX();
    if (nY)
        *nY = node.GetnY();
    return fieldtest::Folder(task) + "/wg.ex";
}

TEST(PaneKernelRoundTrip, KernelFrameAndItsTopologyShareTheGridOfThePane)
{
    fieldtest::HandshakeReset reset;
    gridtest::EnvGuard env;
    env.Set("UMX_GPU", nullptr);
    gridtest::TempFolder folder;
    runtest::WaveguideTask guide;
    guide.length = 40;
    guide.width = 24;
    guide.delta = 0.5;
    guide.runTime = 0.95;
    guide.extraBlocks = "BLOCK 5;\nRECT_STAT 4; 16; 30; 6; 20;\nEND_B\n";
    guide.extraBlockCount = 1;
    int nX = 0, nY = 0;
    const std::string frame = RunKernel(folder, guide, &nX, &nY);
    ASSERT_FALSE(frame.empty());

    umxflux::ViewSettings s;
    s.eps.surface = true;
    s.eps.opacity = 45;
    auto pane = panetest::OpenPane(QString::fromStdString(frame), s);
    ASSERT_EQ(pane->frameCount(), 1) << qPrintable(pane->document->errorText());
    ASSERT_TRUE(pane->hasTopology()) << qPrintable(pane->topologyMessage());
    EXPECT_EQ(pane->gridNodesX, nX);
    EXPECT_EQ(pane->gridNodesY, nY);
    EXPECT_EQ(pane->scene.nx, nX);
    EXPECT_EQ(pane->scene.ny, nY);
    EXPECT_DOUBLE_EQ(pane->delta, 0.0005) << "the kernel writes lengths in metres";

    // The field: the frame itself, its largest magnitude on the wave scale.
    ASSERT_TRUE(pane->scene.field.shown);
    EXPECT_EQ(pane->scene.field.values->data(), pane->currentFrame->values.data());
    EXPECT_GT(pane->currentFrame->stats.absMax, 0) << "the pulse never reached the grid";
    EXPECT_EQ(pane->fieldScaleKind, umxflux::ScaleWave);
    EXPECT_EQ(pane->valueMax, pane->currentFrame->stats.absMax);

    // The ε layer: the topology's map.
    const std::vector<double> &eps = pane->document->topologyData().epsMap;
    ASSERT_TRUE(pane->scene.eps.shown);
    ASSERT_EQ(pane->scene.eps.values->size(), eps.size());
    for (size_t k = 0; k < eps.size(); ++k)
        ASSERT_EQ((*pane->scene.eps.values)[k], float(eps[k])) << k;
    EXPECT_EQ(pane->epsMin, *std::min_element(eps.begin(), eps.end()));
    EXPECT_EQ(pane->epsMax, *std::max_element(eps.begin(), eps.end()));
    EXPECT_LT(pane->epsMin, pane->epsMax) << "the slab stands out of the free space";

    // The overlay of the kernel's own blocks: outlines, input numbers, block
    // sizes, axes, window sizes, value axes and the probe.
    s.drawAxes = s.sizeAlongX = s.sizeAlongY = true;
    s.topoBlockSizes = true;
    s.field.showZScale = true;
    s.probe = true;
    s.probeX = 0.6 * (pane->windowXMax - pane->windowXMin);
    s.probeY = 0.5 * (pane->windowYMax - pane->windowYMin);
    pane->setViewSettings(s);
    EXPECT_FALSE(pane->scene.lines.empty());
    EXPECT_TRUE(pane->probeValueValid);
    EXPECT_TRUE(pane->statusText.startsWith(QStringLiteral("X = "))) << pane->statusText.toStdString();
    int inputs = 0;
    for (const umxflux::LabelRecord &label : pane->labels)
        inputs += label.text.startsWith(QStringLiteral("Inp "));
    EXPECT_GE(inputs, 1) << "the guide's inputs are numbered";
    EXPECT_TRUE(pane->sprites[umxflux::SpriteLabels].visible);
    EXPECT_TRUE(pane->sprites[umxflux::SpriteInfo].visible);
    EXPECT_TRUE(pane->sprites[umxflux::SpriteFieldLegend].visible);
    EXPECT_TRUE(pane->sprites[umxflux::SpriteEpsLegend].visible);

    pane->resize(900, 640);
    for (const int language : {1, 2}) {
        umxi18n::setLanguage(language);
        saveScreenshot(pane.get(), language == 1 ? QStringLiteral("fieldpane_kernel_ru.png")
                                                 : QStringLiteral("fieldpane_kernel_en.png"));
    }
    umxi18n::setLanguage(2);
}

// Under Xvfb the pane renders through OpenGL: the frame must show more than
// the clear colour.
TEST(XvfbPane, KernelFrameIsDrawn)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a display with OpenGL";
    fieldtest::HandshakeReset reset;
    gridtest::EnvGuard env;
    env.Set("UMX_GPU", nullptr);
    gridtest::TempFolder folder;
    runtest::WaveguideTask guide;
    guide.length = 30;
    guide.width = 20;
    guide.runTime = 0.9;
    const std::string frame = RunKernel(folder, guide);
    ASSERT_FALSE(frame.empty());
    auto pane = panetest::OpenPane(QString::fromStdString(frame));
    const QImage image = pane->grabImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(pane->rhiView->backendName(), QStringLiteral("OpenGL"));
    const QColor clear(10, 14, 22);
    int drawn = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            drawn += image.pixelColor(x, y) != clear;
    EXPECT_GT(drawn, image.width() * image.height() / 16 / 10) << "a tenth of the view at least";
}

}  // namespace
