/*
 * Turns one block of the task into the grid nodes it covers, with a type code for each, and copies
 * port field values out of and back into the field array. InitBlock clears the object, takes over
 * the block's settings, rounds its origin to grid steps and picks a set-up routine by block type
 * and kind; the resulting list is then checked, thinned, centred, typed and given its material.
 * Errors and user cancellation travel through m_Status, and those checking, thinning, centring and
 * typing passes do nothing once it holds an error. SaveNodeValues and RestoreNodeValues work later
 * on the finished port list.
 */
#include "umxqzhnodediel.h"

#include "umxepsfastjob.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel_shape.h"
#include "umxstatustext.h"

#include <climits>
#include <cstring>
#include <unordered_set>

namespace {

// Indexed by the SHAPE_ values in DispatchDielectric, so the order must match theirs.
const char *const kDielectricBases[] = {"RECT", "CIRCLE", "POLYGON"};
// The trailing space ends the keyword: without it "_STAT" would also match the start of "_STAT_N "
// and the other suffixed kinds.
const char *const kStaticSuffixes[] = {"_STAT ", "_STAT_N ", "_STAT_B ", "_STAT_Y ", "_STAT_S "};

bool StartsWith(const std::string &text, const char *prefix)
{
    // compare() shortens the range when the text is shorter than the prefix, so a short text
    // simply gives false.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool EndsWith(const std::string &text, const char *suffix)
{
    const size_t length = std::strlen(suffix);
    // The length test must come first, since the unsigned subtraction would wrap for a text
    // shorter than the suffix.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

}  // namespace

CUmxQZHNodeDiel::CUmxQZHNodeDiel()
{
    m_Status.Reset();
}

CUmxQZHNodeDiel::~CUmxQZHNodeDiel()
{
    Free();
}

void CUmxQZHNodeDiel::UmxBuildMessageMap(MfcMessageMap &)
{
}

// Returns the object to its empty state and also clears the status. The pointers given to
// SetTimingCounters are left alone, so they survive a new InitBlock.
void CUmxQZHNodeDiel::Free()
{
    m_Status.Reset();
    m_nBlock = 0;
    m_nNumNode = 0;
    m_dProfileNorm = 1.0;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<sDielNode>().swap(m_Nodes);
    m_pSavedValues.reset();
    m_dCenterX = 0;
    m_dCenterY = 0;
    m_dPortEpsCoefficient = 0;
    m_dPortTmin = -2147483647.0;
    m_dPortTmax = 2147483647.0;
    m_sKind.clear();
    m_sFirstField.clear();
    m_sPortEps.clear();
    m_sSignal.clear();
    m_sPhase.clear();
    m_pRun = nullptr;
    m_nType = CUmxQZH_BlockList::TYPE_METAL;
    m_nX0 = 0;
    m_nY0 = 0;
    m_sEpsFileName.clear();
    m_bBoundaryOnce = 0;
    m_nNodesWithoutSolution = 0;
    FreeSignal();
}

void CUmxQZHNodeDiel::FreeSignal()
{
    m_bSignalFromFile = 0;
    std::vector<double>().swap(m_SignalTimes);
    std::vector<double>().swap(m_SignalValues);
    m_nSignalPoints = 0;
    m_sSignalFileName.clear();
    m_sSignalFrequencyList.clear();
}

// Stores the pointers only; the counters belong to the caller and must outlive their use here.
void CUmxQZHNodeDiel::SetTimingCounters(int64_t *signalWriteNs, int64_t *epsWriteNs, int64_t *epsReadNs,
                                        int32_t *epsFilesWritten, int32_t *epsFilesRead)
{
    m_pSignalWriteNs = signalWriteNs;
    m_pEpsWriteNs = epsWriteNs;
    m_pEpsReadNs = epsReadNs;
    m_pEpsFilesWritten = epsFilesWritten;
    m_pEpsFilesRead = epsFilesRead;
}

bool CUmxQZHNodeDiel::KindIs(const char *keyword) const
{
    return StartsWith(m_sKind, keyword);
}

bool CUmxQZHNodeDiel::IsMovingKind() const
{
    return KindIs("RECT_MOVE ") || KindIs("CIRCLE_MOVE ") || KindIs("POLYGON_MOVE ");
}

bool CUmxQZHNodeDiel::IsFileKind() const
{
    return KindIs("FILE ") || KindIs("FILE_N ") || KindIs("FILE_B ") || KindIs("FILE_Y ");
}

void CUmxQZHNodeDiel::SetCancelError()
{
    m_Status.SetError(FormatText("User cancel calculated eps array thread in Block %d", m_nBlock));
}

// Reads the run flag only at counters 0, 4096, 8192 and so on, which keeps long loops cheap while
// even a short list is tested once. A flag of zero means cancelled; the error is then already set
// and the caller only has to return.
bool CUmxQZHNodeDiel::CancelDue(int64_t counter)
{
    if ((counter & 4095) != 0 || ReadRunFlag(m_pRun) != 0)
        return false;
    SetCancelError();
    return true;
}

// Chooses the value slot from the end of the kind: "RECT_STAT_N " gives SLOT_N, while plain kinds
// such as "RECT_STAT " or "FILE " fall through to SLOT_EPS.
int CUmxQZHNodeDiel::GetDistributionKind() const
{
    if (EndsWith(m_sKind, "_S "))
        return SLOT_S;
    if (EndsWith(m_sKind, "_B "))
        return SLOT_B;
    if (EndsWith(m_sKind, "_Y "))
        return SLOT_Y;
    if (EndsWith(m_sKind, "_N "))
        return SLOT_N;
    return SLOT_EPS;
}

bool CUmxQZHNodeDiel::IsPort() const
{
    // A range test: the four input types must stay consecutive, with X_LEFT lowest and Y_BOTTOM
    // highest.
    return m_nType >= CUmxQZH_BlockList::TYPE_INPUT_X_LEFT && m_nType <= CUmxQZH_BlockList::TYPE_INPUT_Y_BOTTOM;
}

bool CUmxQZHNodeDiel::IsMagneticPort() const
{
    return IsPort() && m_sFirstField == "MAGNETIC";
}

const CUmxLibError &CUmxQZHNodeDiel::InitBlock(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                               CUmxQZH_IndanOutput *output, double *gridParams, int *run,
                                               const char *taskFolder)
{
    // Has to precede the assignments below, because it resets the same members, m_pRun and m_nType
    // among them.
    Free();
    m_sTaskFolder = taskFolder ? taskFolder : "";
    if (!block) {
        m_Status.SetErrorText("Init Diel Node pointer is NULL");
        return m_Status;
    }
    m_nBlock = block->GetNumber();
    m_sKind = block->GetTypeName();
    m_sSignal = block->GetSignal();
    m_sPhase = block->GetPhase();
    m_sPortEps = block->GetPortEps();
    m_nType = block->GetType();
    m_sFirstField = block->GetMaterial();
    m_dLinkX0 = block->GetX0();
    m_dLinkY0 = block->GetY0();
    m_pRun = run;

    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const double delta = param.GetDelta();
    const double x0 = umxshape::RoundedPosition(m_dLinkX0, xMin, delta);
    // Tested while still a double, because converting a value outside the range of int is
    // undefined.
    if (umxshape::IsPositionTooBig(x0)) {
        m_Status.SetError(FormatText("Very big x0 in %s section for block %d", "#LINK_LIST", m_nBlock));
        return m_Status;
    }
    m_nX0 = static_cast<int>(x0);
    const double y0 = umxshape::RoundedPosition(m_dLinkY0, yMin, delta);
    if (umxshape::IsPositionTooBig(y0)) {
        m_Status.SetError(FormatText("Very big y0 in %s section for block %d", "#LINK_LIST", m_nBlock));
        return m_Status;
    }
    m_nY0 = static_cast<int>(y0);

    bool fastTook = false;
    DispatchSetUp(block, param, output, gridParams, fastTook);

    PutStatusMessage(FormatText("Set block %d; points:%.0f; Type or eps = {%s}", m_nBlock,
                                static_cast<double>(m_nNumNode), m_sFirstField.c_str())
                         .c_str());
    // The fast fill replaces the node list, so every node pass is skipped. The point count was
    // needed only for the message above and goes back to zero here.
    if (fastTook) {
        StoreMemoryFigure(block, 0);
        m_nNumNode = 0;
        PutStatusData(" ");
        return m_Status;
    }

    // The order matters: indices are checked before coordinates are taken from them, and repeated
    // nodes are removed before the centre is averaged so that they do not weigh twice. The memory
    // figure needs the node count, which DeleteStationaryData may set to zero, so that call stays
    // behind it and behind AddEpsToNodes.
    CheckNodesInGrid(param);
    DeleteDublicatedData();
    CalculatedXYCenter(param);
    SetnType();
    AddEpsToNodes(param, gridParams);
    InitPort(param);
    StoreMemoryFigure(block, m_nNumNode);
    DeleteStationaryData();
    PutStatusData(" ");
    return m_Status;
}

void CUmxQZHNodeDiel::DispatchSetUp(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                    CUmxQZH_IndanOutput *output, double *gridParams, bool &fastTook)
{
    // In H mode a dielectric kind outside the scalar list is refused here, before any set-up
    // routine can run.
    if constexpr (umxmode::kHMode) {
        if (m_nType == CUmxQZH_BlockList::TYPE_DIELECTRIC && !IsScalarDielectricKind()) {
            ReportUnknownKind();
            return;
        }
    }
    switch (m_nType) {
    case CUmxQZH_BlockList::TYPE_DIELECTRIC:
        DispatchDielectric(block, param, gridParams, fastTook);
        return;
    case CUmxQZH_BlockList::TYPE_ABSORBER:
    case CUmxQZH_BlockList::TYPE_METAL:
    case CUmxQZH_BlockList::TYPE_MAGNETIC: {
        // Absorber, metal and magnetic blocks accept only the three plain static shapes; moving,
        // file and suffixed kinds end in the unknown-kind error.
        const bool rect = KindIs("RECT_STAT ");
        const bool circle = KindIs("CIRCLE_STAT ");
        const bool polygon = KindIs("POLYGON_STAT ");
        if (!rect && !circle && !polygon)
            ReportUnknownKind();
        else if (m_nType == CUmxQZH_BlockList::TYPE_ABSORBER)
            rect ? InitRectAbsorber(block, param)
                 : circle ? InitCircleAbsorber(block, param) : InitPolygonAbsorber(block, param);
        else if (m_nType == CUmxQZH_BlockList::TYPE_MAGNETIC)
            rect ? InitRectMagnetic(block, param)
                 : circle ? InitCircleMagnetic(block, param) : InitPolygonMagnetic(block, param);
        else if (rect)
            InitRectMetal(block, param);
        else if (circle)
            InitCircleMetal(block, param);
        else
            InitPolygonMetal(block, param);
        return;
    }
    case CUmxQZH_BlockList::TYPE_INPUT_X_LEFT:
        InitInputXLeft(block, param, output);
        return;
    case CUmxQZH_BlockList::TYPE_INPUT_X_RIGHT:
        InitInputXRight(block, param, output);
        return;
    case CUmxQZH_BlockList::TYPE_INPUT_Y_TOP:
        InitInputYTop(block, param, output);
        return;
    case CUmxQZH_BlockList::TYPE_INPUT_Y_BOTTOM:
        InitInputYBottom(block, param, output);
        return;
    default:
        ReportUnknownKind();
        return;
    }
}

// File kinds are read directly. For the others the shape is found by keyword, and a static one is
// first offered to FillEpsArrayFast; if that declines, the ordinary node list is built. Moving
// kinds go straight to the node list, which they keep after set-up.
void CUmxQZHNodeDiel::DispatchDielectric(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                         double *gridParams, bool &fastTook)
{
    if (IsFileKind()) {
        ReadEpsFileTimed(block, param);
        return;
    }
    for (int shape = SHAPE_RECT; shape <= SHAPE_POLYGON; ++shape) {
        const std::string base = kDielectricBases[shape];
        bool isStatic = false;
        for (const char *suffix : kStaticSuffixes)
            isStatic = isStatic || KindIs((base + suffix).c_str());
        const bool isMoving = KindIs((base + "_MOVE ").c_str());
        if (!isStatic && !isMoving)
            continue;
        // The static test stands first so that the fast fill is never called for a moving block.
        if (isStatic
            && FillEpsArrayFast(block, param, m_sTaskFolder.c_str(), gridParams, shape, umxmode::kValuesPerNode,
                                GetDistributionKind())) {
            fastTook = true;
            return;
        }
        if (shape == SHAPE_RECT)
            InitRectEps(block, param, m_sTaskFolder.c_str());
        else if (shape == SHAPE_CIRCLE)
            InitCircleEps(block, param);
        else
            InitPolygonEps(block, param);
        return;
    }
    // Reached only when no shape keyword matched, since each match returns from inside the loop.
    ReportUnknownKind();
}

// The one-value-per-node build has no plasma, field or loss slots: only the
// plain permittivity kinds reach its grid.
bool CUmxQZHNodeDiel::IsScalarDielectricKind() const
{
    // The trailing spaces keep suffixed kinds out: "FILE_N " does not start with "FILE ".
    static const char *const kinds[] = {"FILE ",        "RECT_STAT ",    "RECT_MOVE ",   "CIRCLE_STAT ",
                                        "CIRCLE_MOVE ", "POLYGON_STAT ", "POLYGON_MOVE "};
    for (const char *kind : kinds) {
        if (KindIs(kind))
            return true;
    }
    return false;
}

void CUmxQZHNodeDiel::ReportNotBuilt(const char *what)
{
    m_Status.SetError(FormatText("Block %d: %s is not available in this build", m_nBlock, what));
}

void CUmxQZHNodeDiel::ReportUnknownKind()
{
    m_Status.SetError(FormatText("Unknow type block %d or for Block type %s the non-authorized link %s", m_nBlock,
                                 m_sKind.c_str(), m_sFirstField.c_str()));
}

void CUmxQZHNodeDiel::CheckNodesInGrid(const CUmxQZH_IndanParam &param)
{
    if (m_Status.IsError() || m_Nodes.empty() || m_nNumNode <= 0)
        return;
    const int nX = param.GetnX();
    const int nY = param.GetnY();
    // One factor is widened before multiplying, so the node total does not overflow int on a large
    // grid.
    const int64_t total = static_cast<int64_t>(nX) * nY;
    const double tolerance = 0.99999 * param.GetDelta();
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    for (int64_t i = 0; i < m_nNumNode; ++i) {
        if (CancelDue(i))
            return;
        const int64_t index = m_Nodes[i].nIndex;
        bool fails = index < 0 || index >= total;
        if (!fails) {
            // A port node also needs a neighbour on one side: index + 1 for X_LEFT, index - 1 for
            // X_RIGHT, index - nX for Y_TOP and index + nX for Y_BOTTOM. On a grid of 10 x 5 with
            // 50 nodes, a Y_BOTTOM node at 39 passes because 49 exists, and one at 40 fails
            // because 50 does not. Other block types need only the node itself.
            switch (m_nType) {
            case CUmxQZH_BlockList::TYPE_INPUT_X_LEFT:
                fails = index + 1 >= total || (index == 0 && param.NodeX(index) > xMin + tolerance);
                break;
            case CUmxQZH_BlockList::TYPE_INPUT_X_RIGHT:
                fails = index == 0 || (index + 1 >= total && param.NodeX(index) < xMax - tolerance);
                break;
            case CUmxQZH_BlockList::TYPE_INPUT_Y_TOP:
                fails = index < nX || (index + nX >= total && param.NodeY(index) < yMax - tolerance);
                break;
            case CUmxQZH_BlockList::TYPE_INPUT_Y_BOTTOM:
                fails = index + nX >= total || (index < nX && param.NodeY(index) > yMin + tolerance);
                break;
            default:
                break;
            }
        }
        if (fails) {
            // With nX = 0 the total is zero and every node fails, so this path is reached and the
            // divisions below need a divisor other than zero.
            const int64_t columns = nX > 0 ? nX : 1;
            m_Status.SetError(FormatText(
                "Block %d: node %.0f (row %.0f, column %.0f) or its neighbour is outside the grid %d x %d", m_nBlock,
                static_cast<double>(index), static_cast<double>(index / columns),
                static_cast<double>(index % columns), nX, nY));
            return;
        }
    }
}

void CUmxQZHNodeDiel::StoreMemoryFigure(CUmxQZH_BlockList *block, int64_t nodes) const
{
    // The figure the one-value-per-node build has always reported for its node set.
    constexpr int64_t setBytes = umxmode::kHMode ? 336 : static_cast<int64_t>(sizeof(CUmxQZHNodeDiel));
    // Counts the nodes in use rather than the vector's capacity; a negative count is taken as
    // zero.
    const int64_t bytes = setBytes
                        + (nodes > 0 ? nodes : 0) * static_cast<int64_t>(sizeof(sDielNode));
    block->SetMemory(bytes);
}

// Keeps one entry per grid node in the original order, so indices 5, 7, 5, 9 become 5, 7, 9.
// Dielectric blocks and plain rectangular metal keep their lists as built.
void CUmxQZHNodeDiel::DeleteDublicatedData()
{
    if (m_Status.IsError())
        return;
    if (m_nType == CUmxQZH_BlockList::TYPE_DIELECTRIC)
        return;
    if (m_nType == CUmxQZH_BlockList::TYPE_METAL && KindIs("RECT_STAT "))
        return;
    if (m_Nodes.empty()) {
        // A positive count without any nodes is a contradiction and is reported; a count of zero
        // is just an empty block.
        if (m_nNumNode > 0)
            m_Status.SetErrorText("Init Diel Node pointer is NULL");
        return;
    }
    PutStatusData("Delete Dublicated Data");
    // Long contours repeat many nodes: one hash pass keeps the first
    // occurrence of each grid node in its place, as a pairwise scan would.
    std::unordered_set<int64_t> seen;
    seen.reserve(static_cast<size_t>(m_nNumNode));
    std::vector<sDielNode> kept;
    kept.reserve(static_cast<size_t>(m_nNumNode));
    for (int64_t i = 0; i < m_nNumNode; ++i) {
        const sDielNode &node = m_Nodes[i];
        if (node.nIndex == -1 || seen.count(node.nIndex))
            continue;
        // The flag is read for each node about to be kept. Cancelling returns before the swap, so
        // m_Nodes and its count still agree.
        if (ReadRunFlag(m_pRun) == 0) {
            m_Status.SetError(FormatText("User cancel delete dublicated data thread in Block %d", m_nBlock));
            return;
        }
        seen.insert(node.nIndex);
        kept.push_back(node);
    }
    kept.shrink_to_fit();
    m_Nodes.swap(kept);
    // The loops run to m_nNumNode and index m_Nodes with it, so the count must follow the shorter
    // list.
    m_nNumNode = static_cast<int64_t>(m_Nodes.size());
}

// Averages the node positions as offsets from the block's origin, not as grid coordinates. With a
// step of 0.5 and m_nX0 = 4 the origin is 2.0, so nodes at 2.0 and 3.0 give a centre of 0.5. After
// a cancel the centre keeps the zeros set by Free.
void CUmxQZHNodeDiel::CalculatedXYCenter(const CUmxQZH_IndanParam &param)
{
    if (m_Status.IsError() || m_nNumNode <= 0 || m_Nodes.empty())
        return;
    PutStatusData("CalculatedXYCenter");
    const double delta = param.GetDelta();
    double sumX = 0;
    double sumY = 0;
    for (int64_t i = 0; i < m_nNumNode; ++i) {
        if (CancelDue(i))
            return;
        sumX += param.NodeX(m_Nodes[i].nIndex) - m_nX0 * delta;
        sumY += param.NodeY(m_Nodes[i].nIndex) - m_nY0 * delta;
    }
    m_dCenterX = sumX / static_cast<double>(m_nNumNode);
    m_dCenterY = sumY / static_cast<double>(m_nNumNode);
}

void CUmxQZHNodeDiel::SetnType()
{
    if (m_Status.IsError() || m_nNumNode <= 0 || m_Nodes.empty())
        return;
    PutStatusData("SetnType");
    // Absorber and magnetic nodes keep the individual codes they already carry, which tell walls
    // from corners; in other blocks each node takes the block's type. The work values are zeroed
    // in both cases.
    const bool keepCodes = m_nType == CUmxQZH_BlockList::TYPE_ABSORBER || m_nType == CUmxQZH_BlockList::TYPE_MAGNETIC;
    int64_t counter = 0;
    for (sDielNode &node : m_Nodes) {
        if (CancelDue(counter++))
            return;
        for (double &work : node.dWork)
            work = 0;
        if (!keepCodes)
            node.nType = m_nType;
    }
}

// Drops the node list of a dielectric block that does not move, file kinds included. It does not
// look at the status, so the list also goes after an error.
void CUmxQZHNodeDiel::DeleteStationaryData()
{
    if (m_nType != CUmxQZH_BlockList::TYPE_DIELECTRIC || IsMovingKind())
        return;
    PutStatusData("Delete Stationary Data");
    m_nNumNode = 0;
    std::vector<sDielNode>().swap(m_Nodes);
}

// Copies each port node's values from the interleaved field into a compact buffer in list order.
// With six values per node, entry 3 at grid node 10 goes from field[60..65] to saved values
// 18..23.
void CUmxQZHNodeDiel::SaveNodeValues(const double *field)
{
    if (!IsPort() || m_Nodes.empty() || m_nNumNode <= 0 || !field)
        return;
    constexpr int values = umxmode::kValuesPerNode;
    // Allocated at the first save and reused afterwards, so the node list must not grow while the
    // buffer exists; Free releases it.
    if (!m_pSavedValues)
        m_pSavedValues.reset(new double[static_cast<size_t>(m_nNumNode) * values]);
    for (int64_t i = 0; i < m_nNumNode; ++i)
        std::memcpy(&m_pSavedValues[i * values], &field[m_Nodes[i].nIndex * values], sizeof(double) * values);
}

// Inverse of SaveNodeValues over the same list and order; it leaves the field untouched until a
// save has been made.
void CUmxQZHNodeDiel::RestoreNodeValues(double *field) const
{
    if (!IsPort() || m_Nodes.empty() || m_nNumNode <= 0 || !field || !m_pSavedValues)
        return;
    constexpr int values = umxmode::kValuesPerNode;
    for (int64_t i = 0; i < m_nNumNode; ++i)
        std::memcpy(&field[m_Nodes[i].nIndex * values], &m_pSavedValues[i * values], sizeof(double) * values);
}

void CUmxQZHNodeDiel::RestoreMagneticPort(double *field) const
{
    if (IsMagneticPort())
        RestoreNodeValues(field);
}

// Turns corner codes into flat-wall codes beside the left and right edges of the box: 3 and 6
// become 7, 9 and 12 become 13. With delta = 1 and a box from 0 to 10, code 3 changes at x = 8
// (above 7.5) but not at 7, and code 6 changes at x = 1 (below 1.5) but not at 2.
void CUmxQZHNodeDiel::AdjustBorderCodes(const CUmxQZH_IndanParam &param)
{
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const double delta = param.GetDelta();
    // Bounded by both the count and the vector's size, so a count larger than the list cannot run
    // past its end.
    for (int64_t i = 0; i < m_nNumNode && i < static_cast<int64_t>(m_Nodes.size()); ++i) {
        sDielNode &node = m_Nodes[i];
        const double x = param.NodeX(node.nIndex);
        if ((node.nType == 3 && x > xMax - 2.5 * delta) || (node.nType == 6 && x < xMin + 1.5 * delta))
            node.nType = 7;
        else if ((node.nType == 9 && x > xMax - 2.5 * delta) || (node.nType == 12 && x < xMin + 1.5 * delta))
            node.nType = 13;
    }
}
