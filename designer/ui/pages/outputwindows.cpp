#include "outputwindows.h"

#include "tplproject.h"

#include <algorithm>

namespace {

bool resetWindow(double runTime, double start, double &from, double &to)
{
    if (runTime < to || to <= from) {
        from = start;
        to = runTime;
        return true;
    }
    return false;
}

} // namespace

OutputWindowsFit fitOutputWindows(tpl::Project &project)
{
    OutputWindowsFit fit;
    const double t = project.runTime;
    if (t <= 0)
        return fit;
    const double margin = std::max(0.25 * t, 3.0);
    const double start = std::max(t - margin, 0.0);
    fit.sMatrix = resetWindow(t, start, project.sMatrixFrom, project.sMatrixTo);
    fit.pattern = resetWindow(t, start, project.patternFrom, project.patternTo);
    if (project.patternOn && !project.patternWindowFits(project.patternFrom, project.patternTo)) {
        const double end = project.fitPatternWindow(project.patternFrom, project.patternTo);
        if (end > project.patternFrom) {
            project.patternTo = end;
            fit.pattern = true;
        }
    }
    return fit;
}
