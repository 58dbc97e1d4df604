/*
 * Turns the cut loops of each body into task shapes, with notes for the user on what was split or
 * left out. loopsToShapes looks up the body's material and sends dielectrics to addDielectric,
 * which produces convex pieces, and the rest to addOutlines, which keeps the loops as they run.
 * Both append to the same result and advance the same id counter, so ids continue from body to
 * body without gaps. Names taken from the model pass through cp1251Clean before they reach a
 * shape.
 */
#include "sectionshapes.h"

#include "convexsplit.h"
#include "cp1251.h"
#include "language.h"
#include "mesh.h"
#include "meshsection.h"
#include "sectionplacement.h"
#include "slicecomment.h"
#include "tplnumbers.h"
#include "waveform.h"

#include <QFileInfo>

namespace import3d {

namespace {

// Has to agree with the material code in BodyMaterial: it both selects the filled path in
// loopsToShapes and is written into the shapes.
constexpr int kDielectric = 3;

tpl::Shape newShape(int id, const QString &name, int kind, int material, double eps, const QList<QPointF> &vertices)
{
    tpl::Shape shape;
    shape.id = id;
    shape.name = name;
    shape.kind = kind;
    shape.material = material;
    shape.eps = eps;
    shape.vertices = vertices;
    return shape;
}

// The fallback counts from 1, so body 0 becomes "body 1". It also covers a name that is only
// blanks, since the test comes after cleaning.
QString bodyName(const Mesh &mesh, int body)
{
    QString name;
    if (body >= 0 && size_t(body) < mesh.bodies.size())
        name = cp1251Clean(mesh.bodies[size_t(body)].name);
    if (name.isEmpty())
        name = tr("тело %1", "body %1").arg(body + 1);
    return name;
}

// All usable rings of the body go to splitConvex in one call, so it sees them together rather than
// one at a time. Loops that cannot be filled are counted for a note and take no id.
void addDielectric(SectionShapes &out, const BodySection &body, const QString &name, double eps,
                   const SectionPlacement &placement, int &next)
{
    QList<Ring> rings;
    int notClosed = 0;
    for (const SectionLoop &loop : body.loops) {
        // Fewer than three points enclose no area, so such a loop is counted with the open ones
        // even if it is marked closed.
        if (loop.closed && loop.points.size() > 2)
            rings.append(placeLoop(loop, placement));
        else
            ++notClosed;
    }
    if (notClosed > 0)
        out.notes.append(tr("«%1»: %2 не замкнулось — залить такое нельзя, они не вставлены. "
                            "Модель, видимо, «не герметична»: в CAD проверьте, что тело твёрдое",
                            "'%1': %2 not closed - such loops cannot be filled and were not inserted. "
                            "The model is apparently not watertight: check in CAD that the body is solid")
                             .arg(name, tpl::pluralText(notClosed, tr("контур", "loop"), tr("контура", "loops"),
                                                        tr("контуров", "loops"))));

    const QList<Ring> pieces = splitConvex(rings);
    const int n = int(pieces.size());
    for (int i = 0; i < n; ++i) {
        // A single piece keeps the body's name; of three pieces the second is called "Lens, part 2
        // of 3".
        const QString pieceName =
            n == 1 ? name : tr("%1 — часть %2 из %3", "%1, part %2 of %3")
                         .arg(name, QString::number(i + 1), QString::number(n));
        out.shapes.append(newShape(next++, pieceName, 2, kDielectric, eps, triangleToQuad(pieces[i])));
    }
    if (n > 1)
        out.notes.append(tr("«%1» невыпуклое: ядро заливает только выпуклый многоугольник, "
                            "поэтому сечение разбито на %2 с той же eps",
                            "'%1' is not convex: the kernel fills only a convex polygon, "
                            "so the section is split into %2 with the same eps")
                             .arg(name, tpl::pluralText(n, tr("выпуклый кусок", "convex piece"),
                                                        tr("выпуклых куска", "convex pieces"),
                                                        tr("выпуклых кусков", "convex pieces"))));
}

// One shape per usable loop, all with eps 1.0: the eps chosen for the body matters only on the
// dielectric path.
void addOutlines(SectionShapes &out, const BodySection &body, const QString &name, int material,
                 const SectionPlacement &placement, int &next)
{
    // A single loop, even one that is dropped, leaves the body's own name.
    const bool numbered = body.loops.size() != 1;
    // Counts inserted loops only, so a dropped one leaves no gap: if the second of three is
    // dropped, the others are loop 1 and loop 2.
    int number = 0;
    for (const SectionLoop &loop : body.loops) {
        int kind;
        // Kind 2 is a closed polygon and 3 a polyline. A closed loop of two points falls through
        // to a polyline, and a single point or none is skipped.
        if (loop.closed && loop.points.size() > 2)
            kind = 2;
        else if (loop.points.size() > 1)
            kind = 3;
        else
            continue;
        ++number;
        const QString shapeName = numbered ? tr("%1 — контур %2", "%1, loop %2").arg(name, QString::number(number)) : name;
        out.shapes.append(newShape(next++, shapeName, kind, material, 1.0, placeLoop(loop, placement)));
    }
}

} // namespace

SectionShapes loopsToShapes(const Mesh &mesh, const MeshSection &section, const QList<BodyMaterial> &materials,
                            const SectionPlacement &placement, int firstId)
{
    SectionShapes out;
    // Passed by reference to both helpers, which raise it once per shape added; skipped bodies and
    // loops use up no id.
    int next = firstId;
    for (const BodySection &body : section.bodies) {
        const int g = body.body;
        // The range is tested before the list is indexed, and the order matters. A body without an
        // entry in materials is left out just like one with insert off.
        if (g < 0 || g >= materials.size() || !materials[g].insert)
            continue;
        const BodyMaterial &choice = materials[g];
        const QString name = bodyName(mesh, g);
        if (choice.material == kDielectric)
            addDielectric(out, body, name, choice.eps, placement, next);
        else
            addOutlines(out, body, name, choice.material, placement, next);
    }
    // Over every cut body, inserted or not: the user should know the model leaks.
    if (section.openLoops > 0)
        out.notes.append(tr("контуров, которые не замкнулись: %1. Металл и стенки вставлены ломаными — "
                            "проверьте разрывы на холсте",
                            "loops that did not close: %1. Metal and walls were inserted as polylines - "
                            "check the gaps on the canvas")
                             .arg(section.openLoops));
    return out;
}

// The round trip through the encoding shows the text as the task file will give it back. Trimming
// comes last, so blanks at the ends go whatever the conversion did.
QString cp1251Clean(const QString &text)
{
    return fromCp1251(toCp1251(text)).trimmed();
}

// Only the file name is used, without its directories. Cleaning the finished line covers the plane
// and axis names as well as the file name.
QString sectionDescription(const QString &modelFileName, tpl::SlicePlane plane, double offset)
{
    return cp1251Clean(tpl::sliceComment(QFileInfo(modelFileName).fileName(), planeName(plane), normalAxisName(plane),
                                         tpl::formatNumber(offset)));
}

} // namespace import3d
