// Ports: the line of grid nodes on a domain border through which a wave of
// fixed transverse profile is launched and the outgoing wave measured, and
// the per-phase update of those nodes with the port's row of the
// port-signal file.
#include "umxqzhnodediel.h"

#include "umxexpression.h"
#include "umxoutputfile.h"
#include "umxoutputformat.h"
#include "umxportgrid.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indanoutput.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel_setup.h"
#include "umxqzhnodediel_shape.h"
#include "umxstatustext.h"
#include "umxsteptiming.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace {

// Port node state in H: incident terms of the two phases and both grid
// values after the last excitation.
constexpr int kPrev0 = 0;
constexpr int kKeep0 = 1;
constexpr int kKeep1 = 2;
constexpr int kPrev1 = 3;

}  // namespace

// Tells which coordinate stays fixed along the port: for a left or right port x is fixed and the
// nodes run in y, for any other type it is the reverse. The width, the node indices and the error
// wording in InitPortLine follow from it.
bool CUmxQZHNodeDiel::IsVerticalPort() const
{
    return m_nType == CUmxQZH_BlockList::TYPE_INPUT_X_LEFT || m_nType == CUmxQZH_BlockList::TYPE_INPUT_X_RIGHT;
}

// All four side-specific initialisers forward the same arguments. The side reaches the shared code
// through m_nType alone, so that must be set before the call.
const CUmxLibError &CUmxQZHNodeDiel::InitInputXLeft(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                                    const CUmxQZH_IndanOutput *output)
{
    return InitPortLine(block, param, output);
}

const CUmxLibError &CUmxQZHNodeDiel::InitInputXRight(const CUmxQZH_BlockList *block,
                                                     const CUmxQZH_IndanParam &param,
                                                     const CUmxQZH_IndanOutput *output)
{
    return InitPortLine(block, param, output);
}

const CUmxLibError &CUmxQZHNodeDiel::InitInputYTop(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                                   const CUmxQZH_IndanOutput *output)
{
    return InitPortLine(block, param, output);
}

const CUmxLibError &CUmxQZHNodeDiel::InitInputYBottom(const CUmxQZH_BlockList *block,
                                                      const CUmxQZH_IndanParam &param,
                                                      const CUmxQZH_IndanOutput *output)
{
    return InitPortLine(block, param, output);
}

// Places the nodes first, then evaluates the texts and factors, and returns m_Status for success
// and failure alike. The profile is not computed here: dShare is filled by InitPort, which has to
// follow before the first excitation.
const CUmxLibError &CUmxQZHNodeDiel::InitPortLine(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                                  const CUmxQZH_IndanOutput *output)
{
    // Cleared ahead of the early returns, so a failed set-up cannot leave the constants of an
    // earlier one in use.
    m_bSignalConstant = false;
    m_bPhaseConstant = false;
    if (m_Status.IsError())
        return m_Status;
    if (!block) {
        m_Status.SetErrorText("Init Diel Node pointer is NULL");
        return m_Status;
    }
    const double delta = param.GetDelta();
    const bool vertical = IsVerticalPort();
    umxport::PortLine line;
    const char *tooBig = nullptr;
    const umxsetup::ePlacement placed =
        umxsetup::PortLine(*block, param, m_dLinkX0, m_dLinkY0, vertical, line, tooBig);
    // This failure brings its own message, a format that takes the block number, so it is handled
    // before the line's ends are used for the count and width.
    if (placed == umxsetup::PLACE_BIG_POSITION) {
        m_Status.SetError(FormatText(tooBig, m_nBlock));
        return m_Status;
    }
    const int64_t count = umxport::PortNodeCount(line);
    m_dPortWidth = umxport::PortWidth(line, delta);
    m_dPortTmin = block->GetMin2();
    m_dPortTmax = block->GetMax2();
    if (placed != umxsetup::PLACE_OK) {
        m_Status.SetError(FormatText(vertical ? "Ymax < Ymin for block %d" : "Xmax < Xmin for block %d", m_nBlock));
        return m_Status;
    }
    // Swapping with an empty vector gives back the memory of an earlier set-up, which clear()
    // would keep. The reserve then fits the new count exactly.
    std::vector<sDielNode>().swap(m_Nodes);
    m_Nodes.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        // The braces value-initialise the node. The first excitation reads dWork before anything
        // has been stored there, so it must not start indeterminate.
        sDielNode node{};
        // Each position comes from the index and not from repeated adding of delta, so rounding
        // errors do not pile up along a long port.
        const double along = line.low + static_cast<double>(i) * delta;
        node.nIndex = vertical ? param.NodeAt(m_dLinkX0, along) : param.NodeAt(along, m_dLinkY0);
        node.nType = m_nType;
        m_Nodes.push_back(node);
    }
    m_nNumNode = count;

    // Despite its name, m_sKind is the name of the port-signal file, which AppendPortSignal looks
    // up or opens.
    m_sKind = output ? output->GetSignalName() : "";
    // The order matters: both factor functions below read the coefficient set here, and
    // CacheConstantPortTexts needs to know from LoadSignal whether a file supplies the signal.
    EvalPortEps(param.GetFreq(), delta);
    LoadSignal(param);
    if (m_Status.IsError())
        return m_Status;
    CacheConstantPortTexts();
    // A MAGNETIC port has a flat profile, so its factor leaves the width out. Any other port has a
    // half-sine profile, and its factor depends on the width and may report a cutoff error, which
    // the return below passes on.
    m_dPortFactor = m_sFirstField == "MAGNETIC" ? PortPhaseFactor(param.GetFreq(), delta)
                                                : PortCutoffFactor(param.GetFreq(), delta);
    return m_Status;
}

