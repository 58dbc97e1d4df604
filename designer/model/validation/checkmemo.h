#pragma once

#include "umxsetupstop.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>

namespace tpl::check {

// The bytes of a value, appended to a memo's key.
template <class T>
void appendKey(QByteArray &key, const T &value)
{
    key.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// A process-wide memo of a Check's costly answers, keyed by the bytes of all
// they depend on: the Check runs again on every edit, and most edits leave
// them as they were. It is emptied when it would grow past `most` answers.
// An answer is computed outside the lock; two threads may both compute it.
// One whose work was stopped half-way is handed back but never kept.
template <class Value>
class Memo
{
public:
    explicit Memo(qsizetype most) : m_most(most) {}

    template <class Compute>
    Value get(const QByteArray &key, Compute compute)
    {
        {
            QMutexLocker locked(&m_lock);
            const auto found = m_answers.constFind(key);
            if (found != m_answers.constEnd())
                return found.value();
        }
        const Value answer = compute();
        if (umxsetup::StopRequested())
            return answer;
        QMutexLocker locked(&m_lock);
        if (m_answers.size() >= m_most)
            m_answers.clear();
        m_answers.insert(key, answer);
        return answer;
    }

private:
    QMutex m_lock;
    QHash<QByteArray, Value> m_answers;
    qsizetype m_most;
};

} // namespace tpl::check
