// The MFC colour dialog on the suite's colour picker.
#pragma once

#include "gditypes.h"

class CWnd;

class CColorDialog
{
public:
    // The flags are ignored.
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd *pParentWnd = nullptr);
    virtual ~CColorDialog();

    // IDOK with the chosen colour (its alpha dropped), IDCANCEL keeping the
    // colour.
    virtual int DoModal();
    COLORREF GetColor() const { return m_color; }

    COLORREF m_color;
    CWnd *m_pParentWnd;
};
