// The graph view driven for real: what it draws into a recording context
// and into images, the status texts, tiny windows, a PDF, and (with
// UMX_SCREENSHOT_DIR set) a picture of a kernel's signals in its widget.
#include "cdc.h"
#include "graphtesthelpers.h"
#include "mfcviewwidget.h"
#include "recordingdevice.h"
#include "umxsmatview.h"
#include "umxi18n.h"
#include "umxstatustext.h"
#include "viewprinting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using graphtest::LoadedDocument;
using graphtest::TempFolder;

// y = k on x = k: every sample on its own row, so all stay in the polyline.
std::string Ramp(int rows)
{
    // Dividing the time by the sample step of 1e-12 gives back the sample number; the second
    // port's first wave runs the other way, down from 0.
    return ttostest::SignalFile(1e10,
                                {ttostest::PortWave{[](double t) { return t / 1e-12; }, [](double t) { return t / 1e-12; }},
                                 ttostest::PortWave{[](double t) { return -t / 1e-12; }, [](double t) { return t / 1e-12; }}},
                                rows, 1e-12);
}

// A document and its view, computed as at the first show.
struct ViewFixture
{
    explicit ViewFixture(const std::string &path) : loaded(path)
    {
        view.m_pDocument = &loaded.doc;
        // Sizes are in hundredths of a millimetre: the whole area, a page of half of it and a line
        // of one fiftieth.
        view.SetScrollSizes(MM_HIMETRIC, SIZE{24300, 18900}, SIZE{12150, 9450}, SIZE{486, 378});
        view.ReloadGraphics();
        view.TakeDocumentParameters();
        // Keeps the default plot rectangle of 2000 to 18000. Otherwise the first draw would fit
        // the plot to the device and the fixed coordinates in the tests would no longer hold.
        view.FitOnFirstDraw = 0;
        // Comes before the mapping, which needs the computed values and ranges.
        view.ComputeCurves();
        view.MapCurvesToScreen();
    }
    // Declared before the view, so it is built first and destroyed last and the view's document
    // pointer stays valid throughout.
    LoadedDocument loaded;
    CUMXSMATView view;
};

struct Recording
{
    RecordingDevice device;
    std::vector<RecordedLine> lines;  // in logical units
    std::vector<RecordedText> texts;
};

void Record(CUMXSMATView &view, Recording &out)
{
    QPainter painter(&out.device);
    CDC dc;
    dc.AttachPainter(&painter, &out.device);
    // Sets the mapping from logical to device units, so it has to run before OnDraw; DPtoLP below
    // relies on the same mapping.
    view.OnPrepareDC(&dc);
    view.OnDraw(&dc);
    painter.end();
    for (const RecordedLine &line : out.device.engine().lines) {
        // DPtoLP works on integer points, so the recorded ends are rounded first. This also lets
        // the tests compare coordinates exactly.
        POINT ends[2] = {{std::lround(line.from.x()), std::lround(line.from.y())},
                         {std::lround(line.to.x()), std::lround(line.to.y())}};
        dc.DPtoLP(ends, 2);
        // Only the ends are converted; the pen width is passed on as recorded.
        out.lines.push_back(RecordedLine{QPointF(ends[0].x, ends[0].y), QPointF(ends[1].x, ends[1].y), line.width});
    }
    out.texts = out.device.engine().texts;
}

// The direction counts: a line drawn from the other end does not match.
bool HasLine(const Recording &r, QPointF from, QPointF to)
{
    return std::any_of(r.lines.begin(), r.lines.end(),
                       [&](const RecordedLine &l) { return l.from == from && l.to == to; });
}

bool HasText(const Recording &r, const QString &text)
{
    return std::any_of(r.texts.begin(), r.texts.end(), [&](const RecordedText &t) { return t.text == text; });
}

class GraphViewTest : public ::testing::Test
{
protected:
    // The test framework builds a new fixture object for each test, so files written by one test
    // do not reach the next.
    TempFolder m_folder;
};

