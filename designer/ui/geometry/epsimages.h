#pragma once

#include "formula.h"

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QString>

#include <array>

namespace tpl {
struct Project;
struct Shape;
} // namespace tpl

// The sampled image of one shape's eps formula.
struct EpsImageEntry
{
    QString formulaText;
    std::array<double, 4> box{}; // x, y, width, height in mm
    int resolution = 0;
    int palette = -1; // the colours follow a change of palette too
    QImage image; // row 0 at the top of the box
    tpl::Formula formula;
    double minValue = 0.0;
    double maxValue = 0.0;
    bool built = false;
};

// Cells along the longer side of a box: 192 / sqrt(formula shapes), 24..192.
int epsImageResolution(const tpl::Project *project);
// Cells of an image of a w x h box.
QSize epsImageSize(double w, double h, int resolution);

// The five colour-bar labels from the bottom up.
std::array<double, 5> colorBarValues(double lo, double hi);

// Formula images by block number, rebuilt only when the formula, the box or
// the resolution changes.
class EpsImageCache
{
public:
    // Null for a shape without a formula profile or without any value.
    const EpsImageEntry *image(const tpl::Project *project, const tpl::Shape &shape, int palette);
    // Value of the topmost formula shape under the point.
    bool epsAt(const tpl::Project *project, QPointF point, int palette, double *value, QString *name);
    // Range over all shapes with an image; false when none has one.
    bool valueRange(const tpl::Project *project, int palette, double *lo, double *hi);
    void clear() { entries_.clear(); }
    int size() const { return entries_.size(); }

private:
    QHash<int, EpsImageEntry> entries_;
};
