// Result files of the kernel: a process-wide table of at most 16 open
// output streams addressed by file name, so that a file opened when a step
// starts stays open, and is written row by row, for the whole step; and
// opens that wait while another program holds the file.
//
// A stream the table opens for writing also holds an advisory lock on its
// file, so a second calculation writing the same file is refused instead of
// interleaving its rows. Write errors surface at flush and close.
#pragma once

#include <cstdio>
#include <string>

constexpr int kOutputFileSlots = 16;
// The first bytes of every port-signal file (.t).
constexpr char kSignalFileMark[] = "#UMX_GraphicsOutputSignalFile";

// Sleeps that long, resuming after a signal; nothing for 0 or less.
void SleepMs(int ms);

// Opens through OpenFileNoCase; a busy (EACCES, EBUSY) file is retried
// every 10 ms until the retry window (20 s) has passed or a stop is asked
// (umxsetupstop.h). errorNumber, when given, receives the error of the last
// failure.
FILE *OpenFileRetry(const char *name, const char *mode, int *errorNumber = nullptr);
std::string OpenFileErrorText(const char *name, int errorNumber);
// A write, flush or close of an output stream that failed.
std::string OutputWriteErrorText(const char *name, int errorNumber);

// Whether a writer may replace the file of that name: it is absent, empty
// or begins with `header` (the writer's own first bytes). A device or pipe
// under the name counts as the user's chosen output when the writer writes
// in place (specialAllowed); a writer that renames a new file over its
// target must refuse it.
bool MayReplaceOutputFile(const char *name, const char *header, bool specialAllowed);
// The open failure for a file MayReplaceOutputFile refused; kind names what
// the writer writes ("port-signal").
std::string ForeignFileErrorText(const char *name, const char *kind, const char *header);

// The busy-file retry window in ms; tests shorten it.
void SetOpenRetryWindowMs(int ms);
int GetOpenRetryWindowMs();

// Opens and registers the file; null with *errorText set on failure.
FILE *OpenOutputFile(const char *name, const char *mode, std::string *errorText);
// Closes every slot open under exactly this name; 0, or the error number of
// the first write that did not reach the file.
int CloseOutputFile(const char *name);
FILE *FindOutputFile(const char *name);
// 0 when the stream found under the name (if any) is written out, else the
// error number of the failed write.
int FlushOutputFile(const char *name);