TEST_F(GraphViewTest, DefaultPlotDrawsGridAxesLegendAndThinnedMarkers)
{
    m_folder.Write("ramp.t", Ramp(100));
    // Three curves of the same file, the middle one with draw flag 0, so that a hidden curve
    // stands between two visible ones.
    ViewFixture f(m_folder.Write("ramp.tos", "#UMXGROTS\r\n#PointDrawFlag 1; 1;\r\n"
                                             "ramp.t Port1 1 1 0 1 1\r\nramp.t Hidden 0 1 1 1 1\r\n"
                                             "ramp.t Port2 1 2 1 1 1\r\n"));
    ASSERT_EQ(f.view.ScreenCurves[0].Count, 100);
    Recording r;
    Record(f.view, r);

    // The grid has ten steps of 16000 / 10 = 1600, hence eleven lines each way.
    for (int i = 0; i <= 10; ++i)
        EXPECT_TRUE(HasLine(r, QPointF(2000 + 1600 * i, -2000), QPointF(2000 + 1600 * i, -18000))) << i;
    for (int j = 0; j <= 10; ++j)
        EXPECT_TRUE(HasLine(r, QPointF(100, -2000 - 1600 * j), QPointF(18000, -2000 - 1600 * j))) << j;
    // The x axis runs 1200 past the plot's right edge, and its arrow head goes 300 back and 200 to
    // either side.
    EXPECT_TRUE(HasLine(r, QPointF(2000, -18000), QPointF(19200, -18000)));
    EXPECT_TRUE(HasLine(r, QPointF(19200, -18000), QPointF(18900, -18200)));
    EXPECT_TRUE(HasLine(r, QPointF(19200, -18000), QPointF(18900, -17800)));

    EXPECT_TRUE(HasLine(r, QPointF(19800, -700), QPointF(20700, -700)));
    // The hidden curve still takes up its place: Port2 stays in the third row at -2100 and does
    // not move up to -1400.
    EXPECT_FALSE(HasLine(r, QPointF(19800, -1400), QPointF(20700, -1400))) << "a hidden curve has no legend row";
    EXPECT_TRUE(HasLine(r, QPointF(19800, -2100), QPointF(20700, -2100)));
    EXPECT_TRUE(HasText(r, "- Port2 - 2 scattering"));
    // The number after the name is the curve's input; mode 0 reads as falling and mode 1 as
    // scattering.
    EXPECT_TRUE(HasText(r, "- Port1 - 1 falling"));
    EXPECT_FALSE(HasText(r, "- Hidden - 1 scattering"));
    EXPECT_TRUE(HasText(r, "Time n"));
    EXPECT_TRUE(HasText(r, "Signal"));

    // Markers are the only lines drawn with the 10-unit marker pen, ten to
    // a marker: 17 on each of the two 100-point curves, 2 in each legend row.
    const auto markerLines = std::count_if(r.lines.begin(), r.lines.end(),
                                           [](const RecordedLine &l) { return std::fabs(l.width - 10) < 0.5; });
    // That makes 10 * (34 + 4) = 380 lines, and the hidden curve adds none.
    EXPECT_EQ(markerLines, 10 * (2 * 17 + 2 * 2));

    // With thinning off each sample gets a marker, 10 * (200 + 4) = 2040 lines, while the legend
    // keeps two a row.
    f.view.PointReduceFlag = 0;
    Recording all;
    Record(f.view, all);
    EXPECT_EQ(std::count_if(all.lines.begin(), all.lines.end(),
                            [](const RecordedLine &l) { return std::fabs(l.width - 10) < 0.5; }),
              10 * (2 * 100 + 2 * 2));
}

TEST_F(GraphViewTest, DocumentErrorIsTheOnlyThingDrawn)
{
    ViewFixture f(m_folder.Path("missing.tos"));
    Recording r;
    Record(f.view, r);
    // A document that failed to load must not leave an empty grid behind its message.
    EXPECT_TRUE(r.lines.empty());
    // An ASSERT, because the next check reads the first text.
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0].text.toStdString(), "Error : file not found " + m_folder.Path("missing.tos"));
}

TEST_F(GraphViewTest, ZeroFontHeightIsDerivedOnceFromTheContext)
{
    m_folder.Write("ramp.t", Ramp(10));
    ViewFixture f(m_folder.Path("ramp.t"));
    // The starting condition: with a height already set, the check after the draw would prove
    // nothing.
    ASSERT_EQ(f.loaded.doc.sDrawTextFont.lfHeight, 0);
    QImage image(800, 600, QImage::Format_ARGB32);
    // Antialiased lines blend with what lies under them.
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc;
    dc.AttachPainter(&painter, &image);
    f.view.OnPrepareDC(&dc);
    f.view.OnDraw(&dc);
    painter.end();
    // The draw stores the derived height in the document itself, not only in the context.
    EXPECT_GT(f.loaded.doc.sDrawTextFont.lfHeight, 0);
}

