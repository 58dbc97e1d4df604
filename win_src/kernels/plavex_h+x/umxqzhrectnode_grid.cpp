// Preparing the grid of the loaded step: sizes from the reader, the two
// aligned node arrays, every block on the grid, and the media of each node
// turned into its update coefficients.
#include "umxqzhrectnode.h"

#include "umxmemory.h"
#include "umxrunoptions.h"
#include "umxsetupstop.h"
#include "umxstepgrid.h"
#include "umxstatustext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The kernel's own π.
constexpr double kPi = 3.141592653589;
// Magnitudes up to this smallest normal double count as zero when SetNodeAdmitance decides whether
// a node has a plasma or a magnetic term, so denormal leftovers do not select a branch.
constexpr double kSmallestNormal = 2.2250738585072014e-308;
// e²/(ε0·mₑ): N times this over ω² is the plasma permittivity decrement.
constexpr double kPlasmaFactor = 3182.6071277994392;
// (e/mₑ)²: B² times this is the squared cyclotron frequency.
constexpr double kCyclotronFactor = 3.09344765994892e22;
constexpr double kEpsilon0 = 8.854187817e-12;
constexpr double kLightSpeed = 299792458.0;
// ω·dT/2 above π/3 makes the update unstable.
constexpr double kStabilityLimit = 1.0471975511963334;
// Nodes between two progress lines of the conversion loops; the run flag is polled at the same
// moments, so this is also how late those loops notice a stop.
constexpr int kProgressNodes = 100000;

// Moves up by 1 to 32 bytes: an address ending in 0x10 goes to 0x20, and one already at 0x20 goes
// on to 0x40. The block therefore needs up to four spare doubles behind the usable part, and it
// must be freed through its own pointer, not through the result.
double *AlignTo32(double *block)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(block);
    return reinterpret_cast<double *>((address + 32) & ~static_cast<uintptr_t>(31));
}

// The first touch of a large grid's pages can take minutes on a busy
// machine: zeroed a megabyte at a time, false once a stop is asked.
bool ZeroUnlessStopped(double *values, size_t count)
{
    // 2^17 doubles of 8 bytes are one megabyte.
    constexpr size_t kPiece = size_t{1} << 17;
    for (size_t at = 0; at < count; at += kPiece) {
        if (umxsetup::StopRequested())
            return false;
        // The last piece is cut to what is left: 300000 values go as 131072, 131072 and 37856.
        std::memset(values + at, 0, std::min(kPiece, count - at) * sizeof(double));
    }
    return true;
}

}  // namespace

