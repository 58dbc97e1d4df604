/*
 * Turns emitter files into curves of a graph document. AllocGraphics makes one array per curve,
 * with the same index as its graph record; ReadDataFile then has that array read its file,
 * calculate over the document's angle range and copy its table into the record.
 * RecalculatePatterns repeats only the calculation and the copy, using the arrays already in
 * memory. Failures show as a zero count and an error text in the curve's name. All arrays report
 * to the one Progress member, so it has to outlive them.
 */
#include "patterndoc.h"

#include "c2darrayconstants.h"
#include "filenocase.h"
#include "umxliberror.h"

#include <cctype>
#include <cstdio>

namespace {

const size_t kMaxName = 9999;

std::string Clipped(std::string text, size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// The case of the letters does not matter, and a bare ".tos" with nothing before it is refused by
// the length test. The casts are needed because tolower is undefined for negative char values.
bool EndsWithTos(const std::string &path)
{
    if (path.size() <= 4)
        return false;
    const char *end = path.c_str() + path.size() - 4;
    return end[0] == '.' && std::tolower(static_cast<unsigned char>(end[1])) == 't'
           && std::tolower(static_cast<unsigned char>(end[2])) == 'o'
           && std::tolower(static_cast<unsigned char>(end[3])) == 's';
}

}  // namespace

const GraphDocumentKind &PatternDocumentKind()
{
    static const GraphDocumentKind kind = {"#UMXGROTS", "dop", "$op", "UMX_PAT"};
    return kind;
}

CPatternDoc::CPatternDoc() : CUMXSMATDoc(PatternDocumentKind()) {}

CPatternDoc::~CPatternDoc()
{
    // Freed here by hand because the vector's own destructor does not promise the last-to-first
    // order.
    FreeArrays();
}

const c2DArray *CPatternDoc::Array(int n) const
{
    if (n < 0 || n >= ArrayCount())
        return nullptr;
    return Arrays[static_cast<size_t>(n)].get();
}

void CPatternDoc::FreeArrays()
{
    // Last to first: each array removes its pattern table as it goes.
    while (!Arrays.empty())
        Arrays.pop_back();
}

void CPatternDoc::FreeGraphics()
{
    CUMXSMATDoc::FreeGraphics();
    nCurrentCurve = 0;
    Progress.Reset();
    FreeArrays();
}

// Replaces any earlier arrays. A negative n makes none and is reported to Progress as 0 curves.
int CPatternDoc::AllocGraphics(int n)
{
    FreeArrays();
    for (int i = 0; i < n; ++i) {
        Arrays.push_back(std::make_unique<c2DArray>());
        Arrays.back()->SetProgress(&Progress);
    }
    const int result = CUMXSMATDoc::AllocGraphics(n);
    // A curve has no points until its file has been read, and the view gives no room to a curve
    // whose count is 0.
    for (GraphRecord &record : Graphs)
        record.Count = 0;
    Progress.SetCurveCount(n > 0 ? n : 0);
    return result;
}

double CPatternDoc::AngleFrom() const
{
    // With x kind 1, a limit of -90 becomes about -1.5708; for the other kinds the limit is passed
    // on as it stands.
    return nXType == 1 ? Xmin * patconst::kPi / 180 : Xmin;
}

double CPatternDoc::AngleTo() const
{
    return nXType == 1 ? Xmax * patconst::kPi / 180 : Xmax;
}

void CPatternDoc::PrepareDocumentFile()
{
    // Only a file that can really be opened is refused here; a missing one goes on to the base
    // class like any other path.
    if (!m_strPathName.empty() && EndsWithTos(m_strPathName)) {
        if (FILE *file = OpenInputFileNoCase(m_strPathName.c_str(), "r", nullptr)) {
            std::fclose(file);
            SetError(FormatText("%s is a document of UMXSIG (signals), not of UMX_PAT - open it in UMXSIG",
                                m_strPathName.c_str())
                         .c_str());
            return;
        }
    }
    CUMXSMATDoc::PrepareDocumentFile();
}

// Corrects the caller's values in place: an Input1 below 1 becomes 1, Input2 is always 1, and a
// Mod2 of -2 or 5 becomes 0 or 1. Mod1 also switches the array's sectors, so this has to run
// before the pattern is calculated.
void CPatternDoc::NormaliseSelectors(int n, int *input1, int *mod1, int *input2, int *mod2)
{
    if (*input1 <= 0)
        *input1 = 1;
    if (c2DArray *array = n >= 0 && n < ArrayCount() ? Arrays[static_cast<size_t>(n)].get() : nullptr)
        array->SetUseSectors(*mod1 != 0 ? 1 : 0);
    *input2 = 1;
    if (*mod2 < 0)
        *mod2 = 0;
    if (*mod1 > 1)
        *mod1 = 1;
    if (*mod2 > 1)
        *mod2 = 1;
}

// The index is not checked here; both callers do that. Amplitudes go into the real part and the
// imaginary part stays 0. With an empty table the slots and the count are left untouched.
bool CPatternDoc::TakeTable(int n, std::vector<SmtComplex> &values, std::vector<double> &x, int *count)
{
    const c2DArray &array = *Arrays[static_cast<size_t>(n)];
    const int m = array.GetAngleCount();
    if (m <= 0)
        return false;
    values.assign(static_cast<size_t>(m), SmtComplex{});
    x.assign(static_cast<size_t>(m), 0.0);
    for (int i = 0; i < m; ++i) {
        x[static_cast<size_t>(i)] = array.GetAngle(i);
        values[static_cast<size_t>(i)].re = array.GetAmplitude(i);
    }
    *count = m;
    return true;
}

// The array first reads the file, then calculates over the range, and its error state is tested
// after each step. The count is set only by TakeTable at the end, so an early return leaves it 0.
void CPatternDoc::ReadPatternCurve(int n, int *input1, int *mod1, int *input2, int *mod2, const char *file,
                                   std::vector<SmtComplex> &values, std::vector<double> &x, int *count)
{
    *count = 0;
    if (n < 0 || n >= ArrayCount())
        return;
    NormaliseSelectors(n, input1, mod1, input2, mod2);
    c2DArray &array = *Arrays[static_cast<size_t>(n)];
    const std::string base = Clipped(FormatText("%s~~tempDia", file), kMaxName);
    array.CalcToFile(file, base.c_str());
    if (array.IsError())
        return;
    array.CalcForDocument(AngleFrom(), AngleTo());
    if (array.IsError())
        return;
    if (!TakeTable(n, values, x, count))
        return;
    // Taken from the first array whichever curve was read, and converted from GHz to Hz: 3 becomes
    // 3e9.
    Frequency = Arrays[0]->GetFrequencyGHz() * 1e9;
}

std::string CPatternDoc::ErrorName(int n, const std::string &name) const
{
    const c2DArray *array = Array(n);
    if (array && array->IsError())
        return Clipped(FormatText("Error_when_read_%s:_%s", name.c_str(), array->GetError()), kMaxName);
    return Clipped("Error_when_read_" + name, kMaxName);
}

void CPatternDoc::ReadDataFile(int n, const std::string &name, int &count, std::vector<double> &x,
                               std::vector<SmtComplex> &values)
{
    count = 0;
    if (!MakeDataPath(n, name))
        return;
    // Set before the slow reading starts, so that the progress display names the curve being
    // worked on.
    nCurrentCurve = n;
    Progress.SetCurrentCurve(n);
    GraphRecord &record = Graphs[static_cast<size_t>(n)];
    ReadPatternCurve(n, &record.Input1, &record.Mod1, &record.Input2, &record.Mod2, record.DataPath.c_str(), values,
                     x, &count);
    // The count is the only sign of failure that comes back. The reason is put in the curve's
    // name, where the legend shows it, and also noted for the later report.
    if (count < 1) {
        record.GraphicsName = ErrorName(n, name);
        const c2DArray *array = Array(n);
        FileProblem reason;
        if (array && array->IsError())
            reason.Set(0, array->GetError());
        NoteReadProblem(n, name, reason);
    }
}

void CPatternDoc::RecalculatePatterns()
{
    for (int j = 0; j < GraphCount && j < ArrayCount(); ++j) {
        GraphRecord &record = Graphs[static_cast<size_t>(j)];
        // Cleared first, so a curve that fails below is left without points instead of with those
        // of the old range.
        record.Count = 0;
        NormaliseSelectors(j, &record.Input1, &record.Mod1, &record.Input2, &record.Mod2);
        c2DArray &array = *Arrays[static_cast<size_t>(j)];
        bool done = false;
        // An array already in error is not calculated again.
        if (!array.IsError()) {
            array.CalcForDocument(AngleFrom(), AngleTo());
            // A formula curve has no values of its own to refill.
            done = !array.IsError() && !record.Values.empty() && !record.X.empty()
                   && TakeTable(j, record.Values, record.X, &record.Count);
        }
        if (!done)
            record.GraphicsName = ErrorName(j, record.TFileName);
    }
}
