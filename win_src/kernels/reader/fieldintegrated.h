// Field-distribution request of #OUTPUT and, later in a run, its running
// Fourier sums. This part holds the request: names, frequency and window
// (already a whole number of periods), the mode, and the stores that Clear
// and Copy look after. Step set-up, accumulation and the files of the sums
// build on it.
#pragma once

#include "umxliberror.h"
#include "umxqzh_indanparam.h"

#include <atomic>
#include <string>
#include <vector>

class CFieldIntegrated
{
public:
    static constexpr int kMaxFrequencies = 99;
    // A contour side below this is not set.
    static constexpr double kContourNotSet = -3.4028234663852886e38;
    static constexpr double kContourUnsetBelow = -3.0625411197467597e38;

    CFieldIntegrated();
    virtual ~CFieldIntegrated();
    CFieldIntegrated(const CFieldIntegrated &) = delete;
    CFieldIntegrated &operator=(const CFieldIntegrated &) = delete;

    // Clear, then the names base.SIN, .COS, .FAZ, .AMP and .DAT; the output
    // is requested from now on. An empty base sets the status.
    void SetFileName(const char *base);
    void SetFrequency(double frequency) { m_dFreq = frequency; }
    void SetTmin(double tMin) { m_dTmin = tMin; }
    void SetTmax(double tMax) { m_dTmax = tMax; }
    // The end of the window tMin..tMax (s) stretched to whole periods of
    // the frequency (Hz): the sums need them. The #OUTPUT reader sets it as
    // Tmax; the designer's Check expects the same end.
    static double WholePeriodsEnd(double tMin, double tMax, double frequency);
    double GetFrequency() const { return m_dFreq; }
    double GetTmin() const { return m_dTmin; }
    double GetTmax() const { return m_dTmax; }
    void SetMultiFrequency() { m_bMultiFrequency = 1; }
    int IsMultiFrequency() const { return m_bMultiFrequency; }
    // Puts the folder before the names unless they are absolute already.
    void SetFolder(const char *folder);
    void Clear();
    CFieldIntegrated *Copy(const CFieldIntegrated &other);

    // Step set-up: grid, units and weight of a sample; zero sums (and zero
    // .SIN/.COS files outside the M mode). PrepareField then StartSums.
    void InitField(int nX, int nY, const CUmxQZH_IndanParam &param, double dDelta, double dXmin, double dYmin,
                   double dT);
    // The first half: takes the grid and chooses the store, allocating
    // nothing, so that the step can weigh PeakBytes beside its own arrays.
    void PrepareField(int nX, int nY, const CUmxQZH_IndanParam &param, double dDelta, double dXmin, double dYmin,
                      double dT);
    // The second half: the zero sums and files of the chosen store.
    void StartSums();
    // The most the sums and the amplitude and phase made from them hold at
    // once in this step, in bytes; 0 when nothing is requested.
    double PeakBytes() const;
    // The same for a request made in or outside the M mode, on a grid of
    // gridNodes whose M-mode sums keep storeNodes for each of the tones.
    static double SumsPeakBytes(bool multiFrequency, double gridNodes, double storeNodes, int tones);
    // Whether the M-mode sums of a grid of nX x nY nodes go on the border
    // contour: always for several tones, for one on a grid of at least
    // 32 x 32 nodes whose whole store would take more than a quarter of the
    // memory available (below 0: not known, then more than 250 MB).
    static bool ChoosesBorder(int nX, int nY, int tones, double availableBytes);
    // Nodes the border contour keeps at its default place, ten steps inside
    // a grid of nX x nY nodes from (xMin, yMin) with step delta.
    static long long DefaultBorderSize(int nX, int nY, double xMin, double yMin, double delta);
    // Tones the sums are kept for: 1 but for a tone list of several.
    int GetToneCount() const { return m_nFreq > 1 ? m_nFreq : 1; }
    // Nodes the M-mode sums keep for each tone (the border or the grid).
    long long GetStoreLength() const { return StoreLength(); }
    void SetStride(int n)
    {
        if (n > 0)
            m_nStride = n;
    }
    // Blank-separated numbers times the unit factor, at most 99.
    void SetFrequencyList(const char *text, double unitFactor);
    int GetFrequencyCount() const { return m_nFreq; }
    double GetFrequencyAt(int k) const { return k >= 0 && k < m_nFreq ? m_pdFreq[k] : 0; }
    void AllocateSums();
    // values points to the phase's value of node 0; node n at values[stride·n].
    void Integrate(int nT, const double *values, double t);
    int IsInWindow() const { return m_bInWindow; }

    int IsBorder() const { return m_bBorder; }
    void GetBorder(int &x0, int &x1, int &y0, int &y1) const
    {
        x0 = m_nBorderX0;
        x1 = m_nBorderX1;
        y0 = m_nBorderY0;
        y1 = m_nBorderY1;
    }
    int GetBorderWidth() const { return m_nBorderW; }
    int GetBorderMiddleRows() const { return m_nBorderM; }
    long long GetBorderSize() const { return m_nBorderSize; }
    size_t GetSumLength() const { return m_Sin.size(); }

    // Emitter files of the directional pattern from the distribution.
    void ExportWithParam(const CUmxQZH_IndanParam &param);
    void ExportDirectionalPattern();

