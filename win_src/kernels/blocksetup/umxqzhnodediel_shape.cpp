// The grid box of a dielectric block's shape and where its shape test
// looks, shared by the serial and the threaded permittivity fills and by the
// designer's check.
#include "umxqzhnodediel_shape.h"

#include "umxexpression.h"
#include "umxqzh_blocklist.h"
#include "umxqzh_indanparam.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace umxshape {

namespace {

// The opening bracket belongs to each entry, so a name written with a space before it, or one not
// listed here, keeps its letters and can make ExpressionKind answer EXPRESSION_POSITION.
const char *const kFunctionNames[] = {"return(", "while(", "log10(", "sqrt(", "sinh(", "cosh(",
                                      "tanh(",   "asin(",  "acos(",  "atan(", "abs(",  "exp(",
                                      "log(",    "sin(",   "cos(",   "tan(",  "if("};

// Each match becomes one blank rather than nothing, so the text on both sides cannot join into a
// new name; the search then resumes just past that blank.
void ReplaceAll(std::string &text, const char *what)
{
    const size_t length = std::strlen(what);
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        text.replace(at, length, " ");
}

}  // namespace

// Skips a leading bracketed part: "[ab]x*2" gives 4, a field without one gives 0. An unclosed
// bracket gives npos, which must be tested before it is used as an index.
size_t ExpressionStart(const std::string &field)
{
    if (field.empty() || field[0] != '[')
        return 0;
    const size_t close = field.find(']');
    return close == std::string::npos ? std::string::npos : close + 1;
}

int ExpressionKind(const char *text)
{
    if (!text)
        return EXPRESSION_CONSTANT;
    // Any '=' decides, even one inside a comparison, and it is looked for before the names are
    // blanked.
    if (std::strchr(text, '='))
        return EXPRESSION_PROGRAM;
    // Function names would otherwise pass their letters for x, y, r or f.
    std::string rest = text;
    for (const char *name : kFunctionNames)
        ReplaceAll(rest, name);
    // "sqrt(2)*3" is left as " 2)*3" and counts as constant, while "sqrt(x)" keeps its x and
    // depends on the position.
    return rest.find_first_of("xyrf") != std::string::npos ? EXPRESSION_POSITION : EXPRESSION_CONSTANT;
}

double PointVariable(const CUmxQZH_IndanParam &param, double offset)
{
    return offset / param.GetLongUnit();
}

// The values stay in the evaluator after the call. Without `polar`, r and f keep whatever they
// held before, so an expression using them needs the polar form.
void SetPointVariables(const CUmxQZH_IndanParam &param, double x, double y, bool polar)
{
    const double xu = PointVariable(param, x);
    const double yu = PointVariable(param, y);
    SetVariable("x", xu);
    SetVariable("y", yu);
    if (!polar)
        return;
    // Taken from the scaled coordinates, so r is in the same unit as x and y.
    SetVariable("r", std::sqrt(xu * xu + yu * yu));
    SetVariable("f", PolarAngle(yu, xu) / param.GetAngleUnit());
}

// `scratch` must hold maxLength + 1 characters; longer text is cut there, and a null expression is
// evaluated as an empty one. Every evaluator error comes back as -1.
int EvalAtOffset(const char *expression, const CUmxQZH_IndanParam &param, char *scratch, size_t maxLength,
                 double *value, double x, double y)
{
    SetPointVariables(param, x, y);
    const size_t length = strnlen(expression ? expression : "", maxLength);
    if (length)
        std::memcpy(scratch, expression, length);
    scratch[length] = '\0';
    // Gives `*value` a defined number even when the evaluator fails without writing a result.
    double result = 0;
    const int code = EvaluateExpression(scratch, &result);
    *value = result;
    return code == 0 ? 0 : -1;
}

