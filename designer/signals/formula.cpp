/*
 * Evaluates formulas along two routes. parseFormula gives a Formula, a tree of nodes with a slot
 * for each variable name; evaluate fills the slots from a table and evaluateAt from a point, and
 * both let evaluateNode walk the tree. evaluateProgram instead hands the whole text to the
 * kernels' evaluator. Results are pairs whose number counts only when the flag is true, and an
 * angle unit of 1 means degrees throughout. scaleFormulaVariables stands apart: it rewrites
 * formula text without parsing it.
 */
#include "formula.h"

#include "formulaparser.h"
#include "tplnumbers.h"
#include "umxexpression.h"

#include <QVarLengthArray>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace tpl {

namespace {

constexpr double kDegree = 0.017453292519943295;     // pi / 180
constexpr double kRadianInDegrees = 57.29577951308232;

// These numbers arrive in the aux field of a Function node, so whatever fills aux has to use the
// same order.
enum FunctionId {
    Abs, Exp, Log, Log10, Sqrt, Sin, Cos, Tan, Sinh, Cosh, Tanh, Asin, Acos, Atan,
};

// In degrees, arguments are converted on the way in and inverse results on the way out: sin of 30
// is taken at 0.5236, asin of 1 gives 90. The hyperbolic functions ignore the unit. An argument
// outside the domain sets no error: sqrt(-1) yields NaN, which checkedRoot refuses if it reaches
// the root.
double applyFunction(int id, double a, int angleUnit, bool &error)
{
    const bool degrees = angleUnit == 1;
    switch (id) {
    case Abs: return std::fabs(a);
    case Exp: return std::exp(a);
    case Log: return std::log(a);
    case Log10: return std::log10(a);
    case Sqrt: return std::sqrt(a);
    case Sin: return std::sin(degrees ? a * kDegree : a);
    case Cos: return std::cos(degrees ? a * kDegree : a);
    case Tan: return std::tan(degrees ? a * kDegree : a);
    case Sinh: return std::sinh(a);
    case Cosh: return std::cosh(a);
    case Tanh: return std::tanh(a);
    case Asin: return degrees ? std::asin(a) / kDegree : std::asin(a);
    case Acos: return degrees ? std::acos(a) / kDegree : std::acos(a);
    case Atan: return degrees ? std::atan(a) / kDegree : std::atan(a);
    default:
        error = true;
        return 0.0;
    }
}

std::pair<bool, double> checkedRoot(const Formula &formula, const double *values)
{
    bool error = false;
    const double v = evaluateNode(formula, formula.root, values, error);
    // NaN fails every comparison, so the negated test refuses it together with both infinities.
    if (error || !(std::fabs(v) <= DBL_MAX))
        return {false, 0.0};
    return {true, v};
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

} // namespace

// Walks the tree recursively from the node at index. The error flag is shared by the whole walk:
// once it is set, further calls return 0 at once, and the number that comes back means nothing.
// values must hold one entry for each of formula.names.
double evaluateNode(const Formula &formula, int index, const double *values, bool &error)
{
    if (error)
        return 0.0;
    if (index < 0 || index >= formula.nodes.size()) {
        error = true;
        return 0.0;
    }
    const FormulaNode &node = formula.nodes.at(index);
    auto child = [&](std::uint32_t i) { return evaluateNode(formula, int(i), values, error); };
    switch (node.kind) {
    case FormulaNode::Constant:
        return node.value;
    case FormulaNode::Variable:
        if (node.aux < 0 || node.aux >= formula.names.size()) {
            error = true;
            return 0.0;
        }
        return values[node.aux];
    case FormulaNode::Negate:
        return -child(node.left);
    case FormulaNode::Add: {
        // Taken in a statement of its own, because C++ leaves open which operand of + is evaluated
        // first; the other operators do the same.
        const double a = child(node.left);
        return a + child(node.right);
    }
    case FormulaNode::Subtract: {
        const double a = child(node.left);
        return a - child(node.right);
    }
    case FormulaNode::Multiply: {
        const double a = child(node.left);
        return a * child(node.right);
    }
    case FormulaNode::Divide: {
        const double a = child(node.left);
        // Division by zero sets no error here; an infinity or NaN is caught only at the root.
        return a / child(node.right);
    }
    case FormulaNode::Power: {
        const double a = child(node.left);
        return std::pow(a, child(node.right));
    }
    case FormulaNode::Function: {
        const double a = child(node.left);
        if (error)
            return 0.0;
        return applyFunction(node.aux, a, formula.angleUnit, error);
    }
    default:
        error = true;
        return 0.0;
    }
}

std::pair<bool, double> Formula::evaluate(const QHash<QString, double> &variables) const
{
    if (!ok)
        return {false, 0.0};
    QVarLengthArray<double, 8> values(names.size());
    // Values go in the order of names, because Variable nodes find theirs by that position. A
    // single name missing from the table fails the evaluation.
    for (int slot = 0; slot < names.size(); ++slot) {
        const auto it = variables.constFind(names.at(slot));
        if (it == variables.constEnd())
            return {false, 0.0};
        values[slot] = it.value();
    }
    return checkedRoot(*this, values.constData());
}

std::pair<bool, double> Formula::evaluateAt(double x, double y) const
{
    // Other names must be refused here: QVarLengthArray leaves its doubles uninitialised, and only
    // the four slots below get a value. A negative slot means there is nothing to fill.
    if (!ok || otherNames)
        return {false, 0.0};
    QVarLengthArray<double, 4> values(names.size());
    if (xSlot >= 0)
        values[xSlot] = x;
    if (ySlot >= 0)
        values[ySlot] = y;
    if (rSlot >= 0)
        values[rSlot] = std::hypot(x, y);
    if (fSlot >= 0) {
        // atan2 covers all four quadrants: the point (0, 1) gives pi/2, or 90 in degrees.
        const double f = std::atan2(y, x);
        values[fSlot] = angleUnit == 1 ? f * kRadianInDegrees : f;
    }
    return checkedRoot(*this, values.constData());
}

QStringList Formula::unknownNames(const QHash<QString, double> &known) const
{
    QStringList unknown;
    for (const QString &name : names) {
        if (!known.contains(name))
            unknown.append(name);
    }
    return unknown;
}

Formula parseFormula(const QString &text, int angleUnit)
{
    FormulaParser parser(text, angleUnit);
    return parser.compile();
}

std::pair<bool, double> evaluateConstant(const QString &text, int angleUnit)
{
    // With an empty table any variable name fails the lookup, so only a formula without names
    // gives a number.
    return parseFormula(text, angleUnit).evaluate(QHash<QString, double>());
}

bool isStatementProgram(const QString &text)
{
    QString compact;
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            compact += c;
    }
    // With the blanks gone, "if (" and "if(" look alike. Braces count anywhere in the text, the
    // keywords only at its start.
    return compact.contains(QLatin1Char('{')) || compact.contains(QLatin1Char('}'))
        || compact.startsWith(QLatin1String("return(")) || compact.startsWith(QLatin1String("if("))
        || compact.startsWith(QLatin1String("while("));
}

