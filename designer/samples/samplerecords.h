// The records of the sample library: a sample is a list of parameter
// descriptors and a builder that turns their values into a task and its
// datasheet. build() sanitises the user's values before the builder runs.
#pragma once

#include "tplproject.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace tpl::samples {

// One parameter the user may change. Every kind is held as a double:
// integers and choice indices as whole numbers, yes/no as 1 or 0.
struct Param
{
    QString key;
    QString label;
    QString unit;
    QString hint;
    int kind = 0;  // 0 real, 1 integer, 2 choice, 3 yes/no
    double value = 0.0;
    double min = 0.0;
    double max = 0.0;  // the bounds hold only when max > min
    double step = 1.0;
    int decimals = 2;
    QStringList choices;
};

// One datasheet row: a quantity and its value text with its unit.
struct InfoRow
{
    QString label;
    QString value;
};

// What a builder returns.
struct Build
{
    Project project;
    QList<InfoRow> rows;
    QStringList notes;
    QMap<QString, QByteArray> companions;  // file name beside the task -> contents
};

using Values = QHash<QString, double>;
using Builder = std::function<Build(const Values &)>;

struct Sample
{
    QString id;
    QString category;
    QString title;
    QString subtitle;
    QString source;
    QString description;
    int kernel = 0;  // 0 H-mode kernel, 1 X-mode kernel
    QList<Param> params;
    Builder builder;
};

struct Category
{
    QString id;
    QString title;
    QString subtitle;
};

Param numberParam(const QString &key, const QString &label, const QString &unit, int decimals, const QString &hint,
                  double value, double min, double max, double step);
Param intParam(const QString &key, const QString &label, int value, int min, int max, const QString &hint);
Param choiceParam(const QString &key, const QString &label, const QStringList &choices, int index,
                  const QString &hint);
Param boolParam(const QString &key, const QString &label, bool value, const QString &hint);

Values defaults(const Sample &sample);
// The defaults overlaid with `values`, each parameter clamped into its
// range and non-real kinds rounded; keys that are not parameters pass on.
// Throws std::bad_function_call for a sample without a builder.
Build build(const Sample &sample, const Values &values);
// Compares the raw values (before clamping) with the defaults, to 1e-9
// relative above 1 and 1e-9 absolute below.
bool isDefault(const Sample &sample, const Values &values);

} // namespace tpl::samples
