#pragma once

// STEP files made for the tests with the same OpenCASCADE the reader uses,
// written into a folder the test owns. Each returns false when writing fails.

#include "stepchild.h"

#include <QString>

#include <vector>

namespace stepfixtures {

// A box of the given size in mm from the origin, named, in red (1, 0, 0).
bool redBox(const QString &path, const char *name, double dx, double dy, double dz);
// The same box stated in metres in the file.
bool boxInMetres(const QString &path, double dx, double dy, double dz);
// A grey part of 0.5 in the file's own sRGB numbers, a 1 x 1 x 1 box.
bool halfGreyBox(const QString &path);
// The assembly "Rack" uses the part "Bolt" (1 x 2 x 5 box, grey 0.5) three
// times, 10 mm apart along x; the second instance is green on the instance.
bool rackOfBolts(const QString &path);
// The assembly "Case", made of "Steel" and placed blue in "Top", holds the
// part "Plain" without colour or material and the red part "Board" made of
// "FR-4".
bool colouredAssembly(const QString &path);
// Two parts without names.
bool unnamedParts(const QString &path);
// An L-shaped prism named "Sub": 2 x 1 with 1 x 1 on its left half, 0..3
// high, in mm.
bool lPrism(const QString &path);
// A cylinder of the given radius and height about z, named "Pin".
bool cylinder(const QString &path, double radius, double height);
// Only a closed wire of four edges: no surface at all.
bool wireOnly(const QString &path);

// The red box of redBox, 10 x 20 x 30, with one fault of a damaged file;
// each of them crashes OpenCASCADE or sends it into a loop that lasts for
// minutes.
enum class Damage {
    DanglingReference,    // a vertex names an entity the file lacks
    MisspeltEntity,       // CARTESIAN_PIONT
    SelfReferringVertex,  // a vertex is its own point
    HugeCoordinate,       // 1.E400 in the origin of a line
};
bool damagedBox(const QString &path, Damage damage);

// Each fault once, with a file name for it, and whether it sends the reader
// into a loop (ended at the time limit) rather than crashing it.
struct DamagedFile {
    const char *name;
    Damage damage;
    bool hangs;
};
const std::vector<DamagedFile> &damagedFiles();

// Documents held open by OpenCASCADE's XCAF application in this process.
int openDocuments();

// The designer's time limit of one STEP read, shortened for one scope so
// that a hung reader ends soon.
class TimeLimitGuard
{
public:
    explicit TimeLimitGuard(int milliseconds) : m_saved(import3d::stepTimeLimitMs())
    {
        import3d::setStepTimeLimitMs(milliseconds);
    }
    ~TimeLimitGuard() { import3d::setStepTimeLimitMs(m_saved); }
    TimeLimitGuard(const TimeLimitGuard &) = delete;
    TimeLimitGuard &operator=(const TimeLimitGuard &) = delete;

private:
    int m_saved;
};

} // namespace stepfixtures
