/*
 * Keeps a graph document: a text file with '#' parameter lines and a line for each curve, naming a
 * data file or a formula. LoadGraphics makes sure the document file exists, counts its curve
 * lines, allocates the records and reads each curve with its samples. ReadParameters reads the
 * settings; Save writes settings and curves, and stores a copy of the settings that
 * LoadDefaultParameters reads back. Failures are left in ErrorText, in a record's Problem or in a
 * curve name starting with Error_. Relative data names are resolved against m_strPathName, so that
 * has to be settled before curves are read.
 */
#include "umxsmatdoc.h"

#include "fileproblem.h"
#include "filenocase.h"
#include "profilestore.h"
#include "savecommitfile.h"
#include "umxliberror.h"
#include "umxsmatrix.h"
#include "umxttoslocale.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

const char kParametersComment[] = "!Graphics parameters";
const char kDataComments[] = "!Graphics data\n!file name : %s\n%s\n%s\n";
const size_t kMaxDataPath = 9983;
const size_t kMaxProfileCopy = 9999;
// ErrorText holds at most this many characters.
const size_t kMaxErrorText = 299;
const int kInitialSamples = 4096;
const char kUserEditorSection[] = "Settings";
const char kUserEditorKey[] = "Editor";
const char kDefaultEditor[] = "winword.exe";
// A document without curves (a new one above all) is no failure to read.
const char kNoCurves[] = "number of graphic = 0";

// The results are negative so that they can't collide with a piece index, which starts at 0.
enum WriteResult { kWritten = -1, kOpenFailed = -2, kCommitFailed = -3 };

// Writes the pieces as one file through a temporary beside it, in text mode
// (CR LF). kWritten, kOpenFailed, kCommitFailed (flush or rename), or the
// index of the piece that failed.
int WritePieces(const std::string &path, const std::vector<std::string> &pieces)
{
    CSaveCommitFile save(path);
    if (!save.Create())
        return kOpenFailed;
    FILE *file = OpenFileNoCase(save.TempPath().c_str(), "w");
    if (!file) {
        save.Discard();
        return kOpenFailed;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (std::fputs(pieces[i].c_str(), file) < 0) {
            std::fclose(file);
            save.Discard();
            return static_cast<int>(i);
        }
    }
    // fputs may only fill a buffer, so a full disk can show first at the flush or the close.
    // fclose runs whatever fflush returned, and Commit has to come after both so that no
    // incomplete text takes the final name.
    const bool flushed = std::fflush(file) == 0;
    if (std::fclose(file) != 0 || !flushed) {
        save.Discard();
        return kCommitFailed;
    }
    return save.Commit() ? kWritten : kCommitFailed;
}

FILETIME LastWriteTime(const std::string &path)
{
    FILETIME time{0, 0};
    HANDLE handle = CreateFile(path.c_str());
    // A file whose time can't be read counts as time zero, so CheckFilesChanged sees a file appear
    // or vanish as a change.
    if (!GetFileTime(handle, nullptr, nullptr, &time))
        time = FILETIME{0, 0};
    CloseHandle(handle);
    return time;
}