// The last text sent to each pane. It is global because the hook is a plain function pointer and
// cannot carry an object along.
std::map<int, std::string> g_status;

void KeepStatus(int pane, const char *text)
{
    g_status[pane] = text;
}

TEST_F(GraphViewTest, RangesAndStatusTextsOfAComputedView)
{
    // Set before the first view is built, since the frequency text is sent while the fixture
    // computes its curves.
    SetStatusPaneHook(&KeepStatus);
    m_folder.Write("two.t", graphtest::ConstantSignal(2.0, 3, 1e-9));
    m_folder.Write("zero.t", graphtest::ConstantSignal(0.0, 3, 1e-9));
    ViewFixture two(m_folder.Write("two.tos", "#UMXGROTS\r\n#nXType 2\r\ntwo.t\r\n"));
    // A constant signal has equal ends, so its range is widened by 5 % of 2 on each side.
    EXPECT_DOUBLE_EQ(two.view.Ymin, 1.9);
    EXPECT_DOUBLE_EQ(two.view.Ymax, 2.1);
    EXPECT_NEAR(two.view.Xmin, 0, 1e-12);
    EXPECT_NEAR(two.view.Xmax, 2, 1e-12);
    EXPECT_NEAR(two.view.Curves[0].Values[1].x, 1, 1e-12);
    EXPECT_EQ(g_status[1], "Signal; Freq=10 GHz");
    // No mouse moves here, so the cursor position is put in by hand before the text is asked for.
    two.view.CursorX = 1.25;
    two.view.CursorY = 0.031;
    two.view.ShowCursorValues();
    EXPECT_EQ(g_status[0], "Time nsec=1.25; Signal=0.031");

    ViewFixture zero(m_folder.Path("zero.t"));
    EXPECT_DOUBLE_EQ(zero.view.Ymin, -0.5);
    EXPECT_DOUBLE_EQ(zero.view.Ymax, 0.5);
    // The document names a file that was never written, so no curve has data and both ranges fall
    // back to 0 .. 1.
    ViewFixture none(m_folder.Write("bad.tos", "#UMXGROTS\r\nnothing.t\r\n"));
    EXPECT_EQ(none.view.Xmin, 0);
    EXPECT_EQ(none.view.Xmax, 1);
    EXPECT_EQ(none.view.Ymin, 0);
    EXPECT_EQ(none.view.Ymax, 1);
    // The hook outlives the test and would go on collecting texts from later views. Only EXPECT
    // checks stand above; an ASSERT there could return early and leave it set.
    SetStatusPaneHook(nullptr);
}

// Paints the view as its widget does, into an image of the widget's size.
void PaintLikeTheWidget(CUMXSMATView &view, QWidget &widget)
{
    // A side of 0 would give a null image on which no painter can start, so each side is at least
    // one pixel. The image is declared before the painter and therefore outlives it.
    QImage image(std::max(widget.width(), 1), std::max(widget.height(), 1), QImage::Format_ARGB32);
    // The widget's background is painted first.
    image.fill(Qt::black);
    QPainter painter(&image);
    CDC dc;
    dc.AttachPainter(&painter, &image);
    view.OnPrepareDC(&dc);
    view.OnDraw(&dc);
}

TEST_F(GraphViewTest, TinyAndEmptyWindowsDrawWithoutFault)
{
    m_folder.Write("ramp.t", Ramp(50));
    ViewFixture f(m_folder.Path("ramp.t"));
    // Takes back the fixture's 0, so that the first paint fits the plot to the widget.
    f.view.FitOnFirstDraw = 1;
    MfcViewWidget widget;
    widget.setView(&f.view);
    // In a window one pixel wide, 70 % of the width falls far short of the left edge at 2000,
    // which turns the plot inside out.
    widget.resize(1, 200);
    widget.show();
    PaintLikeTheWidget(f.view, widget);
    EXPECT_EQ(f.view.FitOnFirstDraw, 0);
    EXPECT_LT(f.view.PlotRight, f.view.PlotLeft) << "the fit leaves the plot inside out";
    // Without a usable width every x is mapped to the left edge, so no point may lie anywhere
    // else.
    for (const GraphPoint &p : f.view.ScreenCurves[0].Points)
        EXPECT_EQ(p.x, f.view.PlotLeft);
    // Goes through the widget's own painting as well, not only the imitation above.
    widget.grab();

    widget.resize(0, 0);
    // With no area at all the fit gives 0 for both edges, and the checks below show that the way
    // back from device units still returns the lower ends of the ranges.
    f.view.OnViewResizectrlr();
    EXPECT_EQ(f.view.PlotRight, 0);
    EXPECT_EQ(f.view.PlotBottom, 0);
    PaintLikeTheWidget(f.view, widget);
    EXPECT_EQ(f.view.XFromDevice(500), f.view.Xmin);
    EXPECT_EQ(f.view.YFromDevice(-500), f.view.Ymin);
    widget.setView(nullptr);
}

