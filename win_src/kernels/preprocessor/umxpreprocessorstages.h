// Shared state and stages of the preprocessor (its own sources only).
#pragma once

#include "umxpreprocessor.h"
#include "umxpreprocessorbuffer.h"
#include "umxsetupstop.h"

#include <map>
#include <string>
#include <vector>

struct sPreprocessorState
{
    sPreprocessorBuffer store;
    std::string message;  // empty: no error
    std::string folder;
    // Set while a task is preprocessed from texts in memory: the task, the
    // files of its folder by their names there, and the copy being made.
    const std::string *taskText = nullptr;
    const std::map<std::string, std::string> *folderTexts = nullptr;
    std::string *copy = nullptr;
    // Cursor positions (the cell before '#') of every "#define" with a blank
    // or a tab, in text order, once the includes are in: complete only when
    // definesFound.
    std::vector<int> defines;
    bool definesFound = false;
};

sPreprocessorState &Preprocessor();

constexpr int kStoreCells = kPreprocessorStoreCells;
constexpr int kLineMaximum = 500000;    // #include and #define lines
constexpr int kPieceSize = 500000;      // file pieces of at most 499,999 characters
constexpr int kMaxIncludeDepth = 64;
constexpr size_t kMaxIncludePath = 4096;
constexpr int kMaxFormalParameters = 58;
constexpr int kMaxBodySegments = 799999;
// The code of a run that a stop request ended.
constexpr int kPreprocessorStopCode = -12;

// A run is stopped: its walks look every few thousand cells, lines or
// calls. Stores the stop's message and returns its code.
int PreprocessorStopped();
inline bool PreprocessorStopDue(long long &counter)
{
    return umxsetup::StopDue(++counter);
}

// Each returns 0 or a negative code, with its message stored.
int ExpandIncludes();
int JoinDefineLines();
int CheckDefineLines();
int CollectDefines();
int ExpandAllDefines();
void CutCommentInLine(std::string &piece);
void RemoveDefineFile();
