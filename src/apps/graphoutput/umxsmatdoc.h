// The graph document of one viewer window: plot parameters and the curves,
// each read from a port-signal file or computed from a formula over such
// files. Reads and writes the graph-document format.
#pragma once

#include "cdocument.h"
#include "filetime.h"
#include "gditypes.h"
#include "graphdocumentformat.h"
#include "graphrecord.h"
#include "processstart.h"

#include <string>
#include <vector>

class CUMXSMATDoc : public CDocument
{
public:
    explicit CUMXSMATDoc(const GraphDocumentKind &kind = UmxsigDocumentKind());
    ~CUMXSMATDoc() override;
    CUMXSMATDoc(const CUMXSMATDoc &) = delete;
    CUMXSMATDoc &operator=(const CUMXSMATDoc &) = delete;

    BOOL OnNewDocument() override { return TRUE; }
    BOOL SaveModified() override { return TRUE; }

    const GraphDocumentKind &Kind() const { return m_Kind; }

    void InitGraphStyles();
    virtual void LoadGraphics();
    virtual void ReadParameters();
    void LoadDefaultParameters();
    // Cleans the line in place and applies it when it is a parameter line.
    virtual void ParseParameterLine(char *line);
    // 0 written, 1 failed (ErrorText says why; the old file stays whole).
    virtual int Save();
    int CheckFilesChanged();
    // Appends a curve line; path is left holding the relative path.
    void AddDataFile(std::string &path);
    void RebasePaths(const char *oldPath);
    void MakeRelativePath(std::string &path) const;
    // False when the program could not be started.
    bool OpenInEditor(const char *editor);
    bool RunInDocumentFolder(const char *commandLine);
    void ApplyPointColor();
    void SetError(const char *text);
    // What the last load could not read: the document's own failure, then
    // each drawn curve's data file; empty when all was read.
    std::vector<FileProblem> ReadProblems() const;
    virtual void FreeGraphics();
    virtual int AllocGraphics(int n);

    // Edit: starts the editor of the user's own choice on the document. The
    // document's "#EditorFileName" is kept but never run: a received
    // document must not choose what program starts. False when it could not
    // be started.
    bool EditDocument();
    static std::string UserEditor();
    static bool SetUserEditor(const char *editor);

    // The parameter lines of the file, each ended by lineEnd.
    virtual std::string ParameterBlock(const char *lineEnd) const;
    // The document's folder: its path up to the last separator ("." when it
    // has none).
    std::string Folder() const;

    int PointReduceFlag = 1;
    long long sDrawBckgrdColor = 0xFFFFFF;
    long long sDrawGridColor = 0;
    long long sDrawAxiesColor = 0;
    long long sDrawTextColor = 0;
    long long sDrawPointColor = 255;
    LOGFONT sDrawTextFont;
    std::string EditorFileName = "winword.exe";
    std::string ErrorText;
    int GraphCount = 0;
    std::vector<GraphRecord> Graphs;
    int nAFlagX = 1;
    int nAFlagY = 1;
    int PointDrawFlag = 0;
    int nYType = 0;
    int nXType = 0;
    double Xmin = 1.0;
    double Xmax = 10.0;
    double Ymin = 1.0;
    double Ymax = 1.2;
    FILETIME DocumentTime{0, 0};
    GraphStyle Styles[kGraphStyleCount];
    double Frequency = 1e10;
    PROCESS_INFORMATION ProcessInfo{};

protected:
    virtual void PrepareDocumentFile();
    // -1 when the document cannot be read.
    int CountCurveLines() const;
    virtual void ReadGraphicsLine(int n);
    // The parameter lines of a document made for a data file.
    virtual std::string PreparedParameterBlock() const { return std::string(); }
    virtual void ReadDataFile(int n, const std::string &name, int &count, std::vector<double> &x,
                              std::vector<SmtComplex> &values);
    // Curve n's data path from a file name; false (and the curve's error
    // name) when the path is too long.
    bool MakeDataPath(int n, const std::string &name);
    // Curve n gave no samples from the data file named so: the file's own
    // failure (cannot be opened, empty) when it has one, else the reader's.
    void NoteReadProblem(int n, const std::string &name, const FileProblem &readerProblem);
    virtual void ReadDataColumns(int n, int &count, std::vector<double> &x, std::vector<SmtComplex> &values);
    virtual void ReadExpressionGraph(int n, const std::string &text);
    // A formula curve keeps its evaluated values; false: only its x values.
    virtual bool ExpressionCarriesValues() const { return true; }

private:
    void ApplyText(const std::string &text, char separator, bool lastPieceToo);

    const GraphDocumentKind &m_Kind;
};
