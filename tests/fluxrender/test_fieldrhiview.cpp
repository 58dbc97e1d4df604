/*
 * Checks what the field view uploads and what it draws. The Null backend tests edit a scene or
 * sprite list in place, raise a stamp, grab a frame and read the upload counts from the view's
 * frame record. The tests on a real display render with OpenGL, look at pixels and are skipped on
 * other platforms. Scenes and sprites are handed over by pointer, so they must outlive the view's
 * use of them, and a change to existing data is announced by its stamp.
 */
#include "colorscales.h"
#include "fieldrhiview.h"
#include "fieldscene.h"
#include "imagecompare.h"
#include "renderenvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVector3D>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using umxflux::ColorVertex;
using umxflux::FieldRhiView;
using umxflux::FieldScene;
using umxflux::RhiWidget;
using umxflux::SpriteItem;

namespace {

// The view's background, expected wherever nothing is drawn. The tests don't set it, so it has to
// match the colour the view clears with.
const QColor kClear(10, 14, 22);

// Entries 0..127 one colour, 128..255 the other.
QImage twoColourPalette(const QColor& low, const QColor& high)
{
    QImage palette(256, 1, QImage::Format_RGBA8888);
    for (int k = 0; k < 256; ++k)
        palette.setPixelColor(k, 0, k < 128 ? low : high);
    return palette;
}

// The format is premultiplied, so fill() stores a translucent colour already scaled by its alpha:
// 40 at alpha 200 is kept as about 31.
QImage filledSprite(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(colour);
    return image;
}

// A flat grid over (-1, -1)..(1, 1) with every value at the top of the scale.
void flatGrid(FieldScene& scene, int nx, int ny)
{
    scene.nx = nx;
    scene.ny = ny;
    scene.rect = {{-1.0f, -1.0f, 2.0f, 2.0f}};
    scene.extent = {{2.0f, 2.0f, 0.0f}};
    scene.field.shown = true;
    // One value per node, nx * ny in all, so a 3 x 2 grid has 6. The cast comes before the product
    // to keep it out of int.
    scene.field.values = std::make_shared<std::vector<float>>(std::size_t(nx) * ny, 1.0f);
    scene.field.valuesStamp = 1;
    scene.field.palette = twoColourPalette(QColor(200, 30, 30), QColor(30, 60, 220));
    scene.field.paletteStamp = 1;
    ++scene.gridStamp;
}

// A 3 x 2 grid in a view on the Null backend, which needs no GPU and produces no picture. What can
// be checked here is the frame record, not pixels.
class NullFieldView : public ::testing::Test {
protected:
    NullFieldView()
    {
        // Chosen before show(), so that the first frame already runs on this backend.
        view.setApi(RhiWidget::Api::Null);
        flatGrid(scene, 3, 2);
        view.setScene(&scene);
        view.setSprites(&sprites);
        view.resize(120, 90);
        view.show();
    }
    // Renders a frame by grabbing it and returns the view's own record by reference. A test that
    // needs the counts after a further grab should copy them, as the first test does.
    const FieldRhiView::FrameRecord& frame()
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can't be used in a function
        // that returns a value.
        EXPECT_FALSE(view.grabFramebuffer().isNull());
        return view.lastFrame();
    }

    // Scene and sprites are declared before the view, so they are destroyed after it and its
    // pointers stay valid to the end.
    FieldScene scene;
    std::vector<SpriteItem> sprites;
    FieldRhiView view;
};

TEST_F(NullFieldView, FirstFrameBuildsTheMeshThenUnchangedStampsUploadNothing)
{
    QSignalSpy rendered(&view, &FieldRhiView::frameRendered);
    const FieldRhiView::FrameRecord first = frame();
    EXPECT_TRUE(first.meshRebuilt);
    // UV, three index buffers, the field values; the palette.
    EXPECT_EQ(first.bufferUploads, 5);
    EXPECT_EQ(first.textureUploads, 1);
    EXPECT_EQ(view.backendName(), QStringLiteral("Null"));

    for (int k = 0; k < 2; ++k) {
        const FieldRhiView::FrameRecord& again = frame();
        EXPECT_FALSE(again.meshRebuilt);
        EXPECT_EQ(again.bufferUploads, 0);
        EXPECT_EQ(again.textureUploads, 0);
    }
    // One grab before the loop and two inside it: each grab renders one frame and signals it once,
    // even with nothing to upload.
    EXPECT_EQ(rendered.count(), 3);
}

