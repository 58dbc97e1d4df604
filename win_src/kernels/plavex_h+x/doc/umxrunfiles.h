// The result files a run of a task writes: every file the #OUTPUT section of
// a step names (signal, field, topology and S-matrix files, the field
// distribution and pattern files), and those of all steps a run of the
// task will calculate, read before the run starts.
#pragma once

#include "umxrunclaims.h"

#include <string>
#include <vector>

class CUmxQZH_IndanOutput;

// The name as the task gives it: the path without the task's folder, which
// the reader put before every relative name.
std::string ShownResultName(const std::string &path, const std::string &taskFolder);

// Every file the step's output section names.
std::vector<sRunFile> StepResultFiles(const CUmxQZH_IndanOutput &output, const std::string &taskFolder);

struct sTaskRunFiles
{
    // Steps of the task; 0 when it does not load.
    int steps = 0;
    // The files of the steps read, each once.
    std::vector<sRunFile> files;
};

// Reads the task with a reader of its own and collects the files of steps
// first .. last (the task's last step when last < first). A step that does
// not read ends the reading: the run ends there too.
sTaskRunFiles ReadTaskRunFiles(const std::string &task, int first, int last);
