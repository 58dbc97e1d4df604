#include "fieldrhiview.h"

#include "fieldscene.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace umxflux {

namespace {

// Moves further than this from the press point make a right press a drag
// rather than a click.
constexpr double kClickSlop = 4.0;
constexpr double kWheelBase = 1.0015;

int saturatedRound(double v)
{
    return int(std::clamp(std::round(v), double(INT_MIN), double(INT_MAX)));
}

} // namespace

FieldRhiView::FieldRhiView(QWidget* parent) : RhiWidget(parent)
{
    setSampleCount(4);
    setClearColor(QColor(10, 14, 22));
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
}

FieldRhiView::~FieldRhiView() = default;

void FieldRhiView::setScene(const FieldScene* scene)
{
    scene_ = scene;
    update();
}

void FieldRhiView::setSprites(const std::vector<SpriteItem>* sprites)
{
    sprites_ = sprites;
    update();
}

void FieldRhiView::setCamera(const std::array<double, 3>& rotation,
                             const std::array<double, 3>& translation, double scale)
{
    camera_.rotation = rotation;
    camera_.translation = translation;
    camera_.scale = scale;
    update();
}

void FieldRhiView::panBy(double dx, double dy)
{
    camera_.pan[0] += dx;
    camera_.pan[1] += dy;
    update();
}

void FieldRhiView::resetPan()
{
    camera_.pan = {{0.0, 0.0}};
    update();
}

QMatrix4x4 FieldRhiView::viewProjection() const
{
    return cameraMatrix(scene_, camera_, double(std::max(width(), 1)) / std::max(height(), 1));
}

bool FieldRhiView::projectToWidget(const QVector3D& point, QPointF* out) const
{
    return umxflux::projectToWidget(viewProjection(), QSizeF(size()), point, out);
}

bool FieldRhiView::unprojectToPlane(const QPointF& px, QVector3D* out) const
{
    return umxflux::unprojectToPlane(viewProjection(), QSizeF(size()), px, out);
}

void FieldRhiView::mousePressEvent(QMouseEvent* event)
{
    dragButton_ = event->button();
    lastPos_ = pressPos_ = event->position();
    dragged_ = false;
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
        emit probeRequested(event->position());
        dragButton_ = Qt::NoButton;
    }
    event->accept();
}

void FieldRhiView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragButton_ == Qt::NoButton)
        return;
    const QPointF pos = event->position();
    const QPointF delta = pos - lastPos_;
    if (std::abs(pos.x() - pressPos_.x()) + std::abs(pos.y() - pressPos_.y()) > kClickSlop)
        dragged_ = true;
    lastPos_ = pos;
    if (dragButton_ == Qt::LeftButton) {
        emit rotateRequested(delta.x(), delta.y());
    } else if (dragButton_ == Qt::RightButton || dragButton_ == Qt::MiddleButton) {
        emit panRequested(2.0 * delta.x() / std::max(width(), 1),
                          -2.0 * delta.y() / std::max(height(), 1));
    }
}

void FieldRhiView::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragButton_ == Qt::RightButton && !dragged_ && event->button() == Qt::RightButton) {
        const QPointF global = event->globalPosition();
        emit rightClicked(QPoint(saturatedRound(global.x()), saturatedRound(global.y())));
    }
    dragButton_ = Qt::NoButton;
}

void FieldRhiView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void FieldRhiView::wheelEvent(QWheelEvent* event)
{
    emit zoomRequested(std::pow(kWheelBase, double(event->angleDelta().y())));
    event->accept();
}

} // namespace umxflux
