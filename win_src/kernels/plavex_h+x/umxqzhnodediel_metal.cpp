// Metal blocks: the grid nodes on the contour of a rectangle, polygon or
// ring sector, held at zero in every phase. The digital edge that walks a
// polygon side is shared with the wall blocks.
#include "umxqzhnodediel.h"

#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel_setup.h"
#include "umxqzhnodediel_shape.h"
#include "umxsetupstop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The remaining members are zeroed by the braces. An index of -1 marks a point outside the domain,
// which DropOutsideNodes removes later.
sDielNode ContourNode(int64_t index, int type)
{
    sDielNode node{};
    node.nIndex = index;
    node.nType = type;
    return node;
}

}  // namespace

void CUmxQZHNodeDiel::DigitalEdgeSteps(int64_t a, int64_t b, const std::function<void(int64_t, int64_t)> &emit)
{
    umxsetup::DigitalEdgeSteps(a, b, emit);
}

// Maps a contour point to its node index, or to -1 when it lies too far outside the box on either
// axis. The test comes first, so NodeAt is not asked about such points.
int64_t CUmxQZHNodeDiel::ContourPointNode(const CUmxQZH_IndanParam &param, double x, double y)
{
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const double delta = param.GetDelta();
    if (umxport::IsBeyondHalfStep(x, xMin, xMax, delta) || umxport::IsBeyondHalfStep(y, yMin, yMax, delta))
        return -1;
    return param.NodeAt(x, y);
}

// Appends one straight side to m_Nodes, including entries of -1, and does not touch m_nNumNode. A
// contour built from these calls is therefore unfinished until DropOutsideNodes has run.
void CUmxQZHNodeDiel::AppendDigitalEdge(const CUmxQZH_IndanParam &param, double sx, double sy, int64_t startColumn,
                                        int64_t startRow, int64_t endColumn, int64_t endRow, int type)
{
    umxsetup::DigitalEdgeOnGrid(param, sx, sy, startColumn, startRow, endColumn, endRow, [&](double x, double y) {
        m_Nodes.push_back(ContourNode(ContourPointNode(param, x, y), type));
    });
}

// The closing step of the polygon and sector contours. It brings m_nNumNode in line with m_Nodes,
// which matters because UpdateBoundaryPhase loops to that count and uses each index unchecked.
void CUmxQZHNodeDiel::DropOutsideNodes()
{
    // The walks of a contour end early at a stop request: what they left is
    // no contour.
    if (umxsetup::StopRequested()) {
        SetCancelError();
        // Swapping with an empty vector also releases the memory, which clear() would keep.
        std::vector<sDielNode>().swap(m_Nodes);
        m_nNumNode = 0;
        return;
    }
    // The order of the kept nodes is preserved and repeated nodes stay. Indices 12, -1, 13, -1
    // become 12, 13 with a count of 2.
    m_Nodes.erase(std::remove_if(m_Nodes.begin(), m_Nodes.end(), [](const sDielNode &n) { return n.nIndex == -1; }),
                  m_Nodes.end());
    m_nNumNode = static_cast<int64_t>(m_Nodes.size());
}

// Returns true when the position is usable. Otherwise the message is formatted with the block
// number, so it needs a matching placeholder.
bool CUmxQZHNodeDiel::CheckIndex(double rounded, const char *message)
{
    if (!umxshape::IsPositionTooBig(rounded))
        return true;
    m_Status.SetError(FormatText(message, m_nBlock));
    return false;
}

// Builds the contour from two full horizontal edges and two vertical ones. The result is a
// reference to m_Status, so it reflects later changes of the status too.
const CUmxLibError &CUmxQZHNodeDiel::InitRectMetal(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param)
{
    if (!umxsetup::CanSetUp(m_Status, block))
        return m_Status;
    const double delta = param.GetDelta();
    umxsetup::sGridRect rect;
    const char *tooBig = nullptr;
    // Nothing in m_Nodes is changed until the placement has succeeded, so a rejected rectangle
    // leaves the earlier nodes as they were.
    switch (umxsetup::RectMetal(*block, param, m_dLinkX0, m_dLinkY0, rect, tooBig)) {
    case umxsetup::PLACE_OK:
        break;
    case umxsetup::PLACE_BIG_POSITION:
        m_Status.SetError(FormatText(tooBig, m_nBlock));
        return m_Status;
    case umxsetup::PLACE_X_ORDER:
        m_Status.SetError(FormatText("Xmax < Xmin for block %d", m_nBlock));
        return m_Status;
    default:
        m_Status.SetError(FormatText("Ymax < Ymin for block %d", m_nBlock));
        return m_Status;
    }
    const double xa = rect.xa, xb = rect.xb, ya = rect.ya, yb = rect.yb;
    const int64_t i0 = rect.i0, i1 = rect.i1, j0 = rect.j0, j1 = rect.j1;
    const int64_t nx = i1 - i0 + 1;
    // The vertical edges take one point fewer than there are rows, because the yb edge already
    // holds their far corners. With columns 10 to 14 and rows 3 to 6, nx = 5 and k = 3, so 2 * (5
    // + 3) = 16 entries are stored. The two corners at ya appear twice, leaving 14 distinct nodes,
    // and zeroing a node twice does no harm.
    const int64_t k = j1 - j0;
    std::vector<sDielNode>().swap(m_Nodes);
    m_Nodes.reserve(static_cast<size_t>(2 * (nx + k)));
    // Each position is computed from the edge's start instead of by repeated adding, so rounding
    // errors do not build up along a long edge.
    for (int64_t i = 0; i < nx; ++i)
        m_Nodes.push_back(ContourNode(param.NodeAt(xa + static_cast<double>(i) * delta, ya), m_nType));
    for (int64_t i = 0; i < nx; ++i)
        m_Nodes.push_back(ContourNode(param.NodeAt(xa + static_cast<double>(i) * delta, yb), m_nType));
    for (int64_t m = 0; m < k; ++m)
        m_Nodes.push_back(ContourNode(param.NodeAt(xa, ya + static_cast<double>(m) * delta), m_nType));
    for (int64_t m = 0; m < k; ++m)
        m_Nodes.push_back(ContourNode(param.NodeAt(xb, ya + static_cast<double>(m) * delta), m_nType));
    m_nNumNode = static_cast<int64_t>(m_Nodes.size());
    return m_Status;
}

