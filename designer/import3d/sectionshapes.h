#pragma once

#include "sliceplane.h"
#include "tplshape.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace import3d {

struct Mesh;
struct MeshSection;
struct SectionPlacement;

// What one body becomes; material codes as tpl::Shape.
struct BodyMaterial {
    bool insert = true;
    int material = 0;
    double eps = 1.0;
};

struct SectionShapes {
    QList<tpl::Shape> shapes;   // in insertion order
    QStringList notes;          // for the user, in the order they arise
};

// Dielectric bodies are cut into convex closed polygons (the kernel fills
// only those); other bodies keep their loops as closed polygons or, where a
// loop did not close, polylines. materials is indexed by body; ids are
// consecutive from firstId.
SectionShapes loopsToShapes(const Mesh &mesh, const MeshSection &section, const QList<BodyMaterial> &materials,
                            const SectionPlacement &placement, int firstId);

// Task files are CP1251: what it cannot hold becomes '?', then trimmed.
QString cp1251Clean(const QString &text);

// The task description line of an import; offset in mm along the normal.
QString sectionDescription(const QString &modelFileName, tpl::SlicePlane plane, double offset);

} // namespace import3d
