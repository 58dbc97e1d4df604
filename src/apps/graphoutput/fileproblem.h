// Why a data file gave no curve: where reading stopped and what was wrong
// there, for the status bar and the message on opening.
#pragma once

#include <string>
#include <utility>

struct FileProblem
{
    std::string File;  // as the document names it; empty: the document itself
    int Line = 0;      // 1-based; 0: the file as a whole
    std::string What;  // English; the dictionary holds the Russian
    bool NotRegular = false;  // a FIFO, a device or a folder under the name

    bool Found() const { return !What.empty(); }
    void Set(int line, std::string what)
    {
        Line = line;
        What = std::move(what);
    }
};

// What keeps a file from being read at all: it cannot be opened (the
// system's reason), it is no regular file, or it is empty. Empty What when
// it opens and holds at least one byte.
FileProblem UnreadableFileProblem(const char *path);

// The file opens and its first bytes are these.
bool FileBeginsWith(const char *path, const char *bytes);