// The checks every polygon contour starts with; false with the status set.
bool CUmxQZHNodeDiel::CheckPolygonPoints(const CUmxQZH_BlockList *block)
{
    // The null test must stay first, since the tests after it read through the pointer.
    if (!block) {
        m_Status.SetErrorText("Init Diel Node pointer is NULL");
        return false;
    }
    if (!block->GetPointsX()) {
        m_Status.SetErrorText("Init pointer pX is NULL for block ");
        return false;
    }
    if (!block->GetPointsY()) {
        m_Status.SetErrorText("Init pointer pY is NULL for block ");
        return false;
    }
    if (block->GetPointCount() < 3) {
        m_Status.SetErrorText("Init nXY < 3 for block ");
        return false;
    }
    return true;
}

// Fills the cells with the polygon's vertices and their grid columns and rows. It checks the block
// pointer itself, so its caller need not. On false the status is set and the cells must not be
// used.
bool CUmxQZHNodeDiel::PlacePolygonContour(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                          umxsetup::sPolygonCells &cells)
{
    if (!CheckPolygonPoints(block))
        return false;
    const char *tooBig = nullptr;
    switch (umxsetup::PolygonContour(*block, param, m_dLinkX0, m_dLinkY0, cells, tooBig)) {
    case umxsetup::PLACE_OK:
        return true;
    case umxsetup::PLACE_BIG_POSITION:
        m_Status.SetError(FormatText(tooBig, m_nBlock));
        return false;
    // Every result other than success or a position that is too big is reported as an empty
    // contour.
    default:
        m_Status.SetError(FormatText("nNumNode <= 0 for block %d", m_nBlock));
        return false;
    }
}

// Dereferences the block without a test, so the caller must have ruled out null. InitCircleMetal
// does that through CanSetUp.
bool CUmxQZHNodeDiel::PlaceSectorContour(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                         bool band, umxsetup::sSectorContour &contour)
{
    const char *tooBig = nullptr;
    switch (umxsetup::SectorContour(*block, param, m_dLinkX0, m_dLinkY0, band, contour, tooBig)) {
    case umxsetup::PLACE_OK:
        return true;
    case umxsetup::PLACE_BIG_POSITION:
        m_Status.SetError(FormatText(tooBig, m_nBlock));
        return false;
    default:
        m_Status.SetError(FormatText("nNumNode <= 0 for block %d", m_nBlock));
        return false;
    }
}

// Places the vertices, walks each side into m_Nodes and then filters the result. An error already
// in the status is returned at once, with the nodes unchanged.
const CUmxLibError &CUmxQZHNodeDiel::InitPolygonMetal(const CUmxQZH_BlockList *block,
                                                      const CUmxQZH_IndanParam &param)
{
    if (m_Status.IsError())
        return m_Status;
    umxsetup::sPolygonCells cells;
    if (!PlacePolygonContour(block, param, cells))
        return m_Status;
    std::vector<sDielNode>().swap(m_Nodes);
    // Only the points on the grid are kept: room for one crossing of it to
    // start with, never the whole chain's steps.
    m_Nodes.reserve(static_cast<size_t>(umxsetup::ContourReserve(cells.total, param)));
    // An open chain: a task closes its polygon by repeating the first vertex.
    const auto &xs = cells.xs, &ys = cells.ys;
    const auto &columns = cells.columns, &rows = cells.rows;
    // Each side joins a vertex to the one before it. The points A, B, C, A give three sides, while
    // A, B, C give only A-B and B-C.
    for (size_t k = 1; k < xs.size(); ++k)
        AppendDigitalEdge(param, xs[k - 1], ys[k - 1], columns[k - 1], rows[k - 1], columns[k], rows[k], m_nType);
    DropOutsideNodes();
    return m_Status;
}

