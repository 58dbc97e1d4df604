/*
 * Shows a triangle mesh with three axis planes and the section loops, and turns mouse input into
 * camera moves and plane picks. Both ways of drawing take their triangles from vertexData and
 * planeVertexData and their camera from viewMatrix and projectionMatrix: Canvas hands them to
 * OpenGL, paintModel projects and sorts them for QPainter. Overlay then draws outlines, labels,
 * loops and the hint on top through the same matrices, so its lines sit on the model. Setters
 * store state and end in refresh; a new mesh or new colours also mark the vertex buffer, which is
 * refilled at the next paint.
 */
#include "meshview.h"

#include "language.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSurfaceFormat>
#include <QVector4D>
#include <QWheelEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace import3d {

QColor planeColor(tpl::SlicePlane plane)
{
    switch (plane) {
    case tpl::SlicePlane::XY:
        return QColor(95, 180, 255);
    case tpl::SlicePlane::YZ:
        return QColor(255, 107, 107);
    case tpl::SlicePlane::XZ:
        return QColor(92, 224, 138);
    }
    // Reached only for a value that none of the cases names.
    return QColor(Qt::white);
}

} // namespace import3d

namespace {

// Position takes 3 floats, normal 3, colour 4. The byte offsets in setVertexAttributes and the
// indices v[3] to v[9] in paintModel rely on this order, so they must change together.
constexpr int kFloatsPerVertex = 10;
constexpr int kStride = kFloatsPerVertex * int(sizeof(float));
// The order matters twice: the planes are blended in it, and planeAt keeps the earlier one when
// two are hit at the same distance.
const tpl::SlicePlane kPlanes[] = {tpl::SlicePlane::XY, tpl::SlicePlane::YZ, tpl::SlicePlane::XZ};
const QColor kBackground(10, 14, 22);
const QColor kUncolouredBody(160, 168, 184);
const QColor kLabelText(10, 14, 22);
const QColor kSectionLoop(255, 224, 102);
const QColor kHintText(108, 125, 151);

// No version line: the default compatibility context of any GL takes it.
const char *const kVertexShader = R"(
attribute vec3 pos;
attribute vec3 nrm;
attribute vec4 col;
uniform mat4 mvp;
uniform mat3 nmat;
varying vec4 vcol;
void main()
{
    vec3 n = normalize(nmat * nrm);
    float k = 0.30 + 0.70 * abs(n.z);
    vcol = vec4(col.rgb * k, col.a);
    gl_Position = mvp * vec4(pos, 1.0);
}
)";

// GLSL ES has no default float precision in fragment shaders, so the guarded line supplies one
// there; desktop GL skips it.
const char *const kFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 vcol;
void main()
{
    gl_FragColor = vcol;
}
)";

float axisOf(const QVector3D &p, int axis)
{
    return axis == 0 ? p.x() : axis == 1 ? p.y() : p.z();
}

void setAxis(QVector3D &p, int axis, float value)
{
    if (axis == 0)
        p.setX(value);
    else if (axis == 1)
        p.setY(value);
    else
        p.setZ(value);
}

void appendVertex(std::vector<float> &out, const QVector3D &p, const QVector3D &n, const QColor &c)
{
    out.insert(out.end(), {p.x(), p.y(), p.z(), n.x(), n.y(), n.z(), float(c.redF()), float(c.greenF()),
                           float(c.blueF()), float(c.alphaF())});
}

QVector3D toVector(const import3d::Vec3 &v)
{
    return QVector3D(float(v.x), float(v.y), float(v.z));
}

// Describes the buffer bound at the time of the call, so bind first. Locations 0, 1 and 2 are the
// ones initializeGL gives to pos, nrm and col.
void setVertexAttributes(QOpenGLFunctions *gl)
{
    for (GLuint i = 0; i < 3; ++i)
        gl->glEnableVertexAttribArray(i);
    // With 4-byte floats a vertex is 40 bytes: the normal starts after 3 floats at 12, the colour
    // after 6 at 24.
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void *>(0));
    gl->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void *>(12));
    gl->glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void *>(24));
}

