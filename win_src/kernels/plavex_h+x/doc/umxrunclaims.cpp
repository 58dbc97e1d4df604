#include "umxrunclaims.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

namespace {

struct sClaim
{
    const void *owner;
    std::string window;
    // Pairs of key and the name the run gave.
    std::vector<std::pair<std::string, std::string>> files;
    int count;
};

std::mutex g_claimLock;
std::vector<sClaim> g_claims;

std::vector<std::pair<std::string, std::string>> Keyed(const std::vector<std::string> &files)
{
    std::vector<std::pair<std::string, std::string>> keyed;
    for (const std::string &file : files)
        if (!file.empty())
            keyed.emplace_back(RunClaimKey(file), file);
    return keyed;
}

// Under the lock.
bool FindHolder(const void *owner, const std::vector<std::pair<std::string, std::string>> &keyed,
                sRunClaimHolder *holder)
{
    for (const sClaim &claim : g_claims) {
        if (claim.owner == owner)
            continue;
        for (const auto &held : claim.files)
            for (const auto &wanted : keyed)
                if (held.first == wanted.first) {
                    if (holder)
                        *holder = sRunClaimHolder{claim.window, held.second};
                    return true;
                }
    }
    return false;
}

}  // namespace

std::string RunClaimKey(const std::string &path)
{
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error)
        full = path;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(full, error);
    std::string key = (error ? full.lexically_normal() : resolved).string();
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

bool ClaimRunFiles(const void *owner, const std::string &window, const std::vector<std::string> &files,
                   sRunClaimHolder *holder)
{
    const auto keyed = Keyed(files);
    std::lock_guard<std::mutex> lock(g_claimLock);
    if (FindHolder(owner, keyed, holder))
        return false;
    const auto own = std::find_if(g_claims.begin(), g_claims.end(), [owner](const sClaim &c) { return c.owner == owner; });
    if (own == g_claims.end()) {
        g_claims.push_back(sClaim{owner, window, keyed, 1});
        return true;
    }
    ++own->count;
    own->window = window;
    for (const auto &file : keyed)
        if (std::none_of(own->files.begin(), own->files.end(),
                         [&file](const auto &held) { return held.first == file.first; }))
            own->files.push_back(file);
    return true;
}

bool FindRunFilesHolder(const void *owner, const std::vector<std::string> &files, sRunClaimHolder *holder)
{
    const auto keyed = Keyed(files);
    std::lock_guard<std::mutex> lock(g_claimLock);
    return FindHolder(owner, keyed, holder);
}

void ReleaseRunFiles(const void *owner)
{
    std::lock_guard<std::mutex> lock(g_claimLock);
    const auto own = std::find_if(g_claims.begin(), g_claims.end(), [owner](const sClaim &c) { return c.owner == owner; });
    if (own != g_claims.end() && --own->count <= 0)
        g_claims.erase(own);
}
