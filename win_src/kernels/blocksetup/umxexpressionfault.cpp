// The block's expression is read once. A formula of the position alone
// gives each node's value without the others: its box is cut into pieces
// in the fill's order that threads take in turn, and each piece is searched
// for its first failing node. Where the ranges of x, y, r and f over a part
// of a piece show that no node of it can fail, the part is passed over
// whole; a part that may fail is halved, down to a few nodes evaluated one
// by one. Parts are taken lowest first node first, so the search ends at
// the first failing node of the fill without looking past it.
#include "umxexpressionfault.h"

#include "umxblockplacement.h"
#include "umxcompiledexpression.h"
#include "umxexpression.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel_shape.h"
#include "umxsetupstop.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace umxsetup {

namespace {

using umxexpr::sValueRange;
using umxexpr::Spanning;

// The set-up reads this much of an expression.
constexpr size_t kMaxLength = 30000;
// Boxes of fewer nodes are searched in the calling thread.
constexpr double kThreadedNodes = 65536;
constexpr unsigned kMostThreads = 8;
// Pieces of the box for each thread: enough for all to stay busy to the end.
constexpr int64_t kPiecesPerThread = 16;
// A part of this few nodes is evaluated node by node, not halved.
constexpr int64_t kFewestNodes = 32;
// Nor is one of this few whose ranges and its sibling's cannot be shown.
constexpr int64_t kHopelessNodes = 2048;
// Nodes walked between looks at the stop request.
constexpr int64_t kNodesPerStopLook = 4096;
// Rows whose places a walk works out once for all its columns.
constexpr long kKeptRows = 65536;

// Columns i0 .. i1 - 1 and rows j0 .. j1 - 1 of the block's box.
struct sPart
{
    long i0 = 0;
    long i1 = 0;
    long j0 = 0;
    long j1 = 0;
    int64_t first = 0;  // its first node's place in the fill's order
    bool walk = false;  // to be walked node by node, not halved

    int64_t Nodes() const { return static_cast<int64_t>(i1 - i0) * (j1 - j0); }
};

// The nodes of a dielectric block's box that its fill takes, column by
// column, and where the shape test and the expression look at them.
struct sBlockNodes
{
    const CUmxQZH_IndanParam &param;
    int shape = 0;
    umxshape::sShapeBox box;
    double linkX = 0;
    double linkY = 0;
    long nX = 0;