// The coefficient stays 0 when the text is empty or fails to evaluate. The evaluator writes into
// its input, so it gets a copy with its own terminating zero and m_sPortEps stays intact for the
// error message.
void CUmxQZHNodeDiel::EvalPortEps(double frequency, double delta)
{
    m_dPortEpsCoefficient = 0;
    if (m_sPortEps.empty())
        return;
    m_Scratch.assign(m_sPortEps.begin(), m_sPortEps.end());
    m_Scratch.push_back('\0');
    double value = 0;
    if (EvaluateExpression(m_Scratch.data(), &value) != 0) {
        m_Status.SetError(FormatText("In{%s}%s;", m_sPortEps.c_str(), ExpressionErrorText()));
        return;
    }
    m_dPortEpsCoefficient = umxport::EpsCoefficient(value, frequency, delta);
}

// sin(acos(x)) equals sqrt(1 - x * x), so x = 0.6 gives 0.8 before the division by sin(theta).
// Below cutoff the error is recorded and the function still returns a number; InitPort then
// refuses to go on because of the status.
double CUmxQZHNodeDiel::PortCutoffFactor(double frequency, double delta)
{
    const double theta = umxport::PhaseAngle(frequency, delta, umxmode::kHMode);
    const double x = umxport::CutoffArgument(theta, m_dPortEpsCoefficient, delta, m_dPortWidth);
    if (umxport::IsBelowCutoff(x))
        m_Status.SetError(
            FormatText("Frequency %lg is below cutoff of port (width %lg)", frequency, m_dPortWidth));
    return std::sin(std::acos(x)) / std::sin(theta);
}

double CUmxQZHNodeDiel::PortPhaseFactor(double frequency, double delta)
{
    const double theta = umxport::PhaseAngle(frequency, delta, umxmode::kHMode);
    return std::sin(std::acos(umxport::PhaseArgument(theta, m_dPortEpsCoefficient))) / std::sin(theta);
}

// Does nothing after a failed set-up, for a block that is no port or for one without nodes. It
// relies on m_dPortFactor and the node list, so InitPortLine must have succeeded first.
void CUmxQZHNodeDiel::InitPort(const CUmxQZH_IndanParam &param)
{
    if (m_Status.IsError() || !IsPort() || m_Nodes.empty() || m_nNumNode <= 0)
        return;
    InitPortProfile(param);
}

