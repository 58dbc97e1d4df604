// The Check of one window's task, run beside the window's thread on a copy
// of the task. A newer task, or a language switch, makes the answer on its
// way useless: it is told to stop and never shown.
#pragma once

#include "issues.h"
#include "taskfiles.h"
#include "tplproject.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class CheckRunner : public QObject
{
    Q_OBJECT
public:
    // What the Check says of a task, and, for a window that shows them, the
    // files that would be written for it.
    struct Verdict
    {
        tpl::Issues issues;
        QList<tpl::TaskFile> tasks;
    };
    enum Extent { IssuesOnly, WithTaskFiles };

    explicit CheckRunner(Extent extent, QObject *parent = nullptr);
    ~CheckRunner() override;

    // Starts the Check of `project` in the current language unless its
    // verdict is ready or on its way.
    void request(const tpl::Project &project);
    // The verdict of the task last requested; null while its Check runs.
    const Verdict *verdict() const;
    // The verdict of `project` when it is the task last requested and its
    // Check has spoken in the language now in force; null otherwise.
    const Verdict *verdictOf(const tpl::Project &project) const;

    // The words the window shows where the verdict will stand.
    static QString checkingText();

signals:
    // The verdict of the task last requested is ready.
    void verdictReady();

private:
    // What the Check thread hands back; the window may be gone by then.
    struct Channel
    {
        std::mutex mutex;
        CheckRunner *runner = nullptr;
    };

    void accept(quint64 generation, const Verdict &verdict);

    Extent extent;
    std::shared_ptr<Channel> channel;
    std::shared_ptr<std::atomic<bool>> stopFlag;
    quint64 generation = 0;
    tpl::Project requested;
    bool requestedEnglish = false;
    bool anyRequested = false;
    std::optional<Verdict> ready;
};