    double TestX(long i) const { return umxshape::BoxColumnX(box, param, i, linkX); }
    double TestY(long j) const { return umxshape::BoxRowY(box, param, j, linkY); }
    double EvalX(long i) const { return umxshape::ColumnOffset(param, box.c0 + i, linkX); }
    double EvalY(long j) const { return umxshape::RowOffset(param, box.r0 + j, linkY); }
    bool Covers(long i, long j, double testX, double testY) const
    {
        if (!umxshape::IsGridNode(param, (box.r0 + j) * nX + box.c0 + i))
            return false;
        if (shape == 0)
            return true;
        return shape == 1 ? umxshape::InRingSector(testX, testY, box.rMin2, box.rMax2, box.fiMin, box.fiMax)
                          : umxshape::InPolygonFan(box.px, box.py, box.count, testX, testY);
    }
    // Position of a node in the fill's order.
    int64_t Order(long i, long j) const { return static_cast<int64_t>(i) * box.ny + j; }
    sPart Part(long i0, long i1, long j0, long j1) const { return {i0, i1, j0, j1, Order(i0, j0), false}; }
    // Whether x and y keep to one direction along the box's columns and
    // rows, so that a part's end columns and rows hold their ranges.
    bool IsSteady() const
    {
        return param.GetDelta() > 0 && param.GetLongUnit() > 0 && box.c0 >= 0 && box.c0 + box.nx <= nX
            && box.r0 >= 0;
    }
};

// A failing node: its place in the fill's order and the evaluator's code.
struct sFailure
{
    int64_t order = INT64_MAX;
    int code = 0;
};

// The calling thread evaluates in a context of its own while this lives,
// starting from the evaluator's variables and angle unit as they are; a
// helper thread starts from those of the thread it helps, whose reader may
// have set them in a context of its own.
struct sOwnContext
{
    sVariableContext context;
    sOwnContext() { InitVariableContext(&context); }
    explicit sOwnContext(const sVariableContext *from) { InitVariableContextFrom(&context, from); }
    ~sOwnContext() { ClearVariableContext(); }
    sOwnContext(const sOwnContext &) = delete;
    sOwnContext &operator=(const sOwnContext &) = delete;
};

// Whether the expression reads r or f, which every node's variables then
// carry: the only way their values can matter to it.
bool ReadsPolar(const CUmxCompiledExpression &expression)
{
    return expression.ReadsVariable('r') || expression.ReadsVariable('f');
}

// Counts visited nodes and looks at the stop request every so many.
class CStopLook
{
public:
    bool Stopped()
    {
        if (++m_nCount % kNodesPerStopLook == 0 && StopRequested())
            m_bStopped = true;
        return m_bStopped;
    }
    bool WasStopped() const { return m_bStopped; }

private:
    int64_t m_nCount = 0;
    bool m_bStopped = false;
};

// Calls visit(i, j) for every node of the fill in its order until visit
// returns false or a stop is asked for.
template <class Visit>
void WalkInOrder(const sBlockNodes &nodes, CStopLook &look, Visit visit)
{
    for (long i = 0; i < nodes.box.nx; ++i) {
        const double testX = nodes.TestX(i);
        for (long j = 0; j < nodes.box.ny; ++j) {
            if (look.Stopped())
                return;
            if (nodes.Covers(i, j, testX, nodes.TestY(j)) && !visit(i, j))
                return;
        }
    }
}

void Lower(std::atomic<int64_t> &lowest, int64_t order)
{
    int64_t seen = lowest.load();
    while (order < seen && !lowest.compare_exchange_weak(seen, order)) {
    }
}

sValueRange Squares(sValueRange v)
{
    const double a = v.lo * v.lo;
    const double b = v.hi * v.hi;
    if (v.lo <= 0 && v.hi >= 0)
        return {0, std::max(a, b)};
    return Spanning({a, b});
}

// One thread's search: its context, the ranges of every variable (those
// the nodes do not set stay at their values), its parts to come.
class CPartSearch
{
public:
    CPartSearch(const sBlockNodes &nodes, const CUmxCompiledExpression &expression, bool bounded,
                std::atomic<int64_t> &lowest)
        : m_Nodes(nodes), m_Expression(expression), m_bBounded(bounded), m_bPolar(ReadsPolar(expression)),
          m_Lowest(lowest)
    {
        const double *variables = m_Own.context.dVariables;
        for (int v = 0; v < 256; ++v)
            m_Ranges[v] = {variables[v], variables[v]};
    }

    // The first failing node of the piece below the lowest one found so far
    // by any thread; a failure here lowers it. False when stopped.
    bool Search(const sPart &piece)
    {
        if (!m_bBounded)
            return Walk(piece);
        m_Parts.clear();
        if (CannotFail(piece))
            return true;
        Add(piece);
        while (!m_Parts.empty()) {
            std::pop_heap(m_Parts.begin(), m_Parts.end(), Later);
            const sPart part = m_Parts.back();
            m_Parts.pop_back();
            // Every part left starts later still.
            if (part.first >= m_Lowest.load(std::memory_order_relaxed))
                break;
            if (StopRequested()) {
                m_bStopped = true;
                return false;
            }
            if (part.walk || part.Nodes() <= kFewestNodes) {
                if (!Walk(part))
                    return false;
                continue;
            }
            // Halve the longer side; halves of columns come one after the
            // other in the fill, halves of rows interleave.
            const bool columns = part.i1 - part.i0 >= part.j1 - part.j0;
            const long iMiddle = columns ? part.i0 + (part.i1 - part.i0) / 2 : part.i1;
            const long jMiddle = columns ? part.j1 : part.j0 + (part.j1 - part.j0) / 2;
            sPart a = m_Nodes.Part(part.i0, iMiddle, part.j0, jMiddle);
            sPart b = columns ? m_Nodes.Part(iMiddle, part.i1, part.j0, part.j1)
                              : m_Nodes.Part(part.i0, part.i1, jMiddle, part.j1);
            const bool aMayFail = !CannotFail(a);
            const bool bMayFail = !CannotFail(b);
            // Where neither half can be shown, halving on seldom helps (the
            // ranges of x*x-x*x never shrink to a point): such halves are
            // walked whole once they are small.
            a.walk = b.walk = aMayFail && bMayFail && a.Nodes() <= kHopelessNodes;
            if (aMayFail)
                Add(a);
            if (bMayFail)
                Add(b);
        }
        return true;
    }

