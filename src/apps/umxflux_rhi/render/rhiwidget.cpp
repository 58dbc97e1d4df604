/*
 * Draws a subclass's scene into an offscreen QRhi texture, reads the pixels back and paints them
 * as an ordinary image. Each paint or grab goes through renderFrame(), which makes the QRhi and
 * the target when they are absent or outdated, opens a frame, calls the subclass's initialize() if
 * the target is new and then render(), and ends with the readback. The shared State carries
 * everything between these steps. Teardown runs the other way: subclass resources, target, render
 * pass, QRhi, then the surface or Vulkan instance beneath it.
 */
#include "rhiwidget.h"

#include <QOffscreenSurface>
#include <QPainter>
#include <QSurfaceFormat>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qrhi_p.h>
#include <QtGui/private/qrhigles2_p.h>
#include <QtGui/private/qrhinull_p.h>
#include <qpa/qplatformintegration.h>
#if QT_CONFIG(vulkan)
#include <QVulkanInstance>
#include <QtGui/private/qrhivulkan_p.h>
#endif

namespace umxflux {

// Not read by the constructor below: a new widget starts on OpenGL until setApi() is called.
RhiWidget::Api startupRhiApi = RhiWidget::Api::OpenGL;

struct RhiWidget::State {
    Api api = Api::OpenGL;
    int requestedSamples = 1;
    QColor clearColor = Qt::black;

    // The surface and the Vulkan instance must outlive the QRhi made on
    // them; dropRhi() deletes in that order.
    std::unique_ptr<QOffscreenSurface> fallbackSurface;
#if QT_CONFIG(vulkan)
    std::unique_ptr<QVulkanInstance> vulkan;
#endif
    std::unique_ptr<QRhi> rhi;
    // Without this flag each paint would try to create the backend again and repeat the warning.
    bool rhiFailed = false; // warned once; no retry until the API changes
    bool fellBack = false;  // the API was not available, OpenGL draws instead

    std::unique_ptr<QRhiTexture> colorTex;
    std::unique_ptr<QRhiRenderBuffer> msaaColor;
    std::unique_ptr<QRhiRenderBuffer> depthStencil;
    std::unique_ptr<QRhiTextureRenderTarget> target;
    // Kept across resizes while the sample count stays, so pipelines made
    // for it stay valid.
    std::unique_ptr<QRhiRenderPassDescriptor> renderPass;
    QSize targetSize;
    qreal targetDpr = 0;
    // Survives dropTarget(), because ensureTarget() compares it with the new count to decide
    // whether renderPass can stay.
    int targetSamples = 0;
    // Set with each new QRhi or target and cleared just before initialize(); if the frame cannot
    // begin, it stays set for the next attempt.
    bool needsInitialize = true;

    QImage frame;
};

namespace {

const char* apiName(RhiWidget::Api api)
{
    switch (api) {
    case RhiWidget::Api::OpenGL: return "OpenGL";
    case RhiWidget::Api::Vulkan: return "Vulkan";
    case RhiWidget::Api::Null: return "Null";
    }
    return "?";
}

} // namespace

RhiWidget::RhiWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), d(std::make_unique<State>())
{
    // Every pixel comes from the rendered frame or the clear colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// releaseResources() is not called here: during base destruction a virtual call would reach only
// the empty version of this class.
RhiWidget::~RhiWidget()
{
    // The subclass has deleted its own objects in its destructor already.
    dropTarget();
    d->renderPass.reset();
    d->rhi.reset();
    d->fallbackSurface.reset();
#if QT_CONFIG(vulkan)
    d->vulkan.reset();
#endif
}

RhiWidget::Api RhiWidget::api() const { return d->api; }
bool RhiWidget::fellBackToOpenGL() const { return d->rhi && d->fellBack; }

void RhiWidget::setApi(Api api)
{
    if (api == d->api)
        return;
    // Must run before the API changes hands, while the old QRhi can still release the subclass's
    // objects.
    dropRhi();
    d->api = api;
    d->rhiFailed = false;
    update();
}

int RhiWidget::sampleCount() const { return d->requestedSamples; }

void RhiWidget::setSampleCount(int samples)
{
    samples = qMax(1, samples);
    if (samples == d->requestedSamples)
        return;
    // Only the request is stored; ensureTarget() sees the difference at the next paint and
    // rebuilds the target.
    d->requestedSamples = samples;
    update();
}

QColor RhiWidget::clearColor() const { return d->clearColor; }
// Does not schedule a repaint, so the new colour appears with the next paint that happens for
// another reason.
void RhiWidget::setClearColor(const QColor& color) { d->clearColor = color; }

QRhi* RhiWidget::rhi() const { return d->rhi.get(); }
QRhiRenderTarget* RhiWidget::renderTarget() const { return d->target.get(); }
QRhiTexture* RhiWidget::colorTexture() const { return d->colorTex.get(); }

QImage RhiWidget::grabFramebuffer()
{
    if (!isVisible() || !renderFrame())
        return {};
    return d->frame;
}

void RhiWidget::simulateDeviceLoss()
{
    // renderFrame() takes this same path when the backend reports a lost device.
    dropRhi();
    update();
}

void RhiWidget::initialize(QRhiCommandBuffer*) {}
void RhiWidget::render(QRhiCommandBuffer*) {}
void RhiWidget::releaseResources() {}

void RhiWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (renderFrame())
        painter.drawImage(QPointF(0, 0), d->frame);
    else
        painter.fillRect(rect(), d->clearColor);
}

