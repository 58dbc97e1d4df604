// The Qt window of a CDialog, modal or modeless: Escape and the close box go
// to the dialog object instead of closing the window by themselves.
#pragma once

#include <QDialog>

class CDialog;

class UmxModalDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UmxModalDialog(CDialog *dialog, QWidget *parent = nullptr);

    CDialog *dialog() const { return m_pDialog; }
    // Cleared when the dialog object lets go of this widget.
    void setDialog(CDialog *dialog) { m_pDialog = dialog; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    CDialog *m_pDialog;
};
