// What a pane draws over its layers: block outlines, measures, axes, probe
// and their labels; the information block, legends and centre message; the
// status texts.
#include "panetesthelpers.h"

#include "fielddocument.h"
#include "fieldrhiview.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace panetest;
using umxflux::FieldPane;
using umxflux::LabelRecord;
using umxflux::ViewSettings;

// GoogleTest looks for PrintTo in the namespace of the argument's type. QString is a global type,
// so this printer has to stand outside the unnamed namespace below. Without it a failed comparison
// would list the string as a container of characters.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace {

constexpr double kDelta = 0.001;  // of every FrameSpec frame; its unit is mm

// With values left empty a node holds 0.5 times its index, counted along X first. On a 6 x 5 grid
// the last node has index 29, hence the 14.5 at the top of the field axis further down.
FrameSpec Grid(int nX, int nY, std::vector<double> values = {})
{
    FrameSpec spec;
    spec.nX = nX;
    spec.nY = nY;
    spec.values = std::move(values);
    return spec;
}

// A metal rectangle (1..5, 1..4 steps) and an input line at x = 3 steps
// from y = 1 to 4 steps, on a 6 x 5 grid.
std::string Blocks()
{
    // The rectangle is given by start and length along an axis: 0.001 + 0.004 puts its right edge
    // at 0.005, and 0.001 + 0.003 its top at 0.004. The input line is given by its x and then its
    // two ends in y, the upper one first.
    return BlockText("RECT_STAT ", "0.001 0.004 0 0.001 0.003 0 1 0 101")
         + BlockText("INPUT_X ", "0.003 0.004 0.001 0 0 0 2 0 102");
}

// The pointers lead into pane.labels, so use them before a change of settings or frame rebuilds
// that container.
std::vector<const LabelRecord *> LabelsNamed(const FieldPane &pane, const QString &text)
{
    std::vector<const LabelRecord *> found;
    for (const LabelRecord &l : pane.labels)
        if (l.text == text)
            found.push_back(&l);
    return found;
}

// Sorted, so a test does not depend on the order in which labels are made, while duplicates are
// kept: two blocks 3 steps long must give "3" twice.
QStringList Texts(const FieldPane &pane)
{
    QStringList texts;
    for (const LabelRecord &l : pane.labels)
        texts << l.text;
    texts.sort();
    return texts;
}

// Turns off the ε layer, the block sizes and the link list and leaves the other settings at their
// defaults. The field itself and the numbers of the inputs therefore still show.
ViewSettings Bare()
{
    ViewSettings s;
    s.eps.surface = s.eps.mesh = false;
    s.topoBlockSizes = s.topoLinkList = false;
    return s;
}

class PaneWithBlocks : public ::testing::Test
{
protected:
    // The pane finds the topology by the base name of the field file, so blocks.tt must be there
    // before blocks.ex is opened. The check is an EXPECT because a fatal assertion returns void
    // and would not compile in a function that returns the pane.
    std::unique_ptr<FieldPane> Open(const ViewSettings &s)
    {
        m_folder.Write("blocks.tt", TopologyText(6, 5, std::vector<double>(30, 1.0), Blocks()));
        auto pane = OpenPane(m_folder.Write("blocks.ex", fluxtest::FrameText(Grid(6, 5))), s);
        EXPECT_TRUE(pane->hasTopology()) << pane->topologyMessage().toStdString();
        return pane;
    }
    // GoogleTest builds a new fixture for each test, so files of one test are not seen through
    // this member by another. A pane local to the test body is destroyed before the folder.
    fluxtest::Folder m_folder;
};

