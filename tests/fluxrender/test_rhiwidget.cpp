/*
 * Checks the life cycle of the widget that owns a QRhi and its render target: when they are made,
 * rebuilt and released, and what a grabbed frame contains. Test widgets override the initialize,
 * render and releaseResources hooks and count the calls. The Null backend covers the life cycle
 * without a display. The tests that need real pixels use OpenGL and skip themselves where no such
 * display exists. A grab drives the sequence: it makes the QRhi and target if needed, calls
 * initialize for a new target, then render, and reads the picture back.
 */
#include "renderenvironment.h"
#include "rhiwidget.h"
#include "shaderpack.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QtGui/private/qrhi_p.h>

#include <gtest/gtest.h>

#include <memory>

using umxflux::RhiWidget;

namespace {

const QColor kClear(10, 14, 22);

// Clears its target and counts the calls the widget makes.
class ClearWidget : public RhiWidget {
public:
    explicit ClearWidget(Api api)
    {
        setApi(api);
        setClearColor(kClear);
    }

    int initializes = 0;
    int renders = 0;
    int releases = 0;
    // Noted inside the release hook, because afterwards rhi() is null and the order could no
    // longer be seen.
    bool rhiAliveAtRelease = false;
    qreal fakeRatio = 0; // 0: the screen's own

protected:
    void initialize(QRhiCommandBuffer*) override { ++initializes; }
    void render(QRhiCommandBuffer* cb) override
    {
        ++renders;
        // An empty pass is enough to fill the target, since the clear happens when the pass
        // begins. Depth is cleared to 1, the far end, and stencil to 0.
        cb->beginPass(renderTarget(), kClear, {1.0f, 0});
        cb->endPass();
    }
    void releaseResources() override
    {
        ++releases;
        rhiAliveAtRelease = rhi() != nullptr;
    }
    // Lets a test change the pixel ratio without a second screen. Other metrics go to the base
    // class, as does everything while fakeRatio is 0.
    int metric(PaintDeviceMetric m) const override
    {
        if (fakeRatio > 0 && m == PdmDevicePixelRatio)
            return int(fakeRatio);
        // Qt asks for this metric as an integer multiplied by a fixed scale and divides it again,
        // which is how fractional ratios survive the int return type.
        if (fakeRatio > 0 && m == PdmDevicePixelRatioScaled)
            return int(fakeRatio * devicePixelRatioFScale());
        return RhiWidget::metric(m);
    }
};

// Counts the pixels of the image that differ from the colour by more than
// the tolerance in any channel.
int pixelsOff(const QImage& image, const QColor& color, int tolerance = 0)
{
    // Alpha is not compared. An image without pixels gives 0, so callers first assert that the
    // grab is not null.
    int off = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) > tolerance
                || std::abs(c.green() - color.green()) > tolerance
                || std::abs(c.blue() - color.blue()) > tolerance)
                ++off;
        }
    return off;
}

class NullRhiWidget : public ::testing::Test {
protected:
    NullRhiWidget()
    {
        widget.resize(64, 48);
        // A widget that is not shown gives no frame, so the fixture shows it before the first
        // grab.
        widget.show();
    }
    ClearWidget widget{RhiWidget::Api::Null};
};

TEST_F(NullRhiWidget, GrabRendersAFrameInTheClearColourAtTheWidgetSize)
{
    const QImage image = widget.grabFramebuffer();
    ASSERT_FALSE(image.isNull());
    ASSERT_NE(widget.rhi(), nullptr);
    EXPECT_STREQ(widget.rhi()->backendName(), "Null");
    // The size of the picture is in device pixels: 64 x 48 at ratio 1, 128 x 96 at ratio 2.
    EXPECT_EQ(image.size(), QSize(64, 48) * widget.devicePixelRatioF());
    EXPECT_EQ(pixelsOff(image, kClear), 0);
    EXPECT_EQ(widget.initializes, 1);
    // This one frame is the grab's own; show() has not rendered by this point.
    EXPECT_EQ(widget.renders, 1);

    // An unchanged target is not made again.
    widget.grabFramebuffer();
    EXPECT_EQ(widget.initializes, 1);
    EXPECT_EQ(widget.renders, 2);
    EXPECT_EQ(widget.releases, 0);
}

TEST_F(NullRhiWidget, ResizeRebuildsTheTargetButKeepsItsRenderPass)
{
    widget.grabFramebuffer();
    // A pipeline is built against a render pass descriptor. TriangleWidget keeps its pipeline when
    // initialize is called again, which works only because the descriptor survives a resize.
    const QRhiRenderPassDescriptor* pass = widget.renderTarget()->renderPassDescriptor();
    widget.resize(100, 30);
    const QImage image = widget.grabFramebuffer();
    EXPECT_EQ(widget.initializes, 2);
    EXPECT_EQ(widget.renderTarget()->pixelSize(), QSize(100, 30) * widget.devicePixelRatioF());
    EXPECT_EQ(image.size(), widget.renderTarget()->pixelSize());
    // Pipelines made for the old target stay valid.
    EXPECT_EQ(widget.renderTarget()->renderPassDescriptor(), pass);
}

