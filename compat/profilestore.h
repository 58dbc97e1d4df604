// The private-profile store: one INI-like file per program profile,
// $HOME/.config/UMX_Suite/<profile name>.conf, read once into a process-wide
// cache and rewritten whole on every write. Names and values are bytes.
#pragma once

#include "mfctypes.h"

#include <string>

// A null or empty name keeps the current one ("UMX_Suite" at start).
void AfxSetProfileName(LPCTSTR lpszProfileName);

// The file of the current profile; creates its two folders (mode 0755).
std::string ProfilePath();

// Reads from the cache, which the first read fills from the file. Null
// section or key names mean the empty name.
bool ProfileLookup(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::string &value);

// Merges one entry into what the file holds now and replaces the file
// through a temporary file, so a failed write leaves the old file whole.
// The cache takes the entry either way. An entry that could not be read
// back as written (a line end anywhere, '=' in the key, a key that would
// read as a comment or a section header) is refused and changes nothing.
// False when refused or when the file could not be replaced.
bool ProfileStore(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);

// The Win32 form reads no file: copies the default (at most nSize - 1
// characters, NUL-ended) and returns the count copied.
DWORD GetProfileString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpDefault, LPTSTR lpReturnedString,
                       DWORD nSize);
