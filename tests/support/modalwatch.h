#pragma once

// Acting on modal dialogs while the code under test runs them.

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>

// The modal window the code under test has up and showing, or null; every
// helper here answers only what this returns. The wait of a press's flow
// for the Check goes by itself and is not one to answer: a test that
// closed it would cancel the flow it means to follow.
inline QWidget *shownModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->objectName() == QLatin1String("pressFlowWait"))
        return nullptr;
    return modal && modal->isVisible() ? modal : nullptr;
}

// Runs action on the modal dialog as soon as it is up; DoModal is then
// called by the test itself.
inline void whenModalShown(std::function<void(QDialog *)> action)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto *dialog = qobject_cast<QDialog *>(shownModal());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}

// While it lives, hands every modal dialog that comes up to the handler,
// once each and in order (0, 1, ...); the handler closes it.
class ModalWatch
{
public:
    explicit ModalWatch(std::function<void(QDialog *, int)> handler) : m_handler(std::move(handler))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    ModalWatch(const ModalWatch &) = delete;
    ModalWatch &operator=(const ModalWatch &) = delete;

    int count() const { return static_cast<int>(m_seen.size()); }

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(shownModal());
        if (!dialog)
            return;
        for (const QPointer<QDialog> &seen : m_seen)
            if (seen == dialog)
                return;
        m_seen.append(dialog);
        m_handler(dialog, count() - 1);
    }

    std::function<void(QDialog *, int)> m_handler;
    QList<QPointer<QDialog>> m_seen;
    QTimer m_timer;
};
