// The grid nodes of one #TOPOLOGY block of the loaded step: which nodes the
// block occupies, their working values, and the block's own texts and
// factors. InitBlock is the single entry of the set-up; static dielectric
// blocks leave their values in the grid parameter array and keep no nodes.
#pragma once

#include "cwnd.h"
#include "umxkernelmode.h"
#include "umxliberror.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CUmxQZH_BlockList;
class CUmxQZH_IndanOutput;
class CUmxQZH_IndanParam;
struct sEpsFastJob;
namespace umxsetup {
struct sPolygonCells;
struct sSectorContour;
}

struct sDielNode
{
    double dWork[umxmode::kDielNodeWorkValues];
    // Covered share of the cell, a value read from a file, a port profile
    // value or an absorbing factor, by block kind.
    double dShare;
    // Grid node, row * nX + column; -1 marks a node about to be dropped.
    int64_t nIndex;
    // The block type, or the neighbour code of absorber and wall nodes.
    int32_t nType;
};
static_assert(!umxmode::kHMode || sizeof(sDielNode) == 56, "the card program reads 56-byte node elements");

class CUmxQZHNodeDiel : public CWnd
{
public:
    enum
    {
        SHAPE_RECT = 0,
        SHAPE_CIRCLE = 1,
        SHAPE_POLYGON = 2,
    };
    enum
    {
        EXPRESSION_CONSTANT = 0,
        EXPRESSION_POSITION = 1,
        EXPRESSION_PROGRAM = 2,
    };
    // Grid parameter slots a block can fill.
    enum
    {
        SLOT_EPS = 0,
        SLOT_N = 1,
        SLOT_Y = 2,
        SLOT_S = 3,
        SLOT_B = 4,
    };
    static constexpr int kMaxExpressionLength = 30000;
    static constexpr int kMaxEpsThreads = 64;

    CUmxQZHNodeDiel();
    ~CUmxQZHNodeDiel() override;
    CUmxQZHNodeDiel(const CUmxQZHNodeDiel &) = delete;
    CUmxQZHNodeDiel &operator=(const CUmxQZHNodeDiel &) = delete;

    void UmxBuildMessageMap(MfcMessageMap &map) override;

    void Free();
    void FreeSignal();
    // Accumulators of the step's timing record; set before InitBlock.
    void SetTimingCounters(int64_t *signalWriteNs, int64_t *epsWriteNs, int64_t *epsReadNs, int32_t *epsFilesWritten,
                           int32_t *epsFilesRead);

    const CUmxLibError &InitBlock(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                  CUmxQZH_IndanOutput *output, double *gridParams, int *run, const char *taskFolder);
    const CUmxLibError &GetError() const { return m_Status; }

    int GetDistributionKind() const;
    bool IsPort() const;
    bool IsMagneticPort() const;
    bool IsDielectric() const { return m_nType == 0; }

    // Port nodes around the sweep: saved before, put back after.
    void SaveNodeValues(const double *field);
    void RestoreNodeValues(double *field) const;
    void RestoreMagneticPort(double *field) const;

    // Steps of InitBlock.
    void CalculatedXYCenter(const CUmxQZH_IndanParam &param);
    void SetnType();
    void DeleteDublicatedData();
    void DeleteStationaryData();
    void AdjustBorderCodes(const CUmxQZH_IndanParam &param);

    // Dielectric blocks: the serial set-ups build the node list with a share
    // per node, AddEpsToNodes adds the values; the fast fill adds them
    // straight into the grid parameter array.
    const CUmxLibError &InitRectEps(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param, const char *taskFolder);
    const CUmxLibError &InitCircleEps(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param);
    const CUmxLibError &InitPolygonEps(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param);
    void AddEpsToNodes(const CUmxQZH_IndanParam &param, double *gridParams);
    // 1 when it took the block (values added or an error set), 0 when it
    // declined and the serial set-up is to run.
    int FillEpsArrayFast(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param, const char *taskFolder,
                         double *gridParams, int shape, int stride, int slot);
    static void EpsFastWorker(sEpsFastJob *job);
    static int NodeCoverage(const sEpsFastJob *job, int column, int row, double *share);