TEST_F(NullRhiWidget, PixelRatioChangeRebuildsTheTarget)
{
    widget.grabFramebuffer();
    // The logical size stays 64 x 48 and no resize event is sent, so the grab itself has to notice
    // that the target no longer fits.
    widget.fakeRatio = 2;
    const QImage image = widget.grabFramebuffer();
    EXPECT_EQ(widget.initializes, 2);
    EXPECT_EQ(image.size(), QSize(128, 96));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_EQ(widget.renderTarget()->pixelSize(), QSize(128, 96));
}

TEST_F(NullRhiWidget, LostDeviceReleasesBeforeTheRhiGoesThenStartsAfresh)
{
    widget.grabFramebuffer();
    widget.simulateDeviceLoss();
    // Buffers and pipelines belong to the QRhi that made them and must be destroyed before it,
    // hence the check that it was still alive in the hook.
    EXPECT_EQ(widget.releases, 1);
    EXPECT_TRUE(widget.rhiAliveAtRelease);
    EXPECT_EQ(widget.rhi(), nullptr);
    EXPECT_EQ(widget.renderTarget(), nullptr);

    EXPECT_FALSE(widget.grabFramebuffer().isNull());
    // The new device means a new target, so initialize runs again and a widget can recreate what
    // it released.
    EXPECT_EQ(widget.initializes, 2);
    EXPECT_NE(widget.rhi(), nullptr);
}

TEST_F(NullRhiWidget, ApiChangeReleasesTheOldRhi)
{
    widget.grabFramebuffer();
    // The old QRhi goes at once, but the new one is not made here. The test therefore needs no
    // OpenGL.
    widget.setApi(RhiWidget::Api::OpenGL);
    EXPECT_EQ(widget.releases, 1);
    EXPECT_EQ(widget.rhi(), nullptr);
}

TEST(RhiWidget, NoFrameWhenHiddenOrEmpty)
{
    ClearWidget hidden(RhiWidget::Api::Null);
    hidden.resize(32, 32);
    EXPECT_TRUE(hidden.grabFramebuffer().isNull());

    ClearWidget empty(RhiWidget::Api::Null);
    empty.resize(0, 0);
    empty.show();
    EXPECT_TRUE(empty.grabFramebuffer().isNull());
    // With no area to draw, the widget does not even create a QRhi.
    EXPECT_EQ(empty.rhi(), nullptr);
    EXPECT_EQ(empty.renders, 0);
}

// A Qt message handler is a plain function without a context argument, so the count has to be
// global.
int g_warnings = 0;
void countWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Qt may print its own warnings when a backend fails; the prefix keeps them out of the count.
    if (type == QtWarningMsg && text.startsWith(QLatin1String("UmxFlux:")))
        ++g_warnings;
}

// Where the chosen backend cannot be made the view stays empty and says so
// once, however often it is painted.
TEST(RhiWidget, UnavailableBackendWarnsOnceAndGrabsNothing)
{
    if (onOpenGLDisplay())
        GTEST_SKIP() << "OpenGL is available on this display";
    for (RhiWidget::Api api : {RhiWidget::Api::OpenGL, RhiWidget::Api::Vulkan}) {
        SCOPED_TRACE(int(api));
        ClearWidget widget(api);
        widget.resize(32, 32);
        widget.show();
        // The count starts again for each backend, as each has a new widget that may warn once.
        g_warnings = 0;
        const QtMessageHandler previous = qInstallMessageHandler(countWarning);
        const QImage first = widget.grabFramebuffer();
        const QImage second = widget.grabFramebuffer();
        // Restored before the checks, so that the continue below cannot leave the counting handler
        // installed.
        qInstallMessageHandler(previous);
        if (widget.rhi())
            continue; // this platform offers the backend without a display
        EXPECT_TRUE(first.isNull());
        EXPECT_TRUE(second.isNull());
        EXPECT_EQ(g_warnings, 1);
        EXPECT_EQ(widget.renders, 0);
    }
}

// Draws one orange triangle through the baked colour program.
class TriangleWidget : public ClearWidget {
public:
    TriangleWidget() : ClearWidget(Api::OpenGL) { setSampleCount(4); }
    // A base class destructor cannot reach this override through a virtual call, so the release is
    // made here, while the members and the base are still intact.
    ~TriangleWidget() override { releaseResources(); }