// The three plane rectangles as translucent triangles, in the vertex layout
// of vertexData.
std::vector<float> planeVertexData(const MeshView &view)
{
    std::vector<float> data;
    // Three planes of two triangles with three corners make 18 vertices, the count drawPlanes
    // draws.
    data.reserve(18 * kFloatsPerVertex);
    for (tpl::SlicePlane p : kPlanes) {
        const std::array<QVector3D, 4> q = view.planeQuad(p, view.planeOffset(p));
        const QVector3D n = QVector3D::crossProduct(q[1] - q[0], q[2] - q[0]).normalized();
        QColor colour = import3d::planeColor(p);
        // With no plane chosen all three show equally at 0.28; after a choice the chosen one rises
        // to 0.38 and the others fade to 0.07.
        colour.setAlphaF(!view.hasPlane() ? 0.28f : p == view.currentPlane() ? 0.38f : 0.07f);
        // Splits the rectangle along the diagonal from corner 0 to corner 2.
        for (int corner : {0, 1, 2, 0, 2, 3})
            appendVertex(data, q[size_t(corner)], n, colour);
    }
    return data;
}

} // namespace

// The OpenGL picture under the overlay. The view keeps the camera and takes
// the mouse, so every mouse event passes through this widget to it.
class MeshView::Canvas : public QOpenGLWidget, protected QOpenGLFunctions
{
public:
    explicit Canvas(MeshView *view) : QOpenGLWidget(view), view(view)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The format is set here because it counts only until the context is created, which
        // happens after construction.
        QSurfaceFormat fmt = format();
        fmt.setSamples(4);
        fmt.setDepthBufferSize(24);
        fmt.setStencilBufferSize(8);
        setFormat(fmt);
    }

    ~Canvas() override
    {
        // The base class destroys the context after this body has run; its
        // signal must not reach the half-destroyed widget then.
        if (QOpenGLContext *gl = context()) {
            disconnect(gl, nullptr, this, nullptr);
            releaseGL();
        }
    }

    // Public so that markMeshChanged can set it. It starts true, so the first paint fills the
    // buffer.
    bool bufferDirty = true;

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    // Frees what this widget holds in its context while the context can
    // still be made current: before the context goes (a new top-level
    // window brings a new one and a second initializeGL) or the widget does.
    void releaseGL();
    void rebuildBuffer();
    void drawPlanes();

    MeshView *view;
    // Null until initializeGL has run and again after releaseGL; paintGL draws only the background
    // then.
    std::unique_ptr<QOpenGLShaderProgram> program;
    QOpenGLBuffer vertexBuffer{QOpenGLBuffer::VertexBuffer};
    // Both counts are in vertices, not triangles. The buffer holds opaque vertices in [0,
    // opaqueCount) and translucent ones from there to vertexCount.
    int32_t vertexCount = 0;
    int32_t opaqueCount = 0;
};

// Paints over the GL picture with QPainter; lets every mouse event through
// to the view.
class MeshView::Overlay : public QWidget
{
public:
    explicit Overlay(MeshView *view) : QWidget(view), view(view)
    {
        // Passing the mouse through keeps clicks and drags in MeshView; without a system
        // background the picture below stays visible between the painted lines.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        view->paintOverlay(painter);
    }

private:
    MeshView *view;
};

MeshView::MeshView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("meshView"));
    setMinimumSize(360, 300);
    setFocusPolicy(Qt::StrongFocus);
    // Promises Qt that the whole area gets painted: paintModel fills it first, or the canvas
    // covers it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The canvas is created before the overlay, because later siblings are stacked on top; the
    // other way round the picture would hide the labels and loops.
    if (openGLAvailable())
        canvas = new Canvas(this);
    overlay = new Overlay(this);
}

// Canvas and Overlay are child widgets, deleted by the QWidget base after the members of this
// class are gone. So the destructor of Canvas may touch its own members but must not read the
// view.
MeshView::~MeshView() = default;

