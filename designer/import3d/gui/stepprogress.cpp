#include "stepprogress.h"

#include "language.h"
#include "stepchild.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>

import3d::LoadedModel readStepWithProgress(const QString &path)
{
    import3d::StepChild child;
    if (!child.start(path))
        return child.result();

    QProgressDialog progress(::tr("Файл STEP %1 читается и разбивается на треугольники…",
                                  "Reading and meshing the STEP file %1…")
                                 .arg(QFileInfo(path).fileName()),
                             ::tr("Отмена", "Cancel"), 0, child.timeLimitMs(), QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("stepProgress"));
    progress.setWindowTitle(::tr("Чтение STEP", "Reading STEP"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    progress.show();

    QEventLoop loop;
    QTimer tick;
    tick.setInterval(20);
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
    return child.result();
}
