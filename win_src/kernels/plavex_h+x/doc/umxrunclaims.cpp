/*
 * Keeps the program-wide list of who holds which files, one entry per owner, behind a single
 * mutex. Each call that takes files turns their paths into keys before it locks, so slow file
 * system look-ups do not hold up other threads. Under one lock it then looks for a clash with
 * other owners and only afterwards changes the list, so a refused call leaves the list as it was.
 */
#include "umxrunclaims.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

namespace {

struct sKeyedFile
{
    std::string key;
    sRunFile file;
};

struct sClaim
{
    const void *owner;
    std::string window;
    std::vector<sKeyedFile> files;
    // Claims still to be released; the entry and all its files go when this reaches 0.
    int count;
};

std::mutex g_claimLock;
std::vector<sClaim> g_claims;

std::vector<sKeyedFile> Keyed(const std::vector<sRunFile> &files)
{
    std::vector<sKeyedFile> keyed;
    for (const sRunFile &file : files)
        if (!file.path.empty())
            keyed.push_back(sKeyedFile{RunClaimKey(file.path), file});
    return keyed;
}

// Under the lock.
bool FindHolder(const void *owner, const std::vector<sKeyedFile> &keyed, sRunClaimHolder *holder)
{
    for (const sClaim &claim : g_claims) {
        // An owner does not clash with itself, so it may claim a file it already holds.
        if (claim.owner == owner)
            continue;
        for (const sKeyedFile &held : claim.files)
            for (const sKeyedFile &wanted : keyed)
                if (held.key == wanted.key) {
                    // The window comes from the holding run, the file names from the asking one.
                    if (holder)
                        *holder = sRunClaimHolder{claim.window, wanted.file.shown, wanted.file.path};
                    return true;
                }
    }
    return false;
}

std::vector<sClaim>::iterator OwnClaim(const void *owner)
{
    return std::find_if(g_claims.begin(), g_claims.end(), [owner](const sClaim &c) { return c.owner == owner; });
}

void AddFiles(sClaim &claim, const std::vector<sKeyedFile> &keyed)
{
    for (const sKeyedFile &file : keyed)
        if (std::none_of(claim.files.begin(), claim.files.end(),
                         [&file](const sKeyedFile &held) { return held.key == file.key; }))
            claim.files.push_back(file);
}

}  // namespace

std::string RunClaimKey(const std::string &path)
{
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error)
        full = path;
    // The part of the path that does not exist yet is kept as text; when resolving fails, the
    // whole path is tidied as text only. With /w as the current folder and no links, Out/../A.DAT
    // ends up as /w/a.dat.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(full, error);
    std::string key = (error ? full.lexically_normal() : resolved).string();
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

bool ClaimRunFiles(const void *owner, const std::string &window, const std::vector<sRunFile> &files,
                   sRunClaimHolder *holder)
{
    const auto keyed = Keyed(files);
    std::lock_guard<std::mutex> lock(g_claimLock);
    if (FindHolder(owner, keyed, holder))
        return false;
    const auto own = OwnClaim(owner);
    if (own == g_claims.end()) {
        g_claims.push_back(sClaim{owner, window, keyed, 1});
        return true;
    }
    // The files of both claims share one entry, so the first of two releases frees none of them.
    ++own->count;
    own->window = window;
    AddFiles(*own, keyed);
    return true;
}

bool ExtendRunClaim(const void *owner, const std::vector<sRunFile> &files, sRunClaimHolder *holder)
{
    const auto keyed = Keyed(files);
    std::lock_guard<std::mutex> lock(g_claimLock);
    if (FindHolder(owner, keyed, holder))
        return false;
    const auto own = OwnClaim(owner);
    if (own != g_claims.end())
        AddFiles(*own, keyed);
    return true;
}

bool FindRunFilesHolder(const void *owner, const std::vector<sRunFile> &files, sRunClaimHolder *holder)
{
    const auto keyed = Keyed(files);
    std::lock_guard<std::mutex> lock(g_claimLock);
    return FindHolder(owner, keyed, holder);
}

void ReleaseRunFiles(const void *owner)
{
    std::lock_guard<std::mutex> lock(g_claimLock);
    const auto own = OwnClaim(owner);
    if (own != g_claims.end() && --own->count <= 0)
        g_claims.erase(own);
}