    // Seven floats a vertex: position x, y, z and colour r, g, b, a. The colour 1, 0.5, 0 is the
    // orange the pixel test looks for.
    static constexpr float kVertices[] = {
        -0.8f, -0.8f, 0.0f, 1.0f, 0.5f, 0.0f, 1.0f, //
        0.8f,  -0.8f, 0.0f, 1.0f, 0.5f, 0.0f, 1.0f, //
        0.0f,  0.8f,  0.0f, 1.0f, 0.5f, 0.0f, 1.0f, //
    };

protected:
    void initialize(QRhiCommandBuffer* cb) override
    {
        ClearWidget::initialize(cb);
        // A resize calls initialize again. The resources do not depend on the target's size, so
        // they are kept; after a release the pipeline is null and the whole set is built anew.
        if (pipeline)
            return;
        vertices.reset(rhi()->newBuffer(QRhiBuffer::Immutable, QRhiBuffer::VertexBuffer,
                                        sizeof(kVertices)));
        vertices->create();
        // 64 bytes hold one 4 x 4 float matrix.
        uniforms.reset(rhi()->newBuffer(QRhiBuffer::Dynamic, QRhiBuffer::UniformBuffer, 64));
        uniforms->create();
        bindings.reset(rhi()->newShaderResourceBindings());
        bindings->setBindings({QRhiShaderResourceBinding::uniformBuffer(
            0, QRhiShaderResourceBinding::VertexStage, uniforms.get())});
        bindings->create();
        pipeline.reset(rhi()->newGraphicsPipeline());
        pipeline->setShaderStages(
            {{QRhiShaderStage::Vertex, umxflux::loadShader(QStringLiteral("color.vert"))},
             {QRhiShaderStage::Fragment, umxflux::loadShader(QStringLiteral("color.frag"))}});
        QRhiVertexInputLayout layout;
        // The stride is 7 * 4 = 28 bytes, and the colour starts after the three position floats,
        // at 3 * 4 = 12. The attribute locations 0 and 1 must match the inputs of the color.vert
        // shader.
        layout.setBindings({{28}});
        layout.setAttributes({{0, 0, QRhiVertexInputAttribute::Float3, 0},
                              {0, 1, QRhiVertexInputAttribute::Float4, 12}});
        pipeline->setVertexInputLayout(layout);
        // Sample count and render pass must agree with the target the pipeline draws into.
        pipeline->setSampleCount(renderTarget()->sampleCount());
        pipeline->setShaderResourceBindings(bindings.get());
        pipeline->setRenderPassDescriptor(renderTarget()->renderPassDescriptor());
        pipelineMade = pipeline->create();
        // The new vertex buffer is empty. After a lost device the flag would still be true from
        // the old buffer, and the upload would be skipped.
        uploaded = false;
    }
    void render(QRhiCommandBuffer* cb) override
    {
        // Counts here instead of calling the base version, which would record a pass of its own.
        ++renders;
        QRhiResourceUpdateBatch* batch = rhi()->nextResourceUpdateBatch();
        if (!uploaded) {
            // Copies as many bytes as the buffer is long, so the buffer size must stay equal to
            // sizeof(kVertices).
            batch->uploadStaticBuffer(vertices.get(), kVertices);
            uploaded = true;
        }
        // The vertices follow OpenGL's clip space, y up; this matrix adapts them to the backend in
        // use.
        const QMatrix4x4 mvp = rhi()->clipSpaceCorrMatrix();
        batch->updateDynamicBuffer(uniforms.get(), 0, 64, mvp.constData());
        const QSize size = renderTarget()->pixelSize();
        // The uploads go in with the start of the pass, as resource updates may not be recorded
        // inside one.
        cb->beginPass(renderTarget(), kClear, {1.0f, 0}, batch);
        cb->setGraphicsPipeline(pipeline.get());
        cb->setViewport({0, 0, float(size.width()), float(size.height())});
        cb->setShaderResources();
        const QRhiCommandBuffer::VertexInput input(vertices.get(), 0);
        cb->setVertexInput(0, 1, &input);
        cb->draw(3);
        cb->endPass();
    }
    void releaseResources() override
    {
        ClearWidget::releaseResources();
        // Users go before what they use: the pipeline refers to the bindings, and these to the
        // uniform buffer. The null pipeline also tells initialize to build again.
        pipeline.reset();
        bindings.reset();
        uniforms.reset();
        vertices.reset();
    }

public:
    bool pipelineMade = false;

private:
    std::unique_ptr<QRhiBuffer> vertices;
    std::unique_ptr<QRhiBuffer> uniforms;
    std::unique_ptr<QRhiShaderResourceBindings> bindings;
    std::unique_ptr<QRhiGraphicsPipeline> pipeline;
    bool uploaded = false;
};

