#include "portcutoff.h"

#include "kernelgrid.h"
#include "language.h"
#include "stepspec.h"
#include "tplnumbers.h"
#include "tplproject.h"
#include "umxportgrid.h"

#include <cmath>
#include <limits>

namespace tpl {

namespace {

// FREQ_UNIT GHz, as the kernels scale what they read.
constexpr double kHertzPerGhz = 1e9;

// One port of one step as the kernel sets it up, but for the frequency.
struct PortOnGrid
{
    bool tested = false;   // a sine-profile port that reaches the cut-off test
    bool hMode = true;
    double delta = 0;      // m
    double width = 0;      // m
    bool hasEps = false;
    double eps = 0;        // the value of the eps text

    bool refuses(double hertz) const
    {
        const double w = hasEps ? umxport::EpsCoefficient(eps, hertz, delta) : 0.0;
        const double theta = umxport::PhaseAngle(hertz, delta, hMode);
        return umxport::IsBelowCutoff(umxport::CutoffArgument(theta, w, delta, width));
    }
};

PortOnGrid portOnGrid(const Project &project, const Port &port, const Variant *variant)
{
    PortOnGrid g;
    // A flat ("MAGNETIC") port takes any frequency.
    if (port.waveType == 1 || !(port.apertureFrom < port.apertureTo))
        return g;
    g.hMode = project.kernel != 1;
    const bool vertical = isLeftOrRight(port.side);
    const KernelGridSide side = kernelGridSide(project, !vertical);
    g.delta = side.delta;
    if (!(g.delta > 0))
        return g;
    // The link point of a port lies on its plane: 0 along the aperture.
    const umxport::PortLine line =
        umxport::PortLineOnGrid(side.minimum, side.end, kernelLength(0.0), kernelLength(port.apertureFrom),
                                kernelLength(port.apertureTo), g.delta);
    // A "Very big" position stops the set-up before the cut-off test.
    if (umxport::IsPositionTooBig(line.first) || umxport::IsPositionTooBig(line.last) || umxport::PortNodeCount(line) < 1)
        return g;
    g.width = umxport::PortWidth(line, g.delta);
    const double eps = project.portEps(port, variant);
    g.hasEps = !(eps == 1.0);
    g.eps = g.hasEps ? writtenValue(formatReal(eps - 1.0)) : 0.0;
    g.tested = true;
    return g;
}

double writtenHertz(double ghz)
{
    return writtenValue(formatTenths(ghz)) * kHertzPerGhz;
}

// The frequencies the steps run at: the first one alone in a rotation sweep.
QList<double> stepFrequencies(const Project &project)
{
    if (rotationSweepApplies(project))
        return project.frequencies.mid(0, 1);
    return project.frequencies;
}

QList<const Variant *> stepVariants(const Project &project)
{
    QList<const Variant *> variants;
    if (!rotationSweepApplies(project)) {
        for (const Variant &v : project.variants)
            variants.append(&v);
    }
    if (variants.isEmpty())
        variants.append(nullptr);
    return variants;
}

// Where the test turns between a refused and a taken frequency (Hz).
double edge(const PortOnGrid &g, double refused, double taken)
{
    for (int i = 0; i < 80; ++i) {
        const double middle = 0.5 * (refused + taken);
        if (middle == refused || middle == taken)
            break;
        (g.refuses(middle) ? refused : taken) = middle;
    }
    return taken;
}

// The band (Hz) the port carries, searched from a frequency it takes: one of
// the task's, else the middle of the band of a port without filling.
bool carriedBand(const PortOnGrid &g, const QList<double> &hertz, double &from, double &to)
{
    double inside = std::nan("");
    for (double f : hertz) {
        if (f > 0 && !g.refuses(f)) {
            inside = f;
            break;
        }
    }
    if (std::isnan(inside)) {
        // Where x = 0: cos θ = (W'/2 + cos(πΔ/width)) / (|W'|/2 + 2), with W'
        // taken at no frequency (exact for a filling of eps 1 or more).
        const double w = g.hasEps ? umxport::EpsCoefficient(g.eps, 0.0, g.delta) : 0.0;
        const double theta =
            std::acos((0.5 * w + std::cos(umxport::kPi * g.delta / g.width)) / (0.5 * std::fabs(w) + 2));
        const double unit = umxport::PhaseAngle(1.0, g.delta, g.hMode);
        const double middle = unit > 0 ? theta / unit : 0.0;
        if (middle > 0 && !g.refuses(middle))
            inside = middle;
    }
    if (std::isnan(inside))
        return false;
    from = edge(g, 0.0, inside);
    // Past θ = π the grid carries nothing of its own and the test only
    // repeats itself: a port still taken at the top takes every frequency
    // the grid can carry.
    const double unit = umxport::PhaseAngle(1.0, g.delta, g.hMode);
    const double top = unit > 0 ? umxport::kPi / unit : std::numeric_limits<double>::infinity();
    if (inside >= top || !g.refuses(top)) {
        to = std::numeric_limits<double>::infinity();
        return true;
    }
    to = edge(g, top, inside);
    return true;
}

} // namespace

QList<PortCutoffRefusal> portCutoffRefusals(const Project &project)
{
    QList<PortCutoffRefusal> refusals;
    const QList<double> frequencies = stepFrequencies(project);
    const QList<const Variant *> variants = stepVariants(project);
    for (const Port &port : project.ports) {
        QList<PortOnGrid> grids;
        for (const Variant *variant : variants)
            grids.append(portOnGrid(project, port, variant));
        PortCutoffRefusal r;
        r.portId = port.id;
        PortOnGrid g;
        for (double f : frequencies) {
            const double hertz = writtenHertz(f);
            for (const PortOnGrid &grid : grids) {
                if (!grid.tested || !(hertz > 0) || !grid.refuses(hertz) || r.frequencies.contains(f))
                    continue;
                if (r.frequencies.isEmpty())
                    g = grid;
                r.frequencies.append(f);
            }
        }
        if (r.frequencies.isEmpty())
            continue;
        r.width = g.width / kKernelMetresPerMm;
        QList<double> hertz;
        for (double f : frequencies)
            hertz.append(writtenHertz(f));
        double from = 0;
        double to = 0;
        const bool band = carriedBand(g, hertz, from, to);
        r.bandFrom = band ? from / kHertzPerGhz : std::numeric_limits<double>::quiet_NaN();
        r.bandTo = band ? to / kHertzPerGhz : std::numeric_limits<double>::quiet_NaN();
        refusals.append(r);
    }
    return refusals;
}

QString carriedBandText(const PortCutoffRefusal &refusal)
{
    // Rounded into the band: limits the user can type.
    const QString from = formatNumber(std::ceil(refusal.bandFrom * 1000.0) / 1000.0);
    if (std::isinf(refusal.bandTo))
        return ::tr("от %1 ГГц и выше", "from %1 GHz and above").arg(from);
    const QString to = formatNumber(std::floor(refusal.bandTo * 1000.0) / 1000.0);
    return ::tr("от %1 до %2 ГГц", "from %1 to %2 GHz").arg(from, to);
}

} // namespace tpl
