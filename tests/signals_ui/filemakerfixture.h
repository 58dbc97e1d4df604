/*
 * Runs a test against one dialog at a time in the English interface. Answers for the file dialogs
 * it will open are queued in answers first; the test then drives widgets found by object name and
 * compares the files left in folder. TearDown fails the test for an unexpected modal dialog or for
 * a queued file answer that was not used.
 */
#pragma once

// The file-maker dialog on a project, the modal dialogs it opens answered,
// and a folder for the files it writes.

#include "filemakerdialog.h"
#include "language.h"
#include "modalanswers.h"
#include "signalgallery.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class FileMaker : public ::testing::Test
{
protected:
    void SetUp() override { setEnglish(true); }
    void TearDown() override
    {
        dialog.reset();
        setEnglish(false);
        EXPECT_EQ(answers.unexpected(), QStringList());
        EXPECT_TRUE(answers.filesAnswered()) << "a file dialog the test expected never opened";
    }

    FileMakerDialog &open(const tpl::Project &project = tpl::Project())
    {
        // The old dialog is deleted only after the new one is built; references and widget
        // pointers taken from it dangle from then on.
        dialog = std::make_unique<FileMakerDialog>(project);
        return *dialog;
    }

    template <typename T>
    T *child(const char *name) const
    {
        T *found = dialog->findChild<T *>(QLatin1String(name));
        // Fails the test but still returns null, so a caller that uses the result at once crashes.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    SignalGallery *gallery() const { return dialog->findChild<SignalGallery *>(); }

    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }

    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QTemporaryDir folder;
    ModalAnswers answers;
    std::unique_ptr<FileMakerDialog> dialog;
};