// A nonzero m_nNumNode marks a prepared grid. From the line that sets it on, each failing or
// stopped path must put it back to 0, or the next call would take the half-built grid for a
// finished one and skip the set-up.
void CUmxQZHRectNode::InitStep()
{
    // A stopped step that kept its grid comes through here again; returning early preserves its
    // m_nT, its time and its field values.
    if (m_Error.IsError() || !IsRun() || HasNodes())
        return;
    m_nT = 0;
    const int64_t outputStart = UmxMonotonicNs();
    OpenSignalFile();
    AddPhaseTime(TIMING_B1_OUTPUT_FILES, outputStart);
    if (m_Error.IsError() || !IsRun())
        return;
    ReachRunMoment(UmxRunMoment::SetUp, [this] { return IsRunGoing(); });

    // What is wrong with the section is decided first; the status lines
    // show the values up to the refusal.
    const umxsetup::sStepGrid grid = umxsetup::StepGrid(m_Indan.GetParam());
    // The grid is computed once and carries a single refusal, so the order of these calls does not
    // choose the error; it only sets how many values are stored and shown before the step is given
    // up.
    const auto refuses = [this, &grid](umxsetup::eGridRefusal refusal) {
        if (grid.refusal != refusal)
            return false;
        m_Error.SetError(umxsetup::GridRefusalText(grid));
        return true;
    };
    m_nTmax = grid.nTmax;
    PutStatusData(FormatText("nTmax %d", m_nTmax).c_str());
    if (refuses(umxsetup::GRID_LONG_TIME))
        return;
    m_dTime = grid.tMin;
    PutStatusData(FormatText("dTcurrent %lg", m_dTime).c_str());
    m_dT = grid.dT;
    PutStatusData(FormatText("dT %lg", m_dT).c_str());
    if (refuses(umxsetup::GRID_TIME_STEP))
        return;
    m_dDelta = grid.delta;
    PutStatusData(FormatText("dDelta %lg", m_dDelta).c_str());
    if (refuses(umxsetup::GRID_SPACE_STEP))
        return;
    m_dXmin = grid.xMin;
    m_dXmax = grid.xMax;
    m_dYmin = grid.yMin;
    m_dYmax = grid.yMax;
    PutStatusData(FormatText("X:(%lg)-(%lg); Y:(%lg)-(%lg)", m_dXmin, m_dXmax, m_dYmin, m_dYmax).c_str());
    if (refuses(umxsetup::GRID_X_SHORT) || refuses(umxsetup::GRID_Y_SHORT) || refuses(umxsetup::GRID_X_LONG)
        || refuses(umxsetup::GRID_Y_LONG))
        return;
    m_nX = grid.nX;
    m_nY = grid.nY;
    PutStatusData(FormatText("nX:(%d); nY:(%d)", m_nX, m_nY).c_str());
    if (refuses(umxsetup::GRID_X_NODES) || refuses(umxsetup::GRID_Y_NODES) || refuses(umxsetup::GRID_XY_SIZE))
        return;
    m_Timing.dNodes = static_cast<double>(m_nX) * static_cast<double>(m_nY);
    m_Timing.nX = m_nX;
    m_Timing.nY = m_nY;
    // The loop ends only after whole calls, so the report counts the time
    // steps it will make, not fewer than it then shows done.
    const int64_t planned = umxsetup::PlannedTimeSteps(m_nTmax, umxmode::kStepsPerCall);
    // The planned count is capped at INT32_MAX because the timing record holds 32 bits; a zero or
    // negative nTmax is recorded as it stands.
    m_Timing.nTmax = m_nTmax > 0 ? static_cast<int32_t>(std::min<int64_t>(planned, INT32_MAX)) : m_nTmax;
    m_Timing.dT = m_dT;
    m_Timing.dDelta = m_dDelta;
    // The product is taken in 64 bits: 50000 by 50000 nodes are 2.5e9, more than an int holds.
    m_nNumNode = static_cast<int64_t>(m_nX) * m_nY;
    PutStatusData(FormatText("nNumNode:(%.0f);", static_cast<double>(m_nNumNode)).c_str());
    if (refuses(umxsetup::GRID_NO_NODES)) {
        m_nNumNode = 0;
        return;
    }

    const int64_t distributionStart = UmxMonotonicNs();
    // Needs the node counts, steps and origin stored above, and has to come before InitNodeArray,
    // since its memory check covers the node arrays together with the step's outputs.
    InitFieldDistribution(grid);
    AddPhaseTime(TIMING_B2_DISTRIBUTION_FILES, distributionStart);
    if (m_Error.IsError()) {
        // No grid may outlive a failed preparation.
        m_nNumNode = 0;
        return;
    }

    const int64_t memoryStart = UmxMonotonicNs();
    InitNodeArray();
    AddPhaseTime(TIMING_B3_GRID_MEMORY, memoryStart);
    if (m_Error.IsError()) {
        FreeNodeArrays();
        m_nNumNode = 0;
        return;
    }
    // A stop inside InitNodeArray sets no error and so reaches this call, which finds the
    // coefficient array null and drops the grid.
    PrepareGrid();
    // Both tests are needed: a failure leaves an error, while a stop may leave nothing but a node
    // count of 0.
    if (m_Error.IsError() || !HasNodes()) {
        FreeNodeDiel();
        FreeNodeArrays();
        m_nNumNode = 0;
        m_nBlock = 0;
        return;
    }
    PutWideband();
}