    // The expression at a point in metres relative to the link point.
    double EvalEpsPolar(const CUmxQZH_IndanParam &param, double x, double y);
    // The same for worker threads: no status, own scratch text; 0 or -1.
    static int EvalEpsAt(const char *expression, const CUmxQZH_IndanParam &param, char *scratch, double *value,
                         double x, double y);
    static double PolarAngle(double y, double x);
    static int EpsExpressionKind(const char *text);
    static int EpsThreadCount();
    static bool IsEpsFastEnabled();

    // Permittivity map of a rectangle whose expression starts with [name].
    const CUmxLibError &WriteEpsFile(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                     const char *taskFolder);

    // After the node admittances: absorbing factors of absorber blocks.
    const CUmxLibError &InitAbsorberCoefficients(const CUmxQZH_IndanParam &param, double *coefficients,
                                                 int valuesPerNode, int component, int64_t nNumNode);
    int64_t GetNodesWithoutSolution() const { return m_nNodesWithoutSolution; }
    // A wall band node on magnetised plasma, which only the processor's
    // boundary pass handles.
    bool HasMagnetization(const double *coefficients) const;

    // Absorber and magnetic-wall blocks: a band of nodes along the contour,
    // each with the code of its neighbours in the same block.
    const CUmxLibError &InitRectAbsorber(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param);
    const CUmxLibError &InitPolygonAbsorber(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param);
    const CUmxLibError &InitCircleAbsorber(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param);
    const CUmxLibError &InitRectMagnetic(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param);
    const CUmxLibError &InitPolygonMagnetic(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param);
    const CUmxLibError &InitCircleMagnetic(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param);
    void ClassifyBoundaryNodes(const CUmxQZH_IndanParam &param);
    // The step's phase angle of the absorbing factor, and the factor for X
    // (false when X has no solution, the factor left alone).
    static double WallPhaseAngle(const CUmxQZH_IndanParam &param);
    static bool AbsorbingFactor(double x, double theta, double *factor);
    static double VacuumAbsorbingFactor(const CUmxQZH_IndanParam &param);
    // The magnetised-plasma variant of a band node; false when not handled.
    bool BoundaryNodeValue(double *field, const double *coefficients, int nX, int64_t element, int phase);

    // Permittivity files.
    void SplitEpsFileName(const char *folder);
    bool IsEpsFileAbsolute() const;
    void MakeEpsFileAbsolute(const char *folder);
    const CUmxLibError &ReadEpsFile(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param, const char *taskFolder);

    // Metal blocks: the contour nodes, held at zero in every phase.
    const CUmxLibError &InitRectMetal(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param);
    const CUmxLibError &InitPolygonMetal(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param);
    const CUmxLibError &InitCircleMetal(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param);
    // The A + B points (j, m) of a digital edge A columns and B rows long,
    // 4-connected, start included, end left out.
    static void DigitalEdgeSteps(int64_t a, int64_t b, const std::function<void(int64_t, int64_t)> &emit);
    // Nearest node of a contour point, or -1 more than half a step outside.
    static int64_t ContourPointNode(const CUmxQZH_IndanParam &param, double x, double y);

    // After the sweep of a phase: the block's own nodes (metal to zero).
    void UpdateBoundaryPhase0(double *field, const double *coefficients, int nX, int64_t length);
    void UpdateBoundaryPhase1(double *field, const double *coefficients, int nX, int64_t length);
    void UpdateBoundaryPhase2(double *field, const double *coefficients, int nX, int64_t length);
    void UpdateBoundaryPhase3(double *field, const double *coefficients, int nX, int64_t length);

    // Ports.
    const CUmxLibError &InitInputXLeft(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                       const CUmxQZH_IndanOutput *output);
    const CUmxLibError &InitInputXRight(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                        const CUmxQZH_IndanOutput *output);
    const CUmxLibError &InitInputYTop(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                      const CUmxQZH_IndanOutput *output);
    const CUmxLibError &InitInputYBottom(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                         const CUmxQZH_IndanOutput *output);
    void InitPort(const CUmxQZH_IndanParam &param);
    void InitPortProfile(const CUmxQZH_IndanParam &param);
    void EvalPortEps(double frequency, double delta);
    double PortCutoffFactor(double frequency, double delta);
    double PortPhaseFactor(double frequency, double delta);
    void LoadSignal(const CUmxQZH_IndanParam &param);
    const CUmxLibError &ReadSignalFile(const char *path);
    double SignalAt(const CUmxQZH_IndanParam &param, double t) const;
    double EvalPortAmplitude(const CUmxQZH_IndanParam &param, double t);
    double EvalPortPhase(const CUmxQZH_IndanParam &param, double t);
    // One phase of a port: ωt = 2π·FREQ·t and t in seconds; failures of
    // the phase go into status.
    void ExcitePortPhase0(CUmxLibError &status, double *field, int nX, const CUmxQZH_IndanParam &param, double omegaT,
                          double t, double t2);
    void ExcitePortPhase1(CUmxLibError &status, double *field, int nX, const CUmxQZH_IndanParam &param, double omegaT,
                          double t, double t2);
    void ExcitePortPhase2(CUmxLibError &status, double *field, int nX, const CUmxQZH_IndanParam &param, double omegaT,
                          double t, double t2);
    void ExcitePortPhase3(CUmxLibError &status, double *field, int nX, const CUmxQZH_IndanParam &param, double omegaT,
                          double t, double t2);
    // Block number, Up and Uo on the current row of the port-signal file.
    void AppendPortSignal(CUmxLibError &status, double incident, double outgoing);