namespace {

// One run of the kernels' evaluator from its start, on a thread's own
// variables, every variable first set to `start`.
std::pair<bool, double> runProgram(const QByteArray &text, int angleUnit, double start)
{
    sVariableContext context;
    InitStartVariableContext(&context);
    // The evaluator is given the opposite number: degrees, 1 here, go in as 0.
    SetAngleUnit(angleUnit == 1 ? 0 : 1);
    // The range also covers the six characters between 'Z' and 'a'; IsVariableName decides which
    // ones are set, and its 0 is taken as a yes.
    for (char letter = 'A'; letter <= 'z'; ++letter) {
        const char name[2] = {letter, 0};
        if (IsVariableName(name, 1) == 0)
            SetVariable(name, start);
    }
    // data() detaches this copy, so the caller's bytes stay intact for the second run.
    QByteArray buffer = text;
    double value = 0;
    const int code = EvaluateExpression(buffer.data(), &value);
    ClearVariableContext();
    return {code == 0 && std::isfinite(value), value};
}

} // namespace

std::pair<bool, double> evaluateProgram(const QString &text, int angleUnit)
{
    const QByteArray bytes = text.toLatin1();
    // A program that reads a variable it did not set (t, x, ...) is no
    // constant: its value follows where it is evaluated.
    const std::pair<bool, double> fromZero = runProgram(bytes, angleUnit, 0);
    const std::pair<bool, double> fromOther = runProgram(bytes, angleUnit, 1.2345);
    // A program returning t would give 0 and then 1.2345 and be refused; one that sets all it
    // reads gives the same number twice.
    if (!fromZero.first || !fromOther.first || fromZero.second != fromOther.second)
        return {false, 0.0};
    return fromZero;
}