bool MeshView::openGLAvailable()
{
    // A static local, so the first call decides for the whole run. It needs the application object
    // to exist, since the platform is asked through it.
    static const bool available = [] {
        // The platform says whether its windows can show an OpenGL widget at
        // all. The offscreen platform cannot, yet makes contexts through GLX
        // when DISPLAY names a live X server: a context there is no answer.
        QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration();
        if (!platform || !platform->hasCapability(QPlatformIntegration::OpenGL)
            || !platform->hasCapability(QPlatformIntegration::RhiBasedRendering))
            return false;
        // One that can may still sit on a display whose driver gives none.
        QOpenGLContext probe;
        if (!probe.create())
            return false;
        QOffscreenSurface surface;
        // The surface takes the format the probe really got, which makeCurrent needs to match.
        surface.setFormat(probe.format());
        surface.create();
        if (!surface.isValid() || !probe.makeCurrent(&surface))
            return false;
        probe.doneCurrent();
        return true;
    }();
    return available;
}

QWidget *MeshView::overlayWidget() const
{
    return overlay;
}

QOpenGLContext *MeshView::context() const
{
    return canvas ? canvas->context() : nullptr;
}

// Holds the model and the planes; outlines, labels and loops belong to the overlay and are not in
// it.
QImage MeshView::grabFramebuffer()
{
    if (canvas)
        return canvas->grabFramebuffer();
    // The image is sized in device pixels and then told its ratio, so paintModel can go on in
    // widget units: a 400 by 300 view at ratio 2 gives 800 by 600 pixels.
    QImage image(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(&image);
    paintModel(painter);
    return image;
}

void MeshView::resizeEvent(QResizeEvent *)
{
    // Both children cover the view exactly, so a position in the overlay, the canvas and the view
    // is the same point.
    if (canvas)
        canvas->setGeometry(rect());
    overlay->setGeometry(rect());
}

void MeshView::paintEvent(QPaintEvent *)
{
    if (canvas)
        return;
    QPainter painter(this);
    paintModel(painter);
}

void MeshView::markMeshChanged()
{
    if (canvas)
        canvas->bufferDirty = true;
}

void MeshView::setMesh(const import3d::Mesh *newMesh, const QList<QColor> &colors)
{
    // The section and the choice of plane belong to the old mesh and are dropped. plane and offset
    // keep their values, but planeOffset ignores them while planeSet is false.
    mesh = newMesh;
    bodyColors = colors;
    bounds = mesh ? import3d::meshBounds(*mesh) : import3d::MeshBounds();
    section = import3d::MeshSection();
    planeSet = false;
    markMeshChanged();
    resetView();
}

void MeshView::setBodyColors(const QList<QColor> &colors)
{
    bodyColors = colors;
    // Colours are stored in each vertex, so a change of colour needs the buffer refilled just as a
    // change of shape does.
    markMeshChanged();
    refresh();
}

void MeshView::setPlane(tpl::SlicePlane p, double newOffset)
{
    plane = p;
    offset = newOffset;
    planeSet = true;
    refresh();
}

void MeshView::setSection(const import3d::MeshSection &newSection)
{
    section = newSection;
    refresh();
}

void MeshView::resetView()
{
    // Without valid bounds the target and distance stay as they are and only the angles return to
    // the start.
    if (bounds.valid) {
        target = QVector3D(float((bounds.minX + bounds.maxX) / 2), float((bounds.minY + bounds.maxY) / 2),
                           float((bounds.minZ + bounds.maxZ) / 2));
        const double diagonal = bounds.diagonal();
        // A diagonal of 10 puts the camera 19 away. At 0.001 or less the distance is fixed at 1.9
        // * 0.001, so a mesh shrunk to a point never puts the camera on its target.
        distance = diagonal > 0.001 ? 1.9 * diagonal : 0.0019;
    }
    yaw = -35.0;
    pitch = 25.0;
    refresh();
}

void MeshView::refresh()
{
    // update only schedules a paint, so several setters called in a row cost one redraw. The
    // overlay must follow each time, as its lines depend on the same camera.
    if (canvas)
        canvas->update();
    else
        update();
    overlay->update();
}

double MeshView::boxDiagonal() const
{
    return bounds.valid ? bounds.diagonal() : 0.0;
}

double MeshView::planeOffset(tpl::SlicePlane p) const
{
    // Only the chosen plane sits at the given offset; the others rest in the middle of the box, so
    // bounds of -10 to 30 give 10.
    if (planeSet && p == plane)
        return offset;
    const int n = import3d::planeAxes(p).n;
    return (bounds.lower(n) + bounds.upper(n)) / 2;
}

std::array<QVector3D, 4> MeshView::planeQuad(tpl::SlicePlane p, double at) const
{
    const import3d::PlaneAxes axes = import3d::planeAxes(p);
    // The rectangle reaches past the box by 8 % of its diagonal on each side: 8 units for a
    // diagonal of 100.
    const double m = 0.08 * boxDiagonal();
    const float uLo = float(bounds.lower(axes.u) - m);
    const float uHi = float(bounds.upper(axes.u) + m);
    const float vLo = float(bounds.lower(axes.v) - m);
    const float vHi = float(bounds.upper(axes.v) + m);
    // Corner 0 is the low end on both axes and corner 2 the high end. planeAt reads its limits
    // from these two, so the order must stay.
    const float uv[4][2] = {{uLo, vLo}, {uHi, vLo}, {uHi, vHi}, {uLo, vHi}};
    std::array<QVector3D, 4> quad;
    for (int i = 0; i < 4; ++i) {
        setAxis(quad[i], axes.u, uv[i][0]);
        setAxis(quad[i], axes.v, uv[i][1]);
        setAxis(quad[i], axes.n, float(at));
    }
    return quad;
}

QMatrix4x4 MeshView::viewMatrix() const
{
    // Acts on a point from the last line to the first: move the target to the origin, turn by yaw
    // about the model's Z, tip Z upright on the screen, tilt by pitch, then push the scene away by
    // distance.
    QMatrix4x4 m;
    m.translate(0.0f, 0.0f, float(-distance));
    m.rotate(float(pitch), 1.0f, 0.0f, 0.0f);
    m.rotate(-90.0f, 1.0f, 0.0f, 0.0f);
    m.rotate(float(yaw), 0.0f, 0.0f, 1.0f);
    m.translate(-target);
    return m;
}

QMatrix4x4 MeshView::projectionMatrix() const
{
    // The floor keeps the far plane beyond the near one when the box has no size.
    const double d = std::max(boxDiagonal(), 0.001);
    QMatrix4x4 m;
    // Near and far hug the model to spare depth precision: distance 19 and d 10 give 9 and 29.
    // Close up, at distance 5, the difference turns negative and 2 % of the distance takes over,
    // giving 0.1 and 15.
    m.perspective(35.0f, float(std::max(width(), 1)) / float(std::max(height(), 1)),
                  float(std::max(0.02 * distance, distance - d)), float(distance + d));
    return m;
}

QPointF MeshView::projectToScreen(const QVector3D &point) const
{
    const QVector4D clip = projectionMatrix() * viewMatrix() * QVector4D(point, 1.0f);
    const double w = clip.w();
    // A point level with the eye has no place on the screen; it is sent far outside instead of
    // dividing by zero.
    if (std::abs(w) < 1e-12)
        return QPointF(-1e6, -1e6);
    // Clip space runs from -1 to 1 with y up, the widget from 0 with y down. In a 400 by 300 view
    // (0, 0) lands at (200, 150) and (1, 1) at (400, 0).
    return QPointF((clip.x() / w * 0.5 + 0.5) * width(), (0.5 - clip.y() / w * 0.5) * height());
}

int MeshView::planeAt(const QPointF &pos) const
{
    if (!bounds.valid)
        return -1;
    // The reverse of the mapping in projectToScreen: the left edge gives -1, the right edge 1, and
    // y is flipped.
    const float x = float(2.0 * pos.x() / std::max(width(), 1) - 1.0);
    const float y = float(1.0 - 2.0 * pos.y() / std::max(height(), 1));
    const QMatrix4x4 inverse = (projectionMatrix() * viewMatrix()).inverted();
    // The same screen point taken back at the near and the far plane gives two model points, and
    // the ray under the cursor runs through them.
    const QVector4D nearPoint = inverse * QVector4D(x, y, -1.0f, 1.0f);
    const QVector4D farPoint = inverse * QVector4D(x, y, 1.0f, 1.0f);
    const QVector3D origin = nearPoint.toVector3DAffine();
    const QVector3D dir = (farPoint.toVector3DAffine() - origin).normalized();

    int best = -1;
    double bestT = std::numeric_limits<double>::infinity();
    for (tpl::SlicePlane p : kPlanes) {
        const import3d::PlaneAxes axes = import3d::planeAxes(p);
        const double dn = axisOf(dir, axes.n);
        // A ray parallel to the plane never meets it, and the division below would blow up.
        if (std::abs(dn) < 1e-12)
            continue;
        const double c = planeOffset(p);
        const double t = (c - axisOf(origin, axes.n)) / dn;
        // Drops hits behind the start of the ray and those farther than the best so far. Written
        // as a negation so that a NaN is dropped too.
        if (!(t > 0.0 && t < bestT))
            continue;
        const std::array<QVector3D, 4> quad = planeQuad(p, c);
        const double hu = axisOf(origin, axes.u) + t * axisOf(dir, axes.u);
        const double hv = axisOf(origin, axes.v) + t * axisOf(dir, axes.v);
        if (hu < axisOf(quad[0], axes.u) || hu > axisOf(quad[2], axes.u) || hv < axisOf(quad[0], axes.v)
            || hv > axisOf(quad[2], axes.v))
            continue;
        // The enum value travels as an int to leave room for -1; mouseReleaseEvent casts it back.
        best = int(p);
        bestT = t;
    }
    return best;
}

std::vector<float> MeshView::vertexData(const import3d::Mesh *m, const QList<QColor> &colors, int *opaque)
{
    std::vector<float> solid;
    std::vector<float> clear;
    if (m) {
        for (size_t b = 0; b < m->bodies.size(); ++b) {
            const import3d::MeshBody &body = m->bodies[b];
            // A list shorter than the bodies is allowed: those without an entry come out grey and
            // opaque.
            const QColor colour = qsizetype(b) < colors.size() ? colors[qsizetype(b)] : kUncolouredBody;
            // Translucent bodies are collected apart, because they must be drawn after all opaque
            // ones.
            std::vector<float> &out = colour.alpha() < 255 ? clear : solid;
            const int32_t end = body.firstTriangle + body.triangleCount;
            for (int32_t t = body.firstTriangle; t < end; ++t) {
                const import3d::MeshTriangle &tri = m->triangles[size_t(t)];
                const QVector3D a = toVector(m->vertices[size_t(tri.a)]);
                const QVector3D bb = toVector(m->vertices[size_t(tri.b)]);
                const QVector3D c = toVector(m->vertices[size_t(tri.c)]);
                // One normal for the whole triangle, repeated at its three corners, gives flat
                // shading.
                const QVector3D n = QVector3D::crossProduct(bb - a, c - a).normalized();
                appendVertex(out, a, n, colour);
                appendVertex(out, bb, n, colour);
                appendVertex(out, c, n, colour);
            }
        }
    }
    // Counted before the translucent part is appended, while solid holds opaque vertices alone:
    // two triangles are 60 floats, so 6.
    if (opaque)
        *opaque = int(solid.size() / kFloatsPerVertex);
    solid.insert(solid.end(), clear.begin(), clear.end());
    return solid;
}

void MeshView::Canvas::releaseGL()
{
    // Can run twice, from the context's signal and from the destructor; the second call finds
    // nothing left and returns.
    if (!program && !vertexBuffer.isCreated())
        return;
    makeCurrent();
    vertexBuffer.destroy();
    program.reset();
    doneCurrent();
    // The next context starts with an empty buffer, so the mesh has to be uploaded again.
    bufferDirty = true;
}

void MeshView::Canvas::rebuildBuffer()
{
    // Runs inside paintGL, where the context is current. The counts are zeroed before the checks,
    // so a missing or empty mesh draws nothing instead of the old one.
    bufferDirty = false;
    vertexCount = 0;
    opaqueCount = 0;
    if (!view->mesh || view->mesh->triangles.empty() || !vertexBuffer.isCreated())
        return;
    int opaque = 0;
    const std::vector<float> data = vertexData(view->mesh, view->bodyColors, &opaque);
    vertexBuffer.bind();
    vertexBuffer.allocate(data.data(), int(data.size() * sizeof(float)));
    vertexBuffer.release();
    opaqueCount = opaque;
    vertexCount = int32_t(data.size() / kFloatsPerVertex);
}

void MeshView::Canvas::initializeGL()
{
    initializeOpenGLFunctions();
    // Runs once for each context, so the link is made anew to the one that now holds the program
    // and the buffer.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { releaseGL(); });
    program = std::make_unique<QOpenGLShaderProgram>();
    program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
    program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader);
    // Locations take effect only at link time, so they are bound before it.
    program->bindAttributeLocation("pos", 0);
    program->bindAttributeLocation("nrm", 1);
    program->bindAttributeLocation("col", 2);
    program->link();
    vertexBuffer.create();
    bufferDirty = true;
}

