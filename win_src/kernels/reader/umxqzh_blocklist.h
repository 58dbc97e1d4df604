// One numbered block of a #TOPOLOGY section and, through its successor, the
// rest of the step's chain. The chain always ends with one empty record
// (number 0); numbers are negative from parsing until the #LINK_LIST line of
// the block links it. Numbers are stored in metres, radians and seconds.
#pragma once

#include "umxliberror.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUmxQZH_IndanParam;

// True when the expression names the variable t or f (not t( or f(, nor a
// longer name that starts with them).
bool UsesTimeOrFrequency(const char *expression);

class CUmxQZH_BlockList
{
public:
    enum
    {
        TYPE_DIELECTRIC = 0,
        TYPE_ABSORBER = 100,
        TYPE_METAL = 101,
        TYPE_INPUT_X_LEFT = 102,
        TYPE_INPUT_X_RIGHT = 103,
        TYPE_INPUT_Y_TOP = 104,
        TYPE_INPUT_Y_BOTTOM = 105,
        TYPE_MAGNETIC = 107,
    };
    static constexpr int kExtraCount = 9;
    // Longest body of the kinds whose fields are evaluated from fixed
    // working buffers, and so also the longest field of any kind.
    static constexpr int kMaxBodyLength = 19999;

    CUmxQZH_BlockList();
    CUmxQZH_BlockList(const CUmxQZH_BlockList &other);
    virtual ~CUmxQZH_BlockList();
    // Clears this chain, then copies the other one.
    CUmxQZH_BlockList &operator=(const CUmxQZH_BlockList &other);

    // Parses one block text (its "BLOCK n;" header line and its further
    // lines, without END_B) into the first empty record of the chain.
    void AddBlock(const char *text, CUmxLibError &status, const CUmxQZH_IndanParam *param);
    void ParseBlockKind(CUmxLibError &status, const CUmxQZH_IndanParam *param);
    void CheckDublicated(CUmxLibError &status) const;
    void CheckLinked(CUmxLibError &status) const;
    CUmxQZH_BlockList *Find(int number);
    const CUmxQZH_BlockList *Find(int number) const;
    // Links block n at (x0, y0) metres; the record linked, or null.
    CUmxQZH_BlockList *Link(int number, double x0, double y0, CUmxLibError &status);
    // Completes the names of FILE blocks: ".eps" when the last component has
    // no '.', the folder before a relative name.
    void ResolveFilePaths(const char *folder);
    void Clear();
    // Appends a deep copy of the source chain after this chain's records.
    void CopyFrom(const CUmxQZH_BlockList &source);
    // The chain as text for the topology file, lines ended by LF. 1 when a
    // record numbered 0 ended it, 0 at the end of the chain.
    int GetBlockListText(std::string &text) const;
    int WriteBlocks(std::string &text) const;

    int GetCount() const;
    // Bytes; the sum of the chain's figures.
    int64_t GetTotalMemory() const;

    // Field splitter of the block grammar: the text before the first ';'
    // outside (), [] and {} goes to out; returns the index after that ';',
    // or -1 with "Missing separator ;" in the status.
    static int NextField(std::string &out, const char *text, CUmxLibError &status);

    CUmxQZH_BlockList *GetNext() { return m_pNext.get(); }
    const CUmxQZH_BlockList *GetNext() const { return m_pNext.get(); }
    int GetNumber() const { return m_nNumber; }
    int GetType() const { return m_nType; }
    void SetType(int type) { m_nType = type; }
    const char *GetTypeName() const { return m_sKeyword.c_str(); }
    const char *GetMaterial() const { return m_sMaterial.c_str(); }
    const char *GetExtra(int index) const;
    double GetMin1() const { return m_dMin1; }
    double GetMax1() const { return m_dMax1; }
    double GetMin2() const { return m_dMin2; }
    double GetMax2() const { return m_dMax2; }
    void SetMin1(double value) { m_dMin1 = value; }
    void SetMax1(double value) { m_dMax1 = value; }
    void SetMin2(double value) { m_dMin2 = value; }
    void SetMax2(double value) { m_dMax2 = value; }
    double GetX0() const { return m_dX0; }
    double GetY0() const { return m_dY0; }
    int GetPointCount() const { return m_nPointCount; }
    const double *GetPointsX() const { return m_PointsX.empty() ? nullptr : m_PointsX.data(); }
    const double *GetPointsY() const { return m_PointsY.empty() ? nullptr : m_PointsY.data(); }
    const char *GetSignal() const { return m_sSignal.c_str(); }
    const char *GetPhase() const { return m_sPhase.c_str(); }
    const char *GetPortEps() const { return m_sPortEps.c_str(); }
    // Bytes the block's node set took; a large block takes more than 2 GB.
    int64_t GetMemory() const { return m_nMemory; }
    void SetMemory(int64_t memory) { m_nMemory = memory; }

private:
    // Where an optional field goes: extra 1 to 9, or one of the port texts.
    enum TextSlot
    {
        SLOT_EXTRA1 = 0,
        SLOT_EXTRA2,
        SLOT_EXTRA3,
        SLOT_EXTRA4,
        SLOT_EXTRA5,
        SLOT_EXTRA6,
        SLOT_EXTRA7,
        SLOT_EXTRA8,
        SLOT_EXTRA9,
        SLOT_SIGNAL,
        SLOT_PHASE,
        SLOT_PORT_EPS,
    };
    enum class Shape
    {
        Rect,
        Circle,
        InputX,
        InputY,
    };

    void ResetFields();
    void CopyFields(const CUmxQZH_BlockList &source);
    CUmxQZH_BlockList *FirstEmpty(CUmxLibError &status);
    int WrittenNumber() const { return m_nNumber < 0 ? -m_nNumber : m_nNumber; }

    std::string &Text(TextSlot slot);
    void ParseShape(const std::string &body, size_t keywordLength, Shape shape, bool moving, CUmxLibError &status,
                    const CUmxQZH_IndanParam &param);
    bool CheckShape(Shape shape, bool moving, const CUmxQZH_IndanParam &param, CUmxLibError &status) const;
    void ParsePortTail(const std::string &work, size_t position, CUmxLibError &status);
    void ParsePolygon(const std::string &body, size_t keywordLength, bool moving, CUmxLibError &status,
                      const CUmxQZH_IndanParam &param);
    bool ParseVertex(const char *text, int index, CUmxLibError &status, const CUmxQZH_IndanParam &param);
    void ParseFile(const std::string &body, CUmxLibError &status);
    void SetMaterial(const std::string &material);
    bool RefuseLongField(const std::string &field, CUmxLibError &status) const;

    int64_t m_nMemory = 0;
    std::vector<double> m_PointsX;
    std::vector<double> m_PointsY;
    int m_nPointCount = 0;
    double m_dX0 = 0;
    double m_dY0 = 0;
    double m_dMin1 = 0;
    double m_dMax1 = 0;
    double m_dMin2 = 0;
    double m_dMax2 = 0;
    std::unique_ptr<CUmxQZH_BlockList> m_pNext;
    int m_nNumber = 0;
    int m_nType = TYPE_METAL;
    std::string m_sKeyword;
    std::string m_sMaterial;
    std::string m_sExtra[kExtraCount];
    std::string m_sSignal;
    std::string m_sPhase;
    std::string m_sPortEps;
};
