// Full path of a file name, without resolving symbolic links.
#pragma once

// The name made absolute against the working folder, with empty and "."
// components dropped and ".." applied. Returns the length without the NUL
// when it fits in `size`, else the size needed; 0 for an empty name or when
// the working folder cannot be read. `filePart`, when given, points after
// the last '/' of the result, or is null when nothing follows it.
unsigned long GetFullPathName(const char *name, unsigned long size, char *buffer, char **filePart);
