// The graph-document text format shared by the three graph viewers: line
// cleaning, the curve-line forms, path rules and document naming. Each
// viewer gives its own magic line, extensions and profile.
#pragma once

#include <string>

// Every reader of a graph document reads a line into a buffer this long.
constexpr int kGraphLineBuffer = 10000;
constexpr int kGraphMaxLine = kGraphLineBuffer - 1;

struct GraphDocumentKind
{
    const char *magic;            // first line; also the profile section and key of the parameter copy
    const char *extension;        // of a document made for a data file
    const char *secondExtension;  // when a file with the first one exists
    const char *profileName;      // the program's private profile
    // Comment lines above the curve lines.
    const char *dataTitle = "!Data file for draw graphics";
    const char *columnTitle = "!TFileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2";
    // Profile section and key of the parameter copy; null: the magic.
    const char *parameterSection = nullptr;

    const char *ParameterSection() const { return parameterSection ? parameterSection : magic; }
};

// umxsig: "#UMXGROTS", tos / $os, "UMXSIG".
const GraphDocumentKind &UmxsigDocumentKind();

// Cleans one line in place: leading whitespace dropped, runs of whitespace
// outside [..] made one blank (inside, every whitespace character a blank),
// a line starting with '!' emptied, " !" outside brackets ending the line, a
// trailing blank removed. A quoted name of a curve line (see
// QuotedTokenLength) is kept as it is.
void CleanDataLine(char *line);
void CleanDataLine(std::string &line);

// A name as a curve line holds it: a name with a blank or a tab in it, one
// that begins with a double quote, '#' or '!', or one other than a formula
// that holds '[', between double quotes with each quote inside doubled; any
// other name as it is, so documents without such names keep their bytes.
std::string CurveLineToken(const std::string &name);

// The length of the quoted name that begins at text, up to and including
// its closing quote (a single quote followed by whitespace or the end of the
// line); 0 when text begins no such name.
size_t QuotedTokenLength(const char *text);

// A cleaned line that is neither empty nor starts with '#'.
bool IsCurveLine(const char *cleaned);

struct CurveLine
{
    std::string TFileName;
    std::string GraphicsName;
    int DrawFlag = 1;
    int Input1 = 1;
    int Mod1 = 1;
    int Input2 = 1;
    int Mod2 = 1;
};

// Parses a cleaned curve line with the first of the four forms that matches:
// "%s %s %d %d %d %d %d", "%s %s %d %d %d %d", "%s %d %d %d %d", "%s".
// False for a line without any token.
bool ParseCurveLine(const char *cleaned, CurveLine &curve);

// "{...}": a formula over data files.
bool IsFormulaName(const std::string &name);

// Holds ':' anywhere, starts with '/', or with '\' followed by '/' or '\'.
bool IsAbsoluteName(const char *name);

bool IsPathSeparator(char c);
// Index of the last '/' or '\', or std::string::npos.
size_t LastSeparator(const std::string &path);

// The document name for a data file: its extension replaced (or added) by
// the first extension; the second one when a file of the first name exists.
std::string MakeGraphDocumentName(const std::string &dataPath, const GraphDocumentKind &kind);

// The file's first line begins with the kind's magic.
bool IsGraphDocument(const char *path, const GraphDocumentKind &kind);