TEST_F(GraphViewTest, PdfOfTheView)
{
    m_folder.Write("ramp.t", Ramp(20));
    ViewFixture f(m_folder.Path("ramp.t"));
    const QString pdf = QString::fromStdString(m_folder.Path("view.pdf"));
    ASSERT_TRUE(printViewToFile(&f.view, pdf));
    // Checks only the signature every PDF file starts with, not what is on the page.
    EXPECT_EQ(graphtest::ReadBytes(m_folder.Path("view.pdf")).substr(0, 5), "%PDF-");
}

// The view in its widget over a kernel's signals, as a viewer window shows
// it; with UMX_SCREENSHOT_DIR set the window is saved there as a picture in
// each interface language.
TEST_F(GraphViewTest, KernelSignalsInTheViewWidget)
{
    ASSERT_TRUE(graphtest::RunKernelOnExample(m_folder));
    // All three curves read guide.t in the test folder, so the kernel has to run before the
    // document is loaded; x kind 1 shows picoseconds.
    LoadedDocument loaded(m_folder.Write("guide.tos", "#UMXGROTS\r\n#PointDrawFlag 1; 1;\r\n#nXType 1\r\n"
                                                      "guide.t incident 1 1 0 1 1\r\nguide.t scattered 1 1 1 1 1\r\n"
                                                      "guide.t far 1 2 1 1 1\r\n"));
    // Built by hand and not through ViewFixture, which clears FitOnFirstDraw: here the fit to the
    // widget is part of what is tested.
    CUMXSMATView view;
    view.m_pDocument = &loaded.doc;
    view.SetScrollSizes(MM_HIMETRIC, SIZE{24300, 18900}, SIZE{12150, 9450}, SIZE{486, 378});
    view.ReloadGraphics();
    view.TakeDocumentParameters();
    view.ComputeCurves();
    view.MapCurvesToScreen();
    MfcViewWidget widget;
    widget.setView(&view);
    widget.setBackgroundColor(QColor(255, 255, 255));
    widget.resize(1000, 640);
    widget.show();
    // Lets the events raised by show() be handled before the picture is taken.
    QApplication::processEvents();
    const QImage shot = widget.grab().toImage();
    ASSERT_EQ(view.FitOnFirstDraw, 0);
    // The fitted right edge must lie beyond the default left edge of 2000, or the plot would be
    // inside out as in the tiny window.
    EXPECT_GT(view.PlotRight, 2000);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(view.ScreenCurves[i].Count, 10) << i;
    int drawn = 0;
    // Looks at every second pixel in both directions and counts those that differ from the one
    // near the corner, which stands for the background.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            drawn += shot.pixel(x, y) != shot.pixel(2, 2);
    EXPECT_GT(drawn, 2000) << "grid, axes and curves are in the picture";

    const QByteArray folder = qgetenv("UMX_SCREENSHOT_DIR");
    // An unset variable reads as empty, so an ordinary run writes no pictures.
    if (!folder.isEmpty()) {
        for (int language : {1, 2}) {
            umxi18n::setLanguage(language);
            // Gives the widget a chance to handle events raised by the language change before it
            // is grabbed.
            QApplication::processEvents();
            widget.grab().save(QString::fromLocal8Bit(folder) + (language == 1 ? "/graphview_ru.png" : "/graphview_en.png"));
        }
    }
    // Detaches the view while both objects still exist; the widget, declared later, is destroyed
    // first.
    widget.setView(nullptr);
}

}  // namespace
