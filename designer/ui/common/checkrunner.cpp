/*
 * Hands a copy of the task to the shared CheckWorker and brings the verdict back to the runner's
 * own thread. request() numbers each Check, the job posts its verdict with that number through the
 * Channel, and accept() keeps it only while the number is still the newest. A waiting or running
 * job shares ownership of the Channel, so one that outlives the runner finds a null pointer there.
 */
#include "checkrunner.h"

#include "checkworker.h"
#include "language.h"
#include "projectvalidator.h"
#include "sametask.h"
#include "umxexpression.h"
#include "umxsetupstop.h"


namespace {

// The kernel's evaluator keeps its variables, error and angle unit for the
// whole process unless a thread names its own; the window's thread uses it
// too, and the kernel's reader sets the angle unit as it reads.
class OwnEvaluator
{
public:
    OwnEvaluator() { InitStartVariableContext(&context); }
    ~OwnEvaluator() { ClearVariableContext(); }
    OwnEvaluator(const OwnEvaluator &) = delete;
    OwnEvaluator &operator=(const OwnEvaluator &) = delete;

private:
    sVariableContext context;
};

} // namespace

CheckRunner::CheckRunner(Extent extent, QObject *parent)
    : QObject(parent), extent(extent), channel(std::make_shared<Channel>())
{
    channel->runner = this;
}

CheckRunner::~CheckRunner()
{
    {
        std::lock_guard<std::mutex> lock(channel->mutex);
        // The job posts under this same mutex, so it either posts before this line or finds null;
        // an event already queued is discarded by Qt together with its receiver.
        channel->runner = nullptr;
    }
    CheckWorker::instance().cancel(this);
}

void CheckRunner::request(const tpl::Project &project)
{
    const bool english = isEnglish();
    if (anyRequested && english == requestedEnglish && project == requested)
        return;
    anyRequested = true;
    requested = project;
    requestedEnglish = english;
    ready.reset();
    // A new flag for each Check: the worker raises the old one to stop the earlier job, and this
    // one must start lowered.
    stopFlag = std::make_shared<std::atomic<bool>>(false);
    const quint64 asked = ++generation;
    const bool withTasks = extent == WithTaskFiles;
    std::shared_ptr<Channel> back = channel;
    CheckWorker::instance().submit(this, stopFlag, [project, withTasks, asked, back] {
        const OwnEvaluator evaluator;
        Verdict verdict;
        verdict.issues = tpl::checkProject(project);
        if (umxsetup::StopRequested())
            return;
        if (withTasks)
            verdict.tasks = tpl::buildTaskFiles(project);
        if (umxsetup::StopRequested())
            return;
        std::lock_guard<std::mutex> lock(back->mutex);
        if (CheckRunner *runner = back->runner)
            QMetaObject::invokeMethod(
                runner, [runner, asked, verdict] { runner->accept(asked, verdict); }, Qt::QueuedConnection);
    });
}

void CheckRunner::accept(quint64 asked, const Verdict &verdict)
{
    // A verdict can already be queued when a newer request comes: with Check 1 posted and
    // generation now 2, it is dropped here.
    if (asked != generation)
        return;
    // The language switched while the Check wrote its texts.
    if (requestedEnglish != isEnglish()) {
        anyRequested = false;
        // request() takes a reference and overwrites requested, so it is given a copy instead of
        // the member itself.
        request(tpl::Project(requested));
        return;
    }
    ready = verdict;
    emit verdictReady();
}

const CheckRunner::Verdict *CheckRunner::verdict() const
{
    return ready ? &*ready : nullptr;
}

const CheckRunner::Verdict *CheckRunner::verdictOf(const tpl::Project &project) const
{
    if (!ready || requestedEnglish != isEnglish() || !(project == requested))
        return nullptr;
    return &*ready;
}

QString CheckRunner::checkingText()
{
    return ::tr("Идёт проверка…", "Checking…");
}
