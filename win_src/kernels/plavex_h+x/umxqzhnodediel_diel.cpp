// Dielectric blocks on the serial path: the node list of a rectangle, ring
// sector or polygon with the covered share of every node, and the values
// of the block's expression added into the grid parameter array.
#include "umxqzhnodediel.h"

#include "umxepsfastjob.h"
#include "umxexpression.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel_setup.h"
#include "umxqzhnodediel_shape.h"
#include "umxstatustext.h"
#include "umxsteptiming.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Ring sector or polygon: the nodes of the box inside the shape, column by
// column, each with its share from the four neighbours; none after a stop
// request (the count may have been cut short by it).
template <class Inside>
std::vector<sDielNode> ShapeNodes(const umxshape::sShapeBox &box, const CUmxQZH_IndanParam &param, double linkX,
                                  double linkY, Inside inside)
{
    const double delta = param.GetDelta();
    const long nX = param.GetnX();
    // Row positions do not depend on the column, so they are worked out once.
    const std::vector<double> rowY = umxshape::BoxRowYs(box, param, linkY);
    // The nodes are counted first so that the array is allocated once. The fill below advances
    // next without a bound test, so the count has to cover every node that passes the two tests
    // there.
    std::vector<sDielNode> nodes(umxshape::CountShapeNodes(box, param, linkX, rowY, inside));
    size_t next = 0;
    for (long i = 0; i < box.nx; ++i) {
        // An empty list also stands for a shape without nodes, so the callers ask for the stop
        // request again before they judge the result.
        if (umxsetup::StopRequested())
            return {};
        const double x = umxshape::BoxColumnX(box, param, i, linkX);
        for (long j = 0; j < box.ny; ++j) {
            // Grid nodes are numbered row by row: with nX = 100, r0 = 2, c0 = 5, i = 3 and j = 1
            // the index is 3 * 100 + 8 = 308.
            const long index = (box.r0 + j) * nX + box.c0 + i;
            if (!inside(x, rowY[j]) || !param.IsNodeInGrid(index))
                continue;
            sDielNode &node = nodes[next++];
            node.nIndex = index;
            node.dShare = umxshape::NeighbourShare(x, rowY[j], delta, inside);
        }
    }
    return nodes;
}

// Message (one %d for the block number) of a box limit too big for the
// grid; nullptr for any other result.
const char *TooBigPositionText(umxshape::BoxResult result)
{
    switch (result) {
    case umxshape::BOX_BIG_XMIN:
        return "Very big Xmin for block %d";
    case umxshape::BOX_BIG_XMAX:
        return "Very big Xmax for block %d";
    case umxshape::BOX_BIG_YMIN:
        return "Very big Ymin for block %d";
    case umxshape::BOX_BIG_YMAX:
        return "Very big Ymax for block %d";
    default:
        return nullptr;
    }
}

// A ring sector or polygon that holds no node is an error; otherwise its
// nodes become the block's.
void KeepShapeNodes(std::vector<sDielNode> nodes, int blockNumber, CUmxLibError &status,
                    std::vector<sDielNode> &kept, int64_t &count)
{
    // On this error the block's old list and count are left as they were.
    if (nodes.empty()) {
        status.SetError(FormatText("nNumNode <= 0 for block %d", blockNumber));
        return;
    }
    kept.swap(nodes);
    count = static_cast<int64_t>(kept.size());
}

}  // namespace

double CUmxQZHNodeDiel::PolarAngle(double y, double x)
{
    return umxshape::PolarAngle(y, x);
}

// AddEpsToNodes takes a result of 0 to mean that the expression has the same value at every node.
int CUmxQZHNodeDiel::EpsExpressionKind(const char *text)
{
    return umxshape::ExpressionKind(text);
}

// A positive number in UMX_EPS_THREADS wins; otherwise the count is the hardware threads less one
// eighth, rounded up. Either way the result is held between 1 and kMaxEpsThreads.
int CUmxQZHNodeDiel::EpsThreadCount()
{
    long hardware = static_cast<long>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the number is not known.
    if (hardware < 1)
        hardware = 1;
    long count = 0;
    const char *text = std::getenv("UMX_EPS_THREADS");
    if (text)
        count = std::strtol(text, nullptr, 10);
    // strtol gives 0 for text that does not start with a number, so such text falls back to the
    // default as well.
    if (!text || count <= 0) {
        count = hardware;
        // 16 threads give 16 - 23 / 8 = 14, and 4 give 4 - 11 / 8 = 3. A single thread is not
        // reduced, which would leave none.
        if (hardware > 1)
            count -= (hardware + 7) / 8;
    }
    return static_cast<int>(std::clamp(count, 1L, static_cast<long>(kMaxEpsThreads)));
}