    const sFailure &Failure() const { return m_Failure; }
    bool WasStopped() const { return m_bStopped || m_Look.WasStopped(); }

private:
    static bool Later(const sPart &a, const sPart &b) { return a.first > b.first; }

    void Add(const sPart &part)
    {
        m_Parts.push_back(part);
        std::push_heap(m_Parts.begin(), m_Parts.end(), Later);
    }

    // Every node of the part in the fill's order, to its first failure.
    bool Walk(const sPart &part)
    {
        // The rows' places once for all the part's columns, unless too many.
        const long rows = part.j1 - part.j0;
        const bool kept = rows <= kKeptRows;
        if (kept) {
            m_TestY.resize(static_cast<size_t>(rows));
            m_EvalY.resize(static_cast<size_t>(rows));
            for (long k = 0; k < rows; ++k) {
                m_TestY[k] = m_Nodes.TestY(part.j0 + k);
                m_EvalY[k] = m_Nodes.EvalY(part.j0 + k);
            }
        }
        for (long i = part.i0; i < part.i1; ++i) {
            if (m_Nodes.Order(i, part.j0) >= m_Lowest.load(std::memory_order_relaxed))
                return true;
            const double testX = m_Nodes.TestX(i);
            const double evalX = m_Nodes.EvalX(i);
            for (long j = part.j0; j < part.j1; ++j) {
                if (m_Look.Stopped())
                    return false;
                const long k = j - part.j0;
                if (!m_Nodes.Covers(i, j, testX, kept ? m_TestY[k] : m_Nodes.TestY(j)))
                    continue;
                umxshape::SetPointVariables(m_Nodes.param, evalX, kept ? m_EvalY[k] : m_Nodes.EvalY(j), m_bPolar);
                double value = 0;
                const int code = m_Expression.Evaluate(&value);
                if (code == 0)
                    continue;
                const int64_t order = m_Nodes.Order(i, j);
                if (order < m_Failure.order)
                    m_Failure = {order, code};
                Lower(m_Lowest, order);
                return true;
            }
        }
        return true;
    }

    // Whether the ranges of the variables over the part's nodes show that
    // none of them can fail. The nodes the shape leaves out are in the
    // ranges too: they only widen them.
    bool CannotFail(const sPart &part)
    {
        const sValueRange x = Spanning({umxshape::PointVariable(m_Nodes.param, m_Nodes.EvalX(part.i0)),
                                        umxshape::PointVariable(m_Nodes.param, m_Nodes.EvalX(part.i1 - 1))});
        const sValueRange y = Spanning({umxshape::PointVariable(m_Nodes.param, m_Nodes.EvalY(part.j0)),
                                        umxshape::PointVariable(m_Nodes.param, m_Nodes.EvalY(part.j1 - 1))});
        m_Ranges['x'] = x;
        m_Ranges['y'] = y;
        if (m_bPolar) {
            const sValueRange sx = Squares(x);
            const sValueRange sy = Squares(y);
            m_Ranges['r'] = {std::sqrt(sx.lo + sy.lo), std::sqrt(sx.hi + sy.hi)};
            m_Ranges['f'] = PolarRange(x, y);
        }
        return m_Expression.CannotFail(m_Ranges);
    }