void CUmxQZHRectNode::InitNodeArray()
{
    if (m_Error.IsError() || !IsRun())
        return;
    FreeNodeArrays();
    if (m_nNumNode <= 1) {
        m_Error.SetErrorText("InitNodeArray Number of Node <= 1");
        return;
    }
    constexpr int64_t values = umxmode::kValuesPerNode;
    const size_t usable = static_cast<size_t>(values * m_nNumNode);
    const size_t allocated = usable + umxsetup::kNodeArrayPaddingDoubles;
    // Without this the system ends the process with no word once the pages
    // of a grid larger than the memory are touched.
    const std::string refusal = MemoryRefusal("the grid needs", NodeArrayBytes());
    if (!refusal.empty()) {
        m_Error.SetError(refusal);
        return;
    }
    // A stop leaves no arrays and no error: the grid is dropped as stopped.
    m_pNodesBlock.reset(new double[allocated]);
    // The aligned pointer is a view into the block that the unique_ptr owns, so the two must be
    // set and cleared together.
    m_pNodes = AlignTo32(m_pNodesBlock.get());
    if (!ZeroUnlessStopped(m_pNodes, usable)) {
        FreeNodeArrays();
        return;
    }
    m_pCoefficientsBlock.reset(new double[allocated]);
    m_pCoefficients = AlignTo32(m_pCoefficientsBlock.get());
    if (!ZeroUnlessStopped(m_pCoefficients, usable)) {
        FreeNodeArrays();
        return;
    }
    if constexpr (umxmode::kHMode) {
        // The update factor of a vacuum node, so an unconverted node steps as vacuum.
        for (int64_t n = 0; n < m_nNumNode; ++n) {
            if (umxsetup::StopDue(n)) {
                FreeNodeArrays();
                return;
            }
            // 0.5 is 2 / (0 + 4), the same factor ConvertScalarAdmittances computes for a node
            // whose permittivity addition is 0.
            m_pCoefficients[2 * n + 1] = 0.5;
        }
    }
}

double CUmxQZHRectNode::NodeArrayBytes() const
{
    return umxsetup::NodeArrayBytes(static_cast<double>(m_nNumNode), umxmode::kValuesPerNode);
}

// Can be called repeatedly. The raw pointers are nulled along with their blocks because
// PrepareGrid and SetNodeAdmitance read a null pointer as a missing array.
void CUmxQZHRectNode::FreeNodeArrays()
{
    if (m_pNodes) {
        m_pNodesBlock.reset();
        m_pNodes = nullptr;
    }
    if (m_pCoefficients) {
        m_pCoefficientsBlock.reset();
        m_pCoefficients = nullptr;
    }
}

// Pairs block i with record i of the topology's linked list and passes them all the same
// coefficient array. It runs before SetNodeAdmitance, while that array still holds media values
// and not update coefficients.
void CUmxQZHRectNode::InitDielArray()
{
    if (m_Error.IsError() || !IsRun())
        return;
    if (m_nBlock < 1) {
        m_Error.SetErrorText("InitDielArray Number of Block < 1");
        return;
    }
    if (!m_pBlocks) {
        m_Error.SetErrorText("InitDielArray isn't initial");
        return;
    }
    CUmxQZH_BlockList *record = m_Indan.GetTopology().GetBlockList();
    for (int i = 0; i < m_nBlock; ++i) {
        // The block count and the list come from the reader separately; a list that ends early or
        // holds a record numbered 0 stops the set-up here instead of being dereferenced.
        if (!record || record->GetNumber() == 0) {
            m_Error.SetError(FormatText("Init Block %d to diel", i));
            return;
        }
        CUmxQZHNodeDiel &block = m_pBlocks[i];
        block.SetTimingCounters(&m_Timing.nPhase[TIMING_C4_SIGNALS], &m_Timing.nPhase[TIMING_B5_EPS_WRITE],
                                &m_Timing.nPhase[TIMING_B5A_EPS_READ], &m_Timing.nEpsFilesWritten,
                                &m_Timing.nEpsFilesRead);
        // The address of the run flag is passed, not its value, so a block can see a stop that
        // arrives during its own set-up.
        block.InitBlock(record, m_Param, &m_Indan.GetOutput(), m_pCoefficients, &m_bRun, m_Indan.GetTaskFolder());
        m_Error.CopyError(block.GetError());
        if (m_Error.IsError())
            return;
        record = record->GetNext();
    }
    // The tone list of the first signal file that has one sets the
    // frequencies of the field distribution.
    for (int i = 0; i < m_nBlock; ++i) {
        // The search ends at the first block with a non-empty list; tone lists of later blocks are
        // not looked at.
        const char *tones = m_pBlocks[i].GetSignalFrequencyList();
        if (!tones || !*tones)
            continue;
        CFieldIntegrated &distribution = m_Indan.GetOutput().GetFieldIntegrated();
        distribution.SetFrequencyList(tones, m_Param.GetFreqUnit());
        // A single tone works with either kind of distribution; from two tones on, an active
        // distribution must be the multi-frequency one.
        if (distribution.GetFrequencyCount() > 1 && distribution.IsActive() && !distribution.IsMultiFrequency()) {
            m_Error.SetErrorText("Multi-frequency directional pattern needs FIELD_DISTRIBUTION_M (not FIELD_DISTRIBUTION)");
            return;
        }
        if (distribution.GetFrequencyCount() > 1) {
            distribution.AllocateSums();
            m_Error.CopyError(distribution.GetLibError());
        }
        return;
    }
}