bool CUmxQZHNodeDiel::IsEpsFastEnabled()
{
    const char *text = std::getenv("UMX_EPS_FAST");
    // Only a leading 0 turns the shortcut off; an unset or empty variable leaves it on.
    return !(text && text[0] == '0');
}

int CUmxQZHNodeDiel::EvalEpsAt(const char *expression, const CUmxQZH_IndanParam &param, char *scratch,
                               double *value, double x, double y)
{
    return umxshape::EvalAtOffset(expression, param, scratch, kMaxExpressionLength, value, x, y);
}

// Returns 0 on failure, which may also be a proper value, so callers have to look at m_Status to
// tell the two apart.
double CUmxQZHNodeDiel::EvalEpsPolar(const CUmxQZH_IndanParam &param, double x, double y)
{
    // The buffer is allocated on the first call and reused for the nodes that follow. It belongs
    // to the object, so two threads must not evaluate through the same object at once.
    if (m_Scratch.size() < kMaxExpressionLength + 1)
        m_Scratch.assign(kMaxExpressionLength + 1, '\0');
    double value = 0;
    if (EvalEpsAt(m_sFirstField.c_str(), param, m_Scratch.data(), &value, x, y) == 0)
        return value;
    // The message gives the place in the units of the task: with a unit of 0.001, the point x =
    // 0.003, y = 0.004 is reported as x=3, y=4 and r=5.
    const double unit = param.GetLongUnit();
    const double xu = x / unit;
    const double yu = y / unit;
    m_Status.SetError(FormatText("In{%s}%s; r=%lg;f=%lg; x=%lg; y=%lg", m_sFirstField.c_str(), ExpressionErrorText(),
                                 std::sqrt(xu * xu + yu * yu),
                                 umxshape::PolarAngle(yu, xu) / param.GetAngleUnit(), xu, yu));
    return 0;
}

void CUmxQZHNodeDiel::WriteEpsFileTimed(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                        const char *taskFolder)
{
    const int64_t start = UmxMonotonicNs();
    WriteEpsFile(block, param, taskFolder);
    // The time is added for failed writes too; the file counter below moves only on success.
    if (m_pEpsWriteNs)
        *m_pEpsWriteNs += UmxMonotonicNs() - start;
    // A rectangle without a [name] part writes nothing and ends with an empty file name, so it is
    // not counted.
    if (!m_Status.IsError() && !m_sEpsFileName.empty() && m_pEpsFilesWritten)
        ++*m_pEpsFilesWritten;
}