void MeshView::Canvas::paintGL()
{
    glClearColor(float(kBackground.redF()), float(kBackground.greenF()), float(kBackground.blueF()), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!view->bounds.valid || !program)
        return;
    if (bufferDirty)
        rebuildBuffer();

    const QMatrix4x4 camera = view->viewMatrix();
    program->bind();
    program->setUniformValue("mvp", view->projectionMatrix() * camera);
    // Turns normals into eye space, where z tells how squarely a face looks at the viewer; the
    // shader shades by it.
    program->setUniformValue("nmat", camera.normalMatrix());
    glEnable(GL_DEPTH_TEST);
    // Both sides are drawn: the planes must show from behind, and the shading ignores which way a
    // triangle is wound.
    glDisable(GL_CULL_FACE);

    if (vertexCount > 0) {
        vertexBuffer.bind();
        setVertexAttributes(this);
        // Opaque triangles go first and fill the depth buffer, so they hide what lies behind them
        // in the later passes.
        glDrawArrays(GL_TRIANGLES, 0, opaqueCount);
        if (vertexCount > opaqueCount) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Translucent triangles are still tested against depth but do not write it; otherwise
            // one drawn early would blot out another behind it.
            glDepthMask(GL_FALSE);
            glDrawArrays(GL_TRIANGLES, opaqueCount, vertexCount - opaqueCount);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        vertexBuffer.release();
    }
    // Needs the program still bound with its matrices, and releases it at the end, so it has to
    // come last.
    drawPlanes();
}

