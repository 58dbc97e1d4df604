// A formula as the kernels' evaluator reads it. The designer's own engine
// takes the common expressions and stops at a depth that keeps its stack
// safe; what it does not take (statement programs, assignments, nesting
// deeper than it goes) is judged here by the kernels' rules, evaluated by
// their evaluator in a context of its own.
#pragma once

#include <QString>

#include <memory>

class CUmxCompiledExpression;

namespace tpl {

class KernelFormula
{
public:
    // `field` as a field of the task holds it; angles in radians (0) or
    // degrees (1).
    KernelFormula(const QString &field, int angleUnit);
    ~KernelFormula();
    KernelFormula(const KernelFormula &) = delete;
    KernelFormula &operator=(const KernelFormula &) = delete;

    // Longer than the longest field the kernel's reader hands its
    // evaluator: the reader refuses it first, and it is never run here.
    bool tooLong() const { return !compiled; }
    // The evaluator refuses its form (brackets, names, operators, '=')
    // whatever values its variables hold.
    bool formRefused() const;

    enum class Point {
        Number,
        NoNumber,
        // Its value follows variables that other fields of the task set.
        OtherFields,
    };
    // Its value with x and y (mm) and r and f of that point.
    Point at(double x, double y, double *value) const;

private:
    std::unique_ptr<CUmxCompiledExpression> compiled;
    int angleUnit = 0;
};

} // namespace tpl
