#include "umxmodaldialog.h"

#include "cdialog.h"

#include <QCloseEvent>

UmxModalDialog::UmxModalDialog(CDialog *dialog, QWidget *parent)
    : QDialog(parent), m_pDialog(dialog)
{
}

void UmxModalDialog::reject()
{
    if (m_pDialog)
        m_pDialog->OnCancel();
    else
        QDialog::reject();
}

void UmxModalDialog::closeEvent(QCloseEvent *event)
{
    // The dialog decides: the default OnClose ends it, an override may keep
    // the window open.
    event->ignore();
    if (m_pDialog)
        m_pDialog->OnClose();
}

void UmxModalDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

void UmxModalDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (m_pDialog)
        m_pDialog->OnPaint();
}
