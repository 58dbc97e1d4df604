// One curve of a graph document and the curve-style templates it starts from.
#pragma once

#include "fileproblem.h"
#include "filetime.h"
#include "umxgrexpression.h"
#include "umxsmatrixfile.h"

#include <memory>
#include <string>
#include <vector>

struct GraphPoint
{
    int x = 0;
    int y = 0;
};

constexpr int kGraphStyleCount = 16;
constexpr int kMarkerPoints = 10;

struct GraphStyle
{
    int Color = 0;      // 0x00BBGGRR
    int PenStyle = 0;   // of the drawing context, 0 solid
    int Width = 50;     // logical units; styles other than solid draw with 1
    GraphPoint Marker[kMarkerPoints];
    int PointColor = 255;
    int MarkerPenStyle = 0;
    int MarkerPenWidth = 10;
};

// The 16 built-in templates.
const GraphStyle &DefaultGraphStyle(int index);

struct GraphRecord
{
    int Count = 0;
    double Frequency = 1e10;  // Hz, of the data file last read
    std::vector<double> X;
    std::vector<SmtComplex> Values;
    std::unique_ptr<CUMXGrExpression> Expression;
    int Input1 = 0;
    int Mod1 = 0;
    int Input2 = 0;
    int Mod2 = 0;
    std::string DataPath;
    std::string TFileName;
    std::string GraphicsName;  // legend name, or the curve's error text
    int Color = 0;
    int PenStyle = 0;
    int Width = 50;
    GraphPoint Marker[kMarkerPoints];
    int PointColor = 255;
    int MarkerPenStyle = 0;
    int MarkerPenWidth = 10;
    int DrawFlag = 1;
    FILETIME FileTime{0, 0};
    // Why the curve's data file gave no samples at the last load.
    FileProblem Problem;

    void TakeStyle(const GraphStyle &style);
};
