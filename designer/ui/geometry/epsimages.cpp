/*
 * Samples the eps formulas of shapes into translucent colour images and keeps them by shape id.
 * The work is done in image(): it compares what an entry was built from with the shape as it is
 * now, and parses, samples and colours afresh when they differ. Both epsAt() and valueRange() go
 * through it, so a query can build an entry as a side effect.
 */
#include "epsimages.h"

#include "canvasgeometry.h"
#include "language.h"
#include "palettes.h"
#include "tplproject.h"

#include <cmath>
#include <limits>

namespace {

bool isFormulaProfile(const tpl::Shape &shape)
{
    return shape.hasEpsProfile() && !shape.epsFromFile;
}

bool sameValue(double a, double b)
{
    const double d = std::abs(a - b);
    if (a == 0.0 || b == 0.0)
        return d <= 1e-12;
    return d * 1e12 <= std::min(std::abs(a), std::abs(b));
}

} // namespace

int epsImageResolution(const tpl::Project *project)
{
    if (!project)
        return 192;
    int n = 0;
    for (const tpl::Shape &s : project->shapes) {
        if (isFormulaProfile(s))
            ++n;
    }
    if (n <= 1)
        return 192;
    // The total number of cells stays roughly constant as formula shapes are added: 4 shapes get
    // 96 cells along the longer side, and from 64 shapes on the lower bound of 24 holds.
    return std::clamp(static_cast<int>(192.0 / std::sqrt(double(n))), 24, 192);
}

// Both w and h must be positive, which image() checks first. A 20 x 5 box at resolution 192 gives
// 192 x 48 cells; a very thin box still gets 2 cells across.
QSize epsImageSize(double w, double h, int resolution)
{
    const double q = h / w;
    if (q <= 1.0)
        return QSize(resolution, std::max(2, static_cast<int>(q * resolution)));
    return QSize(std::max(2, static_cast<int>(resolution / q)), resolution);
}

std::array<double, 5> colorBarValues(double lo, double hi)
{
    std::array<double, 5> v{};
    for (int k = 0; k < 5; ++k)
        v[k] = lo + k * 0.25 * (hi - lo);
    return v;
}

const EpsImageEntry *EpsImageCache::image(const tpl::Project *project, const tpl::Shape &shape, int palette)
{
    // A profile read from a file is not drawn, only formulas are.
    if (!shape.hasEpsProfile() || (shape.epsFromFile && !shape.epsFile.trimmed().isEmpty()))
        return nullptr;
    const tpl::Box b = shape.box();
    const std::array<double, 4> box{b.xFrom, b.yFrom, b.xTo - b.xFrom, b.yTo - b.yFrom};
    const QString text = shape.epsFormula.trimmed();
    const int res = epsImageResolution(project);

    EpsImageEntry &e = entries_[shape.id];
    if (e.built && e.formulaText == text && e.resolution == res && e.palette == palette
        && sameValue(e.box[0], box[0])
        && sameValue(e.box[1], box[1]) && sameValue(e.box[2], box[2]) && sameValue(e.box[3], box[3]))
        return &e;
    // A full reset, so that no old picture or range survives a failed rebuild. The built flag
    // stays false on each early return below, and the next call tries again.
    e = EpsImageEntry();
    e.formulaText = text;
    e.box = box;
    e.resolution = res;
    e.palette = palette;
    const double w = box[2];
    const double h = box[3];
    if (!(w > 0.0) || !(h > 0.0))
        return nullptr;
    e.formula = tpl::parseFormula(text, 0);
    if (!e.formula.ok)
        return nullptr;

    const QSize size = epsImageSize(w, h, res);
    const int nx = size.width();
    const int ny = size.height();
    const QPointF origin = shape.formulaOrigin();
    std::vector<double> values(std::size_t(nx) * ny, std::numeric_limits<double>::quiet_NaN());
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (int i = 0; i < ny; ++i) {
        // Cells are sampled at their middles, row 0 at the top where y is greatest: with h = 10
        // and 5 rows, row 0 lies 1 mm below the top edge. Formula coordinates count from the
        // shape's formula origin.
        const double y = (box[1] + h) - (i + 0.5) * h / ny - origin.y();
        for (int j = 0; j < nx; ++j) {
            const double x = (j + 0.5) * w / nx + box[0] - origin.x();
            const auto [ok, v] = e.formula.evaluateAt(x, y);
            if (!ok || !std::isfinite(v))
                continue;
            values[std::size_t(i) * nx + j] = v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // The range starts at lo = +infinity and hi = -infinity, so this test fails exactly when no
    // cell gave a finite value.
    if (!(lo <= hi))
        return nullptr;

    QImage image(nx, ny, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double range = hi - lo;
    for (int i = 0; i < ny; ++i) {
        for (int j = 0; j < nx; ++j) {
            const double v = values[std::size_t(i) * nx + j];
            if (std::isnan(v))
                continue; // undefined there: the canvas shows through
            QColor c = paletteColor(palette, range > 1e-12 ? (v - lo) / range : 0.5);
            c.setAlpha(190);
            image.setPixelColor(j, i, c);
        }
    }
    e.image = image;
    e.minValue = lo;
    e.maxValue = hi;
    e.built = true;
    return &e;
}

bool EpsImageCache::epsAt(const tpl::Project *project, QPointF point, int palette, double *value, QString *name)
{
    if (!project)
        return false;
    // Later shapes count as lying on top, so the search runs from the end; a shape with no value
    // at the point lets the one beneath answer.
    for (int k = project->shapes.size() - 1; k >= 0; --k) {
        const tpl::Shape &s = project->shapes[k];
        if (!s.hasEpsProfile() || !shapePath(s).contains(point))
            continue;
        const EpsImageEntry *e = image(project, s, palette);
        if (!e)
            continue;
        const QPointF o = s.formulaOrigin();
        // The formula is evaluated at the exact point, not read from the coarser image.
        const auto [ok, v] = e->formula.evaluateAt(point.x() - o.x(), point.y() - o.y());
        if (!ok || !std::isfinite(v))
            continue;
        if (name)
            *name = s.name.isEmpty() ? ::tr("фигура %1", "shape %1").arg(s.id) : s.name;
        if (value)
            *value = v;
        return true;
    }
    return false;
}

// Both lo and hi must point to real variables; they are left untouched when the result is false.
bool EpsImageCache::valueRange(const tpl::Project *project, int palette, double *lo, double *hi)
{
    if (!project)
        return false;
    bool any = false;
    for (const tpl::Shape &s : project->shapes) {
        const EpsImageEntry *e = image(project, s, palette);
        if (!e)
            continue;
        *lo = any ? std::min(*lo, e->minValue) : e->minValue;
        *hi = any ? std::max(*hi, e->maxValue) : e->maxValue;
        any = true;
    }
    return any;
}
