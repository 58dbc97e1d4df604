#include "kernelgrid.h"

#include "tplnumbers.h"
#include "tplport.h"
#include "tplproject.h"
#include "tplshape.h"
#include "umxportgrid.h"

#include <cmath>

namespace tpl {

double writtenValue(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : std::nan("");
}

double kernelLength(double mm)
{
    return writtenValue(formatReal(mm)) * kKernelMetresPerMm;
}

KernelGridSide kernelGridSide(const Project &project, bool alongX)
{
    KernelGridSide side;
    side.delta = kernelLength(project.delta);
    side.minimum = kernelLength(alongX ? project.xMin : project.yMin);
    side.end = umxport::GridMaximum(side.minimum, kernelLength(alongX ? project.xMax : project.yMax), side.delta);
    return side;
}

KernelPortPlacement kernelPortPlacement(const Project &project, const Port &port)
{
    KernelPortPlacement placed;
    // INPUT_X for a left or right port: its plane across X, its aperture
    // along Y; INPUT_Y the other way round.
    const bool inputX = isLeftOrRight(port.side);
    const KernelGridSide plane = kernelGridSide(project, inputX);
    const KernelGridSide across = kernelGridSide(project, !inputX);
    if (!(plane.delta > 0))
        return placed;
    const double at = kernelLength(port.planePosition(project.xMin, project.xMax, project.yMin, project.yMax));
    const umxport::PortBorder border = umxport::PortBorderAt(at, plane.minimum, plane.end, plane.delta);
    placed.refused = border == umxport::PortBorder::None;
    placed.highBorder = border == umxport::PortBorder::High;
    const bool drawnHigh = port.side == 1 || port.side == 2;
    placed.takenAsDrawn = placed.refused || placed.highBorder == drawnHigh;

    const double lastLine = umxport::GridSteps(plane.minimum, kernelLength(inputX ? project.xMax : project.yMax),
                                               plane.delta) + 1;
    const double line = std::trunc(inputX ? umxport::ColumnPosition(at, plane.minimum, plane.end, plane.delta, lastLine)
                                          : umxport::RowPosition(at, plane.minimum, plane.end, plane.delta));
    // It stands where drawn when drawn on that line, to well below a step.
    placed.moved = !(std::fabs((at - plane.minimum) / plane.delta - line) <= 1e-6);

    // The link point of a port lies on its plane: 0 along the aperture.
    const umxport::PortLine nodes = umxport::PortLineOnGrid(
        across.minimum, across.end, kernelLength(0.0), kernelLength(port.apertureFrom),
        kernelLength(port.apertureTo), across.delta);
    placed.nodes = umxport::PortNodeCount(nodes);
    placed.shrunk = nodes.trimmed;
    // The set-up puts node i at low + i steps through the grid's own
    // rounding: rows of an INPUT_X line, columns of an INPUT_Y one.
    const double lastAcross =
        umxport::GridSteps(across.minimum, kernelLength(inputX ? project.yMax : project.xMax), across.delta) + 1;
    double previous = -1;
    for (int64_t i = 0; i < placed.nodes; ++i) {
        const double along = nodes.low + static_cast<double>(i) * across.delta;
        const double node = std::trunc(
            inputX ? umxport::RowPosition(along, across.minimum, across.end, across.delta)
                   : umxport::ColumnPosition(along, across.minimum, across.end, across.delta, lastAcross));
        placed.distinctNodes += node != previous ? 1 : 0;
        previous = node;
    }
    return placed;
}

bool reachesBeyondKernelGrid(const Project &project, const Box &b)
{
    const KernelGridSide x = kernelGridSide(project, true);
    const KernelGridSide y = kernelGridSide(project, false);
    return umxport::IsBeyondHalfStep(kernelLength(b.xFrom), x.minimum, x.end, x.delta)
        || umxport::IsBeyondHalfStep(kernelLength(b.xTo), x.minimum, x.end, x.delta)
        || umxport::IsBeyondHalfStep(kernelLength(b.yFrom), y.minimum, y.end, y.delta)
        || umxport::IsBeyondHalfStep(kernelLength(b.yTo), y.minimum, y.end, y.delta);
}

} // namespace tpl
