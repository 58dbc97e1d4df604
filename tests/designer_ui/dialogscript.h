#pragma once

// Reading and answering the dialogs a wizard operation opens, in the order
// they come up.

#include "filedialoganswer.h"
#include "issuedialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QTextBrowser>

#include <functional>

struct ShownDialog
{
    QString title;
    QString text; // a message box's text, an issue report's plain text
};

inline ShownDialog describe(QDialog *dialog)
{
    ShownDialog shown{dialog->windowTitle(), QString()};
    if (auto *box = qobject_cast<QMessageBox *>(dialog))
        shown.text = box->text();
    else if (auto *report = qobject_cast<IssueDialog *>(dialog))
        shown.text = report->browser()->toPlainText();
    return shown;
}

// Clicks the button of a message box that shows this text.
inline bool clickButton(QDialog *dialog, const QString &text)
{
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->text() == text && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

inline void clickStandard(QDialog *dialog, QMessageBox::StandardButton which)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        if (QAbstractButton *button = box->button(which)) {
            button->click();
            return;
        }
    }
    dialog->reject();
}
