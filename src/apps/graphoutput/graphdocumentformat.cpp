/*
 * Handles the text lines of graph documents and the naming of the documents themselves. A raw line
 * goes through CleanDataLine first, then ParseCurveLine splits it into names and numbers. Both
 * rely on QuotedTokenLength to find where a quoted name ends, which keeps them in step with the
 * quoting CurveLineToken produces. The path functions at the end derive a document's name from its
 * data file and recognise a document by its first line.
 */
#include "graphdocumentformat.h"

#include "filenocase.h"

#include <cctype>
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

// The white space that ends a "%s" field.
bool IsFieldEnd(char c)
{
    return c == '\0' || std::isspace(static_cast<unsigned char>(c));
}

// The next name of a curve line from p on, quoted or as "%s" reads it;
// false when only whitespace is left.
bool NextName(const char *&p, std::string &name)
{
    // The terminator counts as a field end too, so *p has to be tested or the loop would run past
    // the string.
    while (*p && IsFieldEnd(*p))
        ++p;
    if (!*p)
        return false;
    if (const size_t length = QuotedTokenLength(p)) {
        name.clear();
        // Copies what lies between the outer quotes and skips the second quote of each doubled
        // pair: "a""b" becomes a"b.
        for (size_t i = 1; i + 1 < length; ++i) {
            name += p[i];
            if (p[i] == '"')
                ++i;
        }
        p += length;
        return true;
    }
    const char *start = p;
    while (!IsFieldEnd(*p))
        ++p;
    name.assign(start, p);
    return true;
}

}  // namespace

// "a b" followed by a blank gives 5. "ab"c gives 0, since its closing quote is not followed by
// white space or the end, and so does a name that is never closed.
size_t QuotedTokenLength(const char *text)
{
    if (!text || text[0] != '"')
        return 0;
    for (size_t i = 1; text[i] && text[i] != '\n'; ++i) {
        if (text[i] != '"')
            continue;
        if (text[i + 1] == '"') {
            ++i;
            continue;
        }
        return IsFieldEnd(text[i + 1]) ? i + 1 : 0;
    }
    return 0;
}

std::string CurveLineToken(const std::string &name)
{
    // As it is, a line would start with '#' (a parameter line) or '!' (a
    // comment), a name after a blank with '!' would end the line, and a '['
    // a formula does not close would hold the rest of the line in brackets.
    const bool plain = name.find_first_of(" \t") == std::string::npos
                       && (name.empty() || (name[0] != '"' && name[0] != '#' && name[0] != '!'))
                       && (name.find('[') == std::string::npos || IsFormulaName(name));
    if (plain)
        return name;
    // For example, a"b c becomes "a""b c".
    std::string token = "\"";
    for (char c : name) {
        token += c;
        if (c == '"')
            token += '"';
    }
    return token + '"';
}

void CleanDataLine(char *line)
{
    if (!line)
        return;
    // Writing in place works because out never passes in: each step writes at most as many
    // characters as it reads. For example, "  a   [x  y] !c" ends as "a [x  y]".
    char *out = line;
    int depth = 0;
    bool started = false;
    bool parameterLine = false;
    bool outsideRun = false;
    char previous = 0;
    for (const char *in = line; *in; previous = *in, ++in) {
        const char c = *in;
        // A quoted name keeps its blanks and its '!'; parameter lines read
        // their values as they always did.
        if (c == '"' && depth <= 0 && !parameterLine && (!started || IsWhite(previous))) {
            // With length 0 the quote falls through and is copied like any other character.
            if (const size_t length = QuotedTokenLength(in)) {
                for (size_t k = 0; k < length; ++k)
                    *out++ = in[k];
                in += length - 1;
                // Now in stands on the closing quote, so the loop's own step records it as
                // previous and moves past it.
                started = true;
                outsideRun = false;
                continue;
            }
        }
        if (IsWhite(c)) {
            if (!started)
                continue;
            if (depth > 0) {
                *out++ = ' ';
            } else if (!outsideRun) {
                *out++ = ' ';
                // Holds until the next other character, so the rest of this run writes nothing.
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
            // An '!' inside a word, as in a!b, stays part of the word.
            if (depth <= 0 && (previous == ' ' || previous == '\t'))
                break;
        }
        // The first character that is not white decides for the whole line; a later '#' changes
        // nothing.
        if (!started)
            parameterLine = c == '#';
        started = true;
        if (c == '[')
            ++depth;
        else if (c == ']')
            --depth;
        *out++ = c;
    }
    // A bracket left open can leave several blanks at the end, hence a loop.
    while (out > line && out[-1] == ' ')
        --out;
    *out = 0;
}

// The result is read back up to the first zero byte, so a line with one inside is cut there.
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

// On false, curve is left untouched.
bool ParseCurveLine(const char *cleaned, CurveLine &curve)
{
    if (!IsCurveLine(cleaned))
        return false;
    // The four forms "%s %s %d %d %d %d %d", "%s %s %d %d %d %d",
    // "%s %d %d %d %d" and "%s", with a name that may be quoted.
    const char *p = cleaned;
    std::string first, second;
    if (!NextName(p, first))
        return false;
    // Kept so that the third form can read again, as a number, what NextName takes for a second
    // name.
    const char *afterFirst = p;
    int v[5] = {0, 0, 0, 0, 0};
    auto take = [&](const std::string &graphicsName, int drawFlag, const int *selectors) {
        curve.TFileName = first;
        curve.GraphicsName = graphicsName;
        curve.DrawFlag = drawFlag;
        curve.Input1 = selectors[0];
        curve.Mod1 = selectors[1];
        curve.Input2 = selectors[2];
        curve.Mod2 = selectors[3];
        return true;
    };
    if (NextName(p, second)) {
        // Five numbers are tried before four, because the shorter pattern would match them as
        // well. "a b 1 2 3 4 5" gives DrawFlag 1, Input1 2, Mod1 3, Input2 4 and Mod2 5.
        if (std::sscanf(p, "%d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4]) == 5)
            return take(second, v[0], v + 1);
        if (std::sscanf(p, "%d %d %d %d", &v[0], &v[1], &v[2], &v[3]) == 4)
            return take(second, 1, v);
    }
    // "a 1 2 3 4" arrives here: with "1" taken as the second name only three numbers were left.
    // The first name then serves as GraphicsName too.
    if (std::sscanf(afterFirst, "%d %d %d %d", &v[0], &v[1], &v[2], &v[3]) == 4)
        return take(first, 1, v);
    // Other remainders are ignored, so "a b 1 2" is accepted as the name a with every selector 1.
    static const int kAllOnes[4] = {1, 1, 1, 1};
    return take(first, 1, kAllOnes);
}

bool IsFormulaName(const std::string &name)
{
    // The size test comes first because front and back need a non-empty string.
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
    // A dot counts only after the last separator: dir.1/data has no extension, so its stem is the
    // whole path.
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
    // Only the beginning is compared, so text after the magic does no harm.
    return read && std::strncmp(line.data(), kind.magic, std::strlen(kind.magic)) == 0;
}