// Builds the outline of a ring sector from two straight edges and two arcs, all collected in
// m_Nodes before one final filtering.
const CUmxLibError &CUmxQZHNodeDiel::InitCircleMetal(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param)
{
    if (!umxsetup::CanSetUp(m_Status, block))
        return m_Status;
    const double rMin = block->GetMin1();
    const double rMax = block->GetMax1();
    const double fiMin = block->GetMin2();
    const double fiMax = block->GetMax2();
    const double sweep = fiMax - fiMin;

    umxsetup::sSectorContour contour;
    // The block was checked above, as this call requires. Passing false for the band asks for the
    // plain contour.
    if (!PlaceSectorContour(block, param, false, contour))
        return m_Status;
    const double *cornerX = contour.corners.x;
    const double *cornerY = contour.corners.y;
    const int64_t *columns = contour.columns;
    const int64_t *rows = contour.rows;
    const int64_t innerHalf = contour.inner;
    const int64_t outerHalf = contour.outer;
    const int64_t total = contour.total;
    std::vector<sDielNode>().swap(m_Nodes);
    m_Nodes.reserve(static_cast<size_t>(umxsetup::ContourReserve(total, param)));
    // The corners are used in pairs: 0 to 1 is one straight edge and 2 to 3 the other.
    AppendDigitalEdge(param, cornerX[0], cornerY[0], columns[0], rows[0], columns[1], rows[1], m_nType);
    AppendDigitalEdge(param, cornerX[2], cornerY[2], columns[2], rows[2], columns[3], rows[3], m_nType);
    // The contour holds half the point count of each arc, doubled below. An arc with a count of
    // zero is skipped.
    for (const auto &arc : {std::make_pair(rMin, innerHalf), std::make_pair(rMax, outerHalf)}) {
        const double radius = arc.first;
        const int64_t points = 2 * arc.second;
        if (points < 1)
            continue;
        // About half a step apart; the last point lies one angular step
        // beyond FImax. Only the points on the grid are walked.
        const double step = points > 2 ? sweep / static_cast<double>(points - 2) : 0;
        // With 12 points over a sweep of 90 the step is 90 / 10 = 9, so point 10 falls on FImax
        // and point 11 at 9 beyond it. With only 2 points the divisor would be zero, so both are
        // put at FImin.
        umxsetup::ArcOnGrid(
            param, m_dLinkX0, m_dLinkY0, radius, points,
            [&](int64_t i) { return points > 2 ? fiMin + static_cast<double>(i) * step : fiMin; },
            [&](double x, double y) { m_Nodes.push_back(ContourNode(ContourPointNode(param, x, y), m_nType)); });
    }
    DropOutsideNodes();
    return m_Status;
}

// Applies the block's boundary condition to one phase of the field. It relies on one of the set-up
// methods having filled m_Nodes and m_nNumNode together.
void CUmxQZHNodeDiel::UpdateBoundaryPhase(int phase, double *field, const double *coefficients, int nX,
                                          int64_t length)
{
    // Dielectric blocks act through the permittivity fill and hold no field values. After a failed
    // set-up nothing is applied either.
    if (m_nType == CUmxQZH_BlockList::TYPE_DIELECTRIC || m_Status.IsError())
        return;
    if (m_Nodes.empty() || !field) {
        // A contour wholly outside the domain keeps no nodes and holds nothing.
        if (m_nNumNode > 0)
            m_Status.SetErrorText("Init Diel Node pointer is NULL");
        return;
    }
    switch (m_nType) {
    case CUmxQZH_BlockList::TYPE_METAL:
        // Clears only the value of this phase at each node, so the other phases need their own
        // calls. The coefficients and sizes are not used for metal.
        for (int64_t i = 0; i < m_nNumNode; ++i)
            field[m_Nodes[i].nIndex * umxmode::kValuesPerNode + phase] = 0;
        return;
    case CUmxQZH_BlockList::TYPE_ABSORBER:
    case CUmxQZH_BlockList::TYPE_MAGNETIC:
        // Both wall types share one update, and this is the only branch that needs the
        // coefficients, nX and length.
        UpdateWallBand(phase, field, coefficients, nX, length);
        return;
    default:
        return;
    }
}

// The four phase methods have the same signature and differ only in the fixed phase number, which
// is the offset of the value within a node.
void CUmxQZHNodeDiel::UpdateBoundaryPhase0(double *field, const double *coefficients, int nX, int64_t length)
{
    UpdateBoundaryPhase(0, field, coefficients, nX, length);
}

void CUmxQZHNodeDiel::UpdateBoundaryPhase1(double *field, const double *coefficients, int nX, int64_t length)
{
    UpdateBoundaryPhase(1, field, coefficients, nX, length);
}

void CUmxQZHNodeDiel::UpdateBoundaryPhase2(double *field, const double *coefficients, int nX, int64_t length)
{
    UpdateBoundaryPhase(2, field, coefficients, nX, length);
}

// The highest phase offset in use, so kValuesPerNode has to be at least 4 for the write to stay
// within its own node.
void CUmxQZHNodeDiel::UpdateBoundaryPhase3(double *field, const double *coefficients, int nX, int64_t length)
{
    UpdateBoundaryPhase(3, field, coefficients, nX, length);
}
