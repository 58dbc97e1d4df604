// Absorber and magnetic-wall blocks: the band of nodes along the contour,
// the neighbour code of every band node, and the absorbing factors once
// the node admittances are known.
#include "umxqzhnodediel.h"

#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel_setup.h"
#include "umxqzhnodediel_shape.h"
#include "umxstatustext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace {

// One bit per side whose neighbour belongs to the same block, so a code is a sum: 6 = 2 + 4 means
// neighbours above and to the right, which is the lower left corner of a filled shape.
constexpr int kCodeLeft = 1;
constexpr int kCodeUp = 2;
constexpr int kCodeRight = 4;
constexpr int kCodeDown = 8;
// All four side neighbours belong. ClassifyBoundaryNodes refines this sum to 21 to 24 when a
// diagonal neighbour is missing.
constexpr int kCodeInside = 15;
// Lies above the four bits, so it cannot be mistaken for a neighbour sum. InitRectWall gives it to
// the inner ring of the band, ClassifyBoundaryNodes to a node with no side neighbour.
constexpr int kCodeZero = 16;

sDielNode BandNode(int64_t index, int code, double share)
{
    // The empty braces zero the work values too, so a band node starts without leftover state.
    sDielNode node{};
    node.nIndex = index;
    node.nType = code;
    node.dShare = share;
    return node;
}

}  // namespace

// The leading constant equals sqrt(2)·π to about twelve digits and the divisor is the speed of
// light in m/s, so the angle is k·delta/sqrt(2) with k = 2π·f/c. At 20 steps per vacuum wavelength
// it is 4.4429/20, about 0.222 rad.
double CUmxQZHNodeDiel::WallPhaseAngle(const CUmxQZH_IndanParam &param)
{
    return 4.442882938157244 * param.GetDelta() * param.GetFreq() / 299792458.0;
}

bool CUmxQZHNodeDiel::AbsorbingFactor(double x, double theta, double *factor)
{
    // Written as a negated range test so that NaN is refused as well. An infinite or undefined x
    // from the caller's division therefore ends here, and the caller keeps the factor it had.
    if (!(x >= -1 && x <= 1))
        return false;
    *factor = std::sin(std::acos(x)) / std::sin(theta);
    return true;
}

// Uses the plain formula of InitAbsorberCoefficients with c1 = 0, which leaves x = 2·cos(theta) -
// 1. For cos(theta) = 0.5, x is 0 and the factor is 1/0.866, about 1.155. Once cos(theta) is
// negative, x falls below -1 and the result stays 0.
double CUmxQZHNodeDiel::VacuumAbsorbingFactor(const CUmxQZH_IndanParam &param)
{
    const double theta = WallPhaseAngle(param);
    double factor = 0;
    AbsorbingFactor(2 * std::cos(theta) - 1, theta, &factor);
    return factor;
}

bool CUmxQZHNodeDiel::RoundedIndex(double value, double origin, double delta, double offset, const char *message,
                                   int64_t *index)
{
    const double position = (value - origin) / delta + offset;
    if (!CheckIndex(position, message))
        return false;
    *index = static_cast<int64_t>(position);
    return true;
}

