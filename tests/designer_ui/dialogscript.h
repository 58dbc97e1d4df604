#pragma once

// Reading and answering the dialogs a wizard operation opens, in the order
// they come up.

#include "issuedialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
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

// Picks a folder in a folder dialog; an empty path cancels it.
inline void chooseFolder(QDialog *dialog, const QString &path)
{
    auto *files = qobject_cast<QFileDialog *>(dialog);
    if (!files || path.isEmpty()) {
        dialog->reject();
        return;
    }
    // A folder dialog with nothing typed or selected returns the folder it
    // shows; selecting the folder by name would depend on when the dialog's
    // file list has loaded.
    files->setDirectory(path);
    for (QLineEdit *field : files->findChildren<QLineEdit *>())
        field->clear();
    static_cast<QDialog *>(files)->accept(); // QFileDialog's own accept checks the name field
}
