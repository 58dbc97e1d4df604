/*
 * Runs a CDialog on a temporary Qt widget. DoModal and Create both check that a layout exists,
 * make a UmxModalDialog and hand it to BuildDialog, which attaches it through UmxAttachWidget; the
 * created hook then sees it before it is shown. Control access, timers and EndDialog go through
 * m_pDialogWidget, a guarded pointer that turns null if Qt deletes the widget first. ReleaseWidget
 * ends a showing and leaves the deletion to its caller.
 */
#include "cdialog.h"

#include "builddialog.h"
#include "controltext.h"
#include "cwndctrl.h"
#include "ddx.h"
#include "dialoghook.h"
#include "dialogregistry.h"
#include "mfccp1251.h"
#include "umxmodaldialog.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

void UmxReportMissingLayout(UINT nIDTemplate)
{
    std::fprintf(stderr, "UMX: разметка диалога %u не найдена\n", nIDTemplate);
}

QWidget *FindDialogParent()
{
    QWidget *active = QApplication::activeWindow();
    if (active && !qobject_cast<QDialog *>(active))
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && !qobject_cast<QDialog *>(window))
            return window;
    }
    return nullptr;
}

CDialog::CDialog(UINT nIDTemplate, CWnd *pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

// Detaches the widget from this object first. Only a modeless one is deleted here, as DoModal
// deletes its own.
CDialog::~CDialog()
{
    QDialog *widget = UmxDialogWidget();
    if (auto *own = qobject_cast<UmxModalDialog *>(widget))
        own->setDialog(nullptr);
    if (widget && m_bModeless)
        delete widget;
    clearControlWrappers();
}

QDialog *CDialog::UmxDialogWidget() const
{
    return static_cast<QDialog *>(m_pDialogWidget.data());
}

HWND CDialog::GetSafeHwnd() const
{
    return UmxDialogWidget();
}

BOOL CDialog::DestroyWindow()
{
    OnDestroy();
    // Read before ReleaseWidget, which clears both. The deletion is deferred because the call may
    // come from a handler of one of the widget's own controls.
    QDialog *widget = UmxDialogWidget();
    const bool modeless = m_bModeless;
    ReleaseWidget();
    if (widget && modeless) {
        widget->hide();
        widget->deleteLater();
    }
    return TRUE;
}

int CDialog::DoModal()
{
    if (!FindDialogLayout(m_nIDTemplate)) {
        UmxReportMissingLayout(m_nIDTemplate);
        return IDCANCEL;
    }
    // Held by a guard: the parent window may take the dialog with it.
    QPointer<UmxModalDialog> widget = new UmxModalDialog(this);
    // The flags are passed again because setParent with a parent alone would clear them and embed
    // the dialog as a child.
    if (QWidget *parent = FindDialogParent())
        widget->setParent(parent, widget->windowFlags());
    BuildDialog(this, widget);
    if (UmxDialogCreatedHook hook = dialogCreatedHook())
        hook(widget);
    // Null if the widget was destroyed during building or the hook, which counts as cancelled.
    const int result = widget ? widget->exec() : QDialog::Rejected;
    ReleaseWidget();
    delete widget.data();
    return result == QDialog::Accepted ? IDOK : IDCANCEL;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd *pParentWnd)
{
    if (nIDTemplate != 0)
        m_nIDTemplate = nIDTemplate;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    if (!FindDialogLayout(m_nIDTemplate)) {
        UmxReportMissingLayout(m_nIDTemplate);
        return FALSE;
    }
    if (m_pDialogWidget)
        return TRUE;
    auto *widget = new UmxModalDialog(this);
    // Closing only hides the widget; it is deleted by DestroyWindow or the destructor.
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    BuildDialog(this, widget);
    if (UmxDialogCreatedHook hook = dialogCreatedHook())
        hook(widget);
    m_bModeless = TRUE;
    widget->show();
    return TRUE;
}

BOOL CDialog::Create(LPCTSTR, CWnd *pParentWnd)
{
    // 0u matches the UINT overload exactly; a plain 0 would also convert to a null string and be
    // ambiguous.
    return Create(0u, pParentWnd);
}

void CDialog::OnClose()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnInitDialog()
{
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange *)
{
}

void CDialog::OnOK()
{
    // Saved first, so the members are filled when DoModal returns.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnPaint()
{
}

int CDialog::UmxReservedHook()
{
    return 0;
}

void CDialog::OnTimer(UINT)
{
}

void CDialog::EndDialog(int nResult)
{
    if (QDialog *widget = UmxDialogWidget())
        widget->done(nResult == IDOK ? QDialog::Accepted : QDialog::Rejected);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange exchange{this, bSaveAndValidate};
    DoDataExchange(&exchange);
    return TRUE;
}

UINT CDialog::SetTimer(UINT nIDEvent, UINT nElapse, TIMERPROC)
{
    if (!m_pDialogWidget)
        return 0;
    // Drops a running timer with this id, so that it does not tick beside the new one.
    KillTimer(nIDEvent);
    auto *timer = new QTimer(m_pDialogWidget.data());
    timer->setInterval(static_cast<int>(nElapse));
    QObject::connect(timer, &QTimer::timeout, timer, [this, nIDEvent] { OnTimer(nIDEvent); });
    timer->start();
    m_timers[nIDEvent] = timer;
    return nIDEvent;
}

BOOL CDialog::KillTimer(UINT nIDEvent)
{
    const auto it = m_timers.find(nIDEvent);
    if (it == m_timers.end())
        return FALSE;
    auto *timer = static_cast<QTimer *>(it->second.data());
    m_timers.erase(it);
    // The entry is already erased; FALSE tells that its timer no longer existed or did not belong
    // to the present widget.
    if (!m_pDialogWidget || !timer || timer->parent() != m_pDialogWidget)
        return FALSE;
    timer->stop();
    timer->deleteLater();
    return TRUE;
}

void CDialog::ReleaseWidget()
{
    // Stopped but not deleted: the timers are children of the widget and go with it. Without the
    // stop, a widget awaiting deferred deletion could still call OnTimer.
    for (auto &entry : m_timers) {
        auto *timer = static_cast<QTimer *>(entry.second.data());
        if (timer && m_pDialogWidget && timer->parent() == m_pDialogWidget)
            timer->stop();
    }
    m_timers.clear();
    // Must come before the pointer is cleared, since UmxDialogWidget reads it.
    if (auto *own = qobject_cast<UmxModalDialog *>(UmxDialogWidget()))
        own->setDialog(nullptr);
    m_pDialogWidget = nullptr;
    m_bModeless = FALSE;
    clearControlWrappers();
}

void CDialog::UmxAttachWidget(QDialog *widget)
{
    // Wrappers of an earlier showing, or made while no widget existed, would
    // point at nothing in this one.
    clearControlWrappers();
    m_pDialogWidget = widget;
}

void CDialog::clearControlWrappers()
{
    for (auto &entry : m_controls)
        delete entry.second;
    m_controls.clear();
}

CWndCtrl *CDialog::GetDlgItem(int nID)
{
    const UINT id = static_cast<UINT>(nID);
    const auto it = m_controls.find(id);
    if (it != m_controls.end())
        return it->second;
    // Cached even when the control is missing, so repeated calls return the same wrapper; the map
    // owns it.
    auto *wrapper = new CWndCtrl(FindControlWidget(UmxDialogWidget(), id));
    m_controls[id] = wrapper;
    return wrapper;
}

int CDialog::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const
{
    return CopyControlText(FindControlWidget(UmxDialogWidget(), static_cast<UINT>(nID)),
                           lpStr, nMaxCount);
}

void CDialog::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    SetWidgetText(FindControlWidget(UmxDialogWidget(), static_cast<UINT>(nID)),
                  Cp1251ToQString(lpszString));
}

void CDialog::SetWindowText(LPCTSTR lpszString)
{
    if (QDialog *widget = UmxDialogWidget())
        widget->setWindowTitle(Cp1251ToQString(lpszString));
}
