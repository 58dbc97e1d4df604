/*
 * Describes a pen by style, width and colour, stored unchecked; a later CreatePen simply
 * overwrites all three.
 */
#include "cpen.h"

CPen::CPen() = default;

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
    : m_nStyle(nPenStyle), m_nWidth(nWidth), m_crColor(crColor)
{
}

CPen::~CPen() = default;

int CPen::GetObjectKind() const
{
    return KindPen;
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    m_nStyle = nPenStyle;
    m_nWidth = nWidth;
    m_crColor = crColor;
    return TRUE;
}
