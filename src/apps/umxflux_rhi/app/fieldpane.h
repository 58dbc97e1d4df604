// One field window: joins a field document to one copy of the view
// parameters, keeps what is shown (frame, data window, probe, value ranges)
// and turns every change into a new scene for its child renderer.
//
// The state is public for reading: the main window takes the frame index,
// the playing flag, the ranges and the status texts from it, and passes
// pointers to the switches of `settings` to toggleFlag. Only the pane's own
// operations write it.
#pragma once

#include "fieldscene.h"
#include "viewsettings.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace umxflux {

class FieldDocument;
class FieldRhiView;
struct FieldFrame;

// A text placed at a scene point; align 0 starts right of the anchor, 1 is
// centred on it, 2 ends left of it.
struct LabelRecord
{
    float x = 0, y = 0, z = 0;
    QString text;
    QColor color;
    int align = 0;
};

// One row of the levels dock: a colour and the lower value of its band.
struct ColorLevel
{
    QColor color;
    double value = 0;
};

// The sprite slots of a pane.
enum SpriteSlot { SpriteLabels = 0, SpriteInfo = 1, SpriteFieldLegend = 2, SpriteEpsLegend = 3, SpriteMessage = 4 };
constexpr int kSpriteSlots = 5;

class FieldPane : public QWidget
{
    Q_OBJECT

public:
    FieldPane(std::shared_ptr<FieldDocument> document, const ViewSettings &settings, QWidget *parent = nullptr);
    ~FieldPane() override;

    QString fileName() const;
    int frameCount() const;
    bool hasPlasmaMaps() const;
    int effectiveEpsType() const;
    // A topology is loaded and lies on the grid of frame 0.
    bool hasTopology() const;
    QString topologyMessage() const;
    QImage grabImage();
    std::vector<ColorLevel> levelTable() const;

    void setFrameIndex(int index);
    void stepFrame(int delta);
    void setPlaying(bool on);
    void setSpeed(int fps);
    void setGain(double factor);
    void setViewSettings(const ViewSettings &s);
    void toggleFlag(bool *flag);
    void setEpsType(int type);
    // 0 in along X and Y, 1 in along X, 2 in along Y, 3 out along X and Y,
    // 4 out along X, 5 out along Y.
    void zoomWindow(int mode);
    void rotateBy(int axis, double degrees);
    void translateBy(int axis, double amount);
    void arrowStep(int dx, int dy);
    void resetView();
    void resetCamera();
    void resetLimits();
    void reread();
    // The last step of every view operation: camera, optional rebuild,
    // status, save, signal.
    void viewChanged(bool rebuild);
    void rebuildAll();
    void onFramesChanged();
    void onFrameArrived(int index);

    // Scene builders, in the order a rebuild runs them.
    void updateWindow();
    void loadFrameValues();
    void updateLimits();
    void buildEpsLayer();
    void buildScene();
    void drawLabels();
    void paintOverlay(bool rangeUnchanged);
    void updateStatus();
    // One vertical value axis at the window's left edge, at window y.
    void addValueAxis(const QString &title, double y, double low, double high);
    // Paints one colour legend into a sprite slot whose right edge is at
    // `rightEdge`; its width, 0 when not shown.
    double paintLegend(int slot, bool show, int kind, const LevelColors &colors, int levels, double low, double high,
                       double rightEdge, bool modulus, const QString &title);
    // The body lines of the information block; empty when it is not shown.
    QStringList infoLines() const;
    // The message over the middle of the view; no title when there is none.
    struct CentreMessage
    {
        QString title;
        QString body;
        bool warning = false;
    };
    CentreMessage centreMessage() const;

    // Scene coordinates of a window length (from the grid origin) and of a
    // field value.
    double sceneX(double x) const;
    double sceneY(double y) const;
    double sceneZ(double v) const;

    std::shared_ptr<FieldDocument> document;
    ViewSettings settings;
    FieldRhiView *rhiView = nullptr;
    FieldScene scene;
    std::vector<LabelRecord> labels;
    std::vector<SpriteItem> sprites;
    int frameIndex = 0;
    bool playing = false;
    bool followNewest = true;
    QTimer animationTimer;
    int gridNodesX = 0, gridNodesY = 0;
    int windowFirstX = 0, windowFirstY = 0;
    int strideX = 1, strideY = 1;
    double delta = 0.001;
    double windowXMin = 0, windowXMax = 1, windowYMin = 0, windowYMax = 1;
    double aspectX = 1, aspectY = 1;
    QString windowError;
    std::shared_ptr<FieldFrame> currentFrame;
    double valueMin = -1, valueMax = 1;
    bool limitsValid = false;
    double runningMin = 0, runningMax = 0, runningAbsMax = 0;
    int fieldScaleKind = ScaleWave;
    double epsMin = 0, epsMax = 1;
    int epsScaleKind = ScaleGlow;
    QString epsMessage;
    QString statusText, timeText;
    double probeValue = 0;
    bool probeValueValid = false;

signals:
    void stateChanged();
    void statusChanged();
    void requestParameters(QPoint globalPos);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void pushCamera();
    void setTimerInterval(int speed);
    void dragRotate(double dx, double dy);
    void wheelZoom(double factor);
    void pan(double dx, double dy);
    void probeAt(QPointF pixel);
    void buildTopology(double unitFactor);
    void buildProbe();
};

// A number as scenes, legends and status texts show it: 'g', 6 digits.
QString paneNumber(double v);
// " " and the unit name; empty for an empty name.
QString unitSuffix(const QString &unit);
// Height of a legend's colour bar in a view of that height.
double legendBarHeight(double viewHeight);

// A transparent premultiplied image for an overlay of width x height logical
// pixels at the ratio; each side at least one device pixel.
QImage makeOverlayImage(double width, double height, double ratio);
// Appends a vertex of the free geometry.
void appendVertex(std::vector<ColorVertex> &list, const QColor &color, float x, float y, float z);

}  // namespace umxflux
