// S-matrix files of known values, the committed fixtures and one reading of
// an S-parameter.
#pragma once

#include "runtesthelpers.h"
#include "sparameterfile.h"
#include "ttostesthelpers.h"
#include "umxsmatrixfile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace smatviewtest {

using ttostest::ReadBytes;
using ttostest::TempFolder;

inline std::string Fixture(const std::string &name)
{
    return std::string(UMX_TEST_DATA_DIR) + "/smatview/" + name;
}

// One frequency of an S-matrix file: its modes per port and the dimension
// stored (0: their sum).
struct SBlock
{
    double frequency;
    std::vector<int> modes;
    int dimension = 0;
};

// Element (r, c) of block k holds (100 r + c, -(k + 1)): every value tells
// where it stands.
inline SmtComplex Encoded(int k, int r, int c)
{
    return SmtComplex{100.0 * r + c, -(k + 1.0)};
}

inline bool WriteSFile(const std::string &path, const std::vector<SBlock> &blocks)
{
    if (SetSmtFrequencyCount(static_cast<int>(blocks.size())) != 0)
        return false;
    SmtHeaderRecord header;
    header.sFirst = "test";
    header.sSecond = "test";
    for (size_t k = 0; k < blocks.size(); ++k) {
        SetSmtFrequency(static_cast<int>(k), blocks[k].frequency);
    }
    for (size_t k = 0; k < blocks.size(); ++k) {
        SmtPortLayout layout;
        layout.n[0] = static_cast<short>(blocks[k].modes.size());
        int sum = 0;
        for (size_t p = 0; p < blocks[k].modes.size(); ++p) {
            layout.n[p + 1] = static_cast<short>(blocks[k].modes[p]);
            sum += blocks[k].modes[p];
        }
        const int m = blocks[k].dimension > 0 ? blocks[k].dimension : sum;
        layout.n[21] = static_cast<short>(m);
        std::vector<SmtComplex> matrix(static_cast<size_t>(m) * m);
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < m; ++c)
                matrix[static_cast<size_t>(r) * m + c] = Encoded(static_cast<int>(k), r, c);
        SetSmtCurrentIndex(static_cast<int>(k));
        if (WriteSMatrixFile(matrix.data(), layout, path.c_str(), &header, 0) != 0)
            return false;
    }
    return true;
}

struct Reading
{
    SParameterSelector selector;
    int count = -1;
    std::vector<double> x;
    std::vector<SmtComplex> values;
};

// A one-port Touchstone file of (frequency in Hz, re, im) samples.
struct RISample
{
    double f, re, im;
};
inline std::string OnePort(const std::vector<RISample> &samples)
{
    std::string text = "# Hz S RI R 50\n";
    char line[128];
    for (const RISample &s : samples) {
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", s.f, s.re, s.im);
        text += line;
    }
    return text;
}

inline Reading Read(const std::string &path, SParameterSelector selector)
{
    Reading reading;
    reading.selector = selector;
    ReadSParameterFile(reading.selector, path.c_str(), reading.values, reading.x, reading.count);
    return reading;
}

// The guide run excited at port 1: its S-matrix file beside the task.
inline std::string RunGuide(runtest::TempFolder &folder)
{
    runtest::WaveguideTask task;
    task.signal = "1";
    task.runTime = 3;
    task.extraOutput = "SMATRIX sm; 12; 2; 3;\n";
    const std::string taskPath = folder.Write("guide.tpl", task.Text());
    CUmxQZHRectNode node;
    runtest::LoadAndRun(node, taskPath);
    EXPECT_FALSE(node.IsError()) << node.GetError();
    return taskPath.substr(0, taskPath.rfind('/')) + "/sm.s";
}

}  // namespace smatviewtest
