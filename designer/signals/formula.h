#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

namespace tpl {

// One node of a compiled formula. Children always precede their parent.
struct FormulaNode
{
    enum Kind : std::uint32_t {
        Constant = 0,
        Variable = 1,
        Negate = 2,
        Add = 3,
        Subtract = 4,
        Multiply = 5,
        Divide = 6,
        Power = 7,
        Function = 8,
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::uint32_t kind = Constant;
    std::uint32_t left = kNone;
    std::uint32_t right = kNone;
    int aux = -1;           // variable slot or function id
    double value = 0.0;     // constant
};

// A formula compiled once and evaluated many times. Immutable after
// compilation; a formula that did not compile has ok false and evaluates
// to (false).
struct Formula
{
    QList<FormulaNode> nodes;
    QStringList names;      // variable names in order of first appearance
    int root = -1;
    int xSlot = -1;
    int ySlot = -1;
    int rSlot = -1;
    int fSlot = -1;
    bool otherNames = false; // uses a name other than x, y, r, f
    bool ok = false;
    int angleUnit = 0;      // 0 radians, 1 degrees

    std::pair<bool, double> evaluate(const QHash<QString, double> &variables) const;
    // x, y in mm; r and f are derived from them.
    std::pair<bool, double> evaluateAt(double x, double y) const;
    QStringList unknownNames(const QHash<QString, double> &known) const;
};

Formula parseFormula(const QString &text, int angleUnit);

// Value of node `node` with the variables given by slot; sets `error` on a
// malformed tree and then gives 0.
double evaluateNode(const Formula &formula, int node, const double *values, bool &error);

std::pair<bool, double> evaluateConstant(const QString &text, int angleUnit);

// A text of the task language's statements rather than an expression: a
// block in braces or a control statement (return(, if(, while(). Only the
// kernels' evaluator reads it, and only as a whole field.
bool isStatementProgram(const QString &text);
// The value of a statement program as the kernels' evaluator gives it, when
// it is a constant: the same from every start of the variables.
std::pair<bool, double> evaluateProgram(const QString &text, int angleUnit);

// {x, y, r, f} of a point; with (0, 0, 0) the names a coordinate formula may use.
QHash<QString, double> pointVariables(int angleUnit, double x, double y);

// Rewrites the names x, y and r as (name*scale), so that a formula written in
// canvas units reads in millimetres.
QString scaleFormulaVariables(const QString &text, double scale);

} // namespace tpl

// Exact, case-sensitive comparison with a Latin-1 literal.
bool equalsLatin1(const QString &text, const char *latin1);
