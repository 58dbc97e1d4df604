// The S-matrix viewer's graph document: the shared graph document with its
// own magic and extensions, a user frequency axis, and curves that are
// S-parameters read from S-matrix and S-parameter files.
#pragma once

#include "sparameterfile.h"
#include "umxsmatdoc.h"

#include <string>

// "#UMXSMAT", soc / $OC, "UMXSMAT"; the parameter copy in the profile under
// "#UMXGROTS" as in the other viewers.
const GraphDocumentKind &SMatrixDocumentKind();

// Splits "*i1;m1;i2;m2;*name": the four numbers (all -1 without a whole
// prefix) and the bare name (the whole text without a second star).
void ParseSParameterSelector(const std::string &text, SParameterSelector &selector, std::string &bareName);

class CSMatrixDoc : public CUMXSMATDoc
{
public:
    CSMatrixDoc();

    void ParseParameterLine(char *line) override;
    int Save() override;
    std::string ParameterBlock(const char *lineEnd) const override;

    // The user axis shows each frequency in hertz times this factor.
    double dXAxiesUnit = 0.0;
    std::string dXAxiesName;

protected:
    std::string PreparedParameterBlock() const override;
    void ReadDataFile(int n, const std::string &name, int &count, std::vector<double> &x,
                      std::vector<SmtComplex> &values) override;
    void ReadExpressionGraph(int n, const std::string &text) override;
    bool ExpressionCarriesValues() const override { return false; }
};
