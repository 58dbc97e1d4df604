// Helpers of the one-value-per-node run tests: a computation object driven
// step by step from the calculation thread's side, and a topology file
// split into its header and its one grid.
#pragma once

#include "runtesthelpers.h"
#include "umxoutputfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace runhtest {

using gridtest::EnvGuard;
using gridtest::TempFolder;
using runtest::ReadBytes;
using runtest::WaveguideTask;

inline std::string Folder(const std::string &task)
{
    return task.substr(0, task.rfind('/'));
}

// Prepares the step as a run does and then makes single time steps.
class StepProbe : public CUmxQZHRectNode
{
public:
    // Loads step 1 and sets up its grid; false with the error text kept.
    bool Prepare(const std::string &task)
    {
        LoadStep(task.c_str(), 1);
        if (IsError())
            return false;
        SetRun(1);
        InitStep();
        return !IsError();
    }
    void TimeStep() { CpuTimeStep(); }
    // Writes out the rows buffered so far.
    void CloseSignalFile() { CloseOutputFile(SignalFileName()); }
};

struct TopologyFile
{
    std::string header;  // everything before the line end that opens row 0
    std::vector<std::vector<double>> rows;
    bool wellFormed = false;  // nY rows of CR LF and nX raw values, nothing after
};

// Splits a topology file with raw values; the header ends with the nY key.
inline TopologyFile ParseTopology(const std::string &bytes, int nX, int nY)
{
    TopologyFile file;
    const std::string lastKey = "#UMXGROFLD_nY " + std::to_string(nY);
    const size_t keyAt = bytes.find(lastKey);
    if (keyAt == std::string::npos)
        return file;
    size_t at = keyAt + lastKey.size();
    file.header = bytes.substr(0, at);
    for (int j = 0; j < nY; ++j) {
        if (bytes.compare(at, 2, "\r\n") != 0)
            return file;
        at += 2;
        if (at + 8 * static_cast<size_t>(nX) > bytes.size())
            return file;
        std::vector<double> row(static_cast<size_t>(nX));
        std::memcpy(row.data(), bytes.data() + at, 8 * static_cast<size_t>(nX));
        at += 8 * static_cast<size_t>(nX);
        file.rows.push_back(row);
    }
    file.wellFormed = at == bytes.size();
    return file;
}

}  // namespace runhtest