bool SameTime(const FILETIME &a, const FILETIME &b)
{
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// Tests only the beginning of the line, so a new key that begins with an existing one has to be
// tested before it. value is set only on a match and then points just after the key.
bool KeyMatches(const char *line, const char *key, const char **value)
{
    const size_t length = std::strlen(key);
    if (std::strncmp(line, key, length) != 0)
        return false;
    *value = line + length;
    return true;
}

// target keeps its value when no number is found, so a damaged line leaves the current setting.
bool ReadInt(const char *text, const char *format, int &target)
{
    int value = 0;
    if (std::sscanf(text, format, &value) != 1)
        return false;
    target = value;
    return true;
}

bool ReadColor(const char *text, long long &target)
{
    int value = 0;
    if (std::sscanf(text, "%d", &value) != 1)
        return false;
    target = value;
    return true;
}

void ReadDouble(const char *text, double &target)
{
    double value = 0;
    if (std::sscanf(text, "%lg", &value) == 1)
        target = value;
}

std::string Clip(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Components of a path split at '/' and '\'; a leading separator is a root
// component of its own. Each component with where it starts.
struct PathPart
{
    std::string text;
    size_t start;
};

// Runs of separators count as one: "/a//b" gives "/" at 0, "a" at 1 and "b" at 4.
std::vector<PathPart> SplitPath(const std::string &path)
{
    std::vector<PathPart> parts;
    size_t i = 0;
    if (!path.empty() && IsPathSeparator(path[0])) {
        parts.push_back({"/", 0});
        i = 1;
    }
    while (i < path.size()) {
        while (i < path.size() && IsPathSeparator(path[i]))
            ++i;
        const size_t start = i;
        while (i < path.size() && !IsPathSeparator(path[i]))
            ++i;
        if (i > start)
            parts.push_back({path.substr(start, i - start), start});
    }
    return parts;
}

// The "%d" and "%lg" of a sample row: blanks skipped, an optional sign.
// from_chars rounds exactly as strtod does, several times faster, and needs
// no locale.
bool ScanInt(const char *&p)
{
    const char *s = p + SkipSignalBlanks(p);
    if (*s == '+' || *s == '-')
        ++s;
    if (*s < '0' || *s > '9')
        return false;
    while (*s >= '0' && *s <= '9')
        ++s;
    p = s;
    return true;
}

bool ScanDouble(const char *&p, const char *end, double &value)
{
    const char *s = p + SkipSignalBlanks(p);
    // from_chars takes no leading plus, so it is skipped here, but not in "+-5", which would
    // otherwise be read as -5.
    if (*s == '+' && s[1] != '-')
        ++s;
    // end is the end of the buffer, not of the text; the zero that fgets leaves stops the scan.
    const std::from_chars_result result = std::from_chars(s, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // scanf takes these too, as strtod gives them.
        char *stop = nullptr;
        // from_chars leaves value unchanged here. strtod gives infinity for 1e999 and zero, or
        // nearly, for 1e-999.
        value = std::strtod(s, &stop);
        p = stop;
        return true;
    }
    if (result.ec != std::errc() || result.ptr == s)
        return false;
    p = result.ptr;
    return true;
}

}  // namespace

CUMXSMATDoc::CUMXSMATDoc(const GraphDocumentKind &kind) : m_Kind(kind)
{
    std::memset(&sDrawTextFont, 0, sizeof sDrawTextFont);
    sDrawTextFont.lfWeight = 400;
    sDrawTextFont.lfQuality = 2;
    sDrawTextFont.lfPitchAndFamily = 0x20;
    std::strcpy(sDrawTextFont.lfFaceName, "Times New Roman");
    InitGraphStyles();
}

CUMXSMATDoc::~CUMXSMATDoc()
{
    FreeGraphics();
}

void CUMXSMATDoc::InitGraphStyles()
{
    for (int i = 0; i < kGraphStyleCount; ++i)
        Styles[i] = DefaultGraphStyle(i);
}

void CUMXSMATDoc::SetError(const char *text)
{
    ErrorText = Clip(text ? text : "", kMaxErrorText);
}

// Clears the error text too, so a caller that wants to keep a message has to save it first, as
// LoadGraphics does.
void CUMXSMATDoc::FreeGraphics()
{
    ErrorText.clear();
    Graphs.clear();
    GraphCount = 0;
}

// Makes n fresh records, or none for n below 1. The styles repeat once all are used, so curve
// number kGraphStyleCount gets the style of curve 0. They are taken here, so Styles has to hold
// the wanted values by then.
int CUMXSMATDoc::AllocGraphics(int n)
{
    Graphs.clear();
    Graphs.resize(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        GraphRecord &record = Graphs[static_cast<size_t>(i)];
        record.TakeStyle(Styles[i % kGraphStyleCount]);
        record.DrawFlag = 1;
    }
    GraphCount = n > 0 ? n : 0;
    return 1;
}

std::vector<FileProblem> CUMXSMATDoc::ReadProblems() const
{
    std::vector<FileProblem> problems;
    // A data file that is no regular file is the document's error too; its
    // curve's line says it once.
    bool sameAsACurve = false;
    for (const GraphRecord &record : Graphs)
        if (record.DrawFlag && record.Problem.Found()) {
            problems.push_back(record.Problem);
            // SetError clipped the stored message, so the fresh text is clipped the same way;
            // without that a long path would be reported twice.
            sameAsACurve = sameAsACurve
                           || (record.Problem.NotRegular
                               && ErrorText == Clip(NotRegularFileText(record.DataPath.c_str()), kMaxErrorText));
        }
    if (!ErrorText.empty() && ErrorText != kNoCurves && !sameAsACurve) {
        FileProblem own;
        own.What = ErrorText;
        problems.insert(problems.begin(), own);
    }
    return problems;
}

void CUMXSMATDoc::ApplyPointColor()
{
    for (GraphRecord &record : Graphs)
        record.PointColor = static_cast<int>(sDrawPointColor);
}

std::string CUMXSMATDoc::Folder() const
{
    const size_t separator = LastSeparator(m_strPathName);
    if (separator == std::string::npos)
        return ".";
    return m_strPathName.substr(0, separator);
}

// ---------------------------------------------------------------- parameters

std::string CUMXSMATDoc::ParameterBlock(const char *lineEnd) const
{
    CTtoSLocaleScope locale;
    const LOGFONT &f = sDrawTextFont;
    std::string face(f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE - 1));
    std::string text;
    text += FormatText("#PointDrawFlag %d; %d;%s", PointDrawFlag, PointReduceFlag, lineEnd);
    text += FormatText("#nXType %d%s", nXType, lineEnd);
    text += FormatText("#nYType %d%s", nYType, lineEnd);
    text += FormatText("#Xmin %lg%s", Xmin, lineEnd);
    text += FormatText("#Xmax %lg%s", Xmax, lineEnd);
    text += FormatText("#Ymin %lg%s", Ymin, lineEnd);
    text += FormatText("#Ymax %lg%s", Ymax, lineEnd);
    text += FormatText("#nAFlagX %d%s", nAFlagX, lineEnd);
    text += FormatText("#nAFlagY %d%s", nAFlagY, lineEnd);
    text += FormatText("#EditorFileName %s%s", EditorFileName.c_str(), lineEnd);
    text += FormatText("#sDrawTextFont %s;%ld;%ld;%ld;%ld;%ld;%d;%d;%d;%d;%s", face.c_str(), f.lfHeight, f.lfWidth,
                       f.lfEscapement, f.lfOrientation, f.lfWeight, f.lfItalic, f.lfUnderline, f.lfStrikeOut,
                       f.lfQuality, lineEnd);
    text += FormatText("#sDrawTextColor %d;%s", static_cast<int>(sDrawTextColor), lineEnd);
    text += FormatText("#sDrawBckgrdColor %d;%s", static_cast<int>(sDrawBckgrdColor), lineEnd);
    text += FormatText("#sDrawAxiesColor %d;%s", static_cast<int>(sDrawAxiesColor), lineEnd);
    text += FormatText("#sDrawGridColor %d;%s", static_cast<int>(sDrawGridColor), lineEnd);
    // One point colour, then colour, pen style and width for each style. Each number needs its
    // ';', because the reader stops at the first one without it.
    text += FormatText("#sDrawPointColor %d;", static_cast<int>(sDrawPointColor));
    for (const GraphStyle &style : Styles)
        text += FormatText(" %d; %d; %d;", style.Color, style.PenStyle, style.Width);
    text += lineEnd;
    return text;
}

