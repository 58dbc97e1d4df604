#pragma once

#include <QList>

#include <cstdint>

namespace tpl {

struct Issues;
struct Project;

// How the kernel's set-up places each shape block of every step of the
// task as it will be written: the task is written into a scratch folder,
// read back by the kernel's own reader and each block placed by the
// kernel's own placement rules.
struct KernelBlockOutcome
{
    int step = 0;        // 1-based, in the first task file
    int block = 0;       // block number as written
    int ownerId = 0;     // the shape or port that gave it
    int placement = 0;   // umxsetup::ePlacement
    const char *tooBig = nullptr;
    bool dropsOutside = false;
};

struct KernelSetUp
{
    bool read = false;   // the kernel's reader took the task
    QList<KernelBlockOutcome> blocks;
};

KernelSetUp kernelSetUp(const Project &project);

// Errors for every shape whose block the kernel's set-up stops a step on,
// and the warning for a shape the kernel leaves out of the computation.
void checkShapesOnKernelGrid(const Project &project, Issues &issues);

} // namespace tpl