TEST_F(PaneWithBlocks, OutlinesFollowTheLineSurfaceAndSolidSwitches)
{
    struct Case
    {
        const char *name;
        bool lines, surface, solid;
        // Counted in vertices, not primitives. A flat quad has 4 edges of 2 vertices and 2
        // triangles of 3; as a solid it becomes a box with 12 edges and 12 triangles. Five solid
        // quads thus give 120 line and 180 triangle vertices.
        size_t lineVertices, triangleVertices;
    };
    // Five quads: four edges of the rectangle and the input line.
    for (const Case c : {Case{"flat lines", true, false, false, 5 * 4 * 2, 0},
                         Case{"flat surface", false, true, false, 0, 5 * 2 * 3},
                         Case{"solid both", true, true, true, 5 * 12 * 2, 5 * 12 * 3}}) {
        SCOPED_TRACE(c.name);
        ViewSettings s = Bare();
        s.topoOutline = c.lines;
        s.topoSurface = c.surface;
        s.topo3d = c.solid;
        // A percentage that scales the alpha of what is drawn: the metal fill of 0.92 becomes 0.46
        // and an outline without fill becomes 0.5.
        s.topoOpacity = 50;
        auto pane = Open(s);
        EXPECT_EQ(pane->scene.lines.size(), c.lineVertices);
        EXPECT_EQ(pane->scene.triangles.size(), c.triangleVertices);
        // Flat outlines lie at one height, whereas the edges of a box do not. With the surface
        // alone there are no lines and the loop has nothing to check.
        if (!c.solid) {
            for (const auto &v : pane->scene.lines)
                ASSERT_FLOAT_EQ(v.z, 0.03f);
        }
        if (c.lines) {
            // The rectangle comes first; its edges in metal's colour, or light over a filled outline.
            const QColor metal = s.topologyColors[1];
            const auto &edge = pane->scene.lines.front();
            EXPECT_FLOAT_EQ(edge.r, c.surface ? 231 / 255.f : float(metal.redF()));
            // The tolerance is one step of an 8-bit colour channel, so an alpha that was rounded
            // to a byte on its way still passes.
            EXPECT_NEAR(edge.a, c.surface ? 0.35 : 0.5, 1 / 255.0);
        }
        if (c.surface) {
            EXPECT_NEAR(pane->scene.triangles.front().a, 0.92 * 0.5, 1 / 255.0) << "metal fill";
        }

        const auto inputs = LabelsNamed(*pane, QStringLiteral("Inp 1"));
        ASSERT_EQ(inputs.size(), 1u);
        // The number of an input sits at the middle of its line: y runs from 0.001 to 0.004, which
        // gives 0.0025. It lies at 0.02 when flat and is raised to 0.25 when the blocks are solid.
        EXPECT_FLOAT_EQ(inputs[0]->x, float(pane->sceneX(0.003)));
        EXPECT_FLOAT_EQ(inputs[0]->y, float(pane->sceneY(0.0025)));
        EXPECT_FLOAT_EQ(inputs[0]->z, c.solid ? 0.25f : 0.02f);
        EXPECT_EQ(inputs[0]->color, s.topologyColors[3]);
        EXPECT_EQ(pane->sprites[umxflux::SpriteLabels].visible, true);
    }
}

TEST_F(PaneWithBlocks, BlockSizesAreLabelledInTheFileUnitAndVanishWithTheOutlines)
{
    ViewSettings s = Bare();
    s.topoBlockSizes = true;
    s.topo3d = false;
    auto pane = Open(s);
    // Rectangle: height 3 and width 4 steps; input: 3 steps long.
    EXPECT_EQ(Texts(*pane), QStringList({"3", "3", "4", "Inp 1"}));
    const auto width = LabelsNamed(*pane, QStringLiteral("4"));
    ASSERT_EQ(width.size(), 1u);
    // Size labels keep the height 0.25 even though the blocks are flat here, unlike the number of
    // an input, which drops to 0.02.
    EXPECT_FLOAT_EQ(width[0]->z, 0.25f);
    EXPECT_EQ(width[0]->align, 1);
    // The width is written at the middle of the upper edge: x is (1 + 5) / 2 = 3 steps and y is 4
    // steps.
    EXPECT_NEAR(width[0]->x, (pane->sceneX(0.001) + pane->sceneX(0.005)) / 2, 1e-6);
    EXPECT_FLOAT_EQ(width[0]->y, float(pane->sceneY(0.004)));

    // topoBlockSizes stays on. Sizes and input numbers still go, because they depend on at least
    // one of the two outline switches, and the label sprite is hidden once no label is left.
    s.topoOutline = s.topoSurface = false;
    pane->setViewSettings(s);
    EXPECT_TRUE(pane->labels.empty()) << "neither input numbers nor block sizes";
    EXPECT_TRUE(pane->scene.lines.empty());
    EXPECT_FALSE(pane->sprites[umxflux::SpriteLabels].visible);
}