// Builds a band two nodes deep, the inner ring first and then the outline. A rectangle's
// neighbours are known in advance, so the codes are written directly and neither FinishBand nor
// ClassifyBoundaryNodes runs. The list grows in a local vector, so every error return leaves
// m_Nodes as it was.
const CUmxLibError &CUmxQZHNodeDiel::InitRectWall(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                                  bool magnetic)
{
    if (!umxsetup::CanSetUp(m_Status, block))
        return m_Status;
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const double s = param.GetDelta();
    const double share = magnetic ? 0.0 : VacuumAbsorbingFactor(param);

    umxsetup::sGridRect rect;
    const char *tooBig = nullptr;
    const umxsetup::ePlacement placed = umxsetup::RectWall(*block, param, m_dLinkX0, m_dLinkY0, magnetic, rect, tooBig);
    const char *const kind = magnetic ? "MAGNETIC" : "ABSORBER";
    switch (placed) {
    case umxsetup::PLACE_OK:
        break;
    case umxsetup::PLACE_BIG_POSITION:
        m_Status.SetError(FormatText(tooBig, m_nBlock));
        return m_Status;
    case umxsetup::PLACE_X_ORDER:
        m_Status.SetError(FormatText(magnetic ? "Xmax < Xmin for block %d" : "Xmax <= Xmin for block %d", m_nBlock));
        return m_Status;
    case umxsetup::PLACE_Y_ORDER:
        m_Status.SetError(FormatText(magnetic ? "Ymax < Ymin for block %d" : "Ymax <= Ymin for block %d", m_nBlock));
        return m_Status;
    // Takes every remaining placement: what is not PLACE_X_THIN is reported as a thin Y side, so a
    // new placement value needs a case of its own above. The text quotes the smallest allowed
    // side, one delta for magnetic walls and two for absorbers.
    default: {
        const bool alongX = placed == umxsetup::PLACE_X_THIN;
        if (magnetic)
            m_Status.SetError(FormatText(alongX ? "Xmax - Xmin for block %d must be >= delta(%lg m) for type %s"
                                                : "Ymax - Ymin for block %d must be >= delta(%lg m) for type %s",
                                         m_nBlock, s, kind));
        else
            m_Status.SetError(FormatText(alongX ? "Xmax - Xmin for block %d must be >= 2*delta(%lg m) for type ABSORBER"
                                                : "Ymax - Ymin for block %d must be >= 2*delta(%lg m) for type ABSORBER",
                                         m_nBlock, 2 * s));
        return m_Status;
    }
    }
    const double xa = rect.xa, xb = rect.xb, ya = rect.ya, yb = rect.yb;
    const int64_t i0 = rect.i0, i1 = rect.i1, j0 = rect.j0, j1 = rect.j1;
    const int64_t I = i1 - i0;
    const int64_t J = j1 - j0;
    const double xRight = xa + static_cast<double>(I) * s;

    // A side near a domain border counts the border as belonging, so the
    // update holds it at zero.
    const double nearLow = 1.5 * s;
    // The flags choose which sides are tested, so the callers can pass 0 for a coordinate that
    // plays no part. Absorbers get no border bits. A lower left corner close to both borders
    // becomes 6 | 1 | 8 = 15, the code of a node with neighbours on all four sides.
    auto border = [&](double x, double y, bool left, bool right, bool bottom, bool top) {
        if (!magnetic)
            return 0;
        int bits = 0;
        if (left && x < xMin + nearLow)
            bits |= kCodeLeft;
        if (right && x > xMax - nearLow)
            bits |= kCodeRight;
        if (bottom && y < yMin + nearLow)
            bits |= kCodeDown;
        if (top && y > yMax - nearLow)
            bits |= kCodeUp;
        return bits;
    };
    auto node = [&](double x, double y) -> int64_t { return magnetic ? param.InnerNodeAt(x, y) : param.NodeAt(x, y); };
    auto at = [&](int64_t k) { return static_cast<double>(k) * s; };

    std::vector<sDielNode> nodes;
    // Matches the pushes below for J >= 2. With I = 4 and J = 3 it is 22: inner rows 3 + 3, inner
    // columns 1 + 1, corners 4, outer rows 3 + 3, outer columns 2 + 2.
    nodes.reserve(static_cast<size_t>(4 * (I + J) - 6));
    for (int64_t i = 1; i <= I - 1; ++i)
        nodes.push_back(BandNode(node(xa + at(i), ya + s), kCodeZero, share));
    for (int64_t i = 1; i <= I - 1; ++i)
        nodes.push_back(BandNode(node(xa + at(i), yb - s), kCodeZero, share));
    if (J > 2) {
        // The row at yb - s already covers the upper end, so m stops at J - 2. At m = 1 the left
        // column meets the first node of the row at ya + s again, with the same code and share.
        for (int64_t m = 1; m <= J - 2; ++m)
            nodes.push_back(BandNode(node(xa + s, ya + at(m)), kCodeZero, share));
        for (int64_t m = 1; m <= J - 2; ++m)
            nodes.push_back(BandNode(node(xb - s, ya + at(m)), kCodeZero, share));
    }
    // The outline codes name the neighbours inside the rectangle: corners have two (6, 3, 12, 9)
    // and sides three (7, 13, 14, 11). The bottom side, for example, is 7 = left + up + right,
    // lacking only the one below.
    nodes.push_back(BandNode(node(xa, ya), 6 | border(xa, ya, true, false, true, false), share));
    for (int64_t i = 1; i <= I - 1; ++i)
        nodes.push_back(BandNode(node(xa + at(i), ya), 7 | border(0, ya, false, false, true, false), share));
    nodes.push_back(BandNode(node(xRight, ya), 3 | border(xRight, ya, false, true, true, false), share));
    nodes.push_back(BandNode(node(xa, yb), 12 | border(xa, yb, true, false, false, true), share));
    for (int64_t i = 1; i <= I - 1; ++i)
        nodes.push_back(BandNode(node(xa + at(i), yb), 13 | border(0, yb, false, false, false, true), share));
    nodes.push_back(BandNode(node(xRight, yb), 9 | border(xRight, yb, false, true, false, true), share));
    for (int64_t m = 1; m <= J - 1; ++m)
        nodes.push_back(BandNode(node(xa, ya + at(m)), 14 | border(xa, 0, true, false, false, false), share));
    for (int64_t m = 1; m <= J - 1; ++m)
        nodes.push_back(BandNode(node(xb, ya + at(m)), 11 | border(xb, 0, false, true, false, false), share));
    m_Nodes.swap(nodes);
    // Other loops run to m_nNumNode while indexing m_Nodes, so the two must change together.
    m_nNumNode = static_cast<int64_t>(m_Nodes.size());
    return m_Status;
}