// Sets up a rectangle: first its distribution file, if one is named, then the node list. The list
// is built in a local array and swapped in at the end, so an error or a cancel leaves m_Nodes
// unchanged.
const CUmxLibError &CUmxQZHNodeDiel::InitRectEps(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                                 const char *taskFolder)
{
    if (!umxsetup::CanSetUp(m_Status, block))
        return m_Status;
    // This has to come first even though it concerns the file: it also cuts the [name] part off
    // m_sFirstField, and AddEpsToNodes later evaluates what is left.
    WriteEpsFileTimed(block, param, taskFolder);
    if (m_Status.IsError())
        return m_Status;

    umxshape::sShapeBox box;
    const umxshape::BoxResult result =
        umxshape::ComputeShapeBox(SHAPE_RECT, *block, param, m_dLinkX0, m_dLinkY0, box);
    // The four position limits are dealt with here, so the default case of the switch below is
    // left with the results that concern the size of the block.
    if (const char *tooBig = TooBigPositionText(result)) {
        m_Status.SetError(FormatText(tooBig, m_nBlock));
        return m_Status;
    }
    switch (result) {
    case umxshape::BOX_OK:
        break;
    case umxshape::BOX_X_ORDER:
        m_Status.SetError(FormatText(
            "Xmax < Xmin for block %d, or the rectangular is behind borders of a box, i.e. it is necessary to change "
            "X_min and X_max of a rectangular or displacement on an axis X in section #LINK_LIST",
            m_nBlock));
        return m_Status;
    case umxshape::BOX_Y_ORDER:
        m_Status.SetError(FormatText(
            "Ymax < Ymin for block %d, or the rectangular is behind borders of a box, i.e. it is necessary to change "
            "Y_min and Y_max of a rectangular or displacement on an axis Y in section #LINK_LIST",
            m_nBlock));
        return m_Status;
    default:
        m_Status.SetError(FormatText("Block %d is too big: %.0f nodes", m_nBlock,
                                     static_cast<double>(box.nx) * static_cast<double>(box.ny)));
        return m_Status;
    }

    const long nX = param.GetnX();
    // Both factors are widened before the multiplication, so that the product is not formed in a
    // narrower type.
    std::vector<sDielNode> nodes(static_cast<size_t>(box.nx) * static_cast<size_t>(box.ny));
    size_t next = 0;
    for (long i = 0; i < box.nx; ++i) {
        // The run flag is read once per column, which keeps the inner loop free of it.
        if (ReadRunFlag(m_pRun) == 0) {
            SetCancelError();
            return m_Status;
        }
        for (long j = 0; j < box.ny; ++j) {
            sDielNode &node = nodes[next++];
            // A rectangle fills its box, so the share follows from the place in the box alone and
            // no inside test is needed.
            node.dShare = umxshape::RectShare(i, j, box.nx, box.ny);
            node.nIndex = (box.r0 + j) * nX + box.c0 + i;
        }
    }
    m_Nodes.swap(nodes);
    m_nNumNode = static_cast<int64_t>(m_Nodes.size());
    return m_Status;
}

// Sets up a ring sector from its bounding box and an inside test; ShapeNodes does the rest. Any
// box result other than success or a wrong order is reported as a radius that is too big.
const CUmxLibError &CUmxQZHNodeDiel::InitCircleEps(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param)
{
    if (!umxsetup::CanSetUp(m_Status, block))
        return m_Status;
    umxshape::sShapeBox box;
    switch (umxshape::ComputeShapeBox(SHAPE_CIRCLE, *block, param, m_dLinkX0, m_dLinkY0, box)) {
    case umxshape::BOX_OK:
        break;
    case umxshape::BOX_X_ORDER:
        m_Status.SetError(FormatText("Xmax < Xmin for block %d", m_nBlock));
        return m_Status;
    case umxshape::BOX_Y_ORDER:
        m_Status.SetError(FormatText("Ymax < Ymin for block %d", m_nBlock));
        return m_Status;
    default:
        m_Status.SetError(FormatText("Very big Rmax for block %d", m_nBlock));
        return m_Status;
    }
    // box is captured by reference, so the test must not outlive this call.
    const auto inside = [&box](double x, double y) {
        return umxshape::InRingSector(x, y, box.rMin2, box.rMax2, box.fiMin, box.fiMax);
    };
    std::vector<sDielNode> nodes = ShapeNodes(box, param, m_dLinkX0, m_dLinkY0, inside);
    // This has to come before KeepShapeNodes: a stopped scan returns an empty list, which would
    // otherwise be reported as a shape without nodes.
    if (umxsetup::StopRequested()) {
        SetCancelError();
        return m_Status;
    }
    KeepShapeNodes(std::move(nodes), m_nBlock, m_Status, m_Nodes, m_nNumNode);
    return m_Status;
}

