#pragma once

#include <QString>

#include <memory>

struct sVariableContext;

namespace tpl {

// A field's value as the kernels take it.
struct Evaluation
{
    bool ok = false;
    double value = 0;
    // The value reads a variable no field before it set, which the kernels
    // take as 0 without a word.
    bool readsUnset = false;
};

// The kernels' evaluator as the kernels hold it for one task: one set of
// variables and one angle unit from the first field they evaluate to the
// last, never reset in between, so what a field assigns is seen by every
// field evaluated after it. Beside it runs the same evaluation from another
// start of every variable, which tells a value that reads a variable no
// field set. A copy goes on from where the original stands.
class TaskEvaluator
{
public:
    // As the kernels start a task: every variable zero.
    TaskEvaluator();
    TaskEvaluator(const TaskEvaluator &other);
    TaskEvaluator &operator=(const TaskEvaluator &other);
    ~TaskEvaluator();

    // The value of a field as the kernels take it, evaluated here: what it
    // assigns stays. A blank text is no value (the kernels' readers refuse a
    // missing field), nor is a value that is not finite.
    // angleDegrees: 1 when the task's angles are in degrees.
    Evaluation evaluate(const QString &text, int angleDegrees);
    // The same on a copy: nothing the text assigns is kept.
    Evaluation evaluateAside(const QString &text, int angleDegrees) const;
    // A text the kernels evaluate again and again with the variables named
    // in `varying` set (t for a port's signal, x, y, r and f for a medium at
    // each node): its value when it reads none of them. Nothing it assigns
    // is kept.
    Evaluation constantOver(const QString &text, int angleDegrees, const char *varying) const;
    // Sets a variable as the kernels set one before they evaluate a text.
    void set(char name, double value);

private:
    std::unique_ptr<sVariableContext> m_state;
    std::unique_ptr<sVariableContext> m_otherStart;
};

// Whether the text reads one of the one-letter variables named in `names`
// (null: any variable) anywhere, also where an assignment before would make
// it not matter.
bool readsVariable(const QString &text, const char *names);

// A text the kernels take as a number as it stands, without evaluating
// anything: it can neither read nor assign a variable.
bool isPlainNumber(const QString &text);

} // namespace tpl
