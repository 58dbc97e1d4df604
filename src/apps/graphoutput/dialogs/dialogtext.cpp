/*
 * Manages heap texts that belong to dialog members, and refuses texts over the limit before they
 * are stored.
 */
#include "dialogtext.h"

#include "afxmessagebox.h"
#include "cdialog.h"
#include "controltext.h"
#include "cwndctrl.h"
#include "ddx.h"
#include "graphdialogids.h"

#include <cstdlib>
#include <cstring>

void ExchangeOwnedText(CDataExchange *pDX, int nIDC, char *&value)
{
    ExchangeOwnedText(pDX, nIDC, value, kDialogTextLimit);
}

void ExchangeOwnedText(CDataExchange *pDX, int nIDC, char *&value, int limit)
{
    // Either call may put a new pointer into value. Comparing it after each step frees a replaced
    // buffer once and leaves an unchanged one alone.
    char *const held = value;
    DDX_Text(pDX, nIDC, value);
    char *const read = value;
    DDV_MaxChars(pDX, value, limit);
    if (value != read)
        std::free(read);
    if (value != held)
        std::free(held);
}

void SetOwnedText(char *&member, const char *text)
{
    // The copy is made before the old text is freed, so text may point into member itself.
    char *copy = strdup(text ? text : "");
    std::free(member);
    member = copy;
}

void FreeOwnedText(char *&member)
{
    std::free(member);
    member = nullptr;
}

bool DialogTextsFit(CDialog *dialog, const UINT *ids, int count)
{
    for (int i = 0; i < count; ++i) {
        CWndCtrl *control = dialog->GetDlgItem(static_cast<int>(ids[i]));
        // A text of 9999 passes, one of 10000 is refused.
        if (GetWidgetText(control->m_pWidget.data()).size() <= kDialogTextLimit)
            continue;
        AfxMessageBox("The text is longer than 9999 characters and cannot be taken.", MB_OK | MB_ICONEXCLAMATION);
        control->SetFocus();
        return false;
    }
    return true;
}
