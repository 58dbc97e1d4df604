#pragma once

// A widget that renders through QRhi into an offscreen target and shows the
// result. Qt 6.4 has no public widget for this, and QRhi is private there;
// this offers the part of that widget's interface the field view draws with.
// Only render/ sources include the private QRhi headers; users of this header
// see the QRhi types as declarations.

#include <QColor>
#include <QImage>
#include <QWidget>

#include <memory>

class QRhi;
class QRhiCommandBuffer;
class QRhiRenderTarget;
class QRhiTexture;

namespace umxflux {

class RhiWidget : public QWidget {
    Q_OBJECT
public:
    // Null renders nothing and exists for tests; users choose OpenGL or Vulkan.
    enum class Api { OpenGL, Vulkan, Null };

    explicit RhiWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~RhiWidget() override;

    Api api() const;
    // True while the chosen API could not be had and OpenGL draws instead.
    bool fellBackToOpenGL() const;
    // Takes effect at the next paint; an existing QRhi of another API is
    // released first.
    void setApi(Api api);

    // Requested samples of the colour and depth buffers; the target falls
    // back to 1 where the backend does not offer the count.
    int sampleCount() const;
    void setSampleCount(int samples);

    // The colour the subclass clears its target to. The Null backend reads
    // back no rendered pixels, so its pictures are filled with it.
    QColor clearColor() const;
    void setClearColor(const QColor& color);

    // Null until the first paint of a non-empty widget made one.
    QRhi* rhi() const;
    QRhiRenderTarget* renderTarget() const;
    // The single-sample texture the frame ends in.
    QRhiTexture* colorTexture() const;

    // Renders a frame now and returns it at the widget's size in device
    // pixels; a null image when hidden, empty or without a QRhi.
    QImage grabFramebuffer();

    // Test hook: behaves as a lost device does, releasing the subclass's
    // resources and the QRhi; the next paint starts afresh.
    void simulateDeviceLoss();

protected:
    // Called inside a frame whenever the render target was (re)made: first
    // frame, resize, device-pixel-ratio or sample-count change, new QRhi.
    virtual void initialize(QRhiCommandBuffer* cb);
    virtual void render(QRhiCommandBuffer* cb);
    // Called before the QRhi goes (API change, lost device); not from the
    // destructor, where a subclass deletes its own objects.
    virtual void releaseResources();

    void paintEvent(QPaintEvent* event) override;

private:
    bool createRhi(Api api);
    bool ensureRhi();
    bool ensureTarget(const QSize& pixelSize, qreal dpr);
    bool renderFrame();
    void dropTarget();
    void dropRhi();

    struct State;
    std::unique_ptr<State> d;
};

// The API every field view is made with: OpenGL until the program's start-up
// chooses otherwise, before any window exists.
extern RhiWidget::Api startupRhiApi;

} // namespace umxflux