// Scales the profile so that the sum of dShare squared, times m_dPortFactor times delta squared,
// is 1. The launched strength then does not depend on how many nodes the port has.
void CUmxQZHNodeDiel::InitPortProfile(const CUmxQZH_IndanParam &param)
{
    PutStatusData(FormatText("Inp:%d", m_nBlock).c_str());
    const int64_t count = m_nNumNode;
    const double delta = param.GetDelta();
    const double scale = m_dPortFactor * delta * delta;
    if (IsMagneticPort()) {
        // With equal shares the sum is just the count: 4 nodes and a scale of 0.25 give sqrt(1 /
        // (4 * 0.25)) = 1 for each node.
        m_dProfileNorm = std::sqrt(1 / (static_cast<double>(count) * scale));
        for (sDielNode &node : m_Nodes)
            node.dShare = m_dProfileNorm;
        return;
    }
    // The half sine spans count - 1 intervals, which puts its zeros on the two end nodes. For 5
    // nodes the sines are 0, 0.707, 1, 0.707 and 0, and their squares add up to 2.
    const double span = static_cast<double>(count - 1);
    double sum = 0;
    for (int64_t i = 0; i < count; ++i) {
        const double s = std::sin(static_cast<double>(i) * umxport::kPi / span);
        sum += s * s;
    }
    m_dProfileNorm = std::sqrt(1 / (sum * scale));
    for (int64_t i = 0; i < count; ++i)
        m_Nodes[i].dShare = m_dProfileNorm * std::sin(static_cast<double>(i) * umxport::kPi / span);
}

// The signal is evaluated even outside the excitation window, where the result is replaced by 0. A
// signal from a file is used as the wave itself, so omegaT and the phase text play no part in it.
double CUmxQZHNodeDiel::IncidentAmplitude(const CUmxQZH_IndanParam &param, double omegaT, double t)
{
    double amplitude;
    if (m_bSignalFromFile) {
        amplitude = SignalAt(param, t);
    } else {
        // U first: when both fail, the first error kept is U's.
        const double u = EvalPortAmplitude(param, t);
        amplitude = umxport::IncidentWave(u, EvalPortPhase(param, t), omegaT);
    }
    return umxport::IsExcitationTime(t, m_dPortTmin, m_dPortTmax) ? amplitude : 0;
}