// Converts the coefficient array in place from media values to update coefficients. The results
// overwrite the inputs in the same slots, so it must run once per filled array: a second pass
// would read coefficients as permittivity, concentration and field.
void CUmxQZHRectNode::SetNodeAdmitance()
{
    if (m_Error.IsError() || !IsRun())
        return;
    if (m_nBlock < 1) {
        m_Error.SetErrorText("InitDielArray Number of Block < 1");
        return;
    }
    if (!m_pBlocks || !m_pNodes || !m_pCoefficients || m_nNumNode == 0) {
        m_Error.SetErrorText("InitDielArray isn't initial");
        return;
    }
    const double omega = 2 * kPi * m_Param.GetFreq();
    // This equals pi * FREQ * dT, so the limit of pi/3 means at least three time steps per period:
    // at 10 GHz dT may be up to about 33.3 ps.
    const double phaseStep = omega * m_dT / 2;
    if (phaseStep > kStabilityLimit || phaseStep < 0) {
        m_Error.SetErrorText("InitDielArray isn't initial very big Delta*Frequence");
        return;
    }
    PutStatusMessage("Set node admitance");
    if constexpr (umxmode::kHMode) {
        ConvertScalarAdmittances();
        return;
    }
    // At 10 GHz k is about 8.06e-19, so a concentration of 1e18 lowers the permittivity by about
    // 0.806.
    const double k = kPlasmaFactor / (omega * omega);

    constexpr int values = umxmode::kValuesPerNode;
    // The counting is a separate pass ahead of the conversion, because the conversion destroys the
    // values it looks at.
    double plasmaAndEps = 0;
    double negativeConcentration = 0;
    double magnetisedEps = 0;
    for (int64_t n = 0; n < m_nNumNode; ++n) {
        // Counts cut short by a stop would warn of the wrong nodes.
        if (umxsetup::StopDue(n))
            return;
        const double *c = &m_pCoefficients[n * values];
        if (!(c[0] > 0))
            continue;
        if (std::fabs(c[1]) > kSmallestNormal) {
            plasmaAndEps += 1;
            // With the 10 GHz figures above, an addition of 1 against a plasma part of 0.806
            // leaves +0.194, which would make the squared plasma frequency derived below negative.
            if (c[0] - c[1] * k > 0)
                negativeConcentration += 1;
        } else if (std::fabs(c[4]) > kSmallestNormal) {
            magnetisedEps += 1;
        }
    }
    if (plasmaAndEps > 0) {
        WarnUser(FormatText(
            "WARNING: %.0f nodes have a positive addition of epsilon and the plasma N at once - such a node is "
            "calculated as a plasma, the addition of epsilon is right only at FREQ%s; put the dielectric and the "
            "plasma in different nodes",
            plasmaAndEps,
            negativeConcentration > 0 ? "; in some of them the addition is larger than the plasma part - the "
                                        "equivalent concentration is negative and the calculation DIVERGES"
                                      : ""));
    }
    if (magnetisedEps > 0) {
        WarnUser(FormatText("WARNING: %.0f nodes have a positive addition of epsilon and the magnetic field B - B is "
                            "not used in a dielectric node (only in a plasma)",
                            magnetisedEps));
    }

    const double dt2 = m_dT * m_dT;
    int counter = 0;
    for (int64_t n = 0; n < m_nNumNode; ++n) {
        double *c = &m_pCoefficients[n * values];
        if (std::fabs(c[3]) > 0) {
            // The loss in c[3] is folded into c[2], which enters the denominator of c[0] in both
            // branches below; slot 3 is then free for an update coefficient.
            c[2] = c[2] + c[3] * 2 * m_dT / kEpsilon0;
            c[3] = 0;
        }
        bool plasma = false;
        double w = 0;
        double s = 0;
        if (std::fabs(c[1]) > kSmallestNormal) {
            w = c[0] - c[1] * k;
            // If the addition cancels the plasma part exactly, w is 0 and the node takes the
            // ordinary branch with s = 0. The plasma branch would otherwise divide by q = 0 when
            // there is no magnetic field.
            plasma = w != 0;
        } else if (c[0] < 0) {
            plasma = true;
            // A negative addition without a concentration is treated as the plasma that has this
            // permittivity at FREQ; w = -1 gives a plasma frequency equal to omega.
            w = c[0];
        } else if (std::fabs(c[0] - 4) < 0.004) {
            // Δε = 4 makes the ordinary update singular; step around it.
            s = c[0] < 4 ? 15.984 : 16.016;
        } else {
            // The two fixed values above are 4 * 3.996 and 4 * 4.004, the edges of the band left
            // out around 4.
            s = 4 * c[0];
        }
        if (!plasma) {
            c[1] = s;
            c[3] = 0;
            c[4] = -2;
            c[5] = 0;
            // Without loss, an addition of 1 gives s = 4 and a factor of 2 / 8 = 0.25, against 0.5
            // for vacuum.
            c[0] = 2 / (std::fabs(s) + 4 + c[2]);
        } else {
            // Read before slot 4 is overwritten below. The order of the assignments matters here:
            // c[5] uses the new c[4], and c[0] uses the new c[1].
            const double magnetisation = c[4];
            // The squared plasma frequency, equal to -w * omega². For a node with only a
            // concentration N the omega cancels and u is N * kPlasmaFactor.
            const double u = -w / k * kPlasmaFactor;
            const double cyclotron2 = magnetisation * magnetisation * kCyclotronFactor;
            const double q = u + cyclotron2;
            c[1] = -dt2 * (u * u) / q;
            // Stays 0 without a magnetic field, which also makes c[3] and c[5] zero. With dt2 * u
            // = 1 and no loss such a node gets c[1] = -1, c[4] = 1.2 and c[0] = 0.4.
            double v = 0;
            if (!(std::fabs(4 * cyclotron2 * u / (q * q) + dt2 * cyclotron2 * u / q) < kSmallestNormal))
                v = 8 * dt2 * cyclotron2 * u / ((dt2 * q + 4) * q);
            c[3] = v;
            c[4] = 2 * (4 - dt2 * q) / (dt2 * q + 4);
            c[5] = c[4] * v * 0.25;
            c[0] = 2 / (std::fabs(c[1]) + 4 + c[2] + 0.5 * v);
        }
        if (counter == kProgressNodes) {
            PutStatusData(FormatText("n:%.0f", static_cast<double>(n)).c_str());
            // Restarting at 1 counts the node just reported, which keeps the lines at n = 100000,
            // 200000 and so on.
            counter = 1;
            // Leaving here makes a half-converted array; PrepareGrid sees the cleared run flag
            // afterwards and drops the grid.
            if (!IsRun())
                break;
        } else {
            ++counter;
        }
    }
    PutStatusData(" ");
}

