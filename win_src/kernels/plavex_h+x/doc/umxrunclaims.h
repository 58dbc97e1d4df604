// Which document of the program writes which result files. A run claims its
// task file and the result files its step names before its thread starts,
// and gives them back when that thread ends, so one task is never
// calculated twice at once and two tasks never write one file. Any thread.
#pragma once

#include <string>
#include <vector>

// A file as the claims compare it: absolute, without "." and "..", links
// resolved as far as they exist, in lower case (result files are opened
// without regard to case).
std::string RunClaimKey(const std::string &path);

// What stands in a run's way: the window whose run holds the file, and the
// file as that run named it.
struct sRunClaimHolder
{
    std::string window;
    std::string file;
};

// Claims the files (paths as the task names them) for owner under its
// window name. A second claim of the same owner counts too and needs its own
// release. False, with holder filled, while another owner holds one of them.
bool ClaimRunFiles(const void *owner, const std::string &window, const std::vector<std::string> &files,
                   sRunClaimHolder *holder);
// Whether another owner holds one of the files; nothing is claimed.
bool FindRunFilesHolder(const void *owner, const std::vector<std::string> &files, sRunClaimHolder *holder);
// Gives back one claim of the owner; nothing when it holds none.
void ReleaseRunFiles(const void *owner);