TEST(PaneScene, AxesWindowSizesAndValueAxesCarryTheirTexts)
{
    struct Case
    {
        const char *name;
        bool fieldAxis, epsAxis;
        // Just the texts of the value axes. With both axes drawn the numbers carry the name of
        // their layer to tell them apart; an axis that stands alone shows bare numbers.
        QStringList expected;
    };
    fluxtest::Folder folder;
    std::vector<double> eps(30, 1.0);
    // Node 7 is column 1 of row 1 on a grid 6 wide. One differing node is enough to spread the ε
    // range from 1 to 2, the two ends expected on its axis.
    eps[7] = 2.0;
    folder.Write("f.tt", TopologyText(6, 5, eps));
    const QString path = folder.Write("f.ex", fluxtest::FrameText(Grid(6, 5)));
    for (const Case &c :
         {Case{"both value axes", true, true, {"Eps 1", "Eps 2", "Field 0", "Field 14.5"}},
          Case{"ε axis alone, type ε", false, true, {"1", "2"}},
          Case{"field axis alone", true, false, {"0", "14.5"}}}) {
        SCOPED_TRACE(c.name);
        ViewSettings s = Bare();
        // Bare switched the ε surface off, but the value axis of that layer is among the things
        // under test.
        s.eps.surface = true;
        s.drawAxes = s.sizeAlongX = s.sizeAlongY = true;
        s.field.showZScale = c.fieldAxis;
        s.eps.showZScale = c.epsAxis;
        auto pane = OpenPane(path, s);
        // Common to the three cases: 6 x 5 nodes span 5 x 4 steps of 1 mm. The combined list is
        // sorted again because Texts returns its own sorted.
        QStringList expected = c.expected + QStringList{"4 mm", "5 mm", "X", "Y", "Z"};
        expected.sort();
        EXPECT_EQ(Texts(*pane), expected);
        const auto width = LabelsNamed(*pane, QStringLiteral("5 mm"));
        ASSERT_EQ(width.size(), 1u);
        // The window is 0.004 high and starts at 0, so the label hangs 4 % of that height,
        // 0.00016, below the lower edge.
        EXPECT_FLOAT_EQ(width[0]->y, float(pane->sceneY(-0.04 * 0.004)));
        EXPECT_EQ(width[0]->align, 1);
        EXPECT_EQ(LabelsNamed(*pane, QStringLiteral("4 mm"))[0]->align, 2);
    }
}

TEST(PaneScene, ProbeSnapsToAnInteriorDrawnNodeAndReadsItsValue)
{
    struct Case
    {
        const char *name;
        int nX;
        double x, y;  // asked, in steps
        // The expected node after snapping. The asked point goes to the nearest node and is then
        // kept off the border: on 6 columns 0 becomes 1 and 5 becomes 4, and on 5 rows 4 becomes
        // 3. Two columns have no interior, so the last one, 1, is taken.
        int column, row;
    };
    fluxtest::Folder folder;
    for (const Case c : {Case{"first column", 6, 0, 2, 1, 2}, Case{"last column", 6, 5, 2, 4, 2},
                         Case{"top row", 6, 2.4, 4, 2, 3}, Case{"two columns sit on the last", 2, 0, 1, 1, 1}}) {
        SCOPED_TRACE(c.name);
        ViewSettings s = Bare();
        auto pane = OpenPane(folder.Write(QStringLiteral("p%1.ex").arg(c.nX), fluxtest::FrameText(Grid(c.nX, 5))), s);
        // These are plain assignments to the settings. viewChanged below is what snaps the probe,
        // reads its value and rebuilds labels and status text.
        pane->settings.probeX = c.x * kDelta;
        pane->settings.probeY = c.y * kDelta;
        pane->settings.probe = true;
        pane->viewChanged(true);
        // The snapped position is written back, so the settings hold the node really probed and
        // not the point asked for.
        EXPECT_DOUBLE_EQ(pane->settings.probeX, c.column * kDelta);
        EXPECT_DOUBLE_EQ(pane->settings.probeY, c.row * kDelta);
        ASSERT_TRUE(pane->probeValueValid);
        // For column 1 and row 2 on a grid 6 wide this is 0.5 * (2 * 6 + 1) = 6.5. Halves of small
        // integers are exact in binary, which allows the comparison without tolerance.
        const double value = 0.5 * (c.row * c.nX + c.column);
        EXPECT_EQ(pane->probeValue, value);
        EXPECT_EQ(Texts(*pane), QStringList{QString::number(value)});
        // The settings count from the first node, the status text from the frame's own origin at
        // -2 mm and 3 mm. Column 1 and row 2 therefore read X = -1 mm and Y = 5 mm.
        EXPECT_EQ(pane->statusText, QStringLiteral("X = %1 mm; Y = %2 mm; Field = %3;")
                                        .arg(c.column - 2)
                                        .arg(c.row + 3)
                                        .arg(value));
        // No topology file was written, so these 12 vertices, four triangles, belong to the probe
        // alone.
        EXPECT_EQ(pane->scene.triangles.size(), 12u);
    }
}