// One scalar per node: the permittivity addition becomes the node admittance
// and its update factor; no plasma or magnetisation terms exist here.
void CUmxQZHRectNode::ConvertScalarAdmittances()
{
    // The phase the vacuum wave gains over one grid step: with a step of 1/20 wavelength it is
    // 0.314, and negativeScale is about 0.049.
    const double phase = m_Param.GetDelta() * m_Param.GetFreq() * 2 * kPi / kLightSpeed;
    const double negativeScale = phase * phase * 0.5;
    int counter = 0;
    for (int64_t n = 0; n < m_nNumNode; ++n) {
        double *c = &m_pCoefficients[2 * n];
        const double e = c[0];
        double y;
        if (e < 0)
            y = e * negativeScale;
        else if (std::fabs(e - 4) < 0.004)
            // Δε = 4 makes the update singular; step around it.
            y = e < 4 ? 15.984 : 16.016;
        else
            y = 4 * e;
        // Slot 0 is overwritten with the admittance, so as in the other build a second pass over
        // the same array would give wrong values.
        c[0] = y;
        c[1] = 2 / (std::fabs(y) + 4);
        if (counter == kProgressNodes) {
            PutStatusData(FormatText("n:%.0f", static_cast<double>(n)).c_str());
            counter = 1;
            if (!IsRun())
                return;
        } else {
            ++counter;
        }
    }
    PutStatusData(" ");
}

