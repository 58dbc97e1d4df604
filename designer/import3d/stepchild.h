#pragma once

#include "mesh.h"

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace import3d {

// The reader program that reads and meshes STEP files for the designer, so
// that a file which crashes or hangs OpenCASCADE takes only that program
// down. Started as: program <model> <handoff file> <en|ru> <time limit ms>;
// exit code 0 once the handoff file (modelhandoff.h) is written. It dies
// with the thread that started it and bounds its own processor time.
extern const char kStepReaderProgram[];

// How long one STEP read may run before it counts as hung (ms). Tests
// shorten it.
int stepTimeLimitMs();
void setStepTimeLimitMs(int milliseconds);
// What a read ended at the limit reports: a large valid model may take that
// long, so it is not called damaged.
QString stepTimeLimitText(int limitMs);

// The processor time (s) a reader may use against a time limit: the limit
// on each processor this process may run on, and a second for rounding.
qint64 stepCpuSecondsFor(int timeLimitMs);

// Each read works in a temporary folder of its own, named with the
// designer's process id and removed when the read is over. Removes the
// folders of designers that have ended without removing theirs (killed).
void removeAbandonedStepFolders();

// One STEP read in the reader program, looked at without waiting: a caller
// polls finished() from its own loop (a progress window, or a plain wait).
class StepChild
{
public:
    explicit StepChild(int timeLimitMs = stepTimeLimitMs());
    // A child still running is ended.
    ~StepChild();
    StepChild(const StepChild &) = delete;
    StepChild &operator=(const StepChild &) = delete;

    // False when the reader program could not be started; result() says why
    // and finished() is true.
    bool start(const QString &stepPath);
    // True once the read is over: the child ended, or ran past the limit and
    // was ended. result() is final from then on.
    bool finished();
    // Ends the child; the result says the read was cancelled.
    void cancel();

    qint64 elapsedMs() const { return m_clock.isValid() ? m_clock.elapsed() : 0; }
    int timeLimitMs() const { return m_limitMs; }
    const LoadedModel &result() const { return m_result; }

private:
    void end(const QString &error);
    void takeHandoff();

    int m_limitMs;
    qint64 m_pid = 0;
    bool m_done = false;
    std::unique_ptr<QTemporaryDir> m_folder;
    QElapsedTimer m_clock;
    LoadedModel m_result;
};

// A STEP read in the reader program, waited for without a window: the
// in-process reader's result, or the text of how the child failed.
LoadedModel readStepInChild(const QString &stepPath);

} // namespace import3d