TEST(PaneStatus, WindowTimeAndErrorForms)
{
    fluxtest::Folder folder;
    auto pane = OpenPane(folder.Write("s.ex", fluxtest::FrameText(Grid(6, 5))), Bare());
    EXPECT_EQ(pane->statusText,
              QStringLiteral("Xmin = -2 mm; Xmax = 3 mm; Ymin = 3 mm; Ymax = 7 mm; Delta = 1 mm;"));
    EXPECT_EQ(pane->timeText, QStringLiteral("nT = 7 ; t = 0.25 ns;"));
    // The status text follows as soon as setError returns, with no event loop in between. The
    // suffix tells that the last frame read is still on display.
    pane->document->setError(QStringLiteral("disk gone"));
    EXPECT_EQ(pane->statusText, QStringLiteral("Error : disk gone (показан последний прочитанный кадр)"));

    // A document that was never given a file: the pane must cope without any frame, and an error
    // then stands alone because there is no older picture to mention.
    FieldPane empty(std::make_shared<umxflux::FieldDocument>(), Bare());
    EXPECT_EQ(empty.statusText, QStringLiteral("Нет данных"));
    EXPECT_TRUE(empty.timeText.isEmpty());
    empty.document->setError(QStringLiteral("disk gone"));
    EXPECT_EQ(empty.statusText, QStringLiteral("Error : disk gone")) << "no frame was read: no suffix";
}