    double GetPortFactor() const { return m_dPortFactor; }
    double GetPortWidth() const { return m_dPortWidth; }
    double GetPortEpsCoefficient() const { return m_dPortEpsCoefficient; }
    double GetProfileNorm() const { return m_dProfileNorm; }
    double GetPortTmin() const { return m_dPortTmin; }
    double GetPortTmax() const { return m_dPortTmax; }
    int IsSignalFromFile() const { return m_bSignalFromFile; }
    int GetSignalPointCount() const { return m_nSignalPoints; }
    const char *GetSignalFileName() const { return m_sSignalFileName.c_str(); }

    int GetBlockNumber() const { return m_nBlock; }
    int GetType() const { return m_nType; }
    const char *GetKindText() const { return m_sKind.c_str(); }
    const char *GetFirstField() const { return m_sFirstField.c_str(); }
    const char *GetEpsFileName() const { return m_sEpsFileName.c_str(); }
    const char *GetSignalFrequencyList() const { return m_sSignalFrequencyList.c_str(); }
    // The file a port's signal text "[name]" names: ".sig" added to a name
    // without an extension, the task's folder put before a relative one;
    // false when the bracket is not closed.
    static bool SignalFilePath(const std::string &signal, const std::string &taskFolder, std::string &path);
    // The tone list of the signal file's last "#FREQ" line, empty without
    // one; `read` false when the file cannot be opened.
    static std::string SignalFileTones(const char *path, bool &read);
    int64_t GetNumNode() const { return m_nNumNode; }
    const sDielNode *GetNodes() const { return m_Nodes.empty() ? nullptr : m_Nodes.data(); }
    // The card path hands the absorber states back through this.
    sDielNode *GetMutableNodes() { return m_Nodes.empty() ? nullptr : m_Nodes.data(); }
    double GetCenterX() const { return m_dCenterX; }
    double GetCenterY() const { return m_dCenterY; }
    int GetX0Offset() const { return m_nX0; }
    int GetY0Offset() const { return m_nY0; }

protected:
    bool KindIs(const char *keyword) const;
    bool IsMovingKind() const;
    bool IsFileKind() const;
    bool IsCancelled() const { return m_pRun && __atomic_load_n(m_pRun, __ATOMIC_ACQUIRE) == 0; }
    void SetCancelError();
    // At every 4096th value of a loop's counter: true, with the cancel
    // status set, once the run is stopped.
    bool CancelDue(int64_t counter);
    void DispatchSetUp(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param, CUmxQZH_IndanOutput *output,
                       double *gridParams, bool &fastTook);
    void DispatchDielectric(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param, double *gridParams,
                            bool &fastTook);
    void ReportNotBuilt(const char *what);
    bool IsScalarDielectricKind() const;
    void ReportUnknownKind();
    void CheckNodesInGrid(const CUmxQZH_IndanParam &param);
    void StoreMemoryFigure(CUmxQZH_BlockList *block, int64_t nodes) const;
    void WriteEpsFileTimed(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param, const char *taskFolder);
    void RefillSerialForError(const sEpsFastJob &job, const CUmxQZH_IndanParam &param);
    // False, with "message" (one %d for the block number) set, when a
    // rounded grid position is too big.
    bool CheckIndex(double rounded, const char *message);
    void AppendDigitalEdge(const CUmxQZH_IndanParam &param, double sx, double sy, int64_t startColumn,
                           int64_t startRow, int64_t endColumn, int64_t endRow, int type);
    void DropOutsideNodes();
    void UpdateBoundaryPhase(int phase, double *field, const double *coefficients, int nX, int64_t length);
    void UpdateWallBand(int phase, double *field, const double *coefficients, int nX, int64_t length);
    bool RoundedIndex(double value, double origin, double delta, double offset, const char *message, int64_t *index);
    const CUmxLibError &InitRectWall(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param, bool magnetic);
    bool CheckPolygonPoints(const CUmxQZH_BlockList *block);
    // The points checked, then their cells; false with the status set.
    bool PlacePolygonContour(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                             umxsetup::sPolygonCells &cells);
    // A ring sector's contour, a band's (wall, absorber) or a metal one.
    bool PlaceSectorContour(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param, bool band,
                            umxsetup::sSectorContour &contour);
    const CUmxLibError &InitPolygonWall(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                        bool magnetic);
    const CUmxLibError &InitCircleWall(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                       bool magnetic);
    void AppendBandSquare(const CUmxQZH_IndanParam &param, double x, double y, double share);
    void AppendBandEdge(const CUmxQZH_IndanParam &param, double sx, double sy, int64_t startColumn, int64_t startRow,
                        int64_t endColumn, int64_t endRow, double share);
    void FinishBand(const CUmxQZH_IndanParam &param, bool magnetic);
    void ReadEpsFileTimed(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param);
    // Null when no candidate opens; a candidate that is there but is no
    // regular file stops the search with `opened` naming it and `special` set.
    FILE *OpenEpsForReading(std::string &opened, const char *folder, bool &special) const;
    bool IsVerticalPort() const;
    const CUmxLibError &InitPortLine(const CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &param,
                                     const CUmxQZH_IndanOutput *output);
    double IncidentAmplitude(const CUmxQZH_IndanParam &param, double omegaT, double t);
    void ExcitePortPhase(int phase, CUmxLibError &status, double *field, int nX, const CUmxQZH_IndanParam &param,
                         double omegaT, double t);
    double EvalPortExpression(const std::string &text, const CUmxQZH_IndanParam &param, double t);
    // U and phase texts that hold only numbers are evaluated once here.
    void CacheConstantPortTexts();
    bool EvalConstantText(const std::string &text, double *value);