void MeshView::Canvas::drawPlanes()
{
    // Built anew for every frame, since the offset and the chosen plane change the corners and the
    // alpha; it is only 18 vertices.
    const std::vector<float> data = planeVertexData(*view);
    QOpenGLBuffer planes(QOpenGLBuffer::VertexBuffer);
    planes.create();
    planes.bind();
    planes.allocate(data.data(), int(data.size() * sizeof(float)));
    setVertexAttributes(this);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, 18);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    planes.release();
    planes.destroy();
    // From here on the state set up in paintGL and setVertexAttributes is undone: attribute
    // arrays, program and depth test.
    for (GLuint i = 0; i < 3; ++i)
        glDisableVertexAttribArray(i);
    program->release();
    glDisable(GL_DEPTH_TEST);
}

// Without OpenGL: the triangles of the bodies and the planes, farthest
// first, each flat-shaded as the shader shades it. Slower, but the same
// picture apart from where triangles cut through each other.
void MeshView::paintModel(QPainter &painter)
{
    painter.fillRect(QRect(QPoint(0, 0), size()), kBackground);
    if (!bounds.valid)
        return;
    const QMatrix4x4 camera = viewMatrix();
    const QMatrix4x4 mvp = projectionMatrix() * camera;
    std::vector<float> data = vertexData(mesh, bodyColors, nullptr);
    const std::vector<float> planes = planeVertexData(*this);
    // The planes join the same list, so they are sorted in among the model's triangles instead of
    // lying over them.
    data.insert(data.end(), planes.begin(), planes.end());

    struct Face
    {
        float depth;
        QPolygonF outline;
        QColor colour;
    };
    std::vector<Face> faces;
    faces.reserve(data.size() / (3 * kFloatsPerVertex));
    for (size_t t = 0; t + 3 * kFloatsPerVertex <= data.size(); t += 3 * kFloatsPerVertex) {
        Face face{0.0f, QPolygonF(), QColor()};
        bool visible = true;
        for (size_t k = 0; k < 3; ++k) {
            const float *v = &data[t + k * kFloatsPerVertex];
            const QVector4D clip = mvp * QVector4D(v[0], v[1], v[2], 1.0f);
            // One corner level with or behind the eye drops the whole triangle; dividing by such a
            // w would fail or mirror the point.
            if (clip.w() <= 1e-9f) {
                visible = false;
                break;
            }
            face.outline << QPointF((clip.x() / clip.w() * 0.5 + 0.5) * width(),
                                    (0.5 - clip.y() / clip.w() * 0.5) * height());
            // The sum of three eye-space z values sorts just like their average. The camera looks
            // along negative z, so corners at -10, -11 and -12 give -33, farther than a face at
            // -30.
            face.depth += camera.map(QVector3D(v[0], v[1], v[2])).z();
        }
        if (!visible)
            continue;
        const float *v = &data[t];
        const QVector3D normal = camera.mapVector(QVector3D(v[3], v[4], v[5])).normalized();
        // The vertex shader's formula: a face square to the view keeps its full colour, one seen
        // edge-on 30 %. Alpha is left alone.
        const float k = 0.30f + 0.70f * std::abs(normal.z());
        face.colour = QColor::fromRgbF(v[6] * k, v[7] * k, v[8] * k, v[9]);
        faces.push_back(std::move(face));
    }
    // Ascending order puts the most negative, farthest face first; being stable, it keeps faces of
    // equal depth in buffer order.
    std::stable_sort(faces.begin(), faces.end(), [](const Face &a, const Face &b) { return a.depth < b.depth; });
    for (const Face &face : faces) {
        // An opaque face drawn with its own colour as outline leaves no
        // seams between neighbours.
        painter.setPen(face.colour.alpha() == 255 ? QPen(face.colour, 0) : QPen(Qt::NoPen));
        painter.setBrush(face.colour);
        painter.drawPolygon(face.outline);
    }
}