const CUmxLibError &CUmxQZHNodeDiel::InitRectAbsorber(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param)
{
    return InitRectWall(block, param, false);
}

const CUmxLibError &CUmxQZHNodeDiel::InitRectMagnetic(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param)
{
    return InitRectWall(block, param, true);
}

// Adds the 2 x 2 nodes around one contour point, which gives the band its thickness. Squares of
// neighbouring points overlap, and the repeats stay in the list until FinishBand removes them.
void CUmxQZHNodeDiel::AppendBandSquare(const CUmxQZH_IndanParam &param, double x, double y, double share)
{
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const double delta = param.GetDelta();
    int64_t n = -1;
    if (!umxport::IsBeyondHalfStep(x, xMin, xMax, delta) && !umxport::IsBeyondHalfStep(y, yMin, yMax, delta)) {
        // Points near a border are pulled inwards to leave room for the n + 1 and n + nX nodes. On
        // a box from 0 to 10 with delta 1, x = 9.7 becomes 7.99 and x = 0.3 becomes 1.01. The low
        // side is tested last and so wins on a very narrow box.
        if (x >= xMax - 2 * delta)
            x = xMax - 2.01 * delta;
        if (y >= yMax - 2 * delta)
            y = yMax - 2.01 * delta;
        if (x <= xMin + delta)
            x = xMin + 1.01 * delta;
        if (y <= yMin + delta)
            y = yMin + 1.01 * delta;
        n = param.NodeAt(x, y);
    }
    const int64_t nX = param.GetnX();
    const int64_t square[4] = {n, n + 1, n + nX, n + nX + 1};
    // For a rejected point all four entries must be -1. Using the computed offsets would turn -1
    // into 0, nX - 1 and nX, which look like real nodes.
    for (int64_t index : square)
        m_Nodes.push_back(BandNode(n < 0 ? -1 : index, kCodeZero, share));
}

void CUmxQZHNodeDiel::AppendBandEdge(const CUmxQZH_IndanParam &param, double sx, double sy, int64_t startColumn,
                                     int64_t startRow, int64_t endColumn, int64_t endRow, double share)
{
    // A square of a point beyond the grid is dropped whole: such points are
    // not walked.
    umxsetup::DigitalEdgeOnGrid(param, sx, sy, startColumn, startRow, endColumn, endRow,
                                [&](double x, double y) { AppendBandSquare(param, x, y, share); });
}

// The order matters. Entries of -1 have to go before the classification, or node 0 would find b -
// 1 = -1 in the set and report a left neighbour. The border adjustment comes last because
// ClassifyBoundaryNodes overwrites every nType.
void CUmxQZHNodeDiel::FinishBand(const CUmxQZH_IndanParam &param, bool magnetic)
{
    m_nNumNode = static_cast<int64_t>(m_Nodes.size());
    DeleteDublicatedData();
    DropOutsideNodes();
    ClassifyBoundaryNodes(param);
    if (magnetic && !m_Status.IsError())
        AdjustBorderCodes(param);
}

const CUmxLibError &CUmxQZHNodeDiel::InitPolygonWall(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                                     bool magnetic)
{
    if (m_Status.IsError())
        return m_Status;
    umxsetup::sPolygonCells cells;
    if (!PlacePolygonContour(block, param, cells))
        return m_Status;
    const double share = magnetic ? 0.0 : VacuumAbsorbingFactor(param);
    // Swapping with an empty vector gives the old memory back, which clear() would not do.
    std::vector<sDielNode>().swap(m_Nodes);
    // Room for one crossing of the grid to start with, never the whole
    // chain's steps: only its points on the grid are walked.
    m_Nodes.reserve(static_cast<size_t>(4 * umxsetup::ContourReserve(cells.total, param)));
    // Each pair of successive contour points makes one edge. The reserve above is multiplied by
    // four because every point walked adds a square of four nodes.
    const auto &xs = cells.xs, &ys = cells.ys;
    const auto &columns = cells.columns, &rows = cells.rows;
    for (size_t k = 1; k < xs.size(); ++k)
        AppendBandEdge(param, xs[k - 1], ys[k - 1], columns[k - 1], rows[k - 1], columns[k], rows[k], share);
    FinishBand(param, magnetic);
    return m_Status;
}