// GTEST_SKIP returns from the function it stands in, so this has to be used directly in a test
// body, before any widget is made.
#define SKIP_WITHOUT_OPENGL_DISPLAY()                                                        \
    if (!onOpenGLDisplay())                                                                  \
    GTEST_SKIP() << "needs a display with OpenGL (run by the fluxrender_pixels entry)"

TEST(XvfbRhiWidget, OpenGLClearReachesEveryPixel)
{
    SKIP_WITHOUT_OPENGL_DISPLAY();
    ClearWidget widget(RhiWidget::Api::OpenGL);
    widget.setSampleCount(4);
    widget.resize(80, 60);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const QImage image = widget.grabFramebuffer();
    ASSERT_FALSE(image.isNull());
    EXPECT_STREQ(widget.rhi()->backendName(), "OpenGL");
    EXPECT_EQ(widget.renderTarget()->sampleCount(), 4);
    const int w = image.width() - 1, h = image.height() - 1;
    // The centre and corners name the place of a failure; the count afterwards covers the whole
    // picture.
    for (const QPoint p : {QPoint(w / 2, h / 2), QPoint(0, 0), QPoint(w, 0), QPoint(0, h),
                           QPoint(w, h)})
        EXPECT_EQ(image.pixelColor(p), kClear) << p.x() << "," << p.y();
    EXPECT_EQ(pixelsOff(image, kClear), 0);
}

// A machine without a Vulkan driver still gets a drawn view, through
// OpenGL, and the widget says it fell back.
TEST(XvfbRhiWidget, VulkanWithoutADriverFallsBackToOpenGL)
{
    SKIP_WITHOUT_OPENGL_DISPLAY();
    ClearWidget widget(RhiWidget::Api::Vulkan);
    widget.resize(80, 60);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const QImage image = widget.grabFramebuffer();
    ASSERT_FALSE(image.isNull());
    if (QLatin1String(widget.rhi()->backendName()) == QLatin1String("Vulkan"))
        GTEST_SKIP() << "this machine has a Vulkan driver";
    EXPECT_TRUE(widget.fellBackToOpenGL());
    EXPECT_STREQ(widget.rhi()->backendName(), "OpenGL");
    EXPECT_EQ(widget.api(), RhiWidget::Api::Vulkan) << "the choice itself stays";
    EXPECT_GT(widget.renders, 0);
    EXPECT_EQ(pixelsOff(image, kClear), 0);

    // The flag must report a fallback, not merely that OpenGL is in use.
    ClearWidget opengl(RhiWidget::Api::OpenGL);
    opengl.resize(20, 20);
    opengl.show();
    ASSERT_FALSE(opengl.grabFramebuffer().isNull());
    EXPECT_FALSE(opengl.fellBackToOpenGL());
}

// The triangle's apex points up: a picture read back upside down would put
// the wide base at the top.
TEST(XvfbRhiWidget, TriangleThroughABakedPackIsDrawnUpright)
{
    SKIP_WITHOUT_OPENGL_DISPLAY();
    TriangleWidget widget;
    widget.setWindowTitle(QStringLiteral("UmxFlux rendering check"));
    widget.resize(240, 180);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const QImage image = widget.grabFramebuffer();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(widget.pipelineMade);
    const QColor orange(255, 128, 0);
    // Takes fractions of the picture, so the points hold at any pixel ratio; y runs downwards.
    auto at = [&](double fx, double fy) {
        return image.pixelColor(int(fx * (image.width() - 1)), int(fy * (image.height() - 1)));
    };
    // The green value 0.5 is 127.5 in 8 bits and may round either way, so one step of difference
    // is allowed.
    auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1
               && std::abs(a.blue() - b.blue()) <= 1;
    };
    EXPECT_TRUE(near(at(0.5, 0.5), orange)) << at(0.5, 0.5).name().toStdString();
    // This is (-0.7, -0.7) in clip space, where the triangle reaches 0.75 to each side. The
    // mirrored point at the top is outside, as the width there is only 0.05, so a flipped picture
    // fails both checks.
    EXPECT_TRUE(near(at(0.15, 0.85), orange)) << at(0.15, 0.85).name().toStdString();
    EXPECT_EQ(at(0.15, 0.15), kClear);
    EXPECT_EQ(at(0.0, 0.0), kClear);
    EXPECT_EQ(at(1.0, 1.0), kClear);

    // For a look by eye: the frame and the whole Xvfb screen.
    const QString shots = qEnvironmentVariable("UMXFLUX_SHOT_DIR");
    if (!shots.isEmpty()) {
        // Lets the window's pending paints run, so that the screen picture can show them.
        QCoreApplication::processEvents();
        image.save(QDir(shots).filePath(QStringLiteral("triangle_frame.png")));
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(shots).filePath(QStringLiteral("triangle_screen.png")));
    }
}

} // namespace