    // The angle f over a box of points: its corners hold its extremes
    // unless the box meets the positive x axis, where it turns over.
    sValueRange PolarRange(sValueRange x, sValueRange y) const
    {
        sValueRange angle{0, umxshape::kTurn};
        if (y.lo > 0 || y.hi < 0) {
            angle = Spanning({umxshape::PolarAngle(y.lo, x.lo), umxshape::PolarAngle(y.lo, x.hi),
                              umxshape::PolarAngle(y.hi, x.lo), umxshape::PolarAngle(y.hi, x.hi)});
        }
        angle = umxexpr::Widened(angle);
        const double unit = m_Nodes.param.GetAngleUnit();
        return Spanning({angle.lo / unit, angle.hi / unit});
    }

    const sBlockNodes &m_Nodes;
    const CUmxCompiledExpression &m_Expression;
    const bool m_bBounded;
    const bool m_bPolar;
    std::atomic<int64_t> &m_Lowest;
    const sOwnContext m_Own;
    sValueRange m_Ranges[256];
    std::vector<sPart> m_Parts;
    std::vector<double> m_TestY;
    std::vector<double> m_EvalY;
    sFailure m_Failure;
    CStopLook m_Look;
    bool m_bStopped = false;
};

// The block's box cut into pieces in the fill's order: runs of whole
// columns, or runs of rows of one column when a column alone is too long.
struct sPieces
{
    const sBlockNodes &nodes;
    long columns = 1;  // columns of a piece of whole columns
    long rows = 0;     // rows of a piece of one column; 0 for whole columns
    long perColumn = 1;
    int64_t count = 0;

    sPieces(const sBlockNodes &blockNodes, int64_t wanted) : nodes(blockNodes)
    {
        const long nx = nodes.box.nx;
        const long ny = nodes.box.ny;
        const int64_t size = std::max<int64_t>(1, (static_cast<int64_t>(nx) * ny + wanted - 1) / wanted);
        if (size >= ny) {
            columns = static_cast<long>(std::min<int64_t>(nx, (size + ny - 1) / ny));
            count = (nx + columns - 1) / columns;
        } else {
            perColumn = static_cast<long>((ny + size - 1) / size);
            rows = (ny + perColumn - 1) / perColumn;
            perColumn = (ny + rows - 1) / rows;
            count = static_cast<int64_t>(nx) * perColumn;
        }
    }

    sPart Piece(int64_t k) const
    {
        if (rows == 0) {
            const long i0 = static_cast<long>(k) * columns;
            return nodes.Part(i0, std::min(nodes.box.nx, i0 + columns), 0, nodes.box.ny);
        }
        const long i = static_cast<long>(k / perColumn);
        const long j0 = static_cast<long>(k % perColumn) * rows;
        return nodes.Part(i, i + 1, j0, std::min(nodes.box.ny, j0 + rows));
    }
};

// A formula of the position alone: its first failing node, searched in
// pieces by as many threads as the box is worth.
sFailure FirstFailureOfPosition(const sBlockNodes &nodes, const CUmxCompiledExpression &expression, bool &stopped)
{
    const bool bounded = expression.CanBeBounded() && nodes.IsSteady();
    unsigned threads = 1;
    if (static_cast<double>(nodes.box.nx) * static_cast<double>(nodes.box.ny) >= kThreadedNodes)
        threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    const sPieces pieces(nodes, threads * kPiecesPerThread);
    std::atomic<int64_t> nextPiece{0};
    std::atomic<int64_t> lowest{INT64_MAX};
    std::atomic<bool> anyStopped{false};
    sFailure first;
    std::mutex firstLock;
    const std::atomic<bool> *const stopFlag = CurrentStopFlag();
    const sVariableContext *const caller = GetVariableContext();
    const auto work = [&] {
        const CStopScope scope(stopFlag);
        const sOwnContext inherited(caller);
        CPartSearch search(nodes, expression, bounded, lowest);
        for (int64_t k = nextPiece++; k < pieces.count && !anyStopped.load(); k = nextPiece++) {
            const sPart piece = pieces.Piece(k);
            // Pieces come in the fill's order: the rest start later still.
            if (piece.first >= lowest.load())
                break;
            if (!search.Search(piece))
                break;
        }
        if (search.WasStopped())
            anyStopped = true;
        const std::lock_guard<std::mutex> lock(firstLock);
        if (search.Failure().order < first.order)
            first = search.Failure();
    };
    std::vector<std::thread> helpers;
    for (unsigned k = 1; k < threads; ++k) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error &) {
            break;
        }
    }
    work();
    for (std::thread &helper : helpers)
        helper.join();
    stopped = anyStopped.load();
    return first;
}

