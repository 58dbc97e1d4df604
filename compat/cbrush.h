// A brush: a solid colour, or hollow (fills nothing).
#pragma once

#include "cgdiobject.h"
#include "gditypes.h"

class CBrush : public CGdiObject
{
public:
    CBrush();
    explicit CBrush(COLORREF crColor);
    ~CBrush() override;

    int GetObjectKind() const override;
    BOOL CreateSolidBrush(COLORREF crColor);

    COLORREF m_crColor = 0;
    BOOL m_bHollow = FALSE;
};