void CUmxQZHNodeDiel::ExcitePortPhase(int phase, CUmxLibError &status, double *field, int nX,
                                      const CUmxQZH_IndanParam &param, double omegaT, double t)
{
    if (status.IsError())
        return;
    // m_Status holds errors of the set-up and of port texts evaluated in earlier excitations. They
    // are handed to the caller's status here, and the field is left untouched.
    if (m_Status.IsError()) {
        status.CopyError(m_Status);
        return;
    }
    if (!IsPort() || m_Nodes.empty() || m_nNumNode <= 0 || !field)
        return;
    const double amplitude = IncidentAmplitude(param, omegaT, t);
    const int64_t count = m_nNumNode;
    // A half-sine port updates nodes 1 to count - 2, so with fewer than three nodes there would be
    // nothing to update.
    if (count < umxsetup::kMinPortNodes) {
        status.SetError(FormatText("Port block %d has %d nodes, need at least 3", m_nBlock, static_cast<int>(count)));
        return;
    }
    constexpr int values = umxmode::kValuesPerNode;
    // current: the level the update reads; old: the written slot's own
    // previous value, which in H is the slot itself.
    const int current = umxmode::kHMode ? 1 - phase : (phase + 3) % 4;
    // Outside H the four values of a node form a ring of time levels. Writing phase 1 reads level
    // 0 as current and level 3 as old; writing phase 0 reads 3 and 2. In H there are two values,
    // so phase must be 0 or 1.
    const int old = umxmode::kHMode ? phase : (phase + 2) % 4;
    // Incident term of the last excitation of this phase.
    const int incidentSlot = umxmode::kHMode ? (phase == 0 ? kPrev0 : kPrev1) : old;
    // Outside H the incident term is filed under the phase just written, and is found again two
    // excitations later when that phase has become old. In H each phase keeps a slot of its own,
    // which is read and then overwritten.
    const int writtenIncident = umxmode::kHMode ? incidentSlot : phase;
    if constexpr (umxmode::kHMode) {
        // The sweeps ran over the port nodes; start from what the last
        // excitation left.
        for (const sDielNode &node : m_Nodes) {
            field[node.nIndex * values] = node.dWork[kKeep0];
            field[node.nIndex * values + 1] = node.dWork[kKeep1];
        }
    }

    int64_t inner = 0;
    int64_t outer = 0;
    int64_t along = 0;
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    // Just under one cell, so a node a full cell from the border passes the test below in spite of
    // rounding, while a node on the border does not.
    const double tolerance = 0.99999 * param.GetDelta();
    // Steps in the node index: 1 moves along x and nX along y. With nX = 100, node 500 of a left
    // port has its inner neighbour at 501, its outer one at 499 and the next port node at 600.
    switch (m_nType) {
    case CUmxQZH_BlockList::TYPE_INPUT_X_LEFT:
        inner = 1, outer = -1, along = nX;
        break;
    case CUmxQZH_BlockList::TYPE_INPUT_X_RIGHT:
        inner = -1, outer = 1, along = nX;
        break;
    case CUmxQZH_BlockList::TYPE_INPUT_Y_TOP:
        inner = -nX, outer = nX, along = 1;
        break;
    default:
        inner = nX, outer = -nX, along = 1;
        break;
    }
    // True when the port line lies at least one cell inside the domain, so that there is a node
    // behind it. For a line on the border itself, the outer index would point off the row or the
    // grid.
    auto insideBorder = [&](int64_t n) {
        switch (m_nType) {
        case CUmxQZH_BlockList::TYPE_INPUT_X_LEFT:
            return param.NodeX(n) > xMin + tolerance;
        case CUmxQZH_BlockList::TYPE_INPUT_X_RIGHT:
            return param.NodeX(n) < xMax - tolerance;
        case CUmxQZH_BlockList::TYPE_INPUT_Y_TOP:
            return param.NodeY(n) < yMax - tolerance;
        default:
            return param.NodeY(n) > yMin + tolerance;
        }
    };

    const double w = m_dPortEpsCoefficient;
    const double k = m_dPortFactor;
    const bool flat = IsMagneticPort();
    // The end nodes of a flat port: each mode adds the terms in its own order.
    const double cornerDivisor =
        umxmode::kHMode ? 0.25 * std::fabs(w) + 1 + 0.5 * k : 0.25 * std::fabs(w) + 0.5 * k + 1;
    // The end nodes of a half-sine port have a zero share and are not updated here. A flat port
    // drives its ends too, with the corner formula.
    const int64_t firstNode = flat ? 0 : 1;
    const int64_t lastNode = flat ? count - 1 : count - 2;
    for (int64_t i = firstNode; i <= lastNode; ++i) {
        sDielNode &node = m_Nodes[i];
        const int64_t n = node.nIndex;
        // The field behind an inset port is set to zero at all its levels, which keeps the region
        // outside from feeding back.
        if (insideBorder(n)) {
            double *outside = field + (n + outer) * values;
            if constexpr (umxmode::kHMode)
                outside[0] = outside[1] = 0;
            else
                outside[0] = outside[1] = outside[2] = outside[3] = 0;
        }
        double *f = field + n * values;
        const double injected = node.dShare * amplitude;
        // f[old] minus the incident term of that same level is the outgoing part of the field.
        // Adding the new incident term lets the port launch a wave while it absorbs what comes
        // back.
        const double drive = (injected + f[old]) - node.dWork[incidentSlot];
        const double fromInside = field[(n + inner) * values + current];
        // An end node has one neighbour along the line. The formula is the general one with the
        // missing neighbour taken equal to the existing one, and with numerator and divisor both
        // halved.
        if (flat && (i == 0 || i == count - 1)) {
            const double fromAlong = field[(i == 0 ? n + along : n - along) * values + current];
            f[phase] = (0.5 * fromAlong + 0.5 * fromInside + 0.25 * w * f[current] + 0.5 * k * drive) * 2
                         / cornerDivisor
                     - f[old];
        } else {
            const double fromPrevious = field[(n - along) * values + current];
            const double fromNext = field[(n + along) * values + current];
            // With w = 0, k = 1 and a field at rest, an injected 0.3 gives 0.3 * 2 / 3 = 0.2.
            // Neighbours are read at the current level and only the phase level is written, so the
            // order of the nodes does not matter.
            f[phase] = (0.5 * fromPrevious + fromInside + 0.5 * fromNext + 0.5 * w * f[current] + k * drive) * 2
                         / (0.5 * std::fabs(w) + k + 2)
                     - f[old];
        }
        // Stored only after drive has been formed: in H this is the very slot drive reads, and an
        // earlier write would cancel the new incident term.
        node.dWork[writtenIncident] = injected;
    }
    if constexpr (umxmode::kHMode) {
        for (sDielNode &node : m_Nodes) {
            // Saved after the whole line is updated, for the restore at the start of the next
            // excitation.
            node.dWork[kKeep0] = field[node.nIndex * values];
            node.dWork[kKeep1] = field[node.nIndex * values + 1];
        }
    }

    // Projects the field without its incident part onto the profile. If that remainder is a *
    // dShare at every node, the quotient is a. The shares must have been set by InitPort, as norm
    // is zero without them.
    double projection = 0;
    double norm = 0;
    for (int64_t i = 0; i < count; ++i) {
        const sDielNode &node = m_Nodes[i];
        projection += (field[node.nIndex * values + phase] - node.dWork[writtenIncident]) * node.dShare;
        norm += node.dShare * node.dShare;
    }
    AppendPortSignal(status, amplitude, projection / norm);
}

