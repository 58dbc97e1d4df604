/*
 * Builds the topology block that describes one port: its plane, aperture, time window, signal and
 * phase on a single INPUT line. The signal is either a reference to a .sig file or a formula in t,
 * and a passive port gets zero for both amplitude and phase. All decisions are made on a private
 * copy of the port, so exciting one port for a step leaves the project as it was.
 */
#include "portblocks.h"

#include "language.h"
#include "sigfile.h"
#include "tplnumbers.h"
#include "tplproject.h"

namespace tpl {

TopologyBlock portBlock(const Project &project, const Port &port, bool comments,
                        const Variant *variant, int excitedPort)
{
    Port p = port;
    if (excitedPort >= 0)
        p.active = p.id == excitedPort;

    TopologyBlock block;
    block.id = p.id;
    if (comments) {
        const QString name = p.name.isEmpty() ? tr("порт", "port") : p.name;
        const QString state = p.active ? tr("АКТИВНЫЙ", "ACTIVE") : tr("пассивный", "passive");
        block.comment = tr("   ! %1 — %2", "   ! %1 -- %2").arg(name, state);
    }

    const double eps = project.portEps(p, variant);
    const std::pair<double, double> window = p.signalStart(project.runTime);

    QString amplitude = QStringLiteral("0");
    if (p.active) {
        amplitude = p.signalSource == 1
            ? QStringLiteral("[%1]").arg(sigFileBaseName(project, p))
            : portAmplitudeText(p);
    }
    const QString phase = formatNumber(p.active ? p.phase : 0.0);
    const bool alongY = isLeftOrRight(p.side);
    const QString keyword = alongY ? QStringLiteral("INPUT_X") : QStringLiteral("INPUT_Y");
    // An empty profile still leaves its field in the line, so the fields after it keep their
    // places.
    const QString profile = p.waveType == 1 ? QStringLiteral("MAGNETIC") : QString();

    QString line = QStringLiteral("  %1 %2; %3; %4; %5; %6; %7; %8;")
                       .arg(keyword, profile, formatReal(p.apertureFrom), formatReal(p.apertureTo),
                            formatNumber(window.first), formatNumber(window.second), amplitude,
                            phase);
    // Vacuum needs no W, but a port held at eps 1 inside another medium gets
    // "W 0": the kernel takes it as no W, and the file keeps the choice that
    // a missing W would hand back to the medium.
    const bool vacuumInMedium =
        eps == 1.0 && !p.epsFromMedium && !(project.mediumEpsAtPort(p, variant) == 1.0);
    // W is written as eps - 1: a port with eps 2.25 gets 1.25.
    if (!(eps == 1.0) || vacuumInMedium)
        line += QStringLiteral(" %1;").arg(formatReal(eps - 1.0));
    block.lines.append(line);

    // A port on the left or right side lies in a plane of constant x, the others in one of
    // constant y; only that coordinate of the block is set.
    const double plane = p.planePosition(project.xMin, project.xMax, project.yMin, project.yMax);
    if (alongY)
        block.x = plane;
    else
        block.y = plane;
    return block;
}

QString portAmplitudeText(const Port &port)
{
    switch (port.pulse) {
    case 0:
    case 2:
        return formatNumber(port.amp);
    case 1: {
        // A Gaussian pulse: the amplitude is reached at t = pulseCentre and falls to 1/e of it one
        // pulseDuration away. The quotient is written twice, multiplied by itself, to form the
        // square.
        const QString q = QStringLiteral("((t-%1)/%2)")
                              .arg(formatNumber(port.pulseCentre), formatNumber(port.pulseDuration));
        return QStringLiteral("%1*exp(-%2*%3)").arg(formatNumber(port.amp), q, q);
    }
    default:
        return QStringLiteral("1");
    }
}

} // namespace tpl
