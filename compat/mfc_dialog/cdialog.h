// A dialog of the MFC-style programs. Its widget exists only while it is
// shown: DoModal builds a modal one and destroys it again, Create a modeless
// one that lives until DestroyWindow. The widget comes from the layout
// registered for the dialog id.
#pragma once

#include "cwnd.h"

#include <QPointer>

#include <map>

struct CDataExchange;
class CWndCtrl;
class QDialog;
class QTimer;
class QWidget;

class CDialog : public CWnd
{
public:
    explicit CDialog(UINT nIDTemplate, CWnd *pParentWnd = nullptr);
    ~CDialog() override;

    CDialog(const CDialog &) = delete;
    CDialog &operator=(const CDialog &) = delete;

    // The dialog widget; null while the dialog is not shown.
    HWND GetSafeHwnd() const override;
    // A modeless widget is hidden and deleted later; a modal one is left to
    // DoModal.
    BOOL DestroyWindow() override;

    // IDOK or IDCANCEL; IDCANCEL without showing anything when the id has no
    // layout.
    virtual int DoModal();
    // Modeless. A zero id keeps the stored one, a null parent the stored one.
    virtual BOOL Create(UINT nIDTemplate, CWnd *pParentWnd = nullptr);
    // The name is ignored: runs the Create above with id 0.
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd *pParentWnd = nullptr);
    // The close box; ends the dialog with IDCANCEL.
    virtual void OnClose();
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange *pDX);
    // Saves the controls, then ends with IDOK.
    virtual void OnOK();
    // Escape, the Cancel button and OnClose end here with IDCANCEL.
    virtual void OnCancel();
    virtual void OnPaint();
    // Never called by the layer.
    virtual int UmxReservedHook();
    virtual void OnTimer(UINT nIDEvent);

    // IDOK accepts; every other value rejects.
    void EndDialog(int nResult);
    // Always TRUE: data exchange reports nothing.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // One repeating timer per id, a second call replacing the first; the
    // procedure is not called, OnTimer is. 0 while no widget exists.
    UINT SetTimer(UINT nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT nIDEvent);
    // Forgets the widget, its timers and the control wrappers of this
    // showing, without deleting the widget.
    void ReleaseWidget();

    // Never null: a control the layout lacks gives a wrapper that does
    // nothing. Valid until the showing ends.
    CWndCtrl *GetDlgItem(int nID);
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    // The window title, not translated.
    void SetWindowText(LPCTSTR lpszString);

    QDialog *UmxDialogWidget() const;
    // Used by BuildDialog: the widget this dialog now shows in.
    void UmxAttachWidget(QDialog *widget);

    UINT m_nIDTemplate;
    CWnd *m_pParentWnd;

private:
    void clearControlWrappers();

    // Guarded: a parent window may take a dialog widget with it. Kept as
    // QObject so that this header needs no widget classes.
    QPointer<QObject> m_pDialogWidget;
    BOOL m_bModeless = FALSE;
    std::map<UINT, QPointer<QObject>> m_timers;
    std::map<UINT, CWndCtrl *> m_controls;
};

// The window a dialog opens over: the active window unless it is a dialog,
// else the first visible top-level window that is not a dialog.
QWidget *FindDialogParent();

// Prints the missing-layout line for a dialog id.
void UmxReportMissingLayout(UINT nIDTemplate);
