// Preprocessor of kernel task files: rewrites a task into a preprocessed copy
// with comments cut, #include lines replaced by the files they name (relative
// to the task folder), lines ending in a double backslash joined, and #define
// macros expanded. Each thread has its own state: runs over texts in memory
// go on side by side, runs on disk one at a time.
#pragma once

#include <map>
#include <string>

// Size of the caller's message buffer.
constexpr int kPreprocessorMessageSize = 500000;
// Cells of the store: each holds a character of the text or ends a piece of
// a line (at most 499,999 characters); a text that needs more is refused.
constexpr int kPreprocessorStoreCells = 30000000;

// The message of a run that a stop request ended (umxsetupstop.h).
constexpr char kPreprocessorStoppedText[] = "User cancel preprocessing of the task";

// On return `message` is empty on success, else the error text; a stop
// request ends the run with kPreprocessorStoppedText and no output.
void TaskPreprocess(const char *outputPath, const char *taskPath, const char *taskFolder,
                    char *message);

// The same run over texts in memory, as if the task lay in `taskFolder` with
// `folderTexts` (names relative to that folder) beside it: nothing on disk is
// read, written or removed. `copy` gets the preprocessed text on success.
void TaskPreprocessTexts(const std::string &taskText, const std::map<std::string, std::string> &folderTexts,
                         const char *taskFolder, std::string &copy, char *message);

// The stages on the current task folder; returns the message (empty: success).
const char *PreprocessFile(const char *outputPath, const char *taskPath);

// The stored message, or the generic text of the code when none is stored.
const char *PreprocessorErrorText(int code);
const char *PreprocessorMessage(int code);
void SetPreprocessorMessage(const char *text);
void SetMacroMessage(const char *text, const char *macroName);
const char *PreprocessorTaskFolder();
// "$$vr$$s<pid>.prc": a name that the run removes from the task folder.
const char *DefineFileName();

// Preprocessed copies that exist while their task is loaded, so that a
// process ended by a signal can still remove them: at most 8 names of at most
// 511 characters are kept (others are not). The removal is async-signal-safe.
// Remember gives the place the name is kept in (-1 if it is not), which only
// its rememberer forgets: no thread reads a name another may be replacing.
int RememberPreprocessedCopy(const char *path);
void ForgetPreprocessedCopy(int place);
void RemovePreprocessedCopiesNow();