// A statement program carries its variables from node to node: one walk
// in the fill's order.
sFailure FirstFailureOfProgram(const sBlockNodes &nodes, const CUmxCompiledExpression &expression, bool &stopped)
{
    const sOwnContext own;
    const bool polar = ReadsPolar(expression);
    sFailure failure;
    CStopLook look;
    WalkInOrder(nodes, look, [&](long i, long j) {
        umxshape::SetPointVariables(nodes.param, nodes.EvalX(i), nodes.EvalY(j), polar);
        double value = 0;
        const int code = expression.Evaluate(&value);
        if (code != 0)
            failure = {nodes.Order(i, j), code};
        return code == 0;
    });
    stopped = look.WasStopped();
    return failure;
}

}  // namespace

sExpressionFault FirstExpressionFault(const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param)
{
    sExpressionFault fault;
    const int shape = BlockShape(block);
    if (block.GetType() != CUmxQZH_BlockList::TYPE_DIELECTRIC || shape < 0 || IsFileBlock(block))
        return fault;
    sBlockNodes nodes{param, shape, {}, block.GetX0(), block.GetY0(), umxshape::ColumnsOf(param)};
    if (umxshape::ComputeShapeBox(shape, block, param, nodes.linkX, nodes.linkY, nodes.box) != umxshape::BOX_OK)
        return fault;
    // A leading "[name]" names the map file the kernel writes, not a value.
    const std::string field = block.GetMaterial();
    const size_t start = umxshape::ExpressionStart(field);
    if (start == std::string::npos)
        return fault;
    const std::string expression = field.substr(start);
    const std::string text = expression.substr(0, kMaxLength);
    const int kind = umxshape::ExpressionKind(expression.c_str());

    sFailure failure;
    bool stopped = false;
    if (kind == umxshape::EXPRESSION_CONSTANT) {
        // The same value at every node: the fill evaluates it at its first one.
        const sOwnContext own;
        std::vector<char> scratch(text.size() + 1);
        CStopLook look;
        WalkInOrder(nodes, look, [&](long i, long j) {
            double value = 0;
            if (umxshape::EvalAtOffset(text.c_str(), param, scratch.data(), kMaxLength, &value, nodes.EvalX(i),
                                       nodes.EvalY(j))
                != 0)
                failure = {nodes.Order(i, j), GetExpressionError()};
            return false;
        });
        stopped = look.WasStopped();
    } else {
        const CUmxCompiledExpression compiled(text.c_str());
        failure = kind == umxshape::EXPRESSION_PROGRAM ? FirstFailureOfProgram(nodes, compiled, stopped)
                                                       : FirstFailureOfPosition(nodes, compiled, stopped);
    }
    if (stopped) {
        fault.stopped = true;
        return fault;
    }
    if (failure.code == 0)
        return fault;
    const long i = static_cast<long>(failure.order / nodes.box.ny);
    const long j = static_cast<long>(failure.order % nodes.box.ny);
    const sOwnContext own;
    SetExpressionError(failure.code);
    fault.failed = true;
    fault.expression = expression;
    fault.error = ExpressionErrorText();
    fault.x = (nodes.linkX + nodes.EvalX(i)) / param.GetLongUnit();
    fault.y = (nodes.linkY + nodes.EvalY(j)) / param.GetLongUnit();
    return fault;
}

}  // namespace umxsetup