// The same four values evaluateAt puts into its slots, so the two have to change together.
QHash<QString, double> pointVariables(int angleUnit, double x, double y)
{
    const double f = std::atan2(y, x);
    return {
        {QStringLiteral("x"), x},
        {QStringLiteral("y"), y},
        {QStringLiteral("r"), std::hypot(x, y)},
        {QStringLiteral("f"), angleUnit == 1 ? f * kRadianInDegrees : f},
    };
}

// Puts the scale on the lengths x, y and r and leaves the angle f alone. With scale 0.5, "x^2+f"
// becomes "(x*0.5)^2+f"; without the brackets the power would apply to the factor alone.
QString scaleFormulaVariables(const QString &text, double scale)
{
    if (text.isEmpty() || scale == 1.0)
        return text;
    // Seventeen significant digits are enough to get the same double back.
    const QString factor = cFormat(scale, 'g', 17);
    QString out;
    out.reserve(text.size() * 2);
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        const bool number = isAsciiDigit(c)
                || (c == QLatin1Char('.') && i + 1 < n && isAsciiDigit(text.at(i + 1)));
        if (number) {
            int j = i;
            while (j < n && (isAsciiDigit(text.at(j)) || text.at(j) == QLatin1Char('.')))
                ++j;
            // An 'e' belongs to the number only if digits follow, with or without a sign: "2e-3"
            // is copied whole, while in "2exp(x)" the number ends after the 2.
            if (j < n && (text.at(j) == QLatin1Char('e') || text.at(j) == QLatin1Char('E'))) {
                int e = j + 1;
                if (e < n && (text.at(e) == QLatin1Char('+') || text.at(e) == QLatin1Char('-')))
                    ++e;
                if (e < n && isAsciiDigit(text.at(e))) {
                    while (e < n && isAsciiDigit(text.at(e)))
                        ++e;
                    j = e;
                }
            }
            out += QStringView(text).mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            // The name is read to its end before it is compared, so the x in "exp" or "x1" is not
            // scaled.
            int j = i + 1;
            while (j < n && (text.at(j).isLetter() || text.at(j).isDigit()
                             || text.at(j) == QLatin1Char('_')))
                ++j;
            const QStringView name = QStringView(text).mid(i, j - i);
            if (name == u"x" || name == u"y" || name == u"r") {
                out += QLatin1Char('(');
                out += name;
                out += QLatin1Char('*');
                out += factor;
                out += QLatin1Char(')');
            } else {
                out += name;
            }
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace tpl

bool equalsLatin1(const QString &text, const char *latin1)
{
    // A null pointer equals no text, not even an empty one, and must be tested before strlen reads
    // it.
    return latin1 && text == QLatin1String(latin1, qsizetype(std::strlen(latin1)));
}
