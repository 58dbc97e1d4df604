// Data exchange between a dialog's members and its controls. Nothing here
// reports an error or keeps a dialog open: bad numbers become 0, range
// declarations accept everything. A missing control leaves the member alone.
#pragma once

#include "mfctypes.h"

#include <cstddef>

class CDialog;
class CWndCtrl;

struct CDataExchange
{
    CDialog *m_pDlgWnd;
    // TRUE: controls into members; FALSE: members into controls.
    BOOL m_bSaveAndValidate;
};

// Trimmed base-10 text; empty, malformed or out-of-range text gives 0.
void DDX_Text(CDataExchange *pDX, int nIDC, int &value);
// The int form, stored bit for bit.
void DDX_Text(CDataExchange *pDX, int nIDC, UINT &value);
// The int form, sign-extended; shown through its low 32 bits.
void DDX_Text(CDataExchange *pDX, int nIDC, long &value);
// C-locale number, exponent allowed; shown as "%g".
void DDX_Text(CDataExchange *pDX, int nIDC, double &value);
void DDX_Text(CDataExchange *pDX, int nIDC, float &value);
// A heap CP1251 string: saving puts a new malloc'd copy in the member; the
// string it replaces stays with whoever owns it.
void DDX_Text(CDataExchange *pDX, int nIDC, char *&value);
// A fixed buffer of nMaxLen bytes, cut to fit and NUL-terminated.
void DDX_Text(CDataExchange *pDX, int nIDC, char *value, int nMaxLen);
// 1 for a checked button, else 0.
void DDX_Check(CDataExchange *pDX, int nIDC, int &value);
// The index of the checked button of the radio group that starts at nIDC:
// a QButtonGroup in tab order from that button, else consecutive ids.
void DDX_Radio(CDataExchange *pDX, int nIDC, int &value);
// Attaches the control's widget (null when there is none).
void DDX_Control(CDataExchange *pDX, int nIDC, CWndCtrl &rControl);

// On saving, a longer string is replaced by a new copy of its first nChars
// bytes.
void DDV_MaxChars(CDataExchange *pDX, char *&value, int nChars);
// The buffer form: a NUL at nChars.
void DDV_MaxCharsBuffer(CDataExchange *pDX, char *buffer, int nChars);
template <std::size_t N>
void DDV_MaxChars(CDataExchange *pDX, char (&buffer)[N], int nChars)
{
    DDV_MaxCharsBuffer(pDX, buffer, nChars);
}
void DDV_MinMaxInt(CDataExchange *pDX, int value, int minVal, int maxVal);
void DDV_MinMaxDouble(CDataExchange *pDX, double const &value, double minVal, double maxVal);