void CUMXSMATDoc::ParseParameterLine(char *line)
{
    // Changes line in place, so callers pass a buffer they can spare. Lines that don't start with
    // '#' and unknown keys are ignored, which lets ReadParameters send the whole document through
    // here, curve lines included.
    CleanDataLine(line);
    if (line[0] != '#')
        return;
    CTtoSLocaleScope locale;
    const char *v = nullptr;
    if (KeyMatches(line, "#PointDrawFlag", &v)) {
        int draw = 0, reduce = 0;
        const int read = std::sscanf(v, "%d;%d;", &draw, &reduce);
        if (read >= 1)
            PointDrawFlag = draw;
        if (read >= 2)
            PointReduceFlag = reduce;
    } else if (KeyMatches(line, "#nXType", &v)) {
        ReadInt(v, "%d", nXType);
    } else if (KeyMatches(line, "#nYType", &v)) {
        ReadInt(v, "%d", nYType);
    } else if (KeyMatches(line, "#Xmin", &v)) {
        ReadDouble(v, Xmin);
    } else if (KeyMatches(line, "#Xmax", &v)) {
        ReadDouble(v, Xmax);
    } else if (KeyMatches(line, "#Ymin", &v)) {
        ReadDouble(v, Ymin);
    } else if (KeyMatches(line, "#Ymax", &v)) {
        ReadDouble(v, Ymax);
    } else if (KeyMatches(line, "#nAFlagX", &v)) {
        ReadInt(v, "%d", nAFlagX);
    } else if (KeyMatches(line, "#nAFlagY", &v)) {
        ReadInt(v, "%d", nAFlagY);
    } else if (KeyMatches(line, "#EditorFileName", &v)) {
        EditorFileName = v;
    } else if (KeyMatches(line, "#sDrawTextColor", &v)) {
        ReadColor(v, sDrawTextColor);
    } else if (KeyMatches(line, "#sDrawGridColor", &v)) {
        ReadColor(v, sDrawGridColor);
    } else if (KeyMatches(line, "#sDrawAxiesColor", &v)) {
        ReadColor(v, sDrawAxiesColor);
    } else if (KeyMatches(line, "#sDrawBckgrdColor", &v)) {
        ReadColor(v, sDrawBckgrdColor);
    } else if (KeyMatches(line, "#sDrawPointColor", &v)) {
        int values[49];
        int read = 0;
        const char *p = v;
        while (read < 49) {
            // sscanf returns 1 even when the ';' after the number is missing; then %n isn't
            // reached and used stays -1, which ends the loop.
            int used = -1;
            if (std::sscanf(p, "%d;%n", &values[read], &used) != 1 || used < 0)
                break;
            ++read;
            p += used;
        }
        // The 49 numbers are the point colour and 16 groups of three: style 0 uses values 1 to 3,
        // style 15 uses 46 to 48. A shorter line gives just the point colour, so no line sets only
        // some of the styles.
        if (read == 49) {
            sDrawPointColor = values[0];
            for (int s = 0; s < kGraphStyleCount; ++s) {
                Styles[s].PointColor = values[0];
                Styles[s].Color = values[1 + 3 * s];
                Styles[s].PenStyle = values[2 + 3 * s];
                Styles[s].Width = values[3 + 3 * s];
            }
        } else if (read >= 1) {
            sDrawPointColor = values[0];
            for (GraphStyle &style : Styles)
                style.PointColor = values[0];
        }
    } else if (KeyMatches(line, "#sDrawTextFont", &v)) {
        const char *semicolon = std::strchr(v, ';');
        // A line with no ';', or with one right after the key, leaves the whole font as it was.
        if (!semicolon || semicolon == v)
            return;
        LOGFONT &f = sDrawTextFont;
        const char *faceStart = v[0] ? v + 1 : v;
        size_t faceLength = semicolon > faceStart ? static_cast<size_t>(semicolon - faceStart) : 0;
        if (faceLength > LF_FACESIZE - 1)
            faceLength = LF_FACESIZE - 1;
        // Zeroing first closes the name, since at most LF_FACESIZE - 1 bytes are copied over it.
        std::memset(f.lfFaceName, 0, sizeof f.lfFaceName);
        std::memcpy(f.lfFaceName, faceStart, faceLength);
        // The numbers start as the current font's, so a line that ends early changes only the
        // fields it holds. The locals also give sscanf the types its formats need.
        long height = f.lfHeight, width = f.lfWidth, escapement = f.lfEscapement;
        long orientation = f.lfOrientation, weight = f.lfWeight;
        int italic = f.lfItalic, underline = f.lfUnderline, strikeOut = f.lfStrikeOut, quality = f.lfQuality;
        std::sscanf(semicolon + 1, "%ld;%ld;%ld;%ld;%ld;%d;%d;%d;%d;", &height, &width, &escapement, &orientation,
                    &weight, &italic, &underline, &strikeOut, &quality);
        f.lfHeight = height;
        f.lfWidth = width;
        f.lfEscapement = escapement;
        f.lfOrientation = orientation;
        f.lfWeight = weight;
        f.lfItalic = static_cast<BYTE>(italic);
        f.lfUnderline = static_cast<BYTE>(underline);
        f.lfStrikeOut = static_cast<BYTE>(strikeOut);
        f.lfQuality = static_cast<BYTE>(quality);
    }
}