// Leaves d->rhi set on success. On failure the surface or instance made for the attempt is
// removed, so a second call for another API starts with nothing left over.
bool RhiWidget::createRhi(Api api)
{
    switch (api) {
    case Api::Null: {
        QRhiNullInitParams params;
        d->rhi.reset(QRhi::create(QRhi::Null, &params));
        break;
    }
    case Api::OpenGL: {
        // The frame is read back and painted, so any platform with OpenGL
        // contexts shows it; one without them is never asked for one.
        if (!QGuiApplicationPrivate::platformIntegration()->hasCapability(QPlatformIntegration::OpenGL))
            break;
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        // The surface gets the same 3.3 core format as the context, since the context is made
        // current on it when there is no window.
        d->fallbackSurface.reset(QRhiGles2InitParams::newFallbackSurface(format));
        QRhiGles2InitParams params;
        params.format = format;
        params.fallbackSurface = d->fallbackSurface.get();
        d->rhi.reset(QRhi::create(QRhi::OpenGLES2, &params));
        break;
    }
    case Api::Vulkan: {
#if QT_CONFIG(vulkan)
        // Extensions have to be set before create(). In a build without Vulkan this case does
        // nothing, d->rhi stays null and ensureRhi() turns to OpenGL.
        d->vulkan = std::make_unique<QVulkanInstance>();
        d->vulkan->setExtensions(QRhiVulkanInitParams::preferredInstanceExtensions());
        if (d->vulkan->create()) {
            QRhiVulkanInitParams params;
            params.inst = d->vulkan.get();
            d->rhi.reset(QRhi::create(QRhi::Vulkan, &params));
        }
#endif
        break;
    }
    }
    if (d->rhi)
        return true;
    d->fallbackSurface.reset();
#if QT_CONFIG(vulkan)
    d->vulkan.reset();
#endif
    return false;
}

bool RhiWidget::ensureRhi()
{
    if (d->rhi)
        return true;
    if (d->rhiFailed)
        return false;

    d->fellBack = false;
    if (!createRhi(d->api)) {
        // A machine without a Vulkan driver still shows the field.
        if (d->api == Api::Vulkan && createRhi(Api::OpenGL)) {
            // d->api remains Vulkan, so api() still reports the choice and only fellBackToOpenGL()
            // tells the difference.
            d->fellBack = true;
            qWarning("UmxFlux: the Vulkan rendering backend is not available; drawing with OpenGL");
        } else {
            d->rhiFailed = true;
            qWarning("UmxFlux: the %s rendering backend is not available; the view stays empty",
                     apiName(d->api));
            return false;
        }
    }
    d->needsInitialize = true;
    return true;
}

// Reuses the target when size, pixel ratio and effective sample count all match; otherwise builds
// a new one. The size and sample fields are stored only after everything was created, so a failed
// attempt never counts as a match.
bool RhiWidget::ensureTarget(const QSize& pixelSize, qreal dpr)
{
    // With 8 samples requested and only 1 and 4 offered, this gives 1, not 4.
    const int samples = d->rhi->supportedSampleCounts().contains(d->requestedSamples)
                            ? d->requestedSamples
                            : 1;
    if (d->target && d->targetSize == pixelSize && d->targetDpr == dpr
        && d->targetSamples == samples)
        return true;

    dropTarget();
    if (samples != d->targetSamples)
        d->renderPass.reset();

    // The transfer-source flag is what allows renderFrame() to read the texture back.
    d->colorTex.reset(d->rhi->newTexture(QRhiTexture::RGBA8, pixelSize, 1,
                                         QRhiTexture::RenderTarget
                                             | QRhiTexture::UsedAsTransferSource));
    if (!d->colorTex->create())
        return false;
    QRhiColorAttachment color(d->colorTex.get());
    if (samples > 1) {
        d->msaaColor.reset(d->rhi->newRenderBuffer(QRhiRenderBuffer::Color, pixelSize, samples));
        if (!d->msaaColor->create())
            return false;
        // With multisampling the drawing goes to the renderbuffer and is resolved into colorTex,
        // so the readback uses the same texture in both cases.
        color = QRhiColorAttachment(d->msaaColor.get());
        color.setResolveTexture(d->colorTex.get());
    }
    d->depthStencil.reset(
        d->rhi->newRenderBuffer(QRhiRenderBuffer::DepthStencil, pixelSize, samples));
    if (!d->depthStencil->create())
        return false;

    QRhiTextureRenderTargetDescription desc(color);
    desc.setDepthStencilBuffer(d->depthStencil.get());
    d->target.reset(d->rhi->newTextureRenderTarget(desc));
    // The descriptor comes from the first target with this sample count and is then handed to
    // later ones, which must have compatible attachments.
    if (!d->renderPass)
        d->renderPass.reset(d->target->newCompatibleRenderPassDescriptor());
    d->target->setRenderPassDescriptor(d->renderPass.get());
    if (!d->target->create())
        return false;

    d->targetSize = pixelSize;
    d->targetDpr = dpr;
    d->targetSamples = samples;
    d->needsInitialize = true;
    return true;
}