void CUmxQZHRectNode::DropUnfinishedGrid()
{
    // Only the stop's own cancel text goes; a real failure that met the
    // stop stays the step's result.
    if (m_Error.IsError()) {
        // Shown before the reset below, which would otherwise lose the text.
        PutStatusMessage(m_Error.GetError());
        if (std::strncmp(m_Error.GetError(), "User cancel", 11) == 0)
            m_Error.Reset();
    }
    // With blocks, arrays and counts all cleared, HasNodes is false and the next InitStep prepares
    // the grid from the beginning.
    FreeNodeDiel();
    FreeNodeArrays();
    m_nNumNode = 0;
    m_nBlock = 0;
}

// The stages depend on their order: blocks fill in the media, SetNodeAdmitance converts them, the
// absorbers work from the converted values, and the topology is written last. The run flag is
// tested between stages because a stopped stage can return without an error.
void CUmxQZHRectNode::PrepareGrid()
{
    if (m_Error.IsError())
        return;
    if (!IsRun() || !m_pCoefficients) {
        DropUnfinishedGrid();
        return;
    }
    FreeNodeDiel();
    // The copy has to precede InitDielArray and SetNodeAdmitance, which read m_Param and not the
    // reader's own parameters.
    m_Param = m_Indan.GetParam();
    m_nBlock = m_Indan.GetBlockCount();
    PutStatusData(FormatText("nBlock:(%d);", m_nBlock).c_str());
    // A count below 1 gives an empty array, and InitDielArray then reports the error.
    m_pBlocks.reset(new CUmxQZHNodeDiel[m_nBlock > 0 ? m_nBlock : 0]);
    m_Timing.nBlock = m_nBlock;

    const int64_t blocksStart = UmxMonotonicNs();
    InitDielArray();
    AddPhaseTime(TIMING_B4_BLOCKS, blocksStart);
    if (!IsRun()) {
        DropUnfinishedGrid();
        return;
    }

    const int64_t coefficientsStart = UmxMonotonicNs();
    SetNodeAdmitance();
    for (int i = 0; i < m_nBlock && !m_Error.IsError(); ++i) {
        // The slot index names where the conversion left the node's admittance: c[0] in the
        // one-value build, c[1] in the other.
        m_pBlocks[i].InitAbsorberCoefficients(m_Param, m_pCoefficients, umxmode::kValuesPerNode,
                                              umxmode::kHMode ? 0 : 1, m_nNumNode);
        m_Error.CopyError(m_pBlocks[i].GetError());
    }
    if (!IsRun()) {
        AddPhaseTime(TIMING_B6_COEFFICIENTS, coefficientsStart);
        DropUnfinishedGrid();
        return;
    }
    // Such nodes lead to a warning and not to an error, so the step still runs.
    double withoutSolution = 0;
    for (int i = 0; i < m_nBlock; ++i)
        withoutSolution += static_cast<double>(m_pBlocks[i].GetNodesWithoutSolution());
    if (withoutSolution > 0) {
        WarnUser(FormatText("WARNING: %.0f absorber nodes are in a medium where the wave does not propagate on this "
                            "grid (a dense plasma eps < 0 or k*Delta too large) - they keep the load of the vacuum; "
                            "the absorber does not absorb there, move it out of such a medium",
                            withoutSolution));
    }
    AddPhaseTime(TIMING_B6_COEFFICIENTS, coefficientsStart);
    if (!IsRun()) {
        DropUnfinishedGrid();
        return;
    }

    const int64_t topologyStart = UmxMonotonicNs();
    // A failed write becomes the step's error, and InitStep then frees the whole grid.
    const std::string failure = PutTopology();
    if (!failure.empty())
        m_Error.SetError(failure);
    AddPhaseTime(TIMING_B7_TOPOLOGY, topologyStart);
    // A grid kept without the topology it was asked for would go on
    // without ever writing it.
    if (!m_Error.IsError() && !IsRun())
        DropUnfinishedGrid();
}
