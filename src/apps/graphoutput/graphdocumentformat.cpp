#include "graphdocumentformat.h"

#include "filenocase.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

const GraphDocumentKind &UmxsigDocumentKind()
{
    static const GraphDocumentKind kind = {"#UMXGROTS", "tos", "$os", "UMXSIG"};
    return kind;
}

namespace {

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace

void CleanDataLine(char *line)
{
    if (!line)
        return;
    char *out = line;
    int depth = 0;
    bool started = false;
    bool outsideRun = false;
    char previous = 0;
    for (const char *in = line; *in; previous = *in, ++in) {
        const char c = *in;
        if (IsWhite(c)) {
            if (!started)
                continue;
            if (depth > 0) {
                *out++ = ' ';
            } else if (!outsideRun) {
                *out++ = ' ';
                outsideRun = true;
            }
            continue;
        }
        outsideRun = false;
        if (c == '!') {
            if (!started) {
                out = line;
                break;
            }
            if (depth <= 0 && (previous == ' ' || previous == '\t'))
                break;
        }
        started = true;
        if (c == '[')
            ++depth;
        else if (c == ']')
            --depth;
        *out++ = c;
    }
    while (out > line && out[-1] == ' ')
        --out;
    *out = 0;
}

void CleanDataLine(std::string &line)
{
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back(0);
    CleanDataLine(buffer.data());
    line = buffer.data();
}

bool IsCurveLine(const char *cleaned)
{
    return cleaned && cleaned[0] && cleaned[0] != '#';
}

bool ParseCurveLine(const char *cleaned, CurveLine &curve)
{
    if (!IsCurveLine(cleaned))
        return false;
    std::vector<char> first(kGraphLineBuffer), second(kGraphLineBuffer);
    int v[5] = {0, 0, 0, 0, 0};
    auto take = [&](const char *graphicsName, int drawFlag, const int *selectors) {
        curve.TFileName = first.data();
        curve.GraphicsName = graphicsName ? graphicsName : curve.TFileName;
        curve.DrawFlag = drawFlag;
        curve.Input1 = selectors[0];
        curve.Mod1 = selectors[1];
        curve.Input2 = selectors[2];
        curve.Mod2 = selectors[3];
        return true;
    };
    if (std::sscanf(cleaned, "%9999s %9999s %d %d %d %d %d", first.data(), second.data(), &v[0], &v[1], &v[2],
                    &v[3], &v[4])
        == 7)
        return take(second.data(), v[0], v + 1);
    if (std::sscanf(cleaned, "%9999s %9999s %d %d %d %d", first.data(), second.data(), &v[0], &v[1], &v[2], &v[3])
        == 6)
        return take(second.data(), 1, v);
    if (std::sscanf(cleaned, "%9999s %d %d %d %d", first.data(), &v[0], &v[1], &v[2], &v[3]) == 5)
        return take(nullptr, 1, v);
    if (std::sscanf(cleaned, "%9999s", first.data()) != 1)
        return false;
    static const int kAllOnes[4] = {1, 1, 1, 1};
    return take(nullptr, 1, kAllOnes);
}

bool IsFormulaName(const std::string &name)
{
    return name.size() >= 2 && name.front() == '{' && name.back() == '}';
}

bool IsAbsoluteName(const char *name)
{
    if (!name || !name[0])
        return false;
    if (std::strchr(name, ':') || name[0] == '/')
        return true;
    return name[0] == '\\' && (name[1] == '/' || name[1] == '\\');
}

bool IsPathSeparator(char c)
{
    return c == '/' || c == '\\';
}

size_t LastSeparator(const std::string &path)
{
    return path.find_last_of("/\\");
}

std::string MakeGraphDocumentName(const std::string &dataPath, const GraphDocumentKind &kind)
{
    const size_t separator = LastSeparator(dataPath);
    const size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const size_t dot = dataPath.rfind('.');
    const std::string stem = dot != std::string::npos && dot >= nameStart ? dataPath.substr(0, dot) : dataPath;
    std::string name = stem + "." + kind.extension;
    struct stat info;
    if (::stat(name.c_str(), &info) == 0)
        name = stem + "." + kind.secondExtension;
    return name;
}

bool IsGraphDocument(const char *path, const GraphDocumentKind &kind)
{
    FILE *file = OpenInputFileNoCase(path, "r", nullptr);
    if (!file)
        return false;
    std::vector<char> line(kGraphLineBuffer);
    const bool read = std::fgets(line.data(), kGraphLineBuffer, file) != nullptr;
    std::fclose(file);
    return read && std::strncmp(line.data(), kind.magic, std::strlen(kind.magic)) == 0;
}
