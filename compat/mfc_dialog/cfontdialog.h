// The MFC font dialog on Qt's font dialog, through a LOGFONT.
#pragma once

#include "gditypes.h"

class CDC;
class CWnd;

class CFontDialog
{
public:
    // The LOGFONT is copied (all zero from null); flags and printer ignored.
    explicit CFontDialog(LOGFONT *lplfInitial = nullptr, DWORD dwFlags = 0, CDC *pdcPrinter = nullptr,
                         CWnd *pParentWnd = nullptr);
    virtual ~CFontDialog();

    // IDOK with the chosen face, height, weight and italic in m_lf;
    // IDCANCEL leaving it as it was.
    virtual int DoModal();
    // The text colour; the dialog does not change it.
    COLORREF GetColor() const { return m_color; }

    LOGFONT m_lf;
    COLORREF m_color = 0;
    CWnd *m_pParentWnd;
};
