/*
 * Starts the child that reads the STEP file and keeps the user interface alive in a local event
 * loop while it works. A failed start returns before a window is built. Otherwise a timer polls
 * the child and moves the bar until the child finishes, the user cancels or the application quits,
 * and each of these ends in the child's own result.
 */
#include "stepprogress.h"

#include "language.h"
#include "stepchild.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>

import3d::LoadedModel readStepWithProgress(const QString &path)
{
    import3d::StepChild child;
    if (!child.start(path))
        return child.result();

    // The bar runs against the time limit, not through the file: no percentage.
    const int limitSeconds = (child.timeLimitMs() + 999) / 1000;
    QProgressDialog progress(::tr("Файл STEP %1 читается и разбивается на треугольники…\n"
                                  "Чтение дольше %2 с будет прервано.",
                                  "Reading and meshing the STEP file %1…\n"
                                  "Reading longer than %2 s is stopped.")
                                 .arg(QFileInfo(path).fileName(), QString::number(limitSeconds)),
                             ::tr("Отмена", "Cancel"), 0, 0, QApplication::activeWindow());
    auto *bar = new QProgressBar;
    bar->setTextVisible(false);
    progress.setBar(bar);
    progress.setRange(0, child.timeLimitMs());
    progress.setObjectName(QStringLiteral("stepProgress"));
    progress.setWindowTitle(::tr("Чтение STEP", "Reading STEP"));
    progress.setWindowModality(Qt::ApplicationModal);
    // With auto reset on, a bar that reaches the time limit would reset the window while the child
    // may still be running.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    progress.show();

    QEventLoop loop;
    QTimer tick;
    tick.setInterval(20);
    // Both handlers capture locals by reference and take the loop as context, so the connections
    // end with the loop, before the window and the child are destroyed.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (child.finished())
            loop.quit();
        else
            progress.setValue(int(std::min<qint64>(child.elapsedMs(), child.timeLimitMs())));
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
        child.cancel();
        loop.quit();
    });
    tick.start();
    loop.exec();
    // The loop also ends when the designer quits (a stop signal).
    if (!child.finished())
        child.cancel();
    return child.result();
}
