/*
 * Keeps a brush's colour and hollow flag; CreateSolidBrush sets both, so it fills again.
 */
#include "cbrush.h"

CBrush::CBrush() = default;

CBrush::CBrush(COLORREF crColor)
    : m_crColor(crColor)
{
}

CBrush::~CBrush() = default;

int CBrush::GetObjectKind() const
{
    return KindBrush;
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    m_crColor = crColor;
    m_bHollow = FALSE;
    return TRUE;
}
