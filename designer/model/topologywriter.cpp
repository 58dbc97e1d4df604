/*
 * Builds the block list of one step by walking the shapes and then the ports. Each shape is
 * skipped, written turned or written in place, depending on the variant and the rotation settings.
 * One counter goes to the shape writers in turn, and each batch of blocks gets its owner right
 * after it is appended.
 */
#include "topologywriter.h"

#include "portblocks.h"
#include "rotatedblocks.h"
#include "tplproject.h"

#include <algorithm>

namespace tpl {

namespace {

// The blocks appended since the last call belong to `owner`.
void markOwner(QList<TopologyBlock> &blocks, int owner)
{
    // Walks back from the end and stops at the first block that has an owner, so it must run after
    // each append, while the new blocks still carry ownerId 0.
    for (auto block = blocks.rbegin(); block != blocks.rend() && block->ownerId == 0; ++block)
        block->ownerId = owner;
}

} // namespace

QList<TopologyBlock> writeTopology(const Project &project, bool comments, const Variant *variant,
                                   int excitedPort, const QSet<int> &epsWriteIds,
                                   const QString &angle, bool omitRotated)
{
    // Counted over the whole project, so extra numbers do not change with
    // the variant of the step.
    int counter = 0;
    // With shape ids 1 and 4 and a port id 6 the counter starts at 6, so the first extra block
    // gets 7.
    for (const Shape &shape : project.shapes)
        counter = std::max(counter, shape.id);
    for (const Port &port : project.ports)
        counter = std::max(counter, port.id);

    const bool rotation = project.isRotationSweep();

    QList<TopologyBlock> blocks;
    for (const Shape &shape : project.shapes) {
        if (variant && variant->disabledShapes.contains(shape.id))
            continue;
        if (rotation && project.rotatedShapes.contains(shape.id)) {
            if (omitRotated)
                continue;
            // Without an angle a rotating shape falls through and is written in place like the
            // others.
            if (!angle.isEmpty()) {
                blocks += writeRotatedShape(project, shape, angle, counter, comments);
                markOwner(blocks, shape.id);
                continue;
            }
        }
        blocks += shapeBlocks(project, shape, comments, epsWriteIds, counter);
        markOwner(blocks, shape.id);
    }
    for (const Port &port : project.ports) {
        blocks.append(portBlock(project, port, comments, variant, excitedPort));
        markOwner(blocks, port.id);
    }
    return blocks;
}

} // namespace tpl
