// Modification times of files, Win32 style: enough to notice that a data
// file changed.
#pragma once

#include "mfctypes.h"

// Always a new handle (never INVALID_HANDLE_VALUE); a missing file gives a
// handle whose GetFileTime answers FALSE. Only the path is used.
HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess = 0, DWORD dwShareMode = 0,
                  LPVOID lpSecurityAttributes = nullptr, DWORD dwCreationDisposition = 0,
                  DWORD dwFlagsAndAttributes = 0, HANDLE hTemplateFile = nullptr);

// Every non-null out pointer receives the last-write time (whole seconds).
// Returns whether the file was found.
BOOL GetFileTime(HANDLE hFile, FILETIME *lpCreationTime, FILETIME *lpLastAccessTime, FILETIME *lpLastWriteTime);

// -1, 0 or 1; 0 when either is null.
long CompareFileTime(const FILETIME *lpFileTime1, const FILETIME *lpFileTime2);

// Frees a handle from CreateFile; any other handle (a thread, a process id)
// is left alone. Always TRUE.
BOOL CloseHandle(HANDLE hObject);
