#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace tpl {

struct Project;
struct Variant;

// What one computation step is told besides the project. variant points into
// the project's variant list: use the record only while that project lives
// unchanged.
struct StepSpec
{
    QString freq;           // FREQ text, also the second field of SMATRIX and FIELD_DISTRIBUTION_M
    QString fileName;       // after FILE
    QString sMatrixName;
    QString patternName;
    bool blockComments = true;
    bool topology = false;
    bool fields = false;
    const Variant *variant = nullptr;
    int excitedPort = -1;   // -1: every port keeps its own active switch
    QSet<int> epsWriteIds;  // shapes whose formula map the kernel saves in this step
    QString angle;          // rotation angle in degrees; empty: not rotated
    bool omitRotated = false;
};

// One case of a sweep: a variant (or none) with an excited port (or -1).
struct StepCase
{
    const Variant *variant = nullptr;
    int excitedPort = -1;
    QString label;
};

// A name put into a comment line with its line breaks made blanks (the rest
// of the name would otherwise stand on a line of its own, read as task text)
// and its other control characters but the tab dropped.
QString commentSafe(const QString &text);

// Rotation switched on with at least one rotated shape and one angle.
bool rotationSweepApplies(const Project &project);

StepSpec referenceStepSpec(const Project &project);
StepSpec rotationStepSpec(const Project &project, double angle);
// freq is left empty for the caller.
StepSpec caseStepSpec(const Project &project, const StepCase &stepCase, double frequency);

// Variants outside, excited ports inside; at least one case.
QList<StepCase> stepCases(const Project &project);

// Comment lines above the steps, each ended by "\n".
QString caseStepComment(const QString &label, double frequency);
QString referenceStepComment();
QString rotationStepComment(double angle);

// Rectangles whose permittivity map the kernel computes from the formula and
// saves under the shape's eps file; the rotated shapes are left out.
QSet<int> formulaEpsIds(const Project &project);
// The same for the shapes present in the variant, rotated ones included.
QSet<int> variantFormulaEpsIds(const Project &project, const Variant *variant);

} // namespace tpl