// Fits the shape's bounds to the domain, then rounds them to inclusive cell indices. The first
// failing test ends the work, so after any answer but BOX_OK the box may be only partly filled.
BoxResult ComputeShapeBox(int shape, const CUmxQZH_BlockList &block, const CUmxQZH_IndanParam &param, double linkX,
                          double linkY, sShapeBox &box)
{
    double xMin, xMax, yMin, yMax;
    param.GetBox(xMin, xMax, yMin, yMax);
    const double delta = param.GetDelta();
    double left, right, bottom, top;
    if (shape == 0) {
        left = linkX + block.GetMin1();
        right = linkX + block.GetMax1();
        bottom = linkY + block.GetMin2();
        top = linkY + block.GetMax2();
    } else if (shape == 1) {
        const double rMax = block.GetMax1();
        // The bounds are those of the whole outer circle, whatever the sector's angles.
        left = linkX - rMax;
        right = linkX + rMax;
        bottom = linkY - rMax;
        top = linkY + rMax;
        box.rMin2 = block.GetMin1() * block.GetMin1();
        box.rMax2 = rMax * rMax;
        box.fiMin = block.GetMin2();
        box.fiMax = block.GetMax2();
        NormaliseSector(box.fiMin, box.fiMax);
    } else if (shape == 2) {
        // The box borrows the block's arrays, without the link offset, so it must not be used
        // after they go.
        box.px = block.GetPointsX();
        box.py = block.GetPointsY();
        box.count = block.GetPointCount();
        if (!box.px)
            return BOX_NO_POINTS_X;
        if (!box.py)
            return BOX_NO_POINTS_Y;
        // Must precede the searches below, whose results are dereferenced and need at least one
        // point.
        if (box.count < 3)
            return BOX_FEW_POINTS;
        const auto xs = std::minmax_element(box.px, box.px + box.count);
        const auto ys = std::minmax_element(box.py, box.py + box.count);
        left = linkX + *xs.first;
        right = linkX + *xs.second;
        bottom = linkY + *ys.first;
        top = linkY + *ys.second;
    } else {
        return BOX_BAD_SHAPE;
    }
    box.xLow = std::max(xMin, left);
    box.xHigh = std::min(xMax, right);
    box.yLow = std::max(yMin, bottom);
    box.yHigh = std::min(yMax, top);

    // Sizes are tested while still doubles, since casting one out of range to an integer is
    // undefined.
    const double c0 = RoundedPosition(box.xLow, xMin, delta);
    if (IsPositionTooBig(c0))
        return BOX_BIG_XMIN;
    const double c1 = RoundedPosition(box.xHigh, xMin, delta);
    if (IsPositionTooBig(c1))
        return BOX_BIG_XMAX;
    const double r0 = RoundedPosition(box.yLow, yMin, delta);
    if (IsPositionTooBig(r0))
        return BOX_BIG_YMIN;
    const double r1 = RoundedPosition(box.yHigh, yMin, delta);
    if (IsPositionTooBig(r1))
        return BOX_BIG_YMAX;
    box.c0 = static_cast<long>(c0);
    // An upper limit on the domain's far border can round to one past the last column: with 100
    // columns, 100 becomes 99. A low limit of 100 then ends in BOX_X_ORDER.
    box.c1 = std::min(static_cast<long>(c1), static_cast<long>(param.GetnX()) - 1);
    box.r0 = static_cast<long>(r0);
    box.r1 = std::min(static_cast<long>(r1), static_cast<long>(param.GetnY()) - 1);
    if (box.c1 < box.c0)
        return BOX_X_ORDER;
    if (box.r1 < box.r0)
        return BOX_Y_ORDER;
    // Both ends count: columns 3 to 7 make 5.
    box.nx = box.c1 - box.c0 + 1;
    box.ny = box.r1 - box.r0 + 1;
    // Multiplied as doubles, because the product could overflow a long.
    if (shape == 0 && static_cast<double>(box.nx) * static_cast<double>(box.ny) > kMaxBoxNodes)
        return BOX_TOO_MANY_NODES;
    return BOX_OK;
}

double ColumnOffset(const CUmxQZH_IndanParam &param, long column, double linkX)
{
    return param.NodeX(column) - linkX;
}

double RowOffset(const CUmxQZH_IndanParam &param, long row, double linkY)
{
    // NodeY takes a node index, and nodes are numbered row by row, so row times nX is the row's
    // first node.
    return param.NodeY(row * static_cast<long>(param.GetnX())) - linkY;
}

namespace {

bool IsEdgeOnNode(double edge, double node, double step)
{
    return std::fabs(edge - node) <= 1e-6 * step;
}

}  // namespace

// Column i counts from c0. When the low edge lies on that node within the tolerance, positions
// step from the edge itself, otherwise from the grid's nodes: with step 1 and c0 at 3, an edge of
// 3.2 still gives the nodes 3, 4, 5, less linkX.
double BoxColumnX(const sShapeBox &box, const CUmxQZH_IndanParam &param, long i, double linkX)
{
    const double step = param.GetDelta();
    if (IsEdgeOnNode(box.xLow, param.NodeX(box.c0), step))
        return box.xLow - linkX + static_cast<double>(i) * step;
    return ColumnOffset(param, box.c0 + i, linkX);
}

double BoxRowY(const sShapeBox &box, const CUmxQZH_IndanParam &param, long j, double linkY)
{
    const double step = param.GetDelta();
    if (IsEdgeOnNode(box.yLow, param.NodeY(box.r0 * static_cast<long>(param.GetnX())), step))
        return box.yLow - linkY + static_cast<double>(j) * step;
    return RowOffset(param, box.r0 + j, linkY);
}

long ColumnsOf(const CUmxQZH_IndanParam &param)
{
    return param.GetnX();
}

bool IsGridNode(const CUmxQZH_IndanParam &param, long index)
{
    return param.IsNodeInGrid(index);
}

std::vector<double> BoxRowYs(const sShapeBox &box, const CUmxQZH_IndanParam &param, double linkY)
{
    // `ny` must come from a ComputeShapeBox call that answered BOX_OK, as it is set there only
    // after the order tests.
    std::vector<double> rowY(box.ny);
    for (long j = 0; j < box.ny; ++j)
        rowY[j] = BoxRowY(box, param, j, linkY);
    return rowY;
}

}  // namespace umxshape
