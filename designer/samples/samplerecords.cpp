/*
 * Makes the descriptors of the four parameter kinds and turns a user's values into a sample's
 * task. build() lays the values over the defaults, brings them into range and only then calls the
 * builder, so a builder finds every parameter key present.
 */
#include "samplerecords.h"

#include <cmath>

namespace tpl::samples {

Param numberParam(const QString &key, const QString &label, const QString &unit, int decimals, const QString &hint,
                  double value, double min, double max, double step)
{
    Param p;
    p.key = key;
    p.label = label;
    p.unit = unit;
    p.decimals = decimals;
    p.hint = hint;
    p.kind = 0;
    p.value = value;
    p.min = min;
    p.max = max;
    p.step = step;
    return p;
}

Param intParam(const QString &key, const QString &label, int value, int min, int max, const QString &hint)
{
    Param p;
    p.key = key;
    p.label = label;
    p.hint = hint;
    p.kind = 1;
    p.value = value;
    p.min = min;
    p.max = max;
    p.decimals = 0;
    return p;
}

Param choiceParam(const QString &key, const QString &label, const QStringList &choices, int index,
                  const QString &hint)
{
    Param p;
    p.key = key;
    p.label = label;
    p.hint = hint;
    p.kind = 2;
    p.choices = choices;
    p.value = index;
    p.min = 0.0;
    // The bounds follow the list, so three choices give the indices 0 to 2.
    p.max = choices.size() - 1;
    return p;
}

Param boolParam(const QString &key, const QString &label, bool value, const QString &hint)
{
    Param p;
    p.key = key;
    p.label = label;
    p.hint = hint;
    p.kind = 3;
    p.value = value ? 1.0 : 0.0;
    p.min = 0.0;
    p.max = 1.0;
    return p;
}

Values defaults(const Sample &sample)
{
    Values values;
    for (const Param &p : sample.params)
        values.insert(p.key, p.value);
    return values;
}

Build build(const Sample &sample, const Values &values)
{
    Values sane = defaults(sample);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sane.insert(it.key(), it.value());
    for (const Param &p : sample.params) {
        double v = sane.value(p.key);
        if (p.max > p.min)
            v = !(v > p.min) ? p.min : std::min(v, p.max);  // NaN becomes the minimum
        // Rounding comes after clamping; integer, choice and yes/no bounds are whole numbers, so
        // it cannot leave the range. A choice index of 1.5 becomes 2.
        if (p.kind != 0)
            v = std::round(v);
        sane.insert(p.key, v);
    }
    Build result = sample.builder(sane);
    // A description set by the builder wins; the title only fills an empty one.
    if (result.project.description.isEmpty())
        result.project.description = sample.title;
    return result;
}

bool isDefault(const Sample &sample, const Values &values)
{
    for (const Param &p : sample.params) {
        const double d = p.value;
        // A missing key counts as unchanged, and keys that are not parameters are ignored. A
        // default of 22.86 tolerates a difference of about 2.3e-8.
        const double v = values.value(p.key, d);
        const double tolerance = std::fabs(d) > 1 ? 1e-9 * std::fabs(d) : 1e-9;
        if (std::fabs(v - d) > tolerance)
            return false;
    }
    return true;
}

} // namespace tpl::samples
