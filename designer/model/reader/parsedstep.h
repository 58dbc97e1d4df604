#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>

#include "taskevaluator.h"

#include <memory>

namespace tpl {

// The #PARM state: carried from step to step. Lengths mm, times ns,
// frequencies GHz.
struct ParsedParm
{
    int angleDegrees = 0;
    double lengthScale = 1;  // mm per length unit
    double timeScale = 1;    // ns per time unit
    double freqScale = 1;    // GHz per frequency unit
    int lengthUnit = 0;      // 0 mm, 1 cm, 2 m
    double delta = 1.0;
    double timeStart = 0;
    double timeEnd = 0;
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
    double freq = 0;
    bool timeUnitSet = false;
    bool anyParm = false;
};

enum class BlockKind { Rect = 0, Circle, Polygon, InputX, InputY, File, Unknown };

// A field's value as the kernels take it when they read its block, with
// every variable the fields before it assigned.
struct FieldValue
{
    bool evaluated = false;  // the kernels evaluate the field as they read the block
    Evaluation value;
};

// One BLOCK of #TOPOLOGY; its fields stay texts.
struct ParsedBlock
{
    int number = 0;
    int line = 0;
    BlockKind kind = BlockKind::Unknown;
    QString keyword;
    QString suffix;          // "_N", "_B", "_Y", "_S" or empty
    bool moving = false;
    QStringList fields;      // a polygon: its material only
    QList<QPair<QString, QString>> vertices;
    QStringList extraFields; // a polygon's lines that are not vertices
    QString text;            // the body, for messages
    QList<FieldValue> values;  // by field
    QList<QPair<FieldValue, FieldValue>> vertexValues;
};

// The #OUTPUT settings of one step.
struct ParsedOutput
{
    QString fileName;
    bool topology = false;
    bool fields = false;
    bool sMatrix = false;
    QString sMatrixName;
    double sMatrixTMin = 0;
    double sMatrixTMax = 0;
    bool sMatrixNoWindow = false;
    bool fieldDistribution = false;
    bool fieldDistributionM = true;
    QString fieldDistributionName;
    double patternTMin = 0;
    double patternTMax = 0;
};

struct ParsedStep
{
    int line = 0;            // of "#STEP"
    ParsedParm parm;
    QList<ParsedBlock> blocks;
    QMap<int, QPointF> anchors;
    QSet<int> linked;
    ParsedOutput output;
    // The kernels' evaluator once they have read the step's sections, where
    // they set the step up and run it.
    std::shared_ptr<const TaskEvaluator> afterReading;
};

} // namespace tpl