// Follows the same path as the ring sector, with a polygon test in place of the radius and angle
// test and with separate messages for absent or too few corner points.
const CUmxLibError &CUmxQZHNodeDiel::InitPolygonEps(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param)
{
    if (!umxsetup::CanSetUp(m_Status, block))
        return m_Status;
    umxshape::sShapeBox box;
    const umxshape::BoxResult result =
        umxshape::ComputeShapeBox(SHAPE_POLYGON, *block, param, m_dLinkX0, m_dLinkY0, box);
    if (const char *tooBig = TooBigPositionText(result)) {
        m_Status.SetError(FormatText(tooBig, m_nBlock));
        return m_Status;
    }
    switch (result) {
    case umxshape::BOX_OK:
        break;
    case umxshape::BOX_NO_POINTS_X:
        m_Status.SetErrorText("Init pointer pX is NULL for block ");
        return m_Status;
    case umxshape::BOX_NO_POINTS_Y:
        m_Status.SetErrorText("Init pointer pY is NULL for block ");
        return m_Status;
    case umxshape::BOX_FEW_POINTS:
        m_Status.SetErrorText("Init nXY < 3 for block ");
        return m_Status;
    case umxshape::BOX_X_ORDER:
        m_Status.SetError(FormatText("Xmax < Xmin for block %d", m_nBlock));
        return m_Status;
    // Only the wrong order in Y is expected to arrive here; a result added to BoxResult later
    // would get this message too, unless it has its own case.
    default:
        m_Status.SetError(FormatText("Ymax < Ymin for block %d", m_nBlock));
        return m_Status;
    }
    const auto inside = [&box](double x, double y) {
        return umxshape::InPolygonFan(box.px, box.py, box.count, x, y);
    };
    std::vector<sDielNode> nodes = ShapeNodes(box, param, m_dLinkX0, m_dLinkY0, inside);
    // As for the ring sector, a stop has to be told apart from an empty shape before the list is
    // judged.
    if (umxsetup::StopRequested()) {
        SetCancelError();
        return m_Status;
    }
    KeepShapeNodes(std::move(nodes), m_nBlock, m_Status, m_Nodes, m_nNumNode);
    return m_Status;
}

// Adds to the grid and does not overwrite it, so blocks that meet in a node build up its value
// together: two blocks of 3.5, each with a share of 0.5 there, add 1.75 + 1.75 = 3.5.
void CUmxQZHNodeDiel::AddEpsToNodes(const CUmxQZH_IndanParam &param, double *gridParams)
{
    // Other block types, a block in error and an empty list are passed over without a message.
    if (m_nType != 0 || m_Status.IsError() || m_nNumNode <= 0 || m_Nodes.empty() || !gridParams)
        return;
    PutStatusMessage(FormatText("Set block %d; points:%.0f; eps = {%s}", m_nBlock, static_cast<double>(m_nNumNode),
                                m_sFirstField.c_str())
                         .c_str());
    const int stride = umxmode::kValuesPerNode;
    const int slot = GetDistributionKind();
    const bool fromFile = IsFileKind();
    // A constant expression is evaluated once, at the first node. Switching the shortcut off
    // forces one evaluation per node.
    const bool constant = !fromFile && IsEpsFastEnabled() && EpsExpressionKind(m_sFirstField.c_str()) == 0;
    double value = 0;
    for (int64_t i = 0; i < m_nNumNode; ++i) {
        // Catches an evaluation that failed at the node before; that node added 0.
        if (m_Status.IsError())
            return;
        const bool showCount = i > 0 && i % 10000 == 0;
        // H posts the count before it looks at the stop request, X after.
        if (umxmode::kHMode && showCount)
            PutStatusData(FormatText("n:%.0f", static_cast<double>(i)).c_str());
        // A cancel here leaves the nodes already passed in the grid array; nothing is taken back.
        if (ReadRunFlag(m_pRun) == 0) {
            SetCancelError();
            return;
        }
        if (!umxmode::kHMode && showCount)
            PutStatusData(FormatText("n:%.0f", static_cast<double>(i)).c_str());
        sDielNode &node = m_Nodes[i];
        double added;
        // For a file block dShare holds the value itself, already weighted for edges and corners
        // by the writer, so no share is applied again.
        if (fromFile) {
            added = node.dShare;
        } else {
            // The link offset is taken off because the expression is written in the block's own
            // coordinates.
            if (i == 0 || !constant)
                value = EvalEpsPolar(param, param.NodeX(node.nIndex) - m_dLinkX0, param.NodeY(node.nIndex) - m_dLinkY0);
            added = value * node.dShare;
        }
        gridParams[node.nIndex * stride + slot] += added;
        node.nType = 0;
    }
    // H leaves the expression variables at the last node, as a per-node
    // evaluation would.
    if constexpr (umxmode::kHMode) {
        // With a single node the first evaluation was already at the last node.
        if (constant && m_nNumNode >= 2) {
            const sDielNode &last = m_Nodes[m_nNumNode - 1];
            EvalEpsPolar(param, param.NodeX(last.nIndex) - m_dLinkX0, param.NodeY(last.nIndex) - m_dLinkY0);
        }
    }
}