// Raises one stamp at a time and checks that the matching upload happens and the other kind
// doesn't.
TEST_F(NullFieldView, EachStampSendsOnlyItsOwnData)
{
    frame();
    scene.field.palette = twoColourPalette(Qt::white, Qt::black);
    ++scene.field.paletteStamp;
    EXPECT_EQ(frame().textureUploads, 1);
    // Reads the record of the frame just grabbed. Another frame() here would render again, with
    // the stamp already handled, and report 0 in any case.
    EXPECT_EQ(view.lastFrame().bufferUploads, 0);

    ++scene.field.valuesStamp;
    EXPECT_EQ(frame().bufferUploads, 1);
    EXPECT_EQ(view.lastFrame().textureUploads, 0);

    // A hidden layer's palette goes up all the same; its values do not.
    scene.eps.palette = twoColourPalette(Qt::green, Qt::blue);
    scene.eps.paletteStamp = 7;
    scene.eps.values = std::make_shared<std::vector<float>>(6, 0.0f);
    scene.eps.valuesStamp = 7;
    EXPECT_EQ(frame().textureUploads, 1);
    EXPECT_EQ(view.lastFrame().bufferUploads, 0);
    // No stamp changes here. The values skipped while the layer was hidden are still owed and go
    // up once it is shown.
    scene.eps.shown = true;
    EXPECT_EQ(frame().bufferUploads, 1);

    scene.lines = {ColorVertex{0, 0, 0, 1, 1, 1, 1}, ColorVertex{1, 1, 0, 1, 1, 1, 1}};
    ++scene.geometryStamp;
    // The triangle list is still empty and costs no upload, so the two line vertices make 1.
    EXPECT_EQ(frame().bufferUploads, 1);
    scene.triangles.assign(3, ColorVertex{0, 0, 0, 1, 0, 0, 1});
    ++scene.geometryStamp;
    EXPECT_EQ(frame().bufferUploads, 2) << "both lists go up when the geometry changes";
    scene.triangles.clear();
    scene.lines.clear();
    ++scene.geometryStamp;
    // The stamp has changed, but with both lists empty there is nothing to send.
    EXPECT_EQ(frame().bufferUploads, 0);
}

TEST_F(NullFieldView, GridSizeChangeRebuildsTheMeshAndSendsTheDrawnValuesAgain)
{
    frame();
    // Neither the grid stamp nor the values stamp is raised: the new size alone must trigger the
    // rebuild. The values grow to 4 * 2 = 8 to match.
    scene.nx = 4;
    scene.field.values->assign(8, 0.5f);
    EXPECT_TRUE(frame().meshRebuilt);
    EXPECT_EQ(view.lastFrame().bufferUploads, 5) << "same values stamp, new buffer";
}

