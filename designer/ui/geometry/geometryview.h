#pragma once

#include "canvaspainting.h"
#include "canvasselection.h"
#include "canvassnap.h"
#include "epsimages.h"
#include "tplshape.h"

#include <QGraphicsView>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QTransform>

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
    // The zoom and the point in the middle of the view.
    struct Place
    {
        double scale = 0.0; // pixels per mm; 0 for no place
        QPointF centre;     // mm
    };
    Place place() const;
    // Zooms to the place's scale and centres on its point; a view still
    // waiting for its size keeps that point in the middle once it has it.
    void showPlace(const Place &place);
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

    tpl::Port *findPort(int id) const;

    // Selection and direct edits.
    QList<int> selectedIds() const;
    void selectIds(const QList<int> &ids);
    CanvasSelection pickAt(QPoint viewPos) const;
    QList<CanvasHandle> handles() const;
    int handleAt(QPoint viewPos) const;
    QPointF rotationHandlePoint() const;
    void dragHandleTo(QPointF p);
    void beginRotation();
    void rotateTo(QPointF p);
    void moveSelection(QPointF delta);
    void filletSelected(double radius);
    void finishDrawing();
    void deleteSelected();
    void duplicateSelected();
    // Joins polylines and polygons into one shape; the message says what was
    // done or why not.
    bool mergeShapes(const QList<int> &ids, QString *message);
    // What the cursor tip would show now: gesture, notice, snap and eps lines.
    QString tipText();
    // The gesture text followed by the notice, the snap label and the eps
    // under the cursor, each on its own line.
    QString tipLines(QString text);
    // The dimension texts of a selected shape and where they are written:
    // clear of the rulers, of the grips and port discs, of every outline,
    // port line and the domain frame, and of the inside of other shapes;
    // a text with no such place is left out.
    QList<CanvasLabel> dimensionLabels(const tpl::Shape &shape) const;
    // What a text must not cover in any of the boxes (pixels of the
    // viewport): outlines only of the shapes that reach one of them, and
    // the inside of those of them that do not hold `own`.
    CanvasObstacles textObstacles(const QList<QRectF> &boxes, const tpl::Shape *own = nullptr) const;
    // The hint of an empty canvas and where it is written, clear of the
    // domain's frame or on a plate.
    CanvasLabel emptyHint() const;
    // The numbers of both rulers and where they stand; a vertical one is
    // written turned, its box is where it lies on the screen.
    struct RulerLabel
    {
        QString text;
        QRectF box;
        bool vertical = false;
    };
    QList<RulerLabel> rulerLabels() const;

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
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

    void notifyAboutToEdit();
    void notifyEdited();
    void addShape(tpl::Shape &shape);
    void cancelDrawing();
    void updateSceneRect();
    void updateHint();
    bool paintsViewport(const QPainter *painter) const;
    void clipToViewport(QPainter *painter) const;
    void paintBackgroundLayer(QPainter *painter, const QRectF &rect);
    void paintShape(QPainter *painter, const tpl::Shape &shape);
    void paintWallSides(QPainter *painter, const tpl::Shape &shape, bool selected);
    void paintPort(QPainter *painter, const tpl::Port &port);
    // The aperture of a port and, for an active one, the lines of its wave
    // arrow, in mm.
    QLineF portAperture(const tpl::Port &port) const;
    QList<QLineF> portArrow(const tpl::Port &port) const;
    QFont emptyHintFont() const;
    // A tick of a ruler right of or below the corner: its place in pixels
    // along the ruler and the value it stands for, in display units.
    struct RulerTick
    {
        double at = 0.0;
        double value = 0.0;
        bool vertical = false;
    };
    QList<RulerTick> rulerTicks() const;
    void paintDimensions(QPainter *painter, const tpl::Shape &shape);
    void paintHandles(QPainter *painter);
    void paintRotationPreview(QPainter *painter);
    void paintFeedback(QPainter *painter);
    // Draws the gesture in progress when given a painter; returns its tip text.
    QString paintGesture(QPainter *painter);
    void paintTip(QPainter *painter, QPoint devicePos, const QString &text);
    void paintColorBar(QPainter *painter);
    void paintRulers(QPainter *painter);
    void pressSelect(QMouseEvent *event, QPointF p);
    // The widget position lies on a selected shape (any of a group).
    bool liesOnSelection(QPoint viewPos) const;
    void releaseDrag();
    // A short remark in the cursor tip until the pointer moves on, and its
    // whole sentence in the hint line.
    void showNotice(const QString &tip, const QString &hint);
    void refuseBelowGridStep();
    QString gridStepText() const;
    void placePort(QPointF end);
    tpl::Shape newShape(const QString &baseName) const;
    // Drops every reference to deleted shapes or ports from the run plan.
    void forgetIds(const QList<int> &ids);
    QPointF toDevice(QPointF scenePoint) const;
    QPointF toScene(QPointF devicePoint) const;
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
    // Where a press on a grip or an object was, and whether the pointer has
    // left it since: until it does, the press is a click and edits nothing.
    QPoint pressPos;
    bool gestureMoved = false;
    // What a press on the selection picks if it ends as a click: another
    // shape lying there on it. None when the press decided at once.
    CanvasSelection clickPick;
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

    // What the cached background depends on.
    struct BackgroundKey
    {
        QSize size;
        double pixelRatio = 1.0;
        QTransform transform;
        bool grid = false;
        bool readOnly = false;
        double delta = 0.0;
        double xMin = 0.0;
        double xMax = 0.0;
        double yMin = 0.0;
        double yMax = 0.0;
        bool operator==(const BackgroundKey &o) const;
    };
    BackgroundKey backgroundKey;
    QImage backgroundImage;
};
