/*
 * Turns the process command line and the text of UMX_GPU into the card to compute on.
 * GetCommandLine reads and caches one joined text, ScanComputeSwitches finds the switches in such
 * a text, and RequestedCard weighs them against the number ParseUmxGpu accepts. The cached text
 * and its built flag share one mutex; the parsing functions keep no state.
 */
#include "umxcomputeswitches.h"

#include "filenocase.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// Built at the first call, from whichever thread makes it.
std::mutex g_CommandLineLock;
std::string g_CommandLine;
bool g_bCommandLineBuilt = false;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Stops at the first letter that differs, so a text shorter than three letters is not read past
// its NUL. The word must be given in upper case.
bool WordAt(const char *p, const char *word)
{
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(p[i])) != word[i])
            return false;
    return true;
}

void AppendArgument(std::string &text, const std::string &piece)
{
    if (!text.empty())
        text += ' ';
    if (piece.find_first_of(" \t") != std::string::npos)
        text += '"' + piece + '"';
    else
        text += piece;
}

}  // namespace

std::string JoinCommandLine(const std::string &arguments)
{
    std::string text;
    size_t start = 0;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == '\0') {
            AppendArgument(text, arguments.substr(start, i - start));
            start = i + 1;
        }
    }
    // A last argument without its closing NUL is still taken: "a", NUL, "b" gives "a b".
    if (start < arguments.size())
        AppendArgument(text, arguments.substr(start));
    return text;
}

const char *GetCommandLine()
{
    const std::lock_guard<std::mutex> lock(g_CommandLineLock);
    if (g_bCommandLineBuilt)
        return g_CommandLine.c_str();
    // Set before the open, so a failed open is not tried again and the text stays empty.
    g_bCommandLineBuilt = true;
    FILE *file = OpenFileNoCase("/proc/self/cmdline", "rb");
    if (!file)
        return g_CommandLine.c_str();
    std::string content;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, got);
    std::fclose(file);
    g_CommandLine = JoinCommandLine(content);
    return g_CommandLine.c_str();
}

// Reassigns the cached string, so pointers GetCommandLine returned earlier must not be used
// afterwards.
void SetCommandLineForTest(const char *text)
{
    const std::lock_guard<std::mutex> lock(g_CommandLineLock);
    g_CommandLine = text ? text : "";
    g_bCommandLineBuilt = true;
}

sComputeSwitches ScanComputeSwitches(const char *text)
{
    sComputeSwitches found;
    if (!text)
        return found;
    bool quoted = false;
    for (const char *p = text; *p; ++p) {
        if (*p == '"') {
            quoted = !quoted;
            continue;
        }
        // The blank test keeps a dash inside a word, as in "a-gpu", from starting a switch.
        if (quoted || (*p != '-' && *p != '/') || (p != text && !IsBlank(p[-1])))
            continue;
        const char *word = p + 1;
        if (WordAt(word, "CPU") && (word[3] == '\0' || IsBlank(word[3]))) {
            // Only the first valid GPU switch counts: "-GPU:2 /gpu=5" gives card 2, while "-GPUS"
            // is passed over and leaves bGpu clear.
            found.bCpu = true;
        } else if (WordAt(word, "GPU") && !found.bGpu) {
            const char after = word[3];
            if (after == '\0' || IsBlank(after)) {
                found.bGpu = true;
                found.nCard = 0;
            } else if (after == ':' || after == '=') {
                found.bGpu = true;
                found.nCard = std::strtol(word + 4, nullptr, 10);
            }
        }
    }
    return found;
}

long ParseUmxGpu(const char *value)
{
    if (!value)
        return 0;
    const char *p = value;
    while (IsBlank(*p))
        ++p;
    // strtol would accept a sign by itself; asking for a digit first turns "+2" and "-2" into 0.
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return 0;
    errno = 0;
    char *end = nullptr;
    const long number = std::strtol(p, &end, 10);
    while (IsBlank(*end))
        ++end;
    // Trailing blanks are allowed but nothing else: "2 " gives 2, "2x" gives 0.
    if (errno == ERANGE || *end != '\0' || number < 1 || number > INT_MAX)
        return 0;
    return number;
}

bool RequestedCard(const sComputeSwitches &switches, const char *umxGpu, long &card)
{
    const long fromEnvironment = ParseUmxGpu(umxGpu);
    if (fromEnvironment >= 1) {
        // UMX_GPU=1 means card 0, and it wins over a GPU switch.
        card = fromEnvironment - 1;
        return true;
    }
    if (switches.bGpu) {
        card = switches.nCard;
        return true;
    }
    return false;
}