// The limit holds for each axis by itself, whatever the total: 4097 x 2 is refused although it has
// few nodes.
TEST_F(NullFieldView, AxisOfMoreThan4096NodesIsRefused)
{
    struct Case {
        int nx, ny;
        bool drawn;
    };
    // The refused sizes come first, so the 4096 case builds the view's first mesh and gives the
    // full 5 uploads. A refused grid sends nothing, even though its values stamp was raised.
    for (const Case c : {Case{4097, 2, false}, Case{2, 4097, false}, Case{4096, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
        scene.nx = c.nx;
        scene.ny = c.ny;
        scene.field.values->assign(std::size_t(c.nx) * c.ny, 0.0f);
        ++scene.field.valuesStamp;
        const FieldRhiView::FrameRecord& record = frame();
        EXPECT_EQ(record.meshRebuilt, c.drawn);
        EXPECT_EQ(record.bufferUploads, c.drawn ? 5 : 0);
    }
}

TEST_F(NullFieldView, SpritesShareOneBufferInDrawOrderAndKeepTheirTextures)
{
    sprites.resize(10);
    for (std::size_t k = 0; k < sprites.size(); ++k) {
        sprites[k].image = filledSprite(QSize(8, 4), Qt::red);
        sprites[k].x = 2.0 * double(k);
        sprites[k].width = 8;
        sprites[k].height = 4;
        sprites[k].stamp = 1;
        // Sprite 1 stays hidden between two visible ones, to show that a hidden sprite takes no
        // room in the buffer.
        sprites[k].visible = k == 0 || k == 2;
    }
    sprites[9].visible = true; // past the eighth: never drawn
    using Draws = std::vector<std::pair<int, std::uint32_t>>;
    // Each pair is a sprite's index and its offset in the shared buffer. Sprite 2 is the second
    // one drawn and follows sprite 0 directly at 96.
    EXPECT_EQ(frame().sprites, (Draws{{0, 0}, {2, 96}}));
    EXPECT_EQ(view.lastFrame().textureUploads, 3) << "the palette and two sprites";

    EXPECT_EQ(frame().textureUploads, 0);
    ++sprites[2].stamp;
    EXPECT_EQ(frame().textureUploads, 1);
    // A new image size must still cost a single upload, the same as new content at the old size.
    sprites[2].image = filledSprite(QSize(16, 4), Qt::red);
    ++sprites[2].stamp;
    EXPECT_EQ(frame().textureUploads, 1);

    // A sprite without width is not drawn even when visible, and sprite 2 moves up to offset 0.
    sprites[0].width = 0;
    EXPECT_EQ(frame().sprites, (Draws{{2, 0}}));
}

TEST_F(NullFieldView, LostDeviceMakesAndSendsEverythingAgain)
{
    // Attached before the first frame, so it also counts the signal sent when the backend first
    // starts.
    QSignalSpy backends(&view, &FieldRhiView::backendChanged);
    frame();
    ASSERT_EQ(backends.count(), 1);
    view.simulateDeviceLoss();
    const FieldRhiView::FrameRecord& record = frame();
    // Must stop the test on failure, since the next line reads the second signal by index.
    ASSERT_EQ(backends.count(), 2);
    EXPECT_EQ(backends.at(1).at(0).toString(), QStringLiteral("Null"));
    EXPECT_TRUE(record.meshRebuilt);
    // The same counts as for a first frame, though no stamp has changed: what was uploaded before
    // the loss no longer counts.
    EXPECT_EQ(record.bufferUploads, 5);
    EXPECT_EQ(record.textureUploads, 1);
}

TEST(FieldView, WithoutASceneOnlySpritesAreDrawn)
{
    // Views take the API chosen at start-up.
    const RhiWidget::Api previous = umxflux::startupRhiApi;
    // Swapped just while the view is constructed, then restored so that views made by later tests
    // get the usual API.
    umxflux::startupRhiApi = RhiWidget::Api::Null;
    FieldRhiView view;
    umxflux::startupRhiApi = previous;
    EXPECT_EQ(view.api(), RhiWidget::Api::Null);
    std::vector<SpriteItem> sprites(1);
    sprites[0].image = filledSprite(QSize(4, 4), Qt::blue);
    sprites[0].width = sprites[0].height = 4;
    sprites[0].visible = true;
    view.setSprites(&sprites);
    view.resize(40, 30);
    view.show();
    ASSERT_FALSE(view.grabFramebuffer().isNull());
    EXPECT_FALSE(view.lastFrame().meshRebuilt);
    // The sprite is drawn but adds nothing here: this count leaves the sprite buffer out.
    EXPECT_EQ(view.lastFrame().bufferUploads, 0);
    EXPECT_EQ(view.lastFrame().sprites.size(), 1u);
    EXPECT_EQ(view.fps(), 0.0);
}

// A macro because GTEST_SKIP() returns from the function it stands in; inside a helper it would
// leave the helper and the test would go on.
#define SKIP_WITHOUT_OPENGL_DISPLAY()                                                        \
    if (!onOpenGLDisplay())                                                                  \
    GTEST_SKIP() << "needs a display with OpenGL (run by the fluxrender_pixels entry)"

// Compares red, green and blue one by one and leaves alpha out.
bool near(const QColor& a, const QColor& b, int tolerance = 1)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Writes the picture just when UMXFLUX_SHOT_DIR names a folder. The result of the save is not
// checked, so it can't fail a test.
void saveShot(const QImage& image, const char* name)
{
    const QString shots = qEnvironmentVariable("UMXFLUX_SHOT_DIR");
    if (!shots.isEmpty())
        image.save(QDir(shots).filePath(QLatin1String(name)));
}

TEST(XvfbFieldView, FlatGridFromTheTopWithASprite)
{
    SKIP_WITHOUT_OPENGL_DISPLAY();
    FieldScene scene;
    flatGrid(scene, 2, 2);
    std::vector<SpriteItem> sprites(1);
    sprites[0].image = filledSprite(QSize(20, 20), QColor(0, 255, 0));
    sprites[0].x = 10;
    sprites[0].y = 10;
    sprites[0].width = sprites[0].height = 20;
    sprites[0].visible = true;

    FieldRhiView view;
    view.setScene(&scene);
    view.setSprites(&sprites);
    // With all angles 0 the camera looks straight down, so the flat grid covers the centre and
    // leaves the corners free.
    view.setCamera({{0.0, 0.0, 0.0}}, {{0.0, 0.0, 0.0}}, 1.0);
    view.resize(200, 160);
    view.show();
    // A window system shows windows asynchronously, so the test waits until this one is on screen
    // before it grabs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.grabFramebuffer();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(view.backendName(), QStringLiteral("OpenGL"));
    saveShot(image, "flat_grid.png");

    const int w = image.width() - 1, h = image.height() - 1;
    const QColor centre = image.pixelColor(w / 2, h / 2);
    // Every value is 1, the top of the scale, so the colour comes from the upper half of the
    // palette.
    EXPECT_TRUE(near(centre, QColor(30, 60, 220))) << centre.name().toStdString();
    for (const QPoint p : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
        EXPECT_EQ(image.pixelColor(p), kClear) << p.x() << "," << p.y();
    // Sprite positions are in logical pixels, the image in device pixels. The sprite spans 10 to
    // 30, so 20 is its middle and 35 lies to its right; at a ratio of 2 they are read at 40 and
    // 70.
    const qreal dpr = image.devicePixelRatio();
    const QColor sprite = image.pixelColor(int(20 * dpr), int(20 * dpr));
    EXPECT_TRUE(near(sprite, QColor(0, 255, 0))) << sprite.name().toStdString();
    EXPECT_EQ(image.pixelColor(int(35 * dpr), int(20 * dpr)), kClear) << "right of the sprite";

    // A palette of another size and layout still colours by its own ends,
    // channels in place.
    QImage small(2, 1, QImage::Format_ARGB32);
    small.setPixelColor(0, 0, QColor(200, 30, 30));
    small.setPixelColor(1, 0, QColor(30, 60, 220));
    scene.field.palette = small;
    ++scene.field.paletteStamp;
    const QColor resampled = view.grabFramebuffer().pixelColor(w / 2, h / 2);
    EXPECT_TRUE(near(resampled, QColor(30, 60, 220), 3)) << resampled.name().toStdString();
}

// A picture to look at: a relief with its coarse mesh, a block outline and a label.
TEST(XvfbFieldView, ReliefWithMeshAndOutlines)
{
    SKIP_WITHOUT_OPENGL_DISPLAY();
    const int nx = 80, ny = 50;
    FieldScene scene;
    scene.nx = nx;
    scene.ny = ny;
    scene.rect = {{-1.25f, -0.78f, 2.5f, 1.56f}};
    scene.extent = {{2.5f, 1.56f, 0.6f}};
    auto values = std::make_shared<std::vector<float>>();
    // Values go in row by row: i runs over the ny rows, j over the nx nodes within each.
    for (int i = 0; i < ny; ++i)
        for (int j = 0; j < nx; ++j)
            values->push_back(float(std::sin(j * 0.15) * std::cos(i * 0.12)));
    scene.field.shown = true;
    scene.field.mesh = true;
    scene.field.relief3d = true;
    scene.field.heightScale = 0.3f;
    scene.field.values = values;
    scene.field.valuesStamp = 1;
    scene.field.palette =
        umxflux::scaleImage(umxflux::ScaleWave, umxflux::legacyLevelColors(), 256);
    scene.field.paletteStamp = 1;
    scene.field.meshColor = QColor(20, 20, 20, 160);
    const ColorVertex corners[] = {{-0.6f, -0.3f, 0.0f, 1, 1, 0, 1},
                                   {0.6f, -0.3f, 0.0f, 1, 1, 0, 1},
                                   {0.6f, 0.3f, 0.0f, 1, 1, 0, 1},
                                   {-0.6f, 0.3f, 0.0f, 1, 1, 0, 1}};
    // Lines are stored as separate pairs of end points, so each corner appears twice. The
    // remainder closes the outline: for k = 3 the line runs back to corner 0.
    for (int k = 0; k < 4; ++k) {
        scene.lines.push_back(corners[k]);
        scene.lines.push_back(corners[(k + 1) % 4]);
    }
    scene.triangles = {{-1.25f, -0.78f, 0.0f, 1, 1, 1, 0.3f},
                       {-0.9f, -0.78f, 0.0f, 1, 1, 1, 0.3f},
                       {-1.25f, -0.5f, 0.0f, 1, 1, 1, 0.3f}};
    scene.geometryStamp = 1;
    std::vector<SpriteItem> sprites(1);
    sprites[0].image = filledSprite(QSize(60, 16), QColor(40, 40, 40, 200));
    sprites[0].x = sprites[0].y = 8;
    sprites[0].width = 60;
    sprites[0].height = 16;
    sprites[0].visible = true;

    FieldRhiView view;
    view.setScene(&scene);
    view.setSprites(&sprites);
    view.resize(480, 360);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.grabFramebuffer();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 0);
    saveShot(image, "relief.png");
}

// A solid block seen as the topology draws it: translucent walls and the
// white outline along their edges.
void wallsWithOutlines(FieldScene& scene)
{
    scene.extent = {{2.5f, 1.6f, 0.5f}};
    const float x0 = -0.6f, x1 = 0.6f, y0 = -0.35f, y1 = 0.35f, z0 = -0.25f, z1 = 0.25f;
    const QVector3D base[4] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}};
    auto vertex = [](const QVector3D& p, float r, float g, float b, float a) {
        return ColorVertex{p.x(), p.y(), p.z(), r, g, b, a};
    };
    // Each base edge a-b is raised to z1 and gives one wall of two triangles, a-at-bt and a-bt-b.
    // Four walls make 24 vertices; top and bottom stay open.
    for (int k = 0; k < 4; ++k) {
        const QVector3D a = base[k], b = base[(k + 1) % 4];
        const QVector3D at(a.x(), a.y(), z1), bt(b.x(), b.y(), z1);
        for (const QVector3D& p : {a, at, bt, a, bt, b})
            scene.triangles.push_back(vertex(p, 0.2f, 0.4f, 0.9f, 0.5f));
        // Three lines per wall: the lower edge, the upper edge and the upright at a. The upright
        // at b comes with the next wall, so the block's 12 edges are each added once.
        for (const QVector3D& p : {a, b, at, bt, a, at})
            scene.lines.push_back(vertex(p, 1, 1, 1, 1));
    }
    ++scene.geometryStamp;
}