void MeshView::mousePressEvent(QMouseEvent *event)
{
    pressPos = event->position().toPoint();
    lastPos = pressPos;
    dragged = false;
    // Decided at the press and kept until the next one, so letting go of Alt halfway does not turn
    // a pan into a rotation.
    panning = event->button() == Qt::MiddleButton
              || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::AltModifier));
}

void MeshView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & (Qt::LeftButton | Qt::MiddleButton)))
        return;
    const QPoint pos = event->position().toPoint();
    const int dx = pos.x() - lastPos.x();
    const int dy = pos.y() - lastPos.y();
    lastPos = pos;
    // Up to 4 pixels, counted as dx plus dy from the press, still pass as a click: 2 and 2 do, 3
    // and 2 do not. Once set, dragged stays set even if the cursor comes back.
    if (std::abs(pos.x() - pressPos.x()) + std::abs(pos.y() - pressPos.y()) > 4)
        dragged = true;
    if (panning) {
        // Model units per pixel at the target's depth; 17.5 is half the 35 degrees in
        // projectionMatrix and must follow it. Distance 100 and height 600 give about 0.105.
        const double s = 2.0 * distance * std::tan(17.5 * M_PI / 180.0) / std::max(height(), 1);
        const QMatrix4x4 inverse = viewMatrix().inverted();
        // The screen's right and up directions in model space. The target moves against the drag,
        // so the model follows the cursor; up is added because dy grows downwards.
        const QVector3D right = inverse.mapVector(QVector3D(1, 0, 0)).normalized();
        const QVector3D up = inverse.mapVector(QVector3D(0, 1, 0)).normalized();
        target = target - right * float(dx * s) + up * float(dy * s);
    } else {
        yaw += 0.4 * dx;
        // Stopping short of 90 degrees keeps the camera from tipping over the pole, where the
        // model would appear upside down.
        pitch = std::clamp(pitch + 0.4 * dy, -89.0, 89.0);
    }
    refresh();
}

