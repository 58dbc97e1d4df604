// The block's expression is read once and evaluated at every node its fill
// evaluates. A formula of the position alone gives each node's value
// without the others, so large boxes are cut into bands of rows that
// threads walk; the first failing node in the fill's order is the one with
// the lowest column, then row, of all the bands' first ones.
#include "umxexpressionfault.h"

#include "umxblockplacement.h"
#include "umxcompiledexpression.h"
#include "umxexpression.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"
#include "umxqzhnodediel_shape.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace umxsetup {

namespace {

// The set-up reads this much of an expression.
constexpr size_t kMaxLength = 30000;
// Boxes of fewer nodes are walked in the calling thread.
constexpr double kThreadedNodes = 65536;
constexpr unsigned kMostThreads = 8;
// Nodes of a band, about.
constexpr long kBandNodes = 32768;
constexpr long kFewestBandRows = 8;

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
};

// A failing node: its place in the fill's order and the evaluator's code.
struct sFailure
{
    int64_t order = INT64_MAX;
    int code = 0;
};

// The calling thread evaluates in a context of its own while this lives,
// starting from the evaluator's variables as they are.
struct sOwnContext
{
    sVariableContext context;
    sOwnContext() { InitVariableContext(&context); }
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

// Calls visit(i, j) for every node of the fill in its order until visit
// returns false; false then.
template <class Visit>
bool WalkInOrder(const sBlockNodes &nodes, Visit visit)
{
    for (long i = 0; i < nodes.box.nx; ++i) {
        const double testX = nodes.TestX(i);
        for (long j = 0; j < nodes.box.ny; ++j) {
            if (nodes.Covers(i, j, testX, nodes.TestY(j)) && !visit(i, j))
                return false;
        }
    }
    return true;
}

// The nodes of rows first .. first + rows - 1 in the fill's order, up to
// the lowest failure found so far by any band; a failure here lowers it.
void WalkBand(const sBlockNodes &nodes, const CUmxCompiledExpression &expression, long first, long rows,
              std::atomic<int64_t> &lowest, sFailure &failure)
{
    const bool polar = ReadsPolar(expression);
    std::vector<double> testY(static_cast<size_t>(rows));
    std::vector<double> evalY(static_cast<size_t>(rows));
    for (long k = 0; k < rows; ++k) {
        testY[k] = nodes.TestY(first + k);
        evalY[k] = nodes.EvalY(first + k);
    }
    for (long i = 0; i < nodes.box.nx && nodes.Order(i, first) < lowest.load(std::memory_order_relaxed); ++i) {
        const double testX = nodes.TestX(i);
        const double evalX = nodes.EvalX(i);
        for (long k = 0; k < rows; ++k) {
            if (!nodes.Covers(i, first + k, testX, testY[k]))
                continue;
            umxshape::SetPointVariables(nodes.param, evalX, evalY[k], polar);
            double value = 0;
            const int code = expression.Evaluate(&value);
            if (code == 0)
                continue;
            const int64_t order = nodes.Order(i, first + k);
            if (order < failure.order)
                failure = {order, code};
            int64_t seen = lowest.load();
            while (order < seen && !lowest.compare_exchange_weak(seen, order)) {
            }
            return;
        }
    }
}

// A formula of the position alone: its first failing node, walked in bands
// of rows by as many threads as the box is worth.
sFailure FirstFailureOfPosition(const sBlockNodes &nodes, const CUmxCompiledExpression &expression)
{
    const long nx = nodes.box.nx;
    const long ny = nodes.box.ny;
    const long bandRows = std::min(ny, std::max(kFewestBandRows, kBandNodes / std::max(nx, 1L)));
    const long bands = (ny + bandRows - 1) / bandRows;
    std::atomic<long> nextBand{0};
    std::atomic<int64_t> lowest{INT64_MAX};
    sFailure first;
    std::mutex firstLock;
    const auto work = [&] {
        sFailure mine;
        {
            const sOwnContext own;
            for (long band = nextBand++; band < bands; band = nextBand++)
                WalkBand(nodes, expression, band * bandRows, std::min(bandRows, ny - band * bandRows), lowest, mine);
        }
        const std::lock_guard<std::mutex> lock(firstLock);
        if (mine.order < first.order)
            first = mine;
    };
    unsigned threads = 1;
    if (static_cast<double>(nx) * static_cast<double>(ny) >= kThreadedNodes)
        threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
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
    return first;
}

// A statement program carries its variables from node to node: one walk
// in the fill's order.
sFailure FirstFailureOfProgram(const sBlockNodes &nodes, const CUmxCompiledExpression &expression)
{
    const sOwnContext own;
    const bool polar = ReadsPolar(expression);
    sFailure failure;
    WalkInOrder(nodes, [&](long i, long j) {
        umxshape::SetPointVariables(nodes.param, nodes.EvalX(i), nodes.EvalY(j), polar);
        double value = 0;
        const int code = expression.Evaluate(&value);
        if (code != 0)
            failure = {nodes.Order(i, j), code};
        return code == 0;
    });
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
    if (kind == umxshape::EXPRESSION_CONSTANT) {
        // The same value at every node: the fill evaluates it at its first one.
        const sOwnContext own;
        std::vector<char> scratch(text.size() + 1);
        WalkInOrder(nodes, [&](long i, long j) {
            double value = 0;
            if (umxshape::EvalAtOffset(text.c_str(), param, scratch.data(), kMaxLength, &value, nodes.EvalX(i),
                                       nodes.EvalY(j))
                != 0)
                failure = {nodes.Order(i, j), GetExpressionError()};
            return false;
        });
    } else {
        const CUmxCompiledExpression compiled(text.c_str());
        failure = kind == umxshape::EXPRESSION_PROGRAM ? FirstFailureOfProgram(nodes, compiled)
                                                       : FirstFailureOfPosition(nodes, compiled);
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
