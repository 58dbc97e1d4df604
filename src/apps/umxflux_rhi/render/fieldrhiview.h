#pragma once

// The drawing surface of one field pane: renders the pane's scene and turns
// mouse and wheel input into requests that the pane answers by changing its
// view and pushing the camera back.

#include "rhiwidget.h"
#include "viewcamera.h"

#include <QPointF>

#include <vector>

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

signals:
    void rotateRequested(double dx, double dy);
    void panRequested(double dx, double dy);
    void zoomRequested(double factor);
    void doubleClicked();
    void rightClicked(QPoint globalPos);
    void probeRequested(QPointF px);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    const FieldScene* scene_ = nullptr;
    const std::vector<SpriteItem>* sprites_ = nullptr;

    ViewCamera camera_;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPointF lastPos_;
    QPointF pressPos_;
    bool dragged_ = false;
};

} // namespace umxflux
