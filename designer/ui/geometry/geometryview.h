#pragma once

#include "canvasselection.h"
#include "canvassnap.h"
#include "epsimages.h"
#include "tplshape.h"

#include <QGraphicsView>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QString>

class QGraphicsScene;

namespace tpl {
struct Port;
struct Project;
} // namespace tpl

// The drawing canvas of one project, in mm with y up. Nothing lives in the
// scene: everything is painted from the project on every repaint. The
// project belongs to the wizard; the canvas keeps a pointer to it.
class GeometryView : public QGraphicsView
{
    Q_OBJECT
public:
    enum Tool { Select = 0, Rectangle = 1, Line = 2, Polygon = 3, Circle = 4, Sector = 5, Arc = 6, Port = 7 };
    Q_ENUM(Tool)
    using SnapResult = ::SnapResult;

    explicit GeometryView(QWidget *parent = nullptr);

    void setProject(tpl::Project *project);
    tpl::Project *currentProject() const { return project; }
    void setTool(Tool t);
    Tool currentTool() const { return tool; }
    void setGridVisible(bool on);
    void setSnapEnabled(bool on);
    void setUnits(int unit);
    void zoomIn();
    void zoomOut();
    void fitToDomain();
    void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly; }
    static QPixmap renderThumbnail(const tpl::Project &project, QSize size);

    void setSelection(CanvasSelection s);
    CanvasSelection currentSelection() const { return selection; }

    // Pixels per mm.
    double viewScale() const;
    // Pixels per mm of the fitted domain; zoom stays within 1e-3..1e4 of it.
    double fitScale() const;
    double gridStep() const;
    int nextFreeId() const;
    QString nextPortName() const;
    QString nextShapeName(const QString &base) const;
    int nearestDomainSide(QPointF p, double *along) const;
    int portSideForDrag(QPointF from, QPointF to) const;
    QPointF portCentre(const tpl::Port &port) const;

    CanvasSelection hitTestShape(const tpl::Shape &shape, QPoint devicePos) const;
    QList<QPointF> arcThroughPoints(QPointF pointer) const;
    tpl::Shape *findShape(int id) const;

    SnapResult snap(QPointF scenePos, bool withObjects) const;
    QPointF snapPoint(QPointF scenePos) const;
    QPointF snapAt(QPoint viewPos);

    const EpsImageEntry *epsImage(const tpl::Shape &shape);
    int epsImageResolution() const;
    bool epsAt(QPointF point, double *value, QString *name = nullptr);

signals:
    void aboutToEdit();
    void projectEdited();
    void selectionChanged();
    void toolChanged(GeometryView::Tool t);
    void cursorMoved(QPointF mmPos);
    void hintChanged(QString text);
    void editRequested(int id);
    void mergeRequested();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

    void notifyAboutToEdit();
    void notifyEdited();
    void addShape(tpl::Shape &shape);
    void cancelDrawing();
    void updateSceneRect();
    void updateHint();
    void paintEpsFills(QPainter *painter);
    void paintColorBar(QPainter *painter);
    void paintRulers(QPainter *painter);
    // Scales the view by factor within the zoom bounds.
    void zoomBy(double factor);

    tpl::Project *project = nullptr;
    QGraphicsScene *scene = nullptr;
    Tool tool = Select;
    CanvasSelection selection;
    QList<int> multiSelection;
    bool gridVisible = true;
    bool snapEnabled = true;
    bool readOnly = false;
    int units = 0;
    QPointF cursorPoint;
    QPointF snappedPoint;
    bool cursorInside = false;
    bool panning = false;
    QPoint panAnchor;
    bool dragging = false;
    QPointF dragAnchor;
    bool moving = false;
    int activeHandle = -1;
    QPointF moveAnchor;
    QList<QPointF> points;
    QPointF sectorCentre;
    double sectorRadius = 0.0;
    double sectorStart = 0.0;
    bool sectorSpanPhase = false;
    int portSide = 0;
    bool shiftHeld = false;
    tpl::Shape rotationStartShape;
    QPointF rotationPivot;
    double rotationStartAngle = 0.0;
    EpsImageCache epsImages;
    QPointF snapTarget;
    bool snapped = false;
    QString snapLabel;
    int editedId = -1;
    QString notice;
};