// The four phase members share one signature and differ in the phase index they pass on. The last
// double is not read.
void CUmxQZHNodeDiel::ExcitePortPhase0(CUmxLibError &status, double *field, int nX, const CUmxQZH_IndanParam &param,
                                       double omegaT, double t, double)
{
    ExcitePortPhase(0, status, field, nX, param, omegaT, t);
}

void CUmxQZHNodeDiel::ExcitePortPhase1(CUmxLibError &status, double *field, int nX, const CUmxQZH_IndanParam &param,
                                       double omegaT, double t, double)
{
    ExcitePortPhase(1, status, field, nX, param, omegaT, t);
}

// Phases 2 and 3 fit only the mode with four values per node; in H they would index outside the
// node's values.
void CUmxQZHNodeDiel::ExcitePortPhase2(CUmxLibError &status, double *field, int nX, const CUmxQZH_IndanParam &param,
                                       double omegaT, double t, double)
{
    ExcitePortPhase(2, status, field, nX, param, omegaT, t);
}

void CUmxQZHNodeDiel::ExcitePortPhase3(CUmxLibError &status, double *field, int nX, const CUmxQZH_IndanParam &param,
                                       double omegaT, double t, double)
{
    ExcitePortPhase(3, status, field, nX, param, omegaT, t);
}

void CUmxQZHNodeDiel::AppendPortSignal(CUmxLibError &status, double incident, double outgoing)
{
    const int64_t start = UmxMonotonicNs();
    const char *name = m_sKind.c_str();
    // A stream already open under this name is written to and left open. Otherwise the file is
    // opened for appending and closed again for this one row.
    if (FILE *file = FindOutputFile(name)) {
        std::fprintf(file, GetFormatnB(), m_nBlock);
        std::fprintf(file, GetFormatdInp(), incident);
        std::fprintf(file, GetFormatdOut(), outgoing);
    } else {
        int error = 0;
        FILE *appended = OpenFileRetry(name, "a", &error);
        if (!appended) {
            status.SetError(OpenFileErrorText(name, error));
        } else {
            std::fprintf(appended, GetFormatnB(), m_nBlock);
            std::fprintf(appended, GetFormatdInp(), incident);
            std::fprintf(appended, GetFormatdOut(), outgoing);
            // The error flag has to be read before fclose, after which the stream may not be
            // touched. fclose is tested as well, because buffered text may reach the disk only
            // then.
            const bool failed = ferror(appended) != 0;
            if (std::fclose(appended) != 0 || failed)
                status.SetError(OutputWriteErrorText(name, errno ? errno : EIO));
        }
    }
    if (m_pSignalWriteNs)
        *m_pSignalWriteNs += UmxMonotonicNs() - start;
}
