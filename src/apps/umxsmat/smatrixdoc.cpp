/*
 * Reads and writes the S-matrix flavour of the graph document. Parameter lines for the user axis
 * are taken here and the others passed to the base class; saving puts the two user-axis lines
 * ahead of the base block. For a data curve, ReadDataFile splits an optional selector prefix from
 * the name, falls back on the record's own numbers, reads the samples and stores the numbers that
 * worked.
 */
#include "smatrixdoc.h"

#include "filenocase.h"
#include "umxliberror.h"
#include "umxttoslocale.h"

#include <cstdio>
#include <cstring>

namespace {

const char kAxisName[] = "#dXAxiesName";
const char kAxisUnit[] = "#dXAxiesUnit";
// Both keys are twelve characters long, counting the #, so one length serves the comparison and
// finds the value after either key.
const size_t kAxisKeyLength = 12;

}  // namespace

const GraphDocumentKind &SMatrixDocumentKind()
{
    static const GraphDocumentKind kind = {"#UMXSMAT",
                                           "soc",
                                           "$OC",
                                           "UMXSMAT",
                                           "!Data file for draw S-matrix graphics",
                                           "!SFileName GraphicsName DrawFlag Input1 Mod1 Input2 Mod2",
                                           "#UMXGROTS"};
    return kind;
}

void ParseSParameterSelector(const std::string &text, SParameterSelector &selector, std::string &bareName)
{
    // Preset to -1, so an early return or an incomplete prefix reports no selector.
    selector = SParameterSelector{-1, -1, -1, -1};
    bareName = text;
    if (text.empty() || text[0] != '*')
        return;
    // Searching from index 1 skips the opening star. In *2;1;1;1;*a.s2p the second star is at 9,
    // so the numbers are 2;1;1;1; and the bare name is a.s2p.
    const size_t second = text.find('*', 1);
    if (second == std::string::npos)
        return;
    bareName = text.substr(second + 1);
    const std::string numbers = text.substr(1, second - 1);
    SParameterSelector read;
    // sscanf counts conversions only, so the last semicolon may be missing. With fewer than four
    // numbers the selector stays at -1, although the prefix has already been cut from the name.
    if (std::sscanf(numbers.c_str(), "%d;%d;%d;%d;", &read.Input1, &read.Mod1, &read.Input2, &read.Mod2) == 4)
        selector = read;
}

CSMatrixDoc::CSMatrixDoc() : CUMXSMATDoc(SMatrixDocumentKind()) {}

void CSMatrixDoc::ParseParameterLine(char *line)
{
    CleanDataLine(line);
    if (std::strncmp(line, kAxisName, kAxisKeyLength) == 0) {
        // The blank after the key stays part of the name.
        dXAxiesName = line + kAxisKeyLength;
        return;
    }
    if (std::strncmp(line, kAxisUnit, kAxisKeyLength) == 0) {
        CTtoSLocaleScope locale;
        double factor = 0;
        // A value that cannot be read leaves the earlier factor in place.
        if (std::sscanf(line + kAxisKeyLength, "%lg", &factor) == 1)
            dXAxiesUnit = factor;
        return;
    }
    CUMXSMATDoc::ParseParameterLine(line);
}

std::string CSMatrixDoc::ParameterBlock(const char *lineEnd) const
{
    CTtoSLocaleScope locale;
    return FormatText("%s %lg%s%s %s%s", kAxisUnit, dXAxiesUnit, lineEnd, kAxisName, dXAxiesName.c_str(), lineEnd)
           + CUMXSMATDoc::ParameterBlock(lineEnd);
}

int CSMatrixDoc::Save()
{
    // The document has one marker colour; it overwrites the colour in every style before the base
    // class saves.
    for (GraphStyle &style : Styles)
        style.PointColor = static_cast<int>(sDrawPointColor);
    return CUMXSMATDoc::Save();
}

// Holds nine parameters and leaves out the user axis. The conversions go with the arguments by
// position: three integers, four doubles, two integers.
std::string CSMatrixDoc::PreparedParameterBlock() const
{
    CTtoSLocaleScope locale;
    return FormatText("%s %d\n%s %d\n%s %d\n%s %lg\n%s %lg\n%s %lg\n%s %lg\n%s %d\n%s %d\n", "#PointDrawFlag",
                      PointDrawFlag, "#nXType", nXType, "#nYType", nYType, "#Xmin", Xmin, "#Xmax", Xmax, "#Ymin",
                      Ymin, "#Ymax", Ymax, "#nAFlagX", nAFlagX, "#nAFlagY", nAFlagY);
}

void CSMatrixDoc::ReadDataFile(int n, const std::string &name, int &count, std::vector<double> &x,
                               std::vector<SmtComplex> &values)
{
    GraphRecord &record = Graphs[static_cast<size_t>(n)];
    SParameterSelector selector;
    std::string bareName;
    ParseSParameterSelector(name, selector, bareName);
    // One negative number discards the whole prefix, and the four numbers stored with the curve
    // are used together instead.
    if (selector.Input1 < 0 || selector.Mod1 < 0 || selector.Input2 < 0 || selector.Mod2 < 0)
        selector = SParameterSelector{record.Input1, record.Mod1, record.Input2, record.Mod2};
    if (!MakeDataPath(n, bareName)) {
        count = 0;
        return;
    }
    FileProblem problem;
    ReadSParameterFile(selector, record.DataPath.c_str(), values, x, count, &problem);
    // On failure the graph name carries the error, cut to kGraphMaxLine, and the record keeps its
    // previous selector numbers.
    if (count < 1) {
        record.GraphicsName = "Error_when_read_" + name;
        if (record.GraphicsName.size() > static_cast<size_t>(kGraphMaxLine))
            record.GraphicsName.resize(static_cast<size_t>(kGraphMaxLine));
        NoteReadProblem(n, bareName, problem);
        // The document's error line names a special file, as for every
        // other data file.
        if (record.Problem.NotRegular)
            SetError(NotRegularFileText(record.DataPath.c_str()).c_str());
        return;
    }
    // A prefix's numbers become the line's own at the next Save.
    record.Input1 = selector.Input1;
    record.Mod1 = selector.Mod1;
    record.Input2 = selector.Input2;
    record.Mod2 = selector.Mod2;
}

void CSMatrixDoc::ReadExpressionGraph(int n, const std::string &text)
{
    // A text beginning with two braces becomes an error name and never reaches the base class, so
    // no expression is read from it.
    if (text.compare(0, 2, "{{") == 0) {
        std::string error = "Error_expression_double_braces_write_one_pair_{...}_" + text;
        if (error.size() > static_cast<size_t>(kGraphMaxLine))
            error.resize(static_cast<size_t>(kGraphMaxLine));
        Graphs[static_cast<size_t>(n)].GraphicsName = error;
        return;
    }
    CUMXSMATDoc::ReadExpressionGraph(n, text);
}