void MeshView::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch is 120 units and scales the distance by 0.87: 100 becomes 87 one way and
    // about 115 the other.
    distance *= std::pow(0.87, event->angleDelta().y() / 120.0);
    const double d = boxDiagonal();
    if (d > 0.001)
        distance = std::clamp(distance, 0.05 * d, 20.0 * d);
    else
        distance = std::clamp(distance, 5e-5, 0.02);
    refresh();
}

void MeshView::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left click without Alt that did not become a drag picks a plane.
    if (dragged || event->button() != Qt::LeftButton || panning || !bounds.valid)
        return;
    const int p = planeAt(event->position());
    // Merely announces the pick; the view's own plane changes when setPlane is called.
    if (p >= 0)
        emit planeClicked(tpl::SlicePlane(p));
}

void MeshView::paintOverlay(QPainter &painter)
{
    if (!bounds.valid)
        return;
    painter.setRenderHint(QPainter::Antialiasing);

    for (tpl::SlicePlane p : kPlanes) {
        // Before a choice all three planes get an outline and label, afterwards only the chosen
        // one.
        if (planeSet && p != plane)
            continue;
        const QColor colour = import3d::planeColor(p);
        QPolygonF outline;
        for (const QVector3D &corner : planeQuad(p, planeOffset(p)))
            outline << projectToScreen(corner);
        painter.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(outline);

        QFont font = this->font();
        font.setWeight(QFont::Bold);
        font.setPointSizeF(font.pointSizeF() * 1.2);
        // The label goes to the corner highest on the screen, which is the one with the smallest
        // y. Its box starts 26 pixels above and is 22 high, leaving a gap of 4.
        QPointF anchor = outline[0];
        for (const QPointF &corner : outline) {
            if (corner.y() < anchor.y())
                anchor = corner;
        }
        const QString name = import3d::planeName(p);
        const QRectF box(anchor.x() - 4, anchor.y() - 26, QFontMetricsF(font).horizontalAdvance(name) + 12, 22);
        QColor fill = colour;
        fill.setAlpha(210);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 4, 4);
        painter.setFont(font);
        painter.setPen(kLabelText);
        painter.drawText(box, Qt::AlignCenter, name);
    }

    // Loop points are pairs on the plane's u and v axes and get their third coordinate from
    // offset. The section therefore has to be cut at the plane and offset last passed to setPlane.
    if (planeSet) {
        const import3d::PlaneAxes axes = import3d::planeAxes(plane);
        painter.setPen(QPen(kSectionLoop, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        for (const import3d::BodySection &body : section.bodies) {
            for (const import3d::SectionLoop &loop : body.loops) {
                QPolygonF screen;
                for (const QPointF &a : loop.points) {
                    QVector3D point;
                    setAxis(point, axes.u, float(a.x()));
                    setAxis(point, axes.v, float(a.y()));
                    setAxis(point, axes.n, float(offset));
                    screen << projectToScreen(point);
                }
                // drawPolygon would join the last point to the first, so an open loop is drawn as
                // a line to keep its gap visible.
                if (loop.closed)
                    painter.drawPolygon(screen);
                else
                    painter.drawPolyline(screen);
            }
        }
    }

    painter.setFont(font());
    painter.setPen(kHintText);
    painter.drawText(QRect(10, 0, width() - 20, height() - 8), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap,
                     ::tr("ЛКМ — повернуть · колесо — масштаб · средняя или Alt+ЛКМ — сдвиг · щелчок по плоскости — выбрать",
                        "LMB: rotate · wheel: zoom · middle or Alt+LMB: pan · click a plane: select"));
}