const CUmxLibError &CUmxQZHNodeDiel::InitPolygonAbsorber(const CUmxQZH_BlockList *block,
                                                         const CUmxQZH_IndanParam &param)
{
    return InitPolygonWall(block, param, false);
}

const CUmxLibError &CUmxQZHNodeDiel::InitPolygonMagnetic(const CUmxQZH_BlockList *block,
                                                         const CUmxQZH_IndanParam &param)
{
    return InitPolygonWall(block, param, true);
}

// The ring sector's outline is made of two straight edges, corner 0 to 1 and corner 2 to 3, and
// the arcs at rMin and rMax. All four go into one list, and FinishBand then derives the codes from
// what is really there.
const CUmxLibError &CUmxQZHNodeDiel::InitCircleWall(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                                    bool magnetic)
{
    if (!umxsetup::CanSetUp(m_Status, block))
        return m_Status;
    const double share = magnetic ? 0.0 : VacuumAbsorbingFactor(param);
    const double rMin = block->GetMin1();
    const double rMax = block->GetMax1();
    const double fiMin = block->GetMin2();
    const double fiMax = block->GetMax2();
    const double sweep = fiMax - fiMin;
    umxsetup::sSectorContour contour;
    if (!PlaceSectorContour(block, param, true, contour))
        return m_Status;
    const double *cornerX = contour.corners.x;
    const double *cornerY = contour.corners.y;
    const int64_t *columns = contour.columns;
    const int64_t *rows = contour.rows;
    const int64_t K = contour.inner;
    const int64_t L = contour.outer;
    const int64_t total = contour.total;
    std::vector<sDielNode>().swap(m_Nodes);
    m_Nodes.reserve(static_cast<size_t>(umxsetup::ContourReserve(total, param)));
    AppendBandEdge(param, cornerX[0], cornerY[0], columns[0], rows[0], columns[1], rows[1], share);
    AppendBandEdge(param, cornerX[2], cornerY[2], columns[2], rows[2], columns[3], rows[3], share);
    for (const auto &arc : {std::make_pair(rMin, K), std::make_pair(rMax, L)}) {
        // An arc without steps has nothing to walk. The skip also keeps points at 10 or more, so
        // the divisor points - 2 below is at least 8.
        if (arc.second < 1)
            continue;
        const int64_t points = 10 * arc.second;
        // About ten points per step of arc; the last lies one angular step
        // beyond FImax. A square of a point beyond the grid is dropped
        // whole: such points are not walked.
        const double step = sweep / static_cast<double>(points - 2);
        umxsetup::ArcOnGrid(
            param, m_dLinkX0, m_dLinkY0, arc.first, points,
            [&](int64_t i) { return fiMin + static_cast<double>(i) * step; },
            [&](double x, double y) { AppendBandSquare(param, x, y, share); });
    }
    FinishBand(param, magnetic);
    return m_Status;
}

const CUmxLibError &CUmxQZHNodeDiel::InitCircleAbsorber(const CUmxQZH_BlockList *block,
                                                        const CUmxQZH_IndanParam &param)
{
    return InitCircleWall(block, param, false);
}

const CUmxLibError &CUmxQZHNodeDiel::InitCircleMagnetic(const CUmxQZH_BlockList *block,
                                                        const CUmxQZH_IndanParam &param)
{
    return InitCircleWall(block, param, true);
}