    // The contour the export walks where the task sets none: ten grid
    // steps inside either end of a side of n nodes from origin.
    static double DefaultContourLow(double origin, double delta) { return origin + 10 * delta; }
    static double DefaultContourHigh(double origin, int n, double delta) { return origin + (n - 10) * delta; }
    // Points along a side of the contour from low to high, a step apart;
    // the export writes three emitter lines a point on each of the two
    // sides, and none at all when a pair of sides has no point.
    static int SidePoints(double low, double high, double delta) { return static_cast<int>((high - low) / delta); }
    static int SideEmitterLines(double low, double high, double delta) { return 6 * SidePoints(low, high, delta); }
    // Emitter lines of the default contour along X and along Y on the grid
    // the export takes: the step's own where the sums stay in the border
    // store, else as read back from the header of the .AMP file.
    struct sContourLines
    {
        int alongX = 0;
        int alongY = 0;
    };
    static sContourLines DefaultContourLines(double xMin, double yMin, int nX, int nY, double delta,
                                             bool borderStore);

    int IsActive() const { return m_bActive.load(std::memory_order_relaxed); }
    const CUmxLibError &GetLibError() const { return m_Status; }
    const char *GetDatFileName() const { return m_sDatFile.c_str(); }
    const char *GetSinFileName() const { return m_sSinFile.c_str(); }
    const char *GetCosFileName() const { return m_sCosFile.c_str(); }
    const char *GetFazFileName() const { return m_sFazFile.c_str(); }
    const char *GetAmpFileName() const { return m_sAmpFile.c_str(); }

protected:
    void ResetContour();
    // Frees the sums and chooses the store; false when the M mode has none.
    bool ChooseStore();
    void FillSums();
    void DecideBorder(double availableBytes);
    void ComputeBorder();
    struct sBorder
    {
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0, width = 0, middleRows = 0;
        long long size = 0;
    };
    static sBorder BorderOf(int nX, int nY, double xMin, double yMin, double delta, double contourXmin,
                            double contourXmax, double contourYmin, double contourYmax);
    bool ForcedBorder() const;
    // Position of node (i, j) in the border store, -1 when it is not kept.
    long long BorderPosition(int i, int j) const;
    long long StoreLength() const { return m_bBorder ? m_nBorderSize : static_cast<long long>(m_nX) * m_nY; }
    void InitSumFile(const std::string &name, std::vector<double> &sums);
    void AccumulateSumFile(const std::string &name, std::vector<double> &sums, const double *values, double factor);
    void FinishSumFiles();
    void FinishSums();
    // .FAZ and .AMP from the sums; false when not both are written whole.
    bool WriteWindowResults(const std::vector<double> &sin, const std::vector<double> &cos);
    void AccumulateSums(const double *values, double c, double s);
    void AccumulateBorder(const double *values, long long offset, double c, double s);
    enum class eWrite
    {
        Written,
        // The status holds why.
        Failed,
        // A stop request cut the write: the file is removed, nothing is
        // held against the run.
        Stopped,
    };
    // Writes a whole distribution file: header, then value(k) for every node.
    template <class Value>
    eWrite WriteDistributionFile(const std::string &name, const char *mode, int nT, double time, Value value);
    std::string OpenFailureText(const std::string &name) const;

    // Ops of the export.
    void ReadDistributionHeaders();
    struct sHeader;
    bool ReadFieldHeader(FILE *file, sHeader &header);
    void SetContourDefaults();
    int CheckContour();
    void StartEmitterFile();
    void ComputeAmpPhase();
    void LoadAmpPhase();
    void AmpPhaseAt(double x, double y, double &amplitude, double &phase) const;
    void SampleVerticalSide(double x, double y, double &a1, double &f1, double &a2, double &f2) const;
    void SampleHorizontalSide(double x, double y, double &a1, double &f1, double &a2, double &f2) const;
    void WriteEmitters(double x, double y, double a1, double f1, double aSin, double fSin, double aCos, double fCos,
                       double fiMin, double fiMax);
    void EmitSide(bool vertical, bool far, double fiMin, double fiMax);
    void EmitFrequency();

    // Outside the M mode the sums are kept here as well as in .SIN and
    // .COS, so that a step rewrites each file in one pass instead of
    // reading and writing it value by value.
    std::vector<double> m_SinFileSums;
    std::vector<double> m_CosFileSums;
    // A stop removed a sum file it cut: the step that goes on writes the
    // files anew from the sums, which hold every time step done.
    int m_bSumFilesCut = 0;

    std::vector<double> m_Sin;
    std::vector<double> m_Cos;
    int m_bMultiFrequency = 0;
    int m_bInWindow = 0;
    int m_nT = 0;
    double m_dT = 0;
    double m_dTime = 0;
    std::vector<double> m_Amp;
    std::vector<double> m_Faz;
    double m_dDelta = 0;
    double m_dDirPatXmin = kContourNotSet;
    double m_dDirPatXmax = kContourNotSet;
    double m_dDirPatYmin = kContourNotSet;
    double m_dDirPatYmax = kContourNotSet;
    double m_dXmin = 0;
    double m_dYmin = 0;
    CUmxQZH_IndanParam m_Param;
    // The window's menu reads it while a run's thread reads the task again.
    std::atomic<int> m_bActive{0};
    int m_nEmitter = 0;
    int m_nY = 0;
    int m_nX = 0;
    double m_pdFreq[kMaxFrequencies] = {};
    int m_nFreq = 0;
    int m_nFreqIndex = 0;
    int m_bBorder = 0;
    int m_nBorderX0 = 0;
    int m_nBorderX1 = 0;
    int m_nBorderY0 = 0;
    int m_nBorderY1 = 0;
    int m_nBorderW = 0;
    int m_nBorderM = 0;
    long long m_nBorderSize = 0;
    int m_nStride = 2;
    CUmxLibError m_Status;
    double m_dFreq = 0;
    double m_dTmin = 0;
    double m_dTmax = 0;
    std::string m_sDatFile;
    std::string m_sSinFile;
    std::string m_sCosFile;
    std::string m_sFazFile;
    std::string m_sAmpFile;
};
