// Built-in samples taken to the far ends the Check and the kernels meet:
// the airfoil's rotation sweep turned around a pivot no kernel holds.
#pragma once

#include "language.h"
#include "projectexport.h"
#include "registry.h"
#include "taskreader.h"
#include "tplproject.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace extremesamples {

// The airfoil sample at its defaults (a reference step and 37 angles),
// turned around a pivot at (pivotX, its own y) mm: at 1e40 mm the kernel's
// reader refuses the airfoil at every angle.
inline tpl::Project turnedAirfoil(double pivotX)
{
    for (const tpl::samples::Sample &sample : tpl::samples::all()) {
        if (sample.id != QLatin1String("rcs_airfoil"))
            continue;
        tpl::Project p = tpl::samples::build(sample, tpl::samples::defaults(sample)).project;
        p.autoPivot = false;
        p.pivot.setX(pivotX);
        return p;
    }
    return tpl::Project();
}

// The airfoil sample's task file as the designer writes it (in Russian, its
// 37 angles) into `folder`, with the pivot of its sweep comment changed by
// hand to (its own x, `pivotY`) mm while its step macro file still turns
// about the pivot written; read back as the designer opens it. Empty when
// the file could not be written or holds no pivot to change.
inline tpl::Project handTurnedAirfoil(const QString &folder, const QString &pivotY)
{
    const bool english = isEnglish();
    setEnglish(false);
    tpl::Project read;
    for (const tpl::samples::Sample &sample : tpl::samples::all()) {
        if (sample.id != QLatin1String("rcs_airfoil"))
            continue;
        const tpl::Project written = tpl::samples::build(sample, tpl::samples::defaults(sample)).project;
        const QString path = QDir(folder).filePath(written.name + QStringLiteral(".tpl"));
        QFile file(path);
        if (!tpl::exportProject(folder, written, {}).ok || !file.open(QIODevice::ReadOnly))
            break;
        QByteArray text = file.readAll();
        file.close();
        static const QRegularExpression pivot(QStringLiteral("(pivot=[^,;]+),[^;]+;"));
        QString line = QString::fromLatin1(text);
        if (!line.contains(pivot))
            break;
        line.replace(pivot, QStringLiteral("\\1,%1;").arg(pivotY));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(line.toLatin1()) < 0)
            break;
        file.close();
        read = tpl::readTaskFile(path).project;
    }
    setEnglish(english);
    return read;
}

} // namespace extremesamples