// Returns true only when d->frame holds a complete new picture. On false the caller must not use
// d->frame, which may still hold an older one.
bool RhiWidget::renderFrame()
{
    if (width() <= 0 || height() <= 0 || !ensureRhi())
        return false;
    const qreal dpr = devicePixelRatioF();
    // A 101 x 50 widget at ratio 1.25 gives 126 x 63 pixels; the lower bound keeps a tiny widget
    // from rounding to zero.
    const QSize pixelSize(qMax(1, qRound(width() * dpr)), qMax(1, qRound(height() * dpr)));
    if (!ensureTarget(pixelSize, dpr)) {
        // Removes a half-built target, so renderTarget() and colorTexture() return null until a
        // later attempt succeeds.
        dropTarget();
        return false;
    }

    QRhiCommandBuffer* cb = nullptr;
    QRhi::FrameOpResult result = d->rhi->beginOffscreenFrame(&cb);
    if (result == QRhi::FrameOpDeviceLost) {
        simulateDeviceLoss();
        return false;
    }
    if (result != QRhi::FrameOpSuccess)
        return false;

    if (d->needsInitialize) {
        d->needsInitialize = false;
        initialize(cb);
    }
    render(cb);

    // Must stay alive until endOffscreenFrame() returns; that call waits for the GPU, so the data
    // is filled in by then.
    QRhiReadbackResult readback;
    QRhiResourceUpdateBatch* batch = d->rhi->nextResourceUpdateBatch();
    batch->readBackTexture(QRhiReadbackDescription(d->colorTex.get()), &readback);
    cb->resourceUpdate(batch);
    result = d->rhi->endOffscreenFrame();
    if (result == QRhi::FrameOpDeviceLost) {
        simulateDeviceLoss();
        return false;
    }
    if (result != QRhi::FrameOpSuccess)
        return false;

    if (d->api == Api::Null) {
        d->frame = QImage(pixelSize, QImage::Format_RGBA8888_Premultiplied);
        d->frame.fill(d->clearColor);
    } else {
        const QSize size = readback.pixelSize;
        // RGBA8 takes four bytes per pixel, so 300 x 150 needs at least 180000 bytes; a shorter
        // buffer would be read past its end below.
        if (size != pixelSize || readback.data.size() < qsizetype(4) * size.width() * size.height())
            return false;
        QImage view(reinterpret_cast<const uchar*>(readback.data.constData()), size.width(),
                    size.height(), QImage::Format_RGBA8888_Premultiplied);
        // The view only borrows the readback's bytes, which end with this function; both branches
        // make an image with its own memory. Backends whose framebuffer has Y pointing up deliver
        // the rows bottom first, hence the flip.
        d->frame = d->rhi->isYUpInFramebuffer() ? view.mirrored() : view.copy();
    }
    // Makes drawImage() in paintEvent() cover the widget's logical size instead of the larger
    // pixel size.
    d->frame.setDevicePixelRatio(dpr);
    return true;
}

// Releases the target before the buffers it refers to, and leaves the render pass alone so that a
// resize can reuse it.
void RhiWidget::dropTarget()
{
    d->target.reset();
    d->depthStencil.reset();
    d->msaaColor.reset();
    d->colorTex.reset();
    d->targetSize = QSize();
    d->targetDpr = 0;
}

void RhiWidget::dropRhi()
{
    if (!d->rhi)
        return;
    // The subclass goes first, because its buffers and pipelines belong to the QRhi deleted below.
    releaseResources();
    dropTarget();
    d->renderPass.reset();
    d->targetSamples = 0;
    d->rhi.reset();
    d->fallbackSurface.reset();
#if QT_CONFIG(vulkan)
    d->vulkan.reset();
#endif
    d->frame = QImage();
    d->needsInitialize = true;
}

} // namespace umxflux
