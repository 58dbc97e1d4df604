// The binary S-matrix file (.s): a header of length-prefixed records, a
// frequency index and one matrix block per frequency, built up one column at
// a time by the kernels and read whole by the viewers.
//
// Results: 0 success; -1 bad argument, bad structure, incompatible headers,
// too many frequencies, a failed allocation or write; -2 a file that cannot
// be opened or is not an S-matrix file (and, for a column merge, an existing
// non-empty file that cannot be read); -3 no memory for the frequency arrays.
//
// The frequency table is the calling thread's own: S-matrix file
// operations of one thread must not overlap. Between threads and processes,
// every read-merge-write holds an exclusive advisory lock (flock) on the
// file's folder.
#pragma once

#include <string>
#include <vector>

// Marks an element that no run has computed yet.
constexpr double kSmtNotComputed = 3.4028234663852886e38;
constexpr int kSmtMaxPorts = 20;
constexpr int kSmtMaxModes = 255;
constexpr int kSmtMaxFrequencies = 99;
constexpr int kSmtMaxTextLength = 4095;

struct SmtComplex
{
    double re = 0;
    double im = 0;
};

struct SmtHeaderRecord
{
    std::string sFirst;
    std::string sSecond;
    double d[3] = {0, 0, 0};
};

// [0] = ports, [1 .. 20] = modes of ports 1 to 20, [21] = matrix dimension.
struct SmtPortLayout
{
    short n[22] = {};
    int Ports() const { return n[0]; }
    int Dimension() const { return n[21]; }
};

struct SmtUnitTable
{
    int nUnit = 3;
    double dMultiplier[4] = {1, 1e3, 1e6, 1e9};
    const char *sName[4] = {"_Hz", "KHz", "MHz", "GHz"};
};

struct SmtFrequencyList
{
    std::vector<double> dFreq;  // Hz
    SmtUnitTable units;
};

// One whole file as read. bComplete is false when the index promised more
// blocks than could be read: the viewers may show such a file, nothing may
// rewrite it.
struct SmtFileData
{
    std::vector<SmtHeaderRecord> headers;  // c + 1 records
    SmtFrequencyList frequencies;
    std::vector<SmtPortLayout> layouts;            // one per frequency
    std::vector<std::vector<SmtComplex>> matrices;  // one m x m row-major matrix per frequency
    bool bComplete = true;

    int HeaderCount() const { return static_cast<int>(headers.size()) - 1; }
    int FrequencyCount() const { return static_cast<int>(frequencies.dFreq.size()); }
};

// Puts column j (from 1) of n values into the file at frequency f (Hz).
int MergeSMatrixColumn(int column, const char *fileName, const SmtComplex *values, int n, double frequency);
// As MergeSMatrixColumn, but only into elements that no run has computed.
int FillSMatrixColumn(int column, const char *fileName, const SmtComplex *values, int n, double frequency);
// The error number (EFBIG, ENOSPC, ...) of the write that failed the last
// column merge or file merge; 0 when it failed for another reason.
int GetSmtWriteError();

// Writes the block of the current frequency of the table; at current index 0
// the file is created with its header first.
int WriteSMatrixFile(const SmtComplex *matrix, const SmtPortLayout &layout, const char *fileName,
                     const SmtHeaderRecord *headers, int headerCount);

int ReadSMatrixFile(const char *fileName, SmtFileData &data);

// Rewrites A with the frequencies of A and B (B's block wins on equal
// frequencies).
int MergeSMatrixFiles(const char *fileNameA, const char *fileNameB);

int UniteFrequencies(const SmtFileData &a, const SmtFileData &b, SmtFileData &united);
int HeadersMatch(const std::vector<SmtHeaderRecord> &a, const std::vector<SmtHeaderRecord> &b);

// Frequency table of the writer.
int SetSmtFrequencyCount(int count);
int GetSmtFrequencyCount();
void SetSmtCurrentIndex(int index);
int GetSmtCurrentIndex();
void SetSmtFrequency(int index, double frequency);
double GetSmtCurrentFrequency();
void FillSmtFrequencies(double start, double step);
const SmtUnitTable &GetSmtUnitTable();
