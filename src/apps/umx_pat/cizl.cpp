/*
 * Sorts an emitter's formula by exact text and stores its position in Cartesian and polar form
 * together, so neither form can go stale.
 */
#include "cizl.h"

#include <cmath>

void cIzl::SetFormula(const char *text)
{
    m_sFormula = text ? text : "";
    if (m_sFormula.empty() || m_sFormula == "1.")
        m_nFormulaKind = kFormulaConstant;
    else if (m_sFormula == "sin(f)")
        m_nFormulaKind = kFormulaSin;
    else if (m_sFormula == "cos(f)")
        m_nFormulaKind = kFormulaCos;
    else
        m_nFormulaKind = kFormulaEvaluated;
}

void cIzl::SetPosition(double x, double y)
{
    m_dX = x;
    m_dY = y;
    m_dRadius = std::sqrt(x * x + y * y);
    // Radians from -pi to pi; x = 1, y = 1 gives pi / 4.
    m_dBearing = std::atan2(y, x);
}
