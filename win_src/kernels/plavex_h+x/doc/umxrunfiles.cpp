/*
 * Collects the paths a step's output section names, pairs each with the name shown to the user,
 * and can do so for a range of steps by loading the task with a separate reader. ReadTaskRunFiles
 * walks the steps in order, passes each one's output to StepResultFiles and merges the lists,
 * stopping at the first read error.
 */
#include "umxrunfiles.h"

#include "fieldintegrated.h"
#include "umxexpression.h"
#include "umxnumericlocale.h"
#include "umxqzh_indan.h"
#include "umxqzh_indanoutput.h"
#include "umxstatustext.h"

#include <algorithm>

std::string ShownResultName(const std::string &path, const std::string &taskFolder)
{
    // With folder /t, /t/out/a.dat becomes out/a.dat, while /t2/a.dat stays whole because no
    // separator follows the prefix.
    const size_t n = taskFolder.size();
    if (n > 0 && path.size() > n + 1 && path.compare(0, n, taskFolder) == 0 && (path[n] == '/' || path[n] == '\\'))
        return path.substr(n + 1);
    return path;
}

std::vector<sRunFile> StepResultFiles(const CUmxQZH_IndanOutput &output, const std::string &taskFolder)
{
    std::vector<std::string> paths = {output.GetSignalName(), output.GetTopologyName(), output.GetSMatrixName(),
                                      output.GetQName(),      output.GetIxName(),       output.GetIyName()};
    for (int i = 0; i < CUmxQZH_IndanOutput::FIELD_NAME_COUNT; ++i)
        paths.push_back(output.GetFieldName(static_cast<CUmxQZH_IndanOutput::FieldName>(i)));
    // Names of an inactive integrated field are left out, even when they are set.
    const CFieldIntegrated &field = output.GetFieldIntegrated();
    if (field.IsActive())
        for (const char *name : {field.GetSinFileName(), field.GetCosFileName(), field.GetFazFileName(),
                                 field.GetAmpFileName(), field.GetDatFileName()})
            paths.push_back(name);
    std::vector<sRunFile> files;
    for (const std::string &path : paths)
        if (!path.empty())
            files.push_back(sRunFile{path, ShownResultName(path, taskFolder)});
    return files;
}

sTaskRunFiles ReadTaskRunFiles(const std::string &task, int first, int last)
{
    CNumericLocaleScope numbers;
    const CStatusTextsMuted quiet;
    // Read as a run reads the task from its start, neither in nor over the
    // state of another reader on this thread or any other.
    const CStartVariableContext evaluator;
    sTaskRunFiles result;
    CUmxQZH_Indan reader;
    result.steps = reader.LoadTaskAndCountSteps(task.c_str());
    if (reader.IsError())
        return result;
    // For a task of 5 steps, first 2 and last 0 give steps 2 to 5. The loop below also raises
    // first 0 to 1 and lowers last 9 to 5.
    if (last < first)
        last = result.steps;
    for (int step = std::max(first, 1); step <= std::min(last, result.steps); ++step) {
        // Each step's parameters from the task's start, as a run reads them.
        reader.GetParam().Reset();
        reader.SetStep(step);
        reader.ReadParm();
        reader.ReadTopology();
        reader.ReadLinkList();
        reader.ReadOutput();
        // The files of the steps before the failing one are still returned.
        if (reader.IsError())
            break;
        for (sRunFile &file : StepResultFiles(reader.GetOutput(), reader.GetTaskFolder()))
            if (std::none_of(result.files.begin(), result.files.end(),
                             [&file](const sRunFile &known) { return known.path == file.path; }))
                result.files.push_back(std::move(file));
    }
    return result;
}
