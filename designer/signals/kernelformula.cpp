#include "kernelformula.h"

#include "umxcompiledexpression.h"
#include "umxexpression.h"
#include "umxqzh_blocklist.h"
#include "umxqzhnodediel_shape.h"

#include <QPointF>

#include <cmath>

namespace tpl {

namespace {

// The evaluator's codes for a text it cannot read at all: a bracket that
// does not close, a name that is no function, an operator without its
// operand, '=' after something that is no variable.
bool isFormCode(int code)
{
    return code == -17 || code == -18 || code == -19 || code == -22;
}

// A value no field of a task is likely to set: what a formula reads of the
// variables other fields set shows as a change against a start from 0.
constexpr double kOtherStart = 1.2345;
constexpr double kRadiansPerDegree = 0.017453292519943295;

struct Run
{
    int code = 0;
    double value = 0;
};

// One evaluation from the state the kernel starts with, every variable
// first set to `start`, then x, y (mm), r and f of the point when one is
// given, as the kernel's fill sets them.
Run evaluate(const CUmxCompiledExpression &compiled, int angleUnit, double start, const QPointF *point)
{
    const CStartVariableContext own;
    SetAngleUnit(angleUnit == 1 ? 0 : 1);
    for (char letter = 'A'; letter <= 'z'; ++letter) {
        const char name[2] = {letter, 0};
        if (IsVariableName(name, 1) == 0)
            SetVariable(name, start);
    }
    if (point) {
        const double x = point->x();
        const double y = point->y();
        SetVariable("x", x);
        SetVariable("y", y);
        SetVariable("r", std::sqrt(x * x + y * y));
        SetVariable("f", umxshape::PolarAngle(y, x) / (angleUnit == 1 ? kRadiansPerDegree : 1.0));
    }
    Run run;
    run.code = compiled.Evaluate(&run.value);
    return run;
}

} // namespace

KernelFormula::KernelFormula(const QString &field, int angleUnit) : angleUnit(angleUnit)
{
    QByteArray text = field.toLatin1();
    RemoveBlanksInPlace(text.data());
    text.truncate(qstrlen(text.constData()));
    // The kernel's evaluator recurses as deep as the text is long; a field
    // its reader hands over is short enough for that.
    if (text.size() <= CUmxQZH_BlockList::kMaxBodyLength)
        compiled = std::make_unique<CUmxCompiledExpression>(text.constData());
}

KernelFormula::~KernelFormula() = default;

bool KernelFormula::formRefused() const
{
    if (!compiled)
        return false;
    // A value that fails first hides the form behind it: both starts must
    // find the form refused.
    return isFormCode(evaluate(*compiled, angleUnit, 0, nullptr).code)
        && isFormCode(evaluate(*compiled, angleUnit, kOtherStart, nullptr).code);
}

KernelFormula::Point KernelFormula::at(double x, double y, double *value) const
{
    *value = 0;
    if (!compiled)
        return Point::NoNumber;
    const QPointF point(x, y);
    const Run fromZero = evaluate(*compiled, angleUnit, 0, &point);
    const Run fromOther = evaluate(*compiled, angleUnit, kOtherStart, &point);
    const bool zeroOk = fromZero.code == 0 && std::isfinite(fromZero.value);
    const bool otherOk = fromOther.code == 0 && std::isfinite(fromOther.value);
    if (zeroOk != otherOk || (zeroOk && fromZero.value != fromOther.value))
        return Point::OtherFields;
    if (!zeroOk)
        return Point::NoNumber;
    *value = fromZero.value;
    return Point::Number;
}

} // namespace tpl
