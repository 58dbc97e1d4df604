/*
 * Converts the COLORREF to a QColor for the picker and the choice back. Cancelling returns before
 * m_color is written. The picker opens over FindDialogParent's window, not m_pParentWnd.
 */
#include "ccolordialog.h"

#include "cdialog.h"
#include "umxcolorpickerdialog.h"

#include <QColor>

CColorDialog::CColorDialog(COLORREF clrInit, DWORD, CWnd *pParentWnd)
    : m_color(clrInit), m_pParentWnd(pParentWnd)
{
}

CColorDialog::~CColorDialog() = default;

int CColorDialog::DoModal()
{
    const QColor initial(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color));
    QColor chosen;
    if (!UmxColorPickerDialog::getColor(FindDialogParent(), initial, &chosen, QString()))
        return IDCANCEL;
    m_color = RGB(chosen.red(), chosen.green(), chosen.blue());
    return IDOK;
}
