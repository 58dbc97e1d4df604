// What a pane draws over its value layers: the block outlines, measures,
// axes and probe as free geometry with their labels, the label image, and
// the status texts.
#include "fieldpane.h"

#include "blockoutlines.h"
#include "fielddocument.h"
#include "fieldrhiview.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVector3D>

#include <algorithm>
#include <cmath>

namespace umxflux {

namespace {

const QColor kFilledEdge(231, 238, 247);
const QColor kProbe(255, 207, 92);
const QColor kProbeEdge(10, 14, 22);
const QColor kHalo(10, 14, 22, 210);

// Works on a copy of the colour. The clamp keeps products of fill factors and opacity within the
// range that setAlphaF accepts.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

// Slot of the topology colours and fill alpha factor of a boundary kind.
void kindStyle(int kind, int &slot, double &factor)
{
    // The slot indexes settings.topologyColors, and buildTopology multiplies the factor by the
    // chosen opacity: metal at 50 percent is filled with alpha 0.92 * 0.5 = 0.46. A kind not named
    // here takes slot 0.
    if (kind == KindAbsorber) {
        slot = 4;
        factor = 0.35;
    } else if (kind == KindMetal) {
        slot = 1;
        factor = 0.92;
    } else if (kind >= KindInputFirst && kind <= KindInputLast) {
        slot = 3;
        factor = 0.95;
    } else if (kind == KindMagneticWall) {
        slot = 2;
        factor = 0.85;
    } else if (kind == KindPlasma) {
        slot = 5;
        factor = 0.3;
    } else {
        slot = 0;
        factor = 0.3;
    }
}

// Length unit of the document's first frame: factor and name.
void lengthUnit(const FieldDocument &document, double &factor, QString &name)
{
    // These defaults stay when there are no frames, so callers can divide by the factor without a
    // check.
    factor = 1;
    name = QStringLiteral("m");
    if (document.frameCount() == 0)
        return;
    const FrameHeader &h = document.entry(0).header;
    factor = h.LongUnitFactor > 0 ? h.LongUnitFactor : 1;
    name = h.LongUnit;
}

}  // namespace

QString paneNumber(double v)
{
    // Large and small values switch to exponent form: 1234567 becomes 1.23457e+06.
    return QString::number(v, 'g', 6);
}

QString unitSuffix(const QString &unit)
{
    return unit.isEmpty() ? QString() : QLatin1Char(' ') + unit;
}

namespace {

// Writes coloured geometry and labels into a pane's scene; window points
// (x, y) go through sceneX/sceneY.
struct SceneSink
{
    // A reference, so a sink must not outlive the pane; the builders create sinks as locals. The
    // const methods still change the scene, since they write through this reference.
    FieldPane &pane;
    QColor color;

