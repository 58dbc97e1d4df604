#pragma once

// Answers the next modal window that the code under test opens, from its own
// event loop: the answer sees the window once it is up. With an object name
// only the modal window of that name is answered, so a dialog opened from
// another modal dialog can be answered by a second one.

#include "modalwatch.h"

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(QWidget *)> answer, QString objectName = QString())
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer = std::move(answer), objectName] {
            QWidget *modal = shownModal();
            if (!modal || (!objectName.isEmpty() && modal->objectName() != objectName))
                return;
            m_timer.stop();
            answered = true;
            answer(modal);
        });
        m_timer.start(10);
    }

    bool answered = false;

private:
    QTimer m_timer;
};
