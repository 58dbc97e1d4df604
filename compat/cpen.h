// A pen: Win32 style, width in logical units and colour.
#pragma once

#include "cgdiobject.h"
#include "gditypes.h"

class CPen : public CGdiObject
{
public:
    CPen();
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    ~CPen() override;

    int GetObjectKind() const override;
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);

    int m_nStyle = PS_SOLID;
    int m_nWidth = 0;
    COLORREF m_crColor = 0;
};
