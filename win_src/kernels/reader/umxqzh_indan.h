// Reader of one kernel task file. The task is preprocessed into a temporary
// copy beside it ("~$Prepr$~" and the process id after the task name), which
// every section search reads again from its start; the copy is removed by
// the next load, UnLoad or the destructor. A task loaded from its text keeps
// that copy in memory instead.
#pragma once

#include "umxliberror.h"
#include "umxqzh_indanoutput.h"
#include "umxqzh_indanparam.h"
#include "umxqzh_indantopology.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

// The error of a reading that a stop request ended.
constexpr char kReadingStoppedText[] = "User cancel reading of the task";

class CUmxQZH_Indan
{
public:
    CUmxQZH_Indan();
    virtual ~CUmxQZH_Indan();
    CUmxQZH_Indan(const CUmxQZH_Indan &) = delete;
    CUmxQZH_Indan &operator=(const CUmxQZH_Indan &) = delete;

    void UnLoad();
    void LoadTask(const char *taskPath);
    void LoadTaskFormatted(const char *format, ...) __attribute__((format(printf, 2, 3)));
    // Loads the task as LoadTask would from `taskPath`, but from its text,
    // with the files it includes taken from `folderTexts` by their names in
    // the task's folder: nothing is read or written on disk.
    void LoadTaskText(const char *taskPath, const std::string &taskText,
                      const std::map<std::string, std::string> &folderTexts);
    // Loads and counts the steps; 0 on error.
    int LoadTaskAndCountSteps(const char *taskPath);
    // The text as preprocessed, and a reading of such a text as it stands:
    // the designer's check reads each step of a task on its own.
    const std::string &GetPreprocessedText() const { return m_sPreprText; }
    void LoadPreprocessedText(const char *taskPath, std::string text);
    // The text loaded by LoadPreprocessedText handed back unchanged, no
    // longer read: a caller that lends each step's text copies none.
    std::string TakePreprocessedText();
    int RecountSteps();
    void Preprocess();
    void RunTaskPreprocessor(const char *preprocessedPath, const char *taskPath, const char *taskFolder,
                             CUmxLibError &status);
    void SetTaskFolder();
    void OpenPrepr();
    void ClosePrepr();

    // Next significant line, blanks compressed, with its line end: 0, or -1
    // at the "#EOF" line (handed out too) or on error. A stop request
    // (umxsetupstop.h) ends every walk over the copy within a few thousand
    // lines, with kReadingStoppedText.
    int ReadLine(std::string &line);
    static void CompressBlanks(std::string &text);

    void SetStep(int step);
    void FindStep(int step);
    // 0 when the section start was found in the current step (or an error
    // is held), -1 when the step has no such section.
    int FindSection();
    int FindSectionNamed(const char *startKeyword, const char *endKeyword);
    // 0 with a line of the section, -1 at its end keyword or on error.
    int ReadSectionLine(std::string &line);

    void ReadParmOfStep(int step);
    void ReadParm();
    // One BLOCK ... END_B text of #TOPOLOGY (END_B line not included); -1 at
    // the section end or on error.
    int ReadBlockText(std::string &text);
    // The blocks of the current step, then the links, then the outputs.
    void ReadTopology();
    void ReadLinkList();
    void ReadOutput();
    int CountSteps();

    const CUmxQZH_IndanParam &GetParam() const { return m_Param; }
    CUmxQZH_IndanParam &GetParam() { return m_Param; }
    const CUmxQZH_IndanTopology &GetTopology() const { return m_Topology; }
    CUmxQZH_IndanTopology &GetTopology() { return m_Topology; }
    const CUmxQZH_IndanOutput &GetOutput() const { return m_Output; }
    CUmxQZH_IndanOutput &GetOutput() { return m_Output; }
    int GetStep() const { return m_nStep; }
    int GetnTmax() const { return m_Param.GetnTmax(); }
    double GetTmin() const { return m_Param.GetTmin(); }
    double GetDeltaT() const { return m_Param.GetDeltaT(); }
    double GetDelta() const { return m_Param.GetDelta(); }
    void GetBox(double &xMin, double &xMax, double &yMin, double &yMax) const;
    void GetGridSize(int &nX, int &nY) const;
    int GetBlockCount() const { return m_Topology.GetBlockCount(); }
    // The number of the block whose text or #LINK_LIST line the reading of
    // the step's topology or links stopped on; 0 when it stopped on none.
    int GetRefusedBlock() const { return m_nRefusedBlock; }
    bool HasBlockList() const { return m_Topology.HasBlockList(); }
    const char *GetTaskFolder() const { return m_sTaskFolder.c_str(); }
    int IsError() const { return m_Error.IsError(); }
    const char *GetErrorText() const { return m_Error.GetError(); }
    const CUmxLibError &GetErrorRecord() const { return m_Error; }
    void ToggleFieldOutput() { m_Output.ToggleField(); }
    void ToggleSynchronization() { m_Output.ToggleSynchronization(); }
    void ToggleSound() { m_Output.ToggleSound(); }

private:
    bool AtEndOfFile();
    void DropRestOfLine();
    void CheckSMatrixRequest();

    CUmxQZH_IndanTopology m_Topology;
    std::string m_sSectionEnd;
    std::string m_sSectionStart;
    int m_nStep = 0;
    int m_nRefusedBlock = 0;
    // Lines read since the load, and whether a stop ended the reading.
    int64_t m_nLinesRead = 0;
    bool m_bStopped = false;
    FILE *m_pFile = nullptr;
    CUmxQZH_IndanParam m_Param;
    CUmxQZH_IndanOutput m_Output;
    CUmxLibError m_Error;
    std::string m_sTaskFolder;
    std::string m_sTaskPath;
    std::string m_sPreprPath;
    // Where the process keeps m_sPreprPath for a signal's removal.
    int m_nPreprPlace = -1;
    std::string m_sPreprText;
    bool m_bPreprInMemory = false;
};
