// One section pass as the import dialog runs it on every move of its offset
// slider (cut, simplify at half a grid step of 0.5 mm, centre, place, convex
// split into dielectric shapes) on a torus of 10 000 triangles, swept across the model along each
// axis. Prints figures only.

#include "mesh.h"
#include "meshsection.h"
#include "sectionplacement.h"
#include "sectionshapes.h"
#include "sectionsimplify.h"
#include "torusmesh.h"
#include "tplproject.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr double kDelta = 0.5;
// Odd, so that one offset falls exactly on the middle of the sweep: k = 50 gives (50 + 0.5) / 101
// = 0.5.
constexpr int kOffsets = 101;

// Size of one pass's result. Loops and points are counted after simplification, so they describe
// what the shape step receives and not the raw cut.
struct PassCount {
    int loops = 0;
    int points = 0;
    int pieces = 0;
    int piecePoints = 0;
};

// Runs the steps in sequence on a section of its own; mesh and task are only read, so every call
// with the same offset starts from the same state.
PassCount sectionPass(const import3d::Mesh &mesh, tpl::SlicePlane plane, double offset, const tpl::Project &task)
{
    PassCount count;
    import3d::MeshSection section = import3d::sliceMesh(mesh, plane, offset);
    import3d::simplifySection(section, import3d::simplifyTolerance(task.delta));
    import3d::SectionPlacement placement;
    // The shift is computed from the simplified section while the placement still has its
    // defaults, and must be stored before loopsToShapes reads the placement.
    placement.shift = import3d::centringShift(section, task, placement);
    for (const import3d::BodySection &body : section.bodies) {
        for (const import3d::SectionLoop &loop : body.loops) {
            ++count.loops;
            count.points += int(loop.points.size());
        }
    }
    // One entry, for the torus's single body.
    const QList<import3d::BodyMaterial> dielectric{{true, 3, 2.2}};
    const import3d::SectionShapes shapes =
        import3d::loopsToShapes(mesh, section, dielectric, placement, task.nextFreeId());
    for (const tpl::Shape &piece : shapes.shapes) {
        ++count.pieces;
        count.piecePoints += int(piece.vertices.size());
    }
    return count;
}

// Processor time of the whole process, so only the difference of two readings means anything.
double cpuMs()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main()
{
    const import3d::Mesh mesh = benchmodel::torus();
    tpl::Project task;
    task.delta = kDelta;
    const import3d::MeshBounds bounds = import3d::meshBounds(mesh);

    std::printf("3-D import: section pass on a torus of %zu triangles, DELTA %.2f mm, %d offsets per plane\n",
                mesh.triangles.size(), kDelta, kOffsets);
    std::printf("  plane  mean ms  worst ms  cpu ms/pass   at the middle offset: loops, points, pieces, piece points\n");
    // Each plane is paired with the model's extent along the axis normal to it, the direction its
    // offset moves in.
    const struct {
        tpl::SlicePlane plane;
        double from, to;
    } sweeps[] = {
        {tpl::SlicePlane::XY, bounds.minZ, bounds.maxZ},
        {tpl::SlicePlane::YZ, bounds.minX, bounds.maxX},
        {tpl::SlicePlane::XZ, bounds.minY, bounds.maxY},
    };
    double overallWorst = 0;
    for (const auto &sweep : sweeps) {
        // One pass first, so the first timed pass meets warm caches.
        sectionPass(mesh, sweep.plane, (sweep.from + sweep.to) / 2, task);
        std::vector<double> times;
        PassCount middle;
        const double cpu0 = cpuMs();
        QElapsedTimer timer;
        for (int k = 0; k < kOffsets; ++k) {
            // Offsets sit at the centres of 101 equal slices, so no cut lies on the model's very
            // edge. Along X, from -50 to 50, they run from about -49.5 to 49.5 in steps of 0.99.
            const double offset = sweep.from + (sweep.to - sweep.from) * (k + 0.5) / kOffsets;
            timer.start();
            const PassCount c = sectionPass(mesh, sweep.plane, offset, task);
            times.push_back(timer.nsecsElapsed() / 1e6);
            if (k == kOffsets / 2)
                middle = c;
        }
        // Averaged over the whole sweep, so it also carries the small cost of the loop's own
        // bookkeeping; the wall times cover the passes alone.
        const double cpu = (cpuMs() - cpu0) / kOffsets;
        double sum = 0;
        for (double t : times)
            sum += t;
        const double worst = *std::max_element(times.begin(), times.end());
        overallWorst = std::max(overallWorst, worst);
        std::printf("  %-5s  %7.3f  %8.3f  %11.3f   %d, %d, %d, %d\n", qPrintable(import3d::planeName(sweep.plane)),
                    sum / kOffsets, worst, cpu, middle.loops, middle.points, middle.pieces, middle.piecePoints);
    }
    // The worst is a wall-clock figure, so other programs can raise it. The target is only
    // printed: the exit code is 0 either way.
    std::printf("  worst pass %.3f ms (target under 10 ms on one core)\n", overallWorst);
    return 0;
}