    // Only x and y are converted. z is already a scene height, so a field value has to go through
    // sceneZ before it is passed in.
    QVector3D at(double x, double y, double z) const
    {
        return QVector3D(float(pane.sceneX(x)), float(pane.sceneY(y)), float(z));
    }
    void line(const QVector3D &a, const QVector3D &b) const
    {
        appendVertex(pane.scene.lines, color, a.x(), a.y(), a.z());
        appendVertex(pane.scene.lines, color, b.x(), b.y(), b.z());
    }
    void triangle(const QVector3D &a, const QVector3D &b, const QVector3D &c) const
    {
        for (const QVector3D *p : {&a, &b, &c})
            appendVertex(pane.scene.triangles, color, p->x(), p->y(), p->z());
    }
    void label(const QVector3D &p, const QString &text, int align) const
    {
        pane.labels.push_back({p.x(), p.y(), p.z(), text, color, align});
    }
};

}  // namespace

// Rebuilds the free geometry and the labels from nothing. It reads the window, the value range and
// the shown layers, so the steps that set them must have run before it.
void FieldPane::buildScene()
{
    scene.triangles.clear();
    scene.lines.clear();
    labels.clear();
    // A flat picture gets a height of 0.3, and visible relief or solid blocks raise it. A flat
    // field with 3D topology gets 0.5, and a shown ε relief lifts that to at least 1.
    float height = settings.field.relief3d ? float(settings.heightScale) : 0.3f;
    if (settings.eps.relief3d && scene.eps.shown)
        height = std::max(height, 1.0f);
    if (settings.topo3d && height < 0.5f)
        height = 0.5f;
    scene.extent[2] = height;

    // A window needs two nodes in each direction to span a cell; buildProbe also divides by the
    // node counts less one. Otherwise the lists stay empty and the old geometry still disappears.
    if (scene.nx >= 2 && scene.ny >= 2) {
        const double W = windowXMax - windowXMin;
        const double H = windowYMax - windowYMin;
        const double cx = (windowXMin + windowXMax) / 2;
        const double cy = (windowYMin + windowYMax) / 2;
        const double z0 = sceneZ(0);
        double factor = 1;
        QString unit;
        lengthUnit(*document, factor, unit);
        SceneSink axes{*this, settings.axesColor};

        if (hasTopology() && (settings.topoOutline || settings.topoSurface))
            buildTopology(factor);

        // The axes start at the window centre at field value zero. An arrowhead is 4 percent of
        // the axis direction long and 2 percent wide to each side: with W = 100 the X head begins
        // 4 before the right edge. The Z axis ends at valueMax.
        if (settings.drawAxes) {
            const double top = sceneZ(valueMax);
            const double nearTop = sceneZ(0.96 * valueMax);
            axes.line(axes.at(cx, cy, z0), axes.at(cx, windowYMax, z0));
            axes.triangle(axes.at(cx - 0.02 * W, windowYMax - 0.04 * H, z0), axes.at(cx, windowYMax, z0),
                          axes.at(cx + 0.02 * W, windowYMax - 0.04 * H, z0));
            axes.line(axes.at(cx, cy, z0), axes.at(windowXMax, cy, z0));
            axes.triangle(axes.at(windowXMax - 0.04 * W, cy - 0.02 * H, z0), axes.at(windowXMax, cy, z0),
                          axes.at(windowXMax - 0.04 * W, cy + 0.02 * H, z0));
            axes.line(axes.at(cx, cy, z0), axes.at(cx, cy, top));
            axes.triangle(axes.at(cx - 0.02 * W, cy, nearTop), axes.at(cx, cy, top),
                          axes.at(cx + 0.02 * W, cy, nearTop));
            axes.label(axes.at(windowXMax, cy, z0), QStringLiteral("X"), 0);
            axes.label(axes.at(cx, windowYMax, z0), QStringLiteral("Y"), 0);
            axes.label(axes.at(cx, cy, top), QStringLiteral("Z"), 0);
        }
        // The measure runs 4 percent of the window height below the window, and the two end lines
        // go down 8 percent so that they cross it. A width of 0.02 with a unit factor of 0.001 is
        // labelled 20.
        if (settings.sizeAlongX) {
            const double yd = windowYMin - 0.04 * H;
            axes.line(axes.at(windowXMin, yd, z0), axes.at(windowXMax, yd, z0));
            axes.triangle(axes.at(windowXMax - 0.04 * W, yd - 0.02 * H, z0), axes.at(windowXMax, yd, z0),
                          axes.at(windowXMax - 0.04 * W, yd + 0.02 * H, z0));
            axes.triangle(axes.at(windowXMin + 0.04 * W, yd - 0.02 * H, z0), axes.at(windowXMin, yd, z0),
                          axes.at(windowXMin + 0.04 * W, yd + 0.02 * H, z0));
            axes.line(axes.at(windowXMin, windowYMin, z0), axes.at(windowXMin, windowYMin - 0.08 * H, z0));
            axes.line(axes.at(windowXMax, windowYMin, z0), axes.at(windowXMax, windowYMin - 0.08 * H, z0));
            axes.label(axes.at(cx, yd, z0), paneNumber(W / factor) + unitSuffix(unit), 1);
        }
        // The same measure turned by 90 degrees. Its label uses align 2, which ends the text left
        // of the line and keeps the two apart.
        if (settings.sizeAlongY) {
            const double xd = windowXMin - 0.04 * W;
            axes.line(axes.at(xd, windowYMin, z0), axes.at(xd, windowYMax, z0));
            axes.triangle(axes.at(xd - 0.02 * W, windowYMax - 0.04 * H, z0), axes.at(xd, windowYMax, z0),
                          axes.at(xd + 0.02 * W, windowYMax - 0.04 * H, z0));
            axes.triangle(axes.at(xd - 0.02 * W, windowYMin + 0.04 * H, z0), axes.at(xd, windowYMin, z0),
                          axes.at(xd + 0.02 * W, windowYMin + 0.04 * H, z0));
            axes.line(axes.at(windowXMin, windowYMin, z0), axes.at(windowXMin - 0.08 * W, windowYMin, z0));
            axes.line(axes.at(windowXMin, windowYMax, z0), axes.at(windowXMin - 0.08 * W, windowYMax, z0));
            axes.label(axes.at(xd, cy, z0), paneNumber(H / factor) + unitSuffix(unit), 2);
        }

        // The two axes stand at opposite ends of the window's left edge. The field axis is named
        // only when both are shown, while the other is also named when its type is not the default
        // 0, as bare numbers would not tell what they measure.
        const bool fieldAxis = settings.field.showZScale;
        const bool epsAxis = settings.eps.showZScale;
        if (fieldAxis)
            addValueAxis(epsAxis ? QStringLiteral("Field ") : QString(), windowYMin, valueMin, valueMax);
        if (epsAxis) {
            static const char *const names[] = {"Eps ", "N, м⁻³ ", "Y ", "B, Тл "};
            const int type = effectiveEpsType();
            const QString title = fieldAxis || type > 0 ? QString::fromUtf8(names[type]) : QString();
            addValueAxis(title, windowYMax, epsMin, epsMax);
        }
        if (settings.probe && scene.field.values && !scene.field.values->empty())
            buildProbe();
    }

    // Raised even when nothing was drawn, because the lists were cleared and the renderer's copy
    // would be out of date. The labels are painted last since they read the list filled above.
    ++scene.geometryStamp;
    drawLabels();
    rhiView->update();
}

// Turns the selected outlines into filled quads and edges, then adds the input names and finally
// the size lines. Lengths in the texts are divided by unitFactor, while the geometry stays in
// window coordinates.
void FieldPane::buildTopology(double unitFactor)
{
    const std::vector<BlockOutline> &outlines = document->blockOutlines();
    OutlineSwitches on;
    on.dielectric = settings.boundaryEps;
    on.input = settings.boundaryInput;
    on.absorber = settings.boundaryAbsorber;
    on.metal = settings.boundaryMetal;
    on.magnetic = settings.boundaryMagnetic;
    on.plasma = settings.boundaryPlasma;
    std::vector<OutlineQuad> quads;
    std::vector<InputLabel> inputs;
    selectOutlineQuads(outlines, on, quads, inputs, windowXMin, windowXMax, windowYMin, windowYMax, delta);

    const double P = settings.topoOpacity / 100.0;
    const bool solid = settings.topo3d;
    // Solid blocks reach from -0.25 to 0.25. Flat ones lie at 0.02 with their outline at 0.03, so
    // that the fill does not cover its own edge.
    const double topZ = solid ? 0.25 : 0.02;
    for (const OutlineQuad &q : quads) {
        int slot = 0;
        double f = 0;
        kindStyle(q.kind, slot, f);
        const QColor &base = settings.topologyColors[size_t(slot)];
        const SceneSink fill{*this, withAlpha(base, f * P)};
        // Over a filled surface the edge is light and keeps an alpha of at least 0.1: opacity 80
        // percent gives 0.5 * 0.8 + 0.1 = 0.5. Without a fill the edge carries the block's own
        // colour at the full chosen opacity.
        const SceneSink edge{*this, settings.topoSurface ? withAlpha(kFilledEdge, 0.5 * P + 0.1) : withAlpha(base, P)};
        const double xs[4] = {q.x1, q.x2, q.x3, q.x4};
        const double ys[4] = {q.y1, q.y2, q.y3, q.y4};
        QVector3D T[4], B[4], F[4];
        for (int i = 0; i < 4; ++i) {
            T[i] = fill.at(xs[i], ys[i], topZ);
            B[i] = fill.at(xs[i], ys[i], -0.25);
            F[i] = fill.at(xs[i], ys[i], 0.03);
        }
        if (settings.topoSurface) {
            // The quad is split along the diagonal from corner 0 to corner 2, which needs the
            // corners in order around the outline.
            fill.triangle(T[0], T[1], T[2]);
            fill.triangle(T[0], T[2], T[3]);
            if (solid) {
                fill.triangle(B[0], B[1], B[2]);
                fill.triangle(B[0], B[2], B[3]);
                // Each side wall joins edge i of the bottom to the same edge of the top with two
                // triangles; j wraps from corner 3 back to 0.
                for (int i = 0; i < 4; ++i) {
                    const int j = (i + 1) % 4;
                    fill.triangle(B[i], T[i], T[j]);
                    fill.triangle(B[i], T[j], B[j]);
                }
            }
        }
        if (settings.topoOutline) {
            for (int i = 0; i < 4; ++i) {
                const int j = (i + 1) % 4;
                if (solid) {
                    edge.line(T[i], T[j]);
                    edge.line(B[i], B[j]);
                    edge.line(B[i], T[i]);
                } else {
                    edge.line(F[i], F[j]);
                }
            }
        }
    }

    if (settings.boundaryInput) {
        // Slot 3 is the one kindStyle gives to the input kinds, so a name matches the colour of
        // its block.
        const SceneSink text{*this, settings.topologyColors[3]};
        for (const InputLabel &input : inputs)
            text.label(text.at(input.x, input.y, topZ), QStringLiteral("Inp %1").arg(input.inputNumber), 0);
    }

    if (!settings.topoBlockSizes && !settings.topoLinkList)
        return;
    const std::vector<SizeLine> sizes = selectSizeLines(outlines, settings.topoBlockSizes, settings.topoLinkList,
                                                        windowXMin, windowXMax, windowYMin, windowYMax, delta);
    const SceneSink axes{*this, settings.axesColor};
    // The size lines float above the block tops, at 0.5 over solid blocks of 0.25 and at 0.25 over
    // flat ones, so the blocks do not hide them.
    const float L = solid ? 0.5f : 0.25f;
    const float z0 = float(sceneZ(0));
    for (const SizeLine &s : sizes) {
        const QVector3D a = axes.at(s.x1, s.y1, 0);
        const QVector3D b = axes.at(s.x2, s.y2, 0);
        const QVector3D d = b - a;
        // A step of fixed scene length 0.04 along the line, so arrowheads have the same size on
        // short and long measures. The lower bound, the smallest normal float, keeps a line of
        // zero length from dividing by zero; u is then zero too.
        const QVector3D u = 0.04f * d / std::max(d.length(), std::ldexp(1.0f, -126));
        auto lift = [](QVector3D p, float z) {
            p.setZ(z);
            return p;
        };
        axes.line(lift(a, z0), lift(a, L + 0.06f));
        axes.line(lift(b, z0), lift(b, L + 0.06f));
        axes.line(lift(a, L), lift(b, L));
        axes.triangle(lift(a, L), lift(a + u, L + 0.02f), lift(a + u, L - 0.02f));
        axes.triangle(lift(b, L), lift(b - u, L + 0.02f), lift(b - u, L - 0.02f));
        axes.label(lift((a + b) / 2, L), paneNumber(s.length / unitFactor), 1);
    }
}

// The line and the label heights follow the field range, from -valueMax to valueMax. low and high
// are only printed, at the heights of valueMin and valueMax, so the second axis shows its own
// numbers on the field's scale.
void FieldPane::addValueAxis(const QString &title, double y, double low, double high)
{
    const double W = windowXMax - windowXMin;
    const double M = valueMax;
    const double x = windowXMin;
    const SceneSink axes{*this, settings.axesColor};
    axes.line(axes.at(x, y, sceneZ(-M)), axes.at(x, y, sceneZ(M)));
    axes.triangle(axes.at(x - 0.02 * W, y, sceneZ(0.96 * M)), axes.at(x, y, sceneZ(M)),
                  axes.at(x + 0.02 * W, y, sceneZ(0.96 * M)));
    axes.triangle(axes.at(x - 0.02 * W, y, sceneZ(-0.96 * M)), axes.at(x, y, sceneZ(-M)),
                  axes.at(x + 0.02 * W, y, sceneZ(-0.96 * M)));
    axes.label(axes.at(x, y, sceneZ(valueMin)), title + paneNumber(low), 2);
    axes.label(axes.at(x, y, sceneZ(valueMax)), title + paneNumber(high), 2);
}

// Moves the probe to the nearest drawn inner node, draws a marker there and reads the value for
// the label and the status text. The caller has to make sure that scene.field.values is set and
// not empty.
void FieldPane::buildProbe()
{
    probeValueValid = false;
    const int columns = scene.nx;
    const int rows = scene.ny;
    // With window start 10, stride 4 and a probe at grid position 57 this gives round(47 / 4) =
    // 12. The clamp keeps a node free on both sides; with only two columns the index is 1 and the
    // right neighbour falls back to the same node.
    const int c = int(std::clamp(std::lround((settings.probeX / delta - windowFirstX) / strideX), 1L,
                                 long(std::max(columns - 2, 1))));
    const int r = int(std::clamp(std::lround((settings.probeY / delta - windowFirstY) / strideY), 1L,
                                 long(std::max(rows - 2, 1))));
    // Written back so that the marker, the status text and the value refer to the same node.
    // Column 12 of the example is grid node 10 + 12 * 4 = 58, so probeX becomes 58 * delta.
    settings.probeX = (windowFirstX + c * strideX) * delta;
    settings.probeY = (windowFirstY + r * strideY) * delta;

    const std::vector<float> &drawn = *scene.field.values;
    // Takes indices of drawn nodes, stored row by row. A value that is not finite stays at height
    // 0 so that no broken vertex gets out, and the added 0.012 keeps the marker just above the
    // surface.
    auto point = [&](int i, int j) {
        const float value = drawn[size_t(j) * size_t(columns) + size_t(i)];
        const bool raised = settings.field.relief3d && std::isfinite(value);
        return QVector3D(scene.rect[0] + i * scene.rect[2] / float(columns - 1),
                         scene.rect[1] + j * scene.rect[3] / float(rows - 1),
                         float((raised ? sceneZ(value) : 0.0) + 0.012));
    };
    const QVector3D C = point(c, r);
    const QVector3D L = point(c - 1, r);
    const QVector3D U = point(c, std::min(r + 1, rows - 1));
    const QVector3D R = point(std::min(c + 1, columns - 1), r);
    const QVector3D D = point(c, std::max(r - 1, 0));
    const QVector3D raisedC = C + QVector3D(0, 0, 0.25f);
    const SceneSink marker{*this, withAlpha(kProbe, 0.95)};
    const SceneSink edges{*this, kProbeEdge};
    // Four triangles around the centre form a diamond that follows the relief, as each corner has
    // the height of its own node.
    marker.triangle(L, U, C);
    marker.triangle(U, R, C);
    marker.triangle(R, D, C);
    marker.triangle(D, L, C);
    edges.line(L, U);
    edges.line(U, R);
    edges.line(R, D);
    edges.line(D, L);
    marker.line(C, raisedC);

    // The index in the full grid, not in the drawn one: node 58 in row 30 of a grid 200 wide is 30
    // * 200 + 58 = 6058. The cast comes first so that the product is formed in 64 bits.
    const long long k = (long long)(windowFirstY + r * strideY) * gridNodesX + windowFirstX + c * strideX;
    // The document's double values are preferred; the frame's own values serve when there are none
    // for this frame or the index is beyond them.
    const std::vector<double> *exact = document->exactValuesFor(frameIndex);
    if (exact && k >= 0 && size_t(k) < exact->size())
        probeValue = (*exact)[size_t(k)];
    else if (currentFrame && k >= 0 && size_t(k) < currentFrame->values.size())
        probeValue = currentFrame->values[size_t(k)];
    probeValueValid = true;

    const SceneSink text{*this, kProbe};
    text.label(raisedC, paneNumber(probeValue), 0);
}

// Projects each scene label to view pixels and paints all of them into one image as large as the
// view. The result holds for one camera and one size, so it must run again after either changes,
// even when the geometry does not.
void FieldPane::drawLabels()
{
    SpriteItem &sprite = sprites[SpriteLabels];
    const int w = rhiView->width();
    const int h = rhiView->height();
    if (labels.empty() || w <= 0 || h <= 0) {
        sprite.visible = false;
        rhiView->update();
        return;
    }
    QImage image = makeOverlayImage(w, h, rhiView->devicePixelRatioF());
    {
        // The inner block ends the painter before the image is handed to the sprite.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont &font = settings.axesFont;
        const QFontMetricsF metrics(font);
        QPen halo(kHalo, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        for (const LabelRecord &label : labels) {
            QPointF p;
            // A point that cannot be projected to the view has no pixel position, so its label is
            // left out.
            if (!rhiView->projectToWidget(QVector3D(label.x, label.y, label.z), &p))
                continue;
            const double tw = metrics.horizontalAdvance(label.text);
            // With an anchor at 100 and a text 40 wide, align 0 starts at 104, align 1 at 80, and
            // align 2 at 54, which ends it 6 pixels before the anchor.
            const double x = label.align == 1 ? p.x() - tw / 2 : label.align == 2 ? p.x() - tw - 6 : p.x() + 4;
            // The text is placed by its baseline, so about half the ascent is added to centre the
            // letters on the anchor.
            const double y = p.y() + metrics.ascent() / 2 - 1;
            QPainterPath path;
            path.addText(QPointF(x, y), font, label.text);
            // The dark outline goes first and the fill covers its inner half, which leaves a rim
            // of 1.5 pixels that keeps the text readable on light and dark colours.
            painter.strokePath(path, halo);
            painter.fillPath(path, label.color);
        }
    }
    sprite.image = image;
    ++sprite.stamp;
    sprite.visible = true;
    sprite.x = 0;
    sprite.y = 0;
    sprite.width = w;
    sprite.height = h;
    rhiView->update();
}

// Builds both texts from the current frame's header, or from the first entry's when no frame is
// loaded. statusChanged is emitted on each path, also when there is no data.
void FieldPane::updateStatus()
{
    const FrameHeader *h = currentFrame ? &currentFrame->header
                         : document->frameCount() > 0 ? &document->entry(0).header
                                                      : nullptr;
    const QString error = document->errorText();
    if (!h) {
        statusText = error.isEmpty() ? QStringLiteral("Нет данных") : QStringLiteral("Error : ") + error;
        timeText.clear();
        emit statusChanged();
        return;
    }
    const double f = h->LongUnitFactor > 0 ? h->LongUnitFactor : 1;
    const double tf = h->TimeUnitFactor > 0 ? h->TimeUnitFactor : 1;
    const QString &u = h->LongUnit;
    // A read error goes before the probe, and the probe before the window bounds. probeValueValid
    // keeps the text from showing a probe that buildProbe has not evaluated.
    if (!error.isEmpty()) {
        statusText = QStringLiteral("Error : ") + error + QStringLiteral(" (показан последний прочитанный кадр)");
    } else if (settings.probe && probeValueValid) {
        // The probe is stored from the grid origin, so the header's Xmin is added before the unit
        // conversion: (0.025 - 0.01) / 0.001 is shown as 15. The arguments go in as one call, so a
        // percent sign in the unit name is not taken for a placeholder.
        statusText = QStringLiteral("X = %1 %2; Y = %3 %2; Field = %4;")
                         .arg(paneNumber((settings.probeX + h->Xmin) / f), u, paneNumber((settings.probeY + h->Ymin) / f),
                              paneNumber(probeValue));
    } else {
        statusText = QStringLiteral("Xmin = %1 %2; Xmax = %3 %2; Ymin = %4 %2; Ymax = %5 %2; Delta = %6 %2;")
                         .arg(paneNumber((windowXMin + h->Xmin) / f), u, paneNumber((windowXMax + h->Xmin) / f),
                              paneNumber((windowYMin + h->Ymin) / f), paneNumber((windowYMax + h->Ymin) / f),
                              paneNumber(h->Delta / f));
    }
    timeText = QStringLiteral("nT = %1 ; t = %2 %3;").arg(h->nT).arg(paneNumber(h->Time / tf), h->TimeUnit);
    emit statusChanged();
}

QImage makeOverlayImage(double width, double height, double ratio)
{
    // Rounds up so that a fractional size is not cut: 100.2 at ratio 1.5 gives 151 pixels. The
    // ratio set below lets painters work in logical pixels, and the fill is needed because a new
    // QImage starts with undefined contents.
    const int w = std::max(1, int(std::ceil(width * ratio)));
    const int h = std::max(1, int(std::ceil(height * ratio)));
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

void appendVertex(std::vector<ColorVertex> &list, const QColor &color, float x, float y, float z)
{
    // The components go out from 0 to 1 with the alpha not multiplied in, unlike the premultiplied
    // overlay images.
    list.push_back({x, y, z, float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF())});
}

}  // namespace umxflux