// Indices are row * nX + column, so b - 1 and b + 1 are the side neighbours and b + nX the one
// above: for nX = 100, node 205 has 305 above it. Needs a list without -1 entries, and replaces
// whatever code a node had.
void CUmxQZHNodeDiel::ClassifyBoundaryNodes(const CUmxQZH_IndanParam &param)
{
    if (m_Status.IsError())
        return;
    // One hash of the node list answers each neighbour test in constant
    // time; long contours would stall a search of the whole list.
    std::unordered_set<int64_t> members;
    members.reserve(m_Nodes.size());
    for (const sDielNode &node : m_Nodes)
        members.insert(node.nIndex);
    auto has = [&](int64_t index) { return members.count(index) != 0; };
    const int64_t nX = param.GetnX();
    for (sDielNode &node : m_Nodes) {
        const int64_t b = node.nIndex;
        int code = 0;
        if (has(b - 1))
            code = kCodeLeft;
        if (has(b + nX))
            code += kCodeUp;
        if (has(b + 1))
            code += kCodeRight;
        if (has(b - nX)) {
            code += kCodeDown;
            // Down is added last, so the sum can reach 15 only in this branch. Codes 21 to 24 mark
            // a missing upper left, upper right, lower right or lower left diagonal. If several
            // are missing, the last test that applies wins.
            if (code == kCodeInside) {
                if (!has(b + nX - 1))
                    code = 21;
                if (!has(b + nX + 1))
                    code = 22;
                if (!has(b - nX + 1))
                    code = 23;
                if (!has(b - nX - 1))
                    code = 24;
            }
        } else if (code == 0) {
            code = kCodeZero;
        }
        node.nType = code;
    }
}

// Replaces the vacuum factor set with the band by one that fits each node's own coefficients. The
// array must hold nNumNode groups of valuesPerNode values, with at least five per group outside H
// mode because c[3] and c[4] are read. On cancellation the nodes already done keep their new
// factors.
const CUmxLibError &CUmxQZHNodeDiel::InitAbsorberCoefficients(const CUmxQZH_IndanParam &param, double *coefficients,
                                                              int valuesPerNode, int component, int64_t nNumNode)
{
    if (m_Status.IsError() || m_nType != CUmxQZH_BlockList::TYPE_ABSORBER || m_Nodes.empty() || !coefficients)
        return m_Status;
    m_nNodesWithoutSolution = 0;
    const double theta = WallPhaseAngle(param);
    const double cosTheta = std::cos(theta);
    const double cos2Theta = std::cos(2 * theta);
    for (int64_t i = 0; i < m_nNumNode; ++i) {
        if (CancelDue(i))
            return m_Status;
        sDielNode &node = m_Nodes[i];
        if (node.nIndex < 0 || node.nIndex >= nNumNode)
            continue;
        const double *c = coefficients + node.nIndex * valuesPerNode;
        const double c1 = c[component];
        // One coefficient pair a node in H: no magnetisation terms.
        const double c3 = umxmode::kHMode ? 0 : c[3];
        const double c4 = umxmode::kHMode ? 0 : c[4];
        double x;
        if (c3 != 0) {
            // With c3 = c4 = 0 and a negative c1 this reduces to the plain formula below: c1 = -1
            // and cosTheta = 0.5 give h = 5, n = 0.7, m = 0.4 and x = 0.75 either way. If m is
            // zero, x is infinite or NaN and AbsorbingFactor refuses it.
            const double h = 4 - c1 + c3 / 2;
            const double e = c4 / 2;
            const double n = 1 - c3 / h + 2 * c1 * e / h + 2 * cosTheta * (c3 * e / (2 * h) - c1 / h - e) + cos2Theta;
            const double m = 4 * cosTheta / h - 4 * e / h;
            x = n / m - 1;
        } else if (c1 != 0) {
            x = (std::fabs(c1) / 2 + 2) * cosTheta - 1 - c1 / 2;
        } else {
            // Both coefficients are zero, and the plain formula would only give the vacuum factor
            // the node already carries.
            continue;
        }
        // A node without a solution keeps its earlier factor and is only counted.
        if (!AbsorbingFactor(x, theta, &node.dShare))
            ++m_nNodesWithoutSolution;
    }
    return m_Status;
}

// Stops at the first band node whose fourth coefficient is non-zero. The array must be laid out
// with umxmode::kValuesPerNode values per node and cover every index in the list, since only
// negative indices are skipped here.
bool CUmxQZHNodeDiel::HasMagnetization(const double *coefficients) const
{
    if (m_nType != CUmxQZH_BlockList::TYPE_ABSORBER && m_nType != CUmxQZH_BlockList::TYPE_MAGNETIC)
        return false;
    if (!coefficients || m_Nodes.empty())
        return false;
    // In H mode there is no magnetisation term to look at, so the read at offset 3 must not be
    // reached.
    if constexpr (umxmode::kHMode)
        return false;
    for (int64_t i = 0; i < m_nNumNode; ++i) {
        const int64_t b = m_Nodes[i].nIndex;
        if (b >= 0 && coefficients[b * umxmode::kValuesPerNode + 3] != 0)
            return true;
    }
    return false;
}