    int m_bBoundaryOnce = 0;
    std::unique_ptr<double[]> m_pSavedValues;
    double m_dProfileNorm = 1.0;
    std::string m_sEpsFileName;
    int m_bSignalFromFile = 0;
    std::vector<double> m_SignalTimes;
    std::vector<double> m_SignalValues;
    int m_nSignalPoints = 0;
    std::string m_sSignalFileName;
    std::string m_sSignalFrequencyList;
    std::string m_sTaskFolder;
    int *m_pRun = nullptr;
    int64_t *m_pSignalWriteNs = nullptr;
    int64_t *m_pEpsWriteNs = nullptr;
    int64_t *m_pEpsReadNs = nullptr;
    int32_t *m_pEpsFilesWritten = nullptr;
    int32_t *m_pEpsFilesRead = nullptr;
    double m_dLinkY0 = 0;
    double m_dLinkX0 = 0;
    int64_t m_nNodesWithoutSolution = 0;
    double m_dPortFactor = 1.0;
    double m_dPortWidth = 1.0;
    CUmxLibError m_Status;
    int m_nBlock = 0;
    std::string m_sKind;
    int64_t m_nNumNode = 0;
    std::vector<sDielNode> m_Nodes;
    double m_dCenterX = 0;
    double m_dCenterY = 0;
    double m_dPortEpsCoefficient = 0;
    double m_dPortTmin = -2147483647.0;
    double m_dPortTmax = 2147483647.0;
    std::string m_sFirstField;
    std::string m_sPortEps;
    std::string m_sSignal;
    std::string m_sPhase;
    // Values of U and phase texts that cannot change during the run; a text
    // whose evaluation failed at set-up is left to every phase, which
    // reports the failure.
    bool m_bSignalConstant = false;
    double m_dSignalConstant = 0;
    bool m_bPhaseConstant = false;
    double m_dPhaseConstant = 0;
    int m_nX0 = 0;
    int m_nY0 = 0;
    int m_nType = 101;

    // Writable copy of the expression for the evaluator (calling thread).
    std::vector<char> m_Scratch;
};
