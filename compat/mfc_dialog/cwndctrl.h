// A dialog control seen as a window: text, enabling, focus, font and drawing
// go to the widget the layout made for the control id. Without a widget
// every operation does nothing.
#pragma once

#include "cwnd.h"

#include <QPointer>

class QObject;

class CWndCtrl : public CWnd
{
public:
    explicit CWndCtrl(QObject *widget = nullptr);

    // A drawing context on a picture of the control; ReleaseDC puts the
    // picture into a label (other controls show nothing of it) and deletes
    // the context.
    CDC *GetDC() override;
    void ReleaseDC(CDC *pDC) override;
    // Height, weight and face of the LOGFONT; Courier faces become the
    // suite's monospace font.
    void SetFont(CFont *pFont, BOOL bRedraw = TRUE) override;
    void SetFocus() override;

    void EnableWindow(BOOL bEnable = TRUE);
    int GetWindowText(LPTSTR lpszString, int nMaxCount) const;
    void SetWindowText(LPCTSTR lpszString);

    QPointer<QObject> m_pWidget;
};
