// The pattern viewer's graph document: the shared graph document whose curve
// lines name emitter files. Each curve owns one emitter array; its samples
// are the array's normalised pattern over the document's angle range.
#pragma once

#include "c2darray.h"
#include "patternprogress.h"
#include "umxsmatdoc.h"

#include <memory>
#include <vector>

// "#UMXGROTS", dop / $op, "UMX_PAT".
const GraphDocumentKind &PatternDocumentKind();

class CPatternDoc : public CUMXSMATDoc
{
public:
    CPatternDoc();
    ~CPatternDoc() override;

    void FreeGraphics() override;
    int AllocGraphics(int n) override;

    // Reads curve n's emitter file and computes its pattern over the range;
    // count stays 0 on any error.
    void ReadPatternCurve(int n, int *input1, int *mod1, int *input2, int *mod2, const char *file,
                          std::vector<SmtComplex> &values, std::vector<double> &x, int *count);
    // Every curve again for the current range, from the arrays already read.
    // GUI thread, never while a calculation runs.
    void RecalculatePatterns();

    // #Xmin, #Xmax in radians: degrees converted when the x kind is 1.
    double AngleFrom() const;
    double AngleTo() const;

    int ArrayCount() const { return static_cast<int>(Arrays.size()); }
    // Null for an index outside the curves.
    const c2DArray *Array(int n) const;

    // Read by the progress display from any thread.
    PatternProgress Progress;

protected:
    void PrepareDocumentFile() override;
    void ReadDataFile(int n, const std::string &name, int &count, std::vector<double> &x,
                      std::vector<SmtComplex> &values) override;
    bool ExpressionCarriesValues() const override { return false; }

private:
    void FreeArrays();
    void NormaliseSelectors(int n, int *input1, int *mod1, int *input2, int *mod2);
    // Copies array n's table into the slots; false when it has none.
    bool TakeTable(int n, std::vector<SmtComplex> &values, std::vector<double> &x, int *count);
    std::string ErrorName(int n, const std::string &name) const;

    std::vector<std::unique_ptr<c2DArray>> Arrays;
    int nCurrentCurve = 0;
};
