#pragma once

// Answers every modal dialog that the code under test opens while it runs
// (ModalAnswer in modalanswer.h answers one, as the test tells it): file
// dialogs take the queued answers in order, message boxes are recorded and
// confirmed, and anything else is closed and recorded as unexpected, so that
// a test fails instead of hanging.

#include "filedialoganswer.h"
#include "modalwatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class ModalAnswers
{
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };
    struct FileQuestion
    {
        QString caption;
        QStringList filters;
        QString proposed; // the file name the dialog offered
    };

    ModalAnswers()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start(5);
    }

    // The next file or folder dialog gets this path (absolute), or is
    // cancelled when the path is empty.
    void chooseFile(const QString &path) { m_files.push_back(path); }

    const QList<Box> &boxes() const { return m_boxes; }
    const QList<FileQuestion> &fileQuestions() const { return m_questions; }
    const QStringList &unexpected() const { return m_unexpected; }
    bool filesAnswered() const { return m_files.empty(); }
    QStringList titles() const
    {
        QStringList out;
        for (const Box &box : m_boxes)
            out.append(box.title);
        return out;
    }
    void clear()
    {
        m_boxes.clear();
        m_questions.clear();
        m_unexpected.clear();
    }

private:
    void poll()
    {
        QWidget *modal = shownModal();
        if (!modal)
            return;
        if (modal == m_answering) {
            // Still up a second after its answer (a file dialog that refused
            // the name): closed, so that the test fails rather than hangs.
            if (++m_waited == 200) {
                m_unexpected.append(modal->windowTitle() + QStringLiteral(" (stayed open)"));
                modal->close();
            }
            return;
        }
        m_answering = modal;
        m_waited = 0;
        // Answered from the event loop, not from this timer's slot: an answer
        // that opens a modal of its own (the overwrite question) must find
        // this timer free to answer that one too.
        QMetaObject::invokeMethod(
            modal, [this, modal] { answer(modal); }, Qt::QueuedConnection);
    }

    void answer(QWidget *modal)
    {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            m_boxes.append({box->windowTitle(), box->text(), box->icon()});
            QAbstractButton *button = box->button(QMessageBox::Yes);
            if (!button)
                button = box->button(QMessageBox::Ok);
            if (!button)
                button = box->defaultButton();
            if (button)
                button->click();
            else
                box->reject();
            return;
        }
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            const QStringList selected = files->selectedFiles();
            m_questions.append({files->windowTitle(), files->nameFilters(),
                                selected.isEmpty() ? QString() : selected.first()});
            if (m_files.empty()) {
                m_unexpected.append(files->windowTitle());
                files->reject();
                return;
            }
            const QString path = m_files.front();
            m_files.pop_front();
            answerFileDialog(files, path);
            return;
        }
        m_unexpected.append(modal->windowTitle());
        modal->close();
    }

    QTimer m_poll;
    QPointer<QWidget> m_answering;
    int m_waited = 0;
    std::deque<QString> m_files;
    QList<Box> m_boxes;
    QList<FileQuestion> m_questions;
    QStringList m_unexpected;
};
