/*
 * Parses a settings file of [section] headers and key=value lines into nested maps and turns such
 * maps back into text. Lookups are answered from the maps in memory. A store parses the file
 * again, adds its entry, writes the text through CSaveCommitFile and makes the merged maps the new
 * cache. The profile name, the cache and its loaded flag belong together, so the exported
 * functions that use them hold one mutex while they do.
 */
#include "profilestore.h"

#include "cwinapp.h"
#include "savecommitfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

typedef std::map<std::string, std::map<std::string, std::string>> Profile;

std::mutex profileMutex;
std::string profileName = "UMX_Suite";
Profile cache;
bool cacheLoaded = false;

std::string folderPath()
{
    const char *home = std::getenv("HOME");
    std::string folder = home ? home : ".";
    folder += "/.config";
    mkdir(folder.c_str(), 0755);
    folder += "/UMX_Suite";
    mkdir(folder.c_str(), 0755);
    return folder;
}

std::string pathOf(const std::string &name)
{
    return folderPath() + "/" + name + ".conf";
}

// A file that cannot be opened gives an empty profile, the same as an empty file. Entries ahead of
// the first header land in the section with the empty name, and a repeated key keeps its last
// value. Comments and lines without '=' are not kept, so they are gone from the file after the
// next store.
Profile loadProfile(const std::string &path)
{
    Profile profile;
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return profile;
    std::string section;
    std::string line;
    bool atEnd = false;
    while (!atEnd) {
        line.clear();
        int c;
        while ((c = std::fgetc(file)) != EOF && c != '\n')
            line.push_back(static_cast<char>(c));
        if (c == EOF) {
            // A last line without a line end still counts; only an empty rest is dropped.
            atEnd = true;
            if (line.empty())
                break;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c". Blanks around
        // it are kept.
        profile[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    std::fclose(file);
    return profile;
}

std::string serialize(const Profile &profile)
{
    std::string text;
    for (const auto &section : profile) {
        text += "[" + section.first + "]\n";
        for (const auto &entry : section.second)
            text += entry.first + "=" + entry.second + "\n";
        text += "\n";
    }
    return text;
}

bool hasLineEnd(const std::string &s)
{
    return s.find_first_of("\r\n") != std::string::npos;
}

// Mirrors the parsing rules of loadProfile; a change to one needs the other checked. '=' is
// harmless in a value, and ']' in a section name, since only the outer brackets are cut off.
bool readsBackAsWritten(const std::string &section, const std::string &key, const std::string &value)
{
    if (hasLineEnd(section) || hasLineEnd(key) || hasLineEnd(value))
        return false;
    if (key.find('=') != std::string::npos)
        return false;
    if (!key.empty() && key[0] == ';')
        return false;
    // Key "[x" with value "y]" would be written as "[x=y]" and come back as a section named "x=y".
    if (!key.empty() && key[0] == '[' && !value.empty() && value.back() == ']')
        return false;
    return true;
}

// A settings file that is a link keeps being one: the link's target is
// replaced.
bool writeWhole(const std::string &path, const std::string &text)
{
    CSaveCommitFile save(path);
    return save.Create() && save.Write(text.data(), text.size()) && save.Commit();
}

std::string nameOrEmpty(LPCTSTR text)
{
    return text ? std::string(text) : std::string();
}

}  // namespace

void AfxSetProfileName(LPCTSTR lpszProfileName)
{
    std::lock_guard<std::mutex> lock(profileMutex);
    if (lpszProfileName && *lpszProfileName && profileName != lpszProfileName) {
        profileName = lpszProfileName;
        // The cache belongs to the former profile's file.
        cache.clear();
        cacheLoaded = false;
    }
    // The app object holds a pointer into profileName, which an assignment may move, so it is set
    // again after each possible change.
    AfxGetApp()->m_pszProfileName = profileName.c_str();
}

std::string ProfilePath()
{
    std::lock_guard<std::mutex> lock(profileMutex);
    return pathOf(profileName);
}

bool ProfileLookup(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::string &value)
{
    std::lock_guard<std::mutex> lock(profileMutex);
    if (!cacheLoaded) {
        cache = loadProfile(pathOf(profileName));
        cacheLoaded = true;
    }
    const auto section = cache.find(nameOrEmpty(lpszSection));
    if (section == cache.end())
        return false;
    const auto entry = section->second.find(nameOrEmpty(lpszEntry));
    if (entry == section->second.end())
        return false;
    value = entry->second;
    return true;
}

bool ProfileStore(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    const std::string section = nameOrEmpty(lpszSection);
    const std::string key = nameOrEmpty(lpszEntry);
    const std::string value = nameOrEmpty(lpszValue);
    if (!readsBackAsWritten(section, key, value))
        return false;

    std::lock_guard<std::mutex> lock(profileMutex);
    // pathOf is used here because ProfilePath would lock the mutex this thread already holds.
    const std::string path = pathOf(profileName);
    // Starting from the file and not the cache keeps entries that another process has stored since
    // the cache was filled.
    Profile local = loadProfile(path);
    local[section][key] = value;
    const bool written = writeWhole(path, serialize(local));
    cache = std::move(local);
    cacheLoaded = true;
    return written;
}

DWORD GetProfileString(LPCTSTR, LPCTSTR, LPCTSTR lpDefault, LPTSTR lpReturnedString, DWORD nSize)
{
    if (!lpReturnedString || nSize == 0)
        return 0;
    const char *text = lpDefault ? lpDefault : "";
    const size_t length = std::strlen(text);
    // One place is kept for the NUL: with nSize 4, "abcdef" is copied as "abc" and 3 is returned.
    const size_t copied = length < nSize - 1 ? length : nSize - 1;
    std::memcpy(lpReturnedString, text, copied);
    lpReturnedString[copied] = '\0';
    return static_cast<DWORD>(copied);
}
