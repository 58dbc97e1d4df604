// One emitter of an array: its place, excitation, angular sector and the
// formula of its element pattern in the variable f.
#pragma once

#include <string>

class cIzl
{
public:
    enum
    {
        kFormulaEvaluated = -1,
        kFormulaConstant = 0,
        kFormulaSin = 1,
        kFormulaCos = 2,
    };

    cIzl() = default;
    virtual ~cIzl() = default;

    // Keeps a copy of the text and classifies it: empty or exactly "1." is
    // the constant 1, exactly "sin(f)" and "cos(f)" are computed directly,
    // anything else goes to the evaluator.
    void SetFormula(const char *text);
    const std::string &GetFormula() const { return m_sFormula; }
    int GetFormulaKind() const { return m_nFormulaKind; }

    // Metres; keeps the polar form the array factor uses.
    void SetPosition(double x, double y);
    double GetX() const { return m_dX; }
    double GetY() const { return m_dY; }
    double GetRadius() const { return m_dRadius; }
    double GetBearing() const { return m_dBearing; }

    double dFiMax = 0;
    double dFiMin = 6.283185307179586;
    double dAmplitude = 0;
    double dFaza = 0;  // radians

private:
    std::string m_sFormula;
    int m_nFormulaKind = kFormulaConstant;
    double m_dX = 0;
    double m_dY = 0;
    double m_dRadius = 0;
    double m_dBearing = 0;
};
