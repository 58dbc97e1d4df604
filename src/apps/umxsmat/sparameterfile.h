// Reading one S-parameter over frequency from a file: the suite's S-matrix
// file, a port-map text, a WavePort table or a Touchstone file, tried in this
// order by content. Every reader reports through the count alone (below 1:
// this file cannot give this element); frequencies are in hertz.
//
// The S-matrix file reader shares a process-wide frequency table with the
// writers: call these on the GUI thread only.
#pragma once

#include "fileproblem.h"
#include "umxsmatrixfile.h"

#include <vector>

// Row (Input1, Mod1) and column (Input2, Mod2) of the scattering matrix,
// counted from 1. Readers clamp it; the caller keeps the clamped values.
struct SParameterSelector
{
    int Input1 = 1;
    int Mod1 = 1;
    int Input2 = 1;
    int Mod2 = 1;
};

// On success values and frequencies hold count samples; on failure both are
// empty, count is below 1 and *problem (when given) says why: the file
// cannot be opened or is empty, or the reader of its kind names the line and
// what was wrong there.
void ReadSParameterFile(SParameterSelector &selector, const char *path, std::vector<SmtComplex> &values,
                        std::vector<double> &frequencies, int &count, FileProblem *problem = nullptr);

// Each reader fills *problem only for a file of its own kind.
void ReadSMatrixColumn(SParameterSelector &selector, const char *path, std::vector<SmtComplex> &values,
                       std::vector<double> &frequencies, int &count, FileProblem *problem = nullptr);
void ReadPortMapTable(SParameterSelector &selector, const char *path, std::vector<SmtComplex> &values,
                      std::vector<double> &frequencies, int &count, FileProblem *problem = nullptr);
void ReadWavePortTable(SParameterSelector &selector, const char *path, std::vector<SmtComplex> &values,
                       std::vector<double> &frequencies, int &count, FileProblem *problem = nullptr);
void ReadTouchstoneFile(SParameterSelector &selector, const char *path, std::vector<SmtComplex> &values,
                        std::vector<double> &frequencies, int &count, FileProblem *problem = nullptr);

// A line holding "-> P" and an 'M': 1 with the numbers after the first
// "-> P" and after the first 'M' (0 when unreadable); else 0.
int ParsePortMapLine(const char *line, int &port, int &mode);

// The next "WavePort<port>" ... "):Mode(<mode>" item of a header line: the
// characters consumed, 0 when there is none.
int ParseWavePortName(const char *text, int &port, int &mode);
