#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace tpl {

struct Issues;
struct Project;

// How the kernel's set-up places each shape block of every step of the
// task as it will be written: the written text is read by the kernel's own
// reader, from memory, and each block placed by the kernel's own placement
// rules.
struct KernelBlockOutcome
{
    int step = 0;        // 1-based, in the first task file
    int block = 0;       // block number as written
    int ownerId = 0;     // the shape or port that gave it
    int placement = 0;   // umxsetup::ePlacement
    const char *tooBig = nullptr;
    bool dropsOutside = false;
    // Where the set-up's evaluator refuses the block's value or formula.
    QString kind;  // the block's keyword
    QString expression;
    QString expressionError;
    double faultX = 0;  // the node, mm
    double faultY = 0;
};

// A step the kernel's reader refuses: the kernel ends the whole run there.
struct KernelReadRefusal
{
    int step = 0;        // 1-based; 0 when the task as a whole is refused
    int block = 0;       // the block it stopped on; 0 for none
    int ownerId = 0;     // the shape or port that gave that block; 0 for none
    QString reason;      // the reader's own text
};

struct KernelSetUp
{
    QList<KernelBlockOutcome> blocks;   // of every step the reader took
    QList<KernelReadRefusal> refusals;  // in step order
};

// With placeBlocks off the task is only read: the kernel refuses its grid
// before it places any block.
KernelSetUp kernelSetUp(const Project &project, bool placeBlocks = true);

// Errors for every shape whose block the kernel's set-up stops a step on and
// for every refusal of the kernel's reader, and the warning for a shape the
// kernel leaves out of the computation.
void checkShapesOnKernelGrid(const Project &project, Issues &issues, bool placeBlocks = true);
// The same, where the errors of the port and rotation checks that follow are
// known already: a refusal they name is left to them.
void checkShapesOnKernelGrid(const Project &project, Issues &issues, bool placeBlocks,
                             const QStringList *laterErrors);

} // namespace tpl
