// Opening files whose last path component may differ in letter case, with a
// text mode that writes CR LF and drops CR on reading.
#pragma once

#include "regularfile.h"

#include <cstdio>
#include <string>

// fopen-like. When the path does not exist, its last component is matched
// without regard to case among its folder's entries (used only when exactly
// one matches). A mode without 'b' gives a text-mode stream. A null mode
// returns null with errno EINVAL.
FILE *OpenFileNoCase(const char *path, const char *mode);
// The path OpenFileNoCase opens for the name, for writers that replace the
// file by renaming a new one over it.
std::string ResolvePathNoCase(const char *path);

// The same for reading ("r" or "rb") a file that must be a regular one, as
// OpenRegularFileDescriptor opens it: *notRegular is set for a FIFO, device
// or folder, and the stream ends at the size the file had at the open.
FILE *OpenInputFileNoCase(const char *path, const char *mode, bool *notRegular);

// The text mode of the two above over a stream already open for reading
// ("r") or writing ("w"), such as a text in memory. Takes the stream; it is
// closed on failure.
FILE *OpenTextModeStream(FILE *stream, const char *mode);
