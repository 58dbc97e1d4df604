#include "kernelgrid.h"

#include "tplnumbers.h"
#include "tplproject.h"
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

} // namespace tpl