void CUMXSMATDoc::ApplyText(const std::string &text, char separator, bool lastPieceToo)
{
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(separator, start);
        // A last piece without a separator may have been cut by the profile limit: "#Xmax 1250"
        // cut to "#Xmax 12" would set a wrong range, so it is dropped unless the caller asks for
        // it.
        if (end == std::string::npos && !lastPieceToo)
            break;
        const size_t stop = end == std::string::npos ? text.size() : end;
        std::string piece = Clip(text.substr(start, stop - start), kGraphMaxLine);
        std::vector<char> line(piece.begin(), piece.end());
        line.push_back(0);
        ParseParameterLine(line.data());
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

void CUMXSMATDoc::LoadDefaultParameters()
{
    std::string value;
    if (ProfileLookup(m_Kind.ParameterSection(), m_Kind.ParameterSection(), value))
        ApplyText(Clip(value, kMaxProfileCopy), '\x01', false);
}

void CUMXSMATDoc::ReadParameters()
{
    FILE *file = OpenInputFileNoCase(m_strPathName.c_str(), "r", nullptr);
    if (file) {
        std::vector<char> line(kGraphLineBuffer);
        while (std::fgets(line.data(), kGraphLineBuffer, file))
            ParseParameterLine(line.data());
        std::fclose(file);
    }
    ApplyPointColor();
}

// ---------------------------------------------------------------- saving

int CUMXSMATDoc::Save()
{
    const std::string &path = m_strPathName;
    std::vector<std::string> pieces;
    // Piece 0 is the header with the parameters, piece 1 the data comments, and curve i is piece i
    // + 2. The error messages below depend on this order.
    pieces.push_back(std::string(m_Kind.magic) + "\n" + kParametersComment + "\n" + ParameterBlock("\n"));

    std::string copy;
    // The line feeds become '\x01', the separator LoadDefaultParameters splits at. This copy is
    // made before the file is written and doesn't depend on whether that succeeds.
    for (char c : ParameterBlock("\n"))
        copy += c == '\n' ? '\x01' : c;
    ProfileStore(m_Kind.ParameterSection(), m_Kind.ParameterSection(), Clip(copy, kMaxProfileCopy).c_str());

    pieces.push_back(FormatText(kDataComments, path.c_str(), m_Kind.dataTitle, m_Kind.columnTitle));
    for (GraphRecord &record : Graphs) {
        // Names starting with Error_ are set by a failed read; the file name replaces them so that
        // the message isn't saved as the curve's name.
        if (record.GraphicsName.empty() || record.GraphicsName.compare(0, 6, "Error_") == 0)
            record.GraphicsName = record.TFileName;
        // A blank stays: the name is quoted, and the file it names is still
        // found when the document is read again.
        for (std::string *text : {&record.GraphicsName, &record.TFileName}) {
            // A line feed would split the curve line in two. The cleaned text goes back into the
            // record, so Save also changes the curves in memory.
            std::string kept;
            for (char c : *text)
                if (c != '\t' && c != '\n')
                    kept += c;
            *text = kept;
        }
        pieces.push_back(FormatText("%s %s %d %d %d %d %d\n", CurveLineToken(record.TFileName).c_str(),
                                    CurveLineToken(record.GraphicsName).c_str(), record.DrawFlag, record.Input1,
                                    record.Mod1, record.Input2, record.Mod2));
    }

    const int result = WritePieces(path, pieces);
    if (result == kWritten)
        return 0;
    if (result == kOpenFailed)
        SetError(FormatText("when open file for write %s", path.c_str()).c_str());
    else if (result == 0)
        SetError(FormatText("when write in data file %s", path.c_str()).c_str());
    else if (result == 1 || result == kCommitFailed)
        SetError(FormatText("when write data file %s", path.c_str()).c_str());
    else
        SetError(FormatText("when write line number %d in data file %s", result - 2, path.c_str()).c_str());
    return 1;
}

// Appends a curve line to the file on disk; Graphs isn't touched, so the curve needs a
// LoadGraphics to show. path comes back relative to the document where the two share a beginning,
// and unchanged if the document can't be opened.
void CUMXSMATDoc::AddDataFile(std::string &path)
{
    const std::string original = path;
    FILE *file = OpenFileNoCase(m_strPathName.c_str(), "a");
    if (!file) {
        SetError(FormatText("when open file for add %s to %s", original.c_str(), m_strPathName.c_str()).c_str());
        return;
    }
    MakeRelativePath(path);
    const size_t separator = LastSeparator(path);
    const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    // The line feed in front starts a new line even if the document's last line has none.
    const bool written = std::fprintf(file, "\n!New S_Matrix file was add.\n%s %s 1 1 1 1 1\n",
                                      CurveLineToken(path).c_str(), CurveLineToken(name).c_str())
                         >= 0;
    if (std::fclose(file) != 0 || !written)
        SetError(FormatText("when write line number %s in data file %s", original.c_str(), m_strPathName.c_str())
                     .c_str());
}

// Compares whole components, without the last of each, and steps up once for each document folder
// left over. From "/w/p/doc", "/w/q/s.dat" shares "/" and "w", so one "../" is put before
// "q/s.dat". The path stays as it is when either side has just one component or the first ones
// differ, as with a relative path and an absolute document.
void CUMXSMATDoc::MakeRelativePath(std::string &path) const
{
    const std::vector<PathPart> document = SplitPath(m_strPathName);
    const std::vector<PathPart> target = SplitPath(path);
    const size_t a = document.empty() ? 0 : document.size() - 1;
    const size_t j = target.empty() ? 0 : target.size() - 1;
    const size_t limit = std::min(a, j);
    if (limit == 0)
        return;
    size_t equal = 0;
    while (equal < limit && document[equal].text == target[equal].text)
        ++equal;
    if (equal == 0)
        return;
    std::string relative;
    for (size_t k = equal; k < a; ++k)
        relative += "../";
    relative += path.substr(target[equal].start);
    path = Clip(relative, kGraphMaxLine);
}

// Call this after m_strPathName has its new value, because MakeRelativePath works from it. With a
// document moved from /w/a to /w/b, "s.dat" becomes "/w/a/s.dat" and then "../a/s.dat". Only the
// records change; Save writes them.
void CUMXSMATDoc::RebasePaths(const char *oldPath)
{
    if (!oldPath || !oldPath[0])
        return;
    const std::string old = oldPath;
    const size_t separator = LastSeparator(old);
    if (separator == std::string::npos)
        return;
    const std::string oldFolder = old.substr(0, separator + 1);
    for (GraphRecord &record : Graphs) {
        if (record.TFileName.empty() || record.TFileName[0] == '{')
            continue;
        std::string name = record.TFileName;
        if (!IsAbsoluteName(name.c_str())) {
            // A joined name over the limit would be cut to a different path, so the old name is
            // kept.
            if (oldFolder.size() + name.size() > static_cast<size_t>(kGraphMaxLine))
                continue;
            name = oldFolder + name;
        }
        MakeRelativePath(name);
        record.TFileName = Clip(name, kGraphMaxLine);
    }
}

// ---------------------------------------------------------------- editor

bool CUMXSMATDoc::OpenInEditor(const char *editor)
{
    const char *e = editor ? editor : "";
    while (*e == ' ' || *e == '\t')
        ++e;
    const std::string document = m_strPathName.empty() ? m_strTitle : m_strPathName;
    struct stat info;
    const bool quoted = e[0] == '"';
    const bool exists = ::stat(e, &info) == 0;
    std::string command;
    // An editor text that as a whole names an existing file may hold blanks and gets quotes. Any
    // other is taken as a command, so "vim -R" keeps its argument apart.
    if (quoted || !exists)
        command = std::string(e) + " \"" + document + "\"";
    else
        command = "\"" + std::string(e) + "\" \"" + document + "\"";
    return RunInDocumentFolder(Clip(command, kGraphMaxLine).c_str());
}

bool CUMXSMATDoc::RunInDocumentFolder(const char *commandLine)
{
    std::vector<char> command(commandLine, commandLine + std::strlen(commandLine));
    command.push_back(0);
    const std::string folder = Folder();
    STARTUPINFO startup{sizeof(STARTUPINFO)};
    const bool started = CreateProcess(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                                       &startup, &ProcessInfo);
    if (started) {
        // Nothing waits for the editor: both handles are closed at once and the program runs on.
        // ProcessInfo is then emptied so that closed handles aren't used again.
        CloseHandle(ProcessInfo.hProcess);
        CloseHandle(ProcessInfo.hThread);
    }
    ProcessInfo = PROCESS_INFORMATION{};
    return started;
}

std::string CUMXSMATDoc::UserEditor()
{
    std::string editor;
    // An empty entry counts as none, so SetUserEditor(nullptr), which stores "", brings back the
    // default.
    if (ProfileLookup(kUserEditorSection, kUserEditorKey, editor) && !editor.empty())
        return editor;
    return kDefaultEditor;
}

bool CUMXSMATDoc::SetUserEditor(const char *editor)
{
    return ProfileStore(kUserEditorSection, kUserEditorKey, editor ? editor : "");
}

bool CUMXSMATDoc::EditDocument()
{
    return OpenInEditor(UserEditor().c_str());
}

// ---------------------------------------------------------------- loading

int CUMXSMATDoc::CheckFilesChanged()
{
    // Stores each new time as it finds it, so a change is reported once. Hidden curves keep their
    // old time, and a change made meanwhile shows when they are drawn again.
    int changed = 0;
    const FILETIME documentTime = LastWriteTime(m_strPathName);
    if (!SameTime(documentTime, DocumentTime)) {
        DocumentTime = documentTime;
        changed = 1;
    }
    for (GraphRecord &record : Graphs) {
        if (!record.DrawFlag)
            continue;
        const FILETIME time = LastWriteTime(record.DataPath);
        if (!SameTime(time, record.FileTime)) {
            record.FileTime = time;
            changed = 1;
        }
    }
    return changed;
}

void CUMXSMATDoc::PrepareDocumentFile()
{
    // Three cases: an unnamed document gets its title as path and a bare header; a graph document
    // is left alone; another readable file is taken as data, and a document with a single curve
    // for it is written and becomes m_strPathName. Failures go to ErrorText, which LoadGraphics
    // tests.
    if (m_strPathName.empty()) {
        m_strPathName = m_strTitle;
        const int result = WritePieces(m_strPathName, {std::string(m_Kind.magic) + "\n" + kParametersComment + "\n"});
        if (result == kOpenFailed)
            SetError(FormatText("when open file for write %s", m_strPathName.c_str()).c_str());
        else if (result != kWritten)
            SetError(FormatText("when write data file %s", m_strPathName.c_str()).c_str());
        return;
    }
    bool special = false;
    FILE *file = OpenInputFileNoCase(m_strPathName.c_str(), "r", &special);
    if (!file) {
        SetError(special ? NotRegularFileText(m_strPathName.c_str()).c_str()
                         : FormatText("file not found %s", m_strPathName.c_str()).c_str());
        return;
    }
    std::fclose(file);
    if (IsGraphDocument(m_strPathName.c_str(), m_Kind))
        return;

    const std::string dataPath = m_strPathName;
    const size_t separator = LastSeparator(dataPath);
    // The curve names the data file without a folder, and MakeDataPath looks in the document's
    // folder, so MakeGraphDocumentName has to give a path in the folder of the data.
    const std::string dataName = separator == std::string::npos ? dataPath : dataPath.substr(separator + 1);
    const std::string document = MakeGraphDocumentName(dataPath, m_Kind);
    const std::string token = CurveLineToken(dataName);
    m_strPathName = document;
    const int result = WritePieces(
        document, {std::string(m_Kind.magic) + "\n" + kParametersComment + "\n"
                       + PreparedParameterBlock()
                       + FormatText(kDataComments, document.c_str(), m_Kind.dataTitle, m_Kind.columnTitle),
                   FormatText("%s %s 1 1 1 1 1\n", token.c_str(), token.c_str())});
    if (result == kOpenFailed)
        SetError(FormatText("when open file for write %s", document.c_str()).c_str());
    else if (result == 0 || result == kCommitFailed)
        SetError(FormatText("when write data file %s", document.c_str()).c_str());
    else if (result != kWritten)
        SetError(FormatText("when write in data file %s", document.c_str()).c_str());
}

// Gives -1 for an unreadable file, which LoadGraphics treats like 0. The cleaning and the test
// must stay the same as in ReadGraphicsLine, or curve n there would be another line than the one
// counted here.
int CUMXSMATDoc::CountCurveLines() const
{
    FILE *file = OpenInputFileNoCase(m_strPathName.c_str(), "r", nullptr);
    if (!file)
        return -1;
    std::vector<char> line(kGraphLineBuffer);
    int count = 0;
    while (std::fgets(line.data(), kGraphLineBuffer, file)) {
        CleanDataLine(line.data());
        if (IsCurveLine(line.data()))
            ++count;
    }
    std::fclose(file);
    return count;
}

void CUMXSMATDoc::LoadGraphics()
{
    ErrorText.clear();
    PrepareDocumentFile();
    if (!ErrorText.empty()) {
        const std::string error = ErrorText;
        FreeGraphics();
        ErrorText = error;
        return;
    }
    FreeGraphics();
    const int n = CountCurveLines();
    if (n <= 0) {
        SetError(kNoCurves);
        return;
    }
    AllocGraphics(n);
    for (int i = 0; i < n; ++i)
        ReadGraphicsLine(i);
    // Takes the first file times, so the next check compares with what was just read.
    CheckFilesChanged();
}

// Reads the document from its start for each curve, so n curves take n passes. A missing line,
// possible if the file shrank after the count, sets the error and leaves the record without
// samples.
void CUMXSMATDoc::ReadGraphicsLine(int n)
{
    GraphRecord &record = Graphs[static_cast<size_t>(n)];
    const size_t separator = LastSeparator(m_strPathName);
    record.DataPath = separator == std::string::npos ? std::string() : m_strPathName.substr(0, separator);

    bool special = false;
    FILE *file = OpenInputFileNoCase(m_strPathName.c_str(), "r", &special);
    if (!file) {
        SetError(special ? NotRegularFileText(m_strPathName.c_str()).c_str()
                         : FormatText("when open file %s", m_strPathName.c_str()).c_str());
        return;
    }
    std::vector<char> line(kGraphLineBuffer);
    int found = 0;
    bool reached = false;
    while (std::fgets(line.data(), kGraphLineBuffer, file)) {
        CleanDataLine(line.data());
        if (!IsCurveLine(line.data()))
            continue;
        if (found++ == n) {
            reached = true;
            break;
        }
    }
    std::fclose(file);
    if (!reached) {
        SetError(FormatText("when read line number %d in data file %s", found, m_strPathName.c_str()).c_str());
        return;
    }
    CurveLine curve;
    ParseCurveLine(line.data(), curve);
    record.TFileName = curve.TFileName;
    record.GraphicsName = curve.GraphicsName;
    record.DrawFlag = curve.DrawFlag;
    record.Input1 = curve.Input1;
    record.Mod1 = curve.Mod1;
    record.Input2 = curve.Input2;
    record.Mod2 = curve.Mod2;
    if (IsFormulaName(record.TFileName))
        ReadExpressionGraph(n, record.TFileName);
    else
        ReadDataFile(n, record.TFileName, record.Count, record.X, record.Values);
}

void CUMXSMATDoc::ReadDataFile(int n, const std::string &name, int &count, std::vector<double> &x,
                               std::vector<SmtComplex> &values)
{
    // count, x and values belong to the record for a plain curve and to the expression for a
    // formula, while n names the record that takes the path and the error in both cases.
    GraphRecord &record = Graphs[static_cast<size_t>(n)];
    if (!MakeDataPath(n, name)) {
        count = 0;
        return;
    }
    ReadDataColumns(n, count, x, values);
    if (count <= 0) {
        record.GraphicsName = Clip("Error_when_read_" + name, kGraphMaxLine);
        NoteReadProblem(n, name, record.Problem);
    }
}

void CUMXSMATDoc::NoteReadProblem(int n, const std::string &name, const FileProblem &readerProblem)
{
    GraphRecord &record = Graphs[static_cast<size_t>(n)];
    // A file that can't be read at all explains more than what the parser noted, so it is asked
    // for first. readerProblem may be record.Problem itself; working on a local copy keeps it
    // intact until the last line. The name reported is the one written in the document, not the
    // resolved path.
    FileProblem problem = UnreadableFileProblem(record.DataPath.c_str());
    if (!problem.Found())
        problem = readerProblem;
    problem.File = name;
    record.Problem = problem;
}

bool CUMXSMATDoc::MakeDataPath(int n, const std::string &name)
{
    GraphRecord &record = Graphs[static_cast<size_t>(n)];
    const std::string path = IsAbsoluteName(name.c_str()) ? name : Folder() + "/" + name;
    if (path.size() > kMaxDataPath) {
        record.GraphicsName = "Error_file_name_too_long";
        record.Problem.File = name;
        record.Problem.Set(0, "the file name is too long");
        return false;
    }
    record.DataPath = path;
    return true;
}

void CUMXSMATDoc::ReadDataColumns(int n, int &count, std::vector<double> &x, std::vector<SmtComplex> &values)
{
    GraphRecord &record = Graphs[static_cast<size_t>(n)];
    // Ports count from 1, and a smaller number becomes 1. Mod1 and Mod2 are held to 0 or 1, so -3
    // gives 0 and 7 gives 1.
    if (record.Input1 < 1)
        record.Input1 = 1;
    record.Mod1 = record.Mod1 < 0 ? 0 : record.Mod1 > 1 ? 1 : record.Mod1;
    record.Mod2 = record.Mod2 < 0 ? 0 : record.Mod2 > 1 ? 1 : record.Mod2;
    record.Input2 = 1;
    record.Frequency = 1e10;
    // Set before the file is opened, so both early returns below report no samples; x and values
    // are replaced only by the swap at the end.
    count = 0;

    // Binary mode: a CR before the line feed ends a number like the line
    // feed does, and the text-mode filter would cost a third of the time on
    // a long signal.
    bool special = false;
    FILE *file = OpenInputFileNoCase(record.DataPath.c_str(), "rb", &special);
    if (!file) {
        if (special)
            SetError(NotRegularFileText(record.DataPath.c_str()).c_str());
        return;
    }
    std::vector<char> streamBuffer(1 << 20);
    // setvbuf has to come before the first read, and streamBuffer has to live until fclose.
    std::setvbuf(file, streamBuffer.data(), _IOFBF, streamBuffer.size());
    CTtoSLocaleScope locale;
    const int group = record.Input1 - 1;
    const bool scattered = record.Mod1 != 0;
    std::vector<double> times;
    std::vector<SmtComplex> samples;
    times.reserve(kInitialSamples);
    samples.reserve(kInitialSamples);
    std::vector<char> buffer(kSignalLineBuffer);
    char *line = buffer.data();
    const char *lineEnd = line + buffer.size();
    // Where the first sample line that gave nothing stands, for the message
    // when no line gives a sample.
    int lineNumber = 0;
    int firstUnread = 0;
    while (std::fgets(line, kSignalLineBuffer, file)) {
        ++lineNumber;
        if (!IsDataRow(line)) {
            // A frequency line sets both the record's value and the document's, so with several
            // files the last one read counts for the document.
            if (std::strncmp(line, kSignalFreqHeader, kSignalFreqHeaderLength) == 0) {
                double frequency = 0;
                if (std::sscanf(line + kSignalFreqHeaderLength, "%lg", &frequency) == 1) {
                    Frequency = frequency;
                    record.Frequency = frequency;
                }
            }
            continue;
        }
        const char *p = line;
        double t = 0, up = 0, uo = 0;
        // A row begins with a whole number that is dropped and then the time. The port's group,
        // looked up from the start of the line, holds another dropped number and two values.
        bool read = ScanInt(p) && ScanDouble(p, lineEnd, t);
        if (read) {
            p = FindPortGroup(line, group);
            read = ScanInt(p) && ScanDouble(p, lineEnd, up) && ScanDouble(p, lineEnd, uo);
        }
        if (!read) {
            if (firstUnread == 0)
                firstUnread = lineNumber;
            continue;
        }
        // The arrays grow by doubling from 4096 samples.
        if (times.size() == times.capacity()) {
            times.reserve(times.capacity() * 2);
            samples.reserve(samples.capacity() * 2);
        }
        times.push_back(t);
        // Mod1 picks the second value of the group instead of the first: Input1 = 2 with Mod1 = 1
        // takes the second value of group 1, counted from 0. The samples are real, so the
        // imaginary part is 0.
        samples.push_back(SmtComplex{scattered ? uo : up, 0});
    }
    std::fclose(file);
    if (times.empty()) {
        if (firstUnread > 0)
            record.Problem.Set(firstUnread, FormatText("no sample of port %d can be read here", record.Input1));
        else
            record.Problem.Set(0, "no line holds a signal sample (sample lines begin with a blank)");
        return;
    }
    x.swap(times);
    values.swap(samples);
    count = static_cast<int>(x.size());
}

void CUMXSMATDoc::ReadExpressionGraph(int n, const std::string &text)
{
    GraphRecord &record = Graphs[static_cast<size_t>(n)];
    // The record keeps the expression, whose slots hold the samples of the referenced files. A
    // failure below puts a message in GraphicsName and returns before record.X and record.Count
    // are set.
    record.Expression = std::make_unique<CUMXGrExpression>(text.c_str());
    CUMXGrExpression &expression = *record.Expression;
    if (expression.Parse()) {
        record.GraphicsName = Clip("Error_expression_absent_or_bad_file_name_" + text, kGraphMaxLine);
        return;
    }
    for (int i = 0; i < expression.FileCount(); ++i) {
        int *count = expression.CountSlot(i);
        std::vector<double> *x = expression.FrequencySlot(i);
        std::vector<SmtComplex> *values = expression.ValueSlot(i);
        if (!count || !x || !values) {
            record.GraphicsName = Clip("Error_expression_memory_allocation_error_" + text, kGraphMaxLine);
            return;
        }
        ReadDataFile(n, expression.FileName(i), *count, *x, *values);
        // One missing file stops the whole formula, since a sample can be evaluated only when each
        // file has it.
        if (*count <= 0) {
            record.GraphicsName = Clip(std::string("Error_when_read_file_") + expression.FileName(i), kGraphMaxLine);
            return;
        }
    }
    if (!expression.SameFrequencies()) {
        record.GraphicsName = Clip("Error_expression_different_freq_array_" + text, kGraphMaxLine);
        return;
    }
    // The x values agree by now, so any file's would do. Parse refuses a formula without
    // references, so last is at least 0.
    const int last = expression.FileCount() - 1;
    record.X = *expression.FrequencySlot(last);
    record.Count = *expression.CountSlot(last);
    record.Values.clear();
    // Without stored values Count and X are still set but Values is empty, so code that reads
    // Values has to check its size.
    if (!ExpressionCarriesValues())
        return;
    record.Values.assign(static_cast<size_t>(record.Count), SmtComplex{});
    // The frequency check gives all files this count, so RealValue finds each sample k. Each call
    // builds and evaluates the formula text anew.
    for (int k = 0; k < record.Count; ++k)
        record.Values[static_cast<size_t>(k)] = SmtComplex{expression.RealValue(k), 0};
}