TEST(PaneOverlay, InformationBlockLines)
{
    struct Case
    {
        const char *name;
        std::vector<FrameSpec> frames;
        // Counted from 0, while the text counts from 1: index 4 of 12 frames reads 5 of 12.
        int shown;
        QString expected;
    };
    std::vector<double> withNaN(30, 1.0);
    // Together with the infinity at node 9 this makes the three non-finite nodes that the message
    // counts and that stay out of the scale.
    withNaN[3] = withNaN[7] = NAN;
    withNaN[9] = INFINITY;
    fluxtest::Folder folder;
    // The thinned case has 5000 nodes along X, above the limit of 4096 per axis, so every second
    // node is drawn and the block must say so.
    const Case cases[] = {
        {"series", std::vector<FrameSpec>(12, Grid(6, 5)), 4, QStringLiteral("такт 5 из 12")},
        {"non-finite", {Grid(6, 5, withNaN)}, 0, QStringLiteral("значения: 3 узл. nan/inf — в шкалу не входят")},
        {"thinned",
         {Grid(5000, 2)},
         0,
         QStringLiteral("значения: показан каждый 2-й узел по X (окно велико, уменьшите его для всех узлов)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto pane = OpenPane(folder.Write(QString::fromUtf8(c.name) + ".frames", SeriesText(c.frames)), Bare());
        // A pane opens on the last frame of a series, so the frame to describe has to be chosen
        // explicitly.
        pane->setFrameIndex(c.shown);
        const QStringList lines = pane->infoLines();
        EXPECT_TRUE(lines.contains(c.expected)) << lines.join('\n').toStdString();
        // The frame line appears for a series only; a single frame has no position worth stating.
        EXPECT_EQ(lines.filter(QStringLiteral("такт")).size(), c.frames.size() > 1 ? 1 : 0);
        // None of the cases writes a topology file, so the reason for its absence must be among
        // the lines.
        EXPECT_TRUE(lines.contains(QStringLiteral("топология: ") + pane->document->topologyErrorText()));
        EXPECT_TRUE(pane->sprites[umxflux::SpriteInfo].visible);
        EXPECT_EQ(pane->sprites[umxflux::SpriteInfo].x, 12);
    }
}

TEST(PaneOverlay, CentreMessages)
{
    fluxtest::Folder folder;
    // Formatted the way the message prints it: an absolute path with the separators of the
    // platform. The file x need not exist, as just its folder is used.
    const QString folderText = QDir::toNativeSeparators(QFileInfo(folder.Path("x")).absolutePath());

    auto missing = OpenPane(folder.Path("later.ex"), Bare());
    missing->document->setSync(true);
    missing->paintOverlay(false);
    FieldPane::CentreMessage m = missing->centreMessage();
    EXPECT_EQ(m.title, QStringLiteral("Файл поля ещё не создан"));
    EXPECT_EQ(m.body, QStringLiteral("later.ex\nв папке ") + folderText
                          + QStringLiteral("\n\nUmxFlux следит за файлом и покажет поле, как только ядро его запишет."));
    // The message takes the place of the other overlays: without a field there is nothing for the
    // information block or the legend to describe.
    EXPECT_TRUE(missing->sprites[umxflux::SpriteMessage].visible);
    EXPECT_FALSE(missing->sprites[umxflux::SpriteInfo].visible);
    EXPECT_FALSE(missing->sprites[umxflux::SpriteFieldLegend].visible);

    auto broken = OpenPane(folder.Write("broken.ex", "not a field file"), Bare());
    m = broken->centreMessage();
    EXPECT_EQ(m.title, QStringLiteral("Ошибка чтения файла поля"));
    EXPECT_TRUE(m.body.startsWith(QStringLiteral("Error : ") + broken->document->errorText() + "\nbroken.ex\nв папке "))
        << m.body.toStdString();
    EXPECT_TRUE(m.warning);

    ViewSettings off = Bare();
    // Bare has already switched off the ε layer, so with the field's surface and mesh gone no
    // layer remains. The file itself is fine, which is why the message is not a warning.
    off.field.surface = off.field.mesh = false;
    auto dark = OpenPane(folder.Write("dark.ex", fluxtest::FrameText(Grid(6, 5))), off);
    m = dark->centreMessage();
    EXPECT_EQ(m.title, QStringLiteral("Все слои выключены"));
    EXPECT_FALSE(m.warning) << "drawn in the title colour";

    // Opens the file written just above, now with the field on. An empty title means that there is
    // no message to show.
    auto fine = OpenPane(folder.Path("dark.ex"), Bare());
    EXPECT_TRUE(fine->centreMessage().title.isEmpty());
    EXPECT_FALSE(fine->sprites[umxflux::SpriteMessage].visible);

    // A frame that could not be read leaves the pane without one.
    fine->currentFrame.reset();
    // Dropping currentFrame does not refresh the pane by itself; the error set here does. Unlike a
    // failure of the whole file, the title names the frame, counted from 1, and the body gives the
    // error without file name and folder.
    fine->document->setError(QStringLiteral("short read"));
    m = fine->centreMessage();
    EXPECT_EQ(m.title, QStringLiteral("Ошибка чтения такта 1"));
    EXPECT_EQ(m.body, QStringLiteral("Error : short read"));
    EXPECT_TRUE(fine->sprites[umxflux::SpriteMessage].visible);
}

TEST(PaneOverlay, LegendBarGrowsWithTheViewBetweenItsLimits)
{
    // 220 is 0.55 of a view 400 high. The same share would be 55 at height 100 and 550 at height
    // 1000, so there the limits 120 and 360 apply.
    EXPECT_EQ(umxflux::legendBarHeight(100), 120);
    EXPECT_DOUBLE_EQ(umxflux::legendBarHeight(400), 220);
    EXPECT_EQ(umxflux::legendBarHeight(1000), 360);

    fluxtest::Folder folder;
    auto pane = OpenPane(folder.Write("l.ex", fluxtest::FrameText(Grid(6, 5))), Bare());
    // Holds the height left over around the bar for each view height, not frames of a series.
    std::vector<double> frames;
    // Otherwise the minimum sizes of the widgets could keep the view from shrinking to 100.
    pane->setMinimumSize(1, 1);
    pane->rhiView->setMinimumSize(1, 1);
    for (const int height : {100, 1000}) {
        pane->resize(400, height);
        // The layout hands the new size on to the view while events are processed; until then the
        // view may still have its old height.
        QCoreApplication::processEvents();
        ASSERT_EQ(pane->rhiView->height(), height) << pane->height() << " " << pane->minimumSizeHint().height();
        const umxflux::SpriteItem &legend = pane->sprites[umxflux::SpriteFieldLegend];
        ASSERT_TRUE(legend.visible);
        EXPECT_DOUBLE_EQ(legend.x + legend.width, 400 - 12) << "right-aligned 12 px from the edge";
        // Centred even when it does not fit: in a view 100 high the bar alone takes 120, so y
        // turns negative.
        EXPECT_DOUBLE_EQ(legend.y, (height - legend.height) / 2);
        frames.push_back(legend.height - umxflux::legendBarHeight(height));
    }
    EXPECT_DOUBLE_EQ(frames[0], frames[1]) << "only the bar grows";

    pane->toggleFlag(&pane->settings.drawModulus);
    EXPECT_TRUE(pane->sprites[umxflux::SpriteFieldLegend].visible);
    // Hidden because Bare turned the ε layer off; switching the field to its modulus must not
    // bring it back.
    EXPECT_FALSE(pane->sprites[umxflux::SpriteEpsLegend].visible);
}

}  // namespace
