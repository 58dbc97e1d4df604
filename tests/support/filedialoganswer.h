#pragma once

// Answering a file or folder dialog as a user who puts in the answer and
// presses the dialog's button would, so the dialog's own checks run (a file
// that is not there, the question before one is overwritten). The answer is
// the same whether or not the dialog's file list has loaded its folder yet
// and whichever of its fields has the focus: on a busy machine both come late.

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QString>

#include <gtest/gtest.h>

// Picks path (absolute) in the file or folder dialog; an empty path cancels.
inline void answerFileDialog(QDialog *dialog, const QString &path)
{
    auto *files = qobject_cast<QFileDialog *>(dialog);
    if (!files) {
        ADD_FAILURE() << "a file dialog was expected, not " << dialog->windowTitle().toStdString();
        dialog->reject();
        return;
    }
    if (path.isEmpty()) {
        files->reject();
        return;
    }
    if (files->fileMode() == QFileDialog::Directory) {
        // With nothing typed a folder dialog returns the folder it shows; a
        // folder picked by name is found only once the list has loaded.
        files->setDirectory(path);
        for (QLineEdit *field : files->findChildren<QLineEdit *>())
            field->clear();
    } else {
        // selectFile leaves a name field that has the focus as it is, and the
        // focus comes whenever the window manager gets to it.
        if (QWidget *focused = files->focusWidget())
            focused->clearFocus();
        files->selectFile(QFileInfo(path).absoluteFilePath());
    }
    // QFileDialog's own accept (protected there, virtual), as its button runs.
    static_cast<QDialog *>(files)->accept();
}