// Counts pixels with all three channels above 200. The blue walls have little red and stay out,
// which leaves the outlines.
int whitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() > 200 && c.blue() > 200;
        }
    return count;
}

// Walls and outlines share the matrix: after the camera turns, the outlines
// must lie on the walls again, as in a view made at the new camera.
TEST(XvfbFieldView, OutlinesFollowTheWallsWhenTheCameraTurns)
{
    SKIP_WITHOUT_OPENGL_DISPLAY();
    FieldScene scene;
    wallsWithOutlines(scene);
    const std::array<double, 3> none{{0.0, 0.0, 0.0}};
    const std::array<double, 3> turned{{-20.0, 0.0, 35.0}};

    FieldRhiView moved;
    moved.setScene(&scene);
    moved.resize(320, 240);
    moved.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&moved));
    // Grabbed before the turn, so the view has already drawn with the old matrix and could be left
    // holding it.
    const QImage before = moved.grabFramebuffer();
    ASSERT_FALSE(before.isNull());
    moved.setCamera(turned, none, 1.0);
    const QImage after = moved.grabFramebuffer();
    saveShot(after, "outlines_turned.png");

    // The reference: same scene and size, but the turned camera is set before its first frame.
    FieldRhiView fresh;
    fresh.setScene(&scene);
    fresh.setCamera(turned, none, 1.0);
    fresh.resize(320, 240);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    const QImage expected = fresh.grabFramebuffer();
    // The images are compared pixel by pixel, so their sizes must agree first.
    ASSERT_EQ(after.size(), expected.size());

    // Guards the last check, which would also pass if neither view drew any outlines.
    ASSERT_GT(whitePixels(expected), 100) << "the outlines are drawn";
    EXPECT_GT(imagetest::differingPixels(before, after, 8), 1000) << "the camera turned";
    const int stale = imagetest::differingPixels(after, expected, 8);
    // Allows one pixel in 500 to differ, for example 153 of the 76800 in a 320 x 240 image.
    EXPECT_LT(stale, after.width() * after.height() / 500)
        << stale << " pixels differ from a view made at the new camera";
}

} // namespace
