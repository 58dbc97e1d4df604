#pragma once

// The drawing surface of one field pane: renders the pane's scene and turns
// mouse and wheel input into requests that the pane answers by changing its
// view and pushing the camera back.

#include "framerate.h"
#include "rhiwidget.h"
#include "viewcamera.h"

#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QRhiResourceUpdateBatch;

namespace umxflux {

struct FieldScene;
struct SpriteItem;

class FieldRhiView : public RhiWidget {
    Q_OBJECT
public:
    explicit FieldRhiView(QWidget* parent = nullptr);
    ~FieldRhiView() override;

    // Not owned; the pane keeps both alive as long as the view.
    void setScene(const FieldScene* scene);
    void setSprites(const std::vector<SpriteItem>* sprites);

    const ViewCamera& camera() const { return camera_; }
    void setCamera(const std::array<double, 3>& rotation,
                   const std::array<double, 3>& translation, double scale);
    void panBy(double dx, double dy);
    void resetPan();

    // Without the clip-space correction of the backend.
    QMatrix4x4 viewProjection() const;
    bool projectToWidget(const QVector3D& point, QPointF* out) const;
    bool unprojectToPlane(const QPointF& px, QVector3D* out) const;

    // The QRhi backend: "OpenGL", "Vulkan" or "Null"; empty before the first frame.
    QString backendName() const { return backendName_; }
    // Frames per second over the last whole second; 0 until one has passed.
    double fps() const { return frameRate_.fps; }

    // What the last frame sent and drew, for tests.
    struct FrameRecord {
        int bufferUploads = 0;
        int textureUploads = 0;
        bool meshRebuilt = false;
        // Sprite index and byte offset of its quad in the shared buffer.
        std::vector<std::pair<int, std::uint32_t>> sprites;
    };
    const FrameRecord& lastFrame() const { return lastFrame_; }

signals:
    void rotateRequested(double dx, double dy);
    void panRequested(double dx, double dy);
    void zoomRequested(double factor);
    void doubleClicked();
    void rightClicked(QPoint globalPos);
    void probeRequested(QPointF px);
    void frameRendered();
    void backendChanged(QString name);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void initialize(QRhiCommandBuffer* cb) override;
    void render(QRhiCommandBuffer* cb) override;
    void releaseResources() override;

private:
    struct Gpu;
    void releaseAll();
    void createResources();
    void rebuildMesh(QRhiResourceUpdateBatch* batch, int nx, int ny);

    const FieldScene* scene_ = nullptr;
    const std::vector<SpriteItem>* sprites_ = nullptr;

    ViewCamera camera_;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPointF lastPos_;
    QPointF pressPos_;
    bool dragged_ = false;

    std::unique_ptr<Gpu> gpu_;
    QString backendName_;
    FrameRate frameRate_;
    FrameRecord lastFrame_;
};

} // namespace umxflux
