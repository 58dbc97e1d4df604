#pragma once

#include "fieldtexts.h"
#include "tplport.h"
#include "tplshape.h"
#include "tplsignal.h"

#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QString>

namespace tpl {

// One geometry variant; every shape not listed and every port is present.
struct Variant
{
    QString name;
    QString suffix;
    QList<int> disabledShapes;
};

// One task as the designer knows it. Lengths mm, times ns, frequencies GHz.
struct Project
{
    QString name;
    QString description;
    int kernel = 0;         // 1 = X-mode kernel, anything else H-mode
    int canvasUnit = 0;     // 0 mm, 1 cm, 2 m
    double xMin = 0.0;
    double xMax = 240.0;
    double yMin = 0.0;
    double yMax = 80.0;
    double delta = 1.0;
    double runTime = 115.0;
    QList<double> frequencies;
    QList<Shape> shapes;
    QList<Port> ports;
    QString signalFile;
    bool topology = true;
    int fieldExport = 0;    // 0 never, 1 first step, 2 every step
    bool sMatrixOn = true;
    QString sMatrixFile;
    double sMatrixFrom = 100.0;
    double sMatrixTo = 110.0;
    bool sMatrixLimitWideband = false;
    bool patternOn = false;
    QString patternFile;
    double patternFrom = 100.0;
    double patternTo = 110.0;
    bool timeKey = false;
    QList<Variant> variants;
    QList<int> excitedPorts;
    bool rotationOn = false;
    QList<int> rotatedShapes;
    bool autoPivot = true;
    QPointF pivot;
    QList<double> angles;   // degrees
    bool referenceStep = true;
    bool splitTasks = false;
    int freqsPerTask = 10;
    // Fields of the task file it was read from that were more than a number:
    // written back where they still compute the number the project holds.
    FieldTexts fieldTexts;

    int nextFreeId() const;
    int portNumber(int id) const;
    int stepCount() const;
    // Rotation on, with shapes to turn and angles to turn them by.
    bool isRotationSweep() const;

    // Pattern window and settling (physics checks; times in ns, lengths in mm).
    // Whether the window, which the kernel stretches to whole periods of
    // every frequency, still closes before the end of the run.
    bool patternWindowFits(double from, double to) const;
    // An end of the window at or below `to` for which it closes.
    double fitPatternWindow(double from, double to) const;
    // Distance of the radiation-pattern contour from the domain edge.
    double patternMargin() const;
    // When the field has settled: the last qualifying excitation start plus
    // the time a wave needs along the domain's diagonal; 0 when none qualifies.
    double settleTime() const;
    int partCount() const;
    bool usesMacroSteps() const;
    QPointF rotationPivot() const;
    double mediumEpsAtPort(const Port &port, const Variant *variant = nullptr) const;
    double portEps(const Port &port, const Variant *variant = nullptr) const;

    bool portNeedsSigFile(const Port &port) const;
    bool hasSignalFiles() const;
    SignalBand fileSignalBand() const;
};

QList<Port> activePorts(const Project &project);

} // namespace tpl

Q_DECLARE_METATYPE(tpl::Project)
