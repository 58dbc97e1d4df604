// Which document of the program writes which result files. A run claims its
// task file and the result files of every step it will calculate before its
// thread starts, adds the files of each step as that step is read, and gives
// them back when its thread ends, so one task is never calculated twice at
// once and two runs never write one file. Any thread.
#pragma once

#include <string>
#include <vector>

// A file a run writes: the path the kernel opens, and the name as the task
// gives it, which is what the user is told.
struct sRunFile
{
    std::string path;
    std::string shown;
};

// A file as the claims compare it: absolute, without "." and "..", links
// resolved as far as they exist, in lower case (result files are opened
// without regard to case).
std::string RunClaimKey(const std::string &path);

// What stands in a run's way: the window whose run holds a file, and that
// file as the asking run knows it.
struct sRunClaimHolder
{
    std::string window;
    std::string file;
    std::string path;
};

// Claims the files for owner under its window name. A second claim of the
// same owner counts too and needs its own release. False, with holder
// filled, while another owner holds one of them; nothing is claimed then.
bool ClaimRunFiles(const void *owner, const std::string &window, const std::vector<sRunFile> &files,
                   sRunClaimHolder *holder);
// Adds the files to the claim the owner holds, without counting it again.
// False, with holder filled, while another owner holds one of them; an
// owner without a claim records nothing either way.
bool ExtendRunClaim(const void *owner, const std::vector<sRunFile> &files, sRunClaimHolder *holder);
// Whether another owner holds one of the files; nothing is claimed.
bool FindRunFilesHolder(const void *owner, const std::vector<sRunFile> &files, sRunClaimHolder *holder);
// Gives back one claim of the owner; nothing when it holds none.
void ReleaseRunFiles(const void *owner);
