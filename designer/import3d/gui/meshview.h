#pragma once

#include "mesh.h"
#include "meshsection.h"
#include "sliceplane.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMatrix4x4>
#include <QPoint>
#include <QPointF>
#include <QVector3D>
#include <QWidget>

#include <array>
#include <vector>

class QOpenGLContext;
class QPainter;

namespace import3d {

// The colour of a section plane in the 3-D view and on the dialog's buttons.
QColor planeColor(tpl::SlicePlane plane);

} // namespace import3d

// The 3-D preview of the import dialog: the model in body colours, the three
// axis planes as translucent rectangles through it, and the chosen plane's
// section. Keeps no model of its own; the dialog hands over what it shows.
// Draws through OpenGL where the platform can show an OpenGL widget and the
// display gives a context, and with QPainter elsewhere: a window holding an
// OpenGL widget on a platform that cannot show it (offscreen, whatever
// DISPLAY holds) brings Qt 6.4 down on its first flush after it is exposed.
class MeshView : public QWidget
{
    Q_OBJECT
public:
    explicit MeshView(QWidget *parent = nullptr);
    ~MeshView() override;

    // The mesh stays the caller's and must outlive its showing here.
    void setMesh(const import3d::Mesh *mesh, const QList<QColor> &colors);
    void setBodyColors(const QList<QColor> &colors);
    void setPlane(tpl::SlicePlane plane, double offset);
    void setSection(const import3d::MeshSection &section);
    void refresh();

    double planeOffset(tpl::SlicePlane plane) const;
    std::array<QVector3D, 4> planeQuad(tpl::SlicePlane plane, double offset) const;
    QPointF projectToScreen(const QVector3D &point) const;
    QMatrix4x4 viewMatrix() const;
    QMatrix4x4 projectionMatrix() const;
    // The nearest plane rectangle under a widget position, or -1.
    int planeAt(const QPointF &pos) const;

    double cameraYaw() const { return yaw; }
    double cameraPitch() const { return pitch; }
    double cameraDistance() const { return distance; }
    QVector3D cameraTarget() const { return target; }
    bool hasPlane() const { return planeSet; }
    tpl::SlicePlane currentPlane() const { return plane; }
    const import3d::MeshSection &currentSection() const { return section; }
    QWidget *overlayWidget() const;
    // Whether the picture comes from OpenGL; fixed at construction.
    bool drawsWithOpenGL() const { return canvas != nullptr; }
    // The OpenGL context of the picture, or null (no GL, or not yet shown).
    QOpenGLContext *context() const;
    // The picture as shown, OpenGL or painted.
    QImage grabFramebuffer();
    // Whether this platform can show an OpenGL widget and its display gives
    // a context (asked once).
    static bool openGLAvailable();

    // The buffer contents for a mesh: 10 floats a vertex (position, face
    // normal, colour), the opaque bodies first.
    static std::vector<float> vertexData(const import3d::Mesh *mesh, const QList<QColor> &colors, int *opaqueCount);

signals:
    void planeClicked(tpl::SlicePlane p);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class Canvas;
    class Overlay;

    void resetView();
    void markMeshChanged();
    void paintModel(QPainter &painter);
    void paintOverlay(QPainter &painter);
    double boxDiagonal() const;

    Canvas *canvas = nullptr;
    Overlay *overlay = nullptr;
    const import3d::Mesh *mesh = nullptr;
    QList<QColor> bodyColors;
    import3d::MeshBounds bounds;
    tpl::SlicePlane plane = tpl::SlicePlane::XY;
    double offset = 0.0;
    bool planeSet = false;
    import3d::MeshSection section;
    QVector3D target{0.0f, 0.0f, 0.0f};
    double distance = 100.0;
    double yaw = -35.0;
    double pitch = 25.0;
    QPoint pressPos;
    QPoint lastPos;
    bool dragged = false;
    bool panning = false;
};
