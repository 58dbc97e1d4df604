/*
 * Turns From, To and Step into a list of frequencies, and recognises a list that such a triple can
 * stand for. The list and the suggested step both take their length from frequencyRangeCount, so
 * they cannot disagree on it.
 */
#include "frequencyplan.h"

#include "tplnumbers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

qint64 frequencyRangeCount(double from, double to, double step)
{
    if (step <= 0.0 || from > to)
        return 1;
    // 8.2 to 12.2 by 0.2 gives floor(20.5) + 1 = 21 values. The clamp comes before the cast
    // because a double beyond the range of qint64 has no defined conversion.
    const double count = std::floor((to + step * 0.5 - from) / step) + 1.0;
    constexpr double kCeiling = 1e12;
    return static_cast<qint64>(std::clamp(count, 1.0, kCeiling));
}

QList<double> frequencyRange(double from, double to, double step)
{
    if (step <= 0.0 || from > to)
        return {from};
    const qint64 count = frequencyRangeCount(from, to, step);
    QList<double> list;
    list.reserve(count);
    // Each value on its own, kept to 1 Hz (the task text's last digit), so
    // 8.2 + 20 x 0.2 reads 12.2 and no sum drifts.
    for (qint64 i = 0; i < count; ++i)
        list.append(std::round((from + static_cast<double>(i) * step) * 1e9) / 1e9);
    return list;
}

double suggestFrequencyStep(double from, double to)
{
    // 99 values span 98 gaps: 8 to 12 gives 40.8, rounded up to 41, so 0.041.
    double s = std::ceil((to - from) / 98.0 * 1000.0) / 1000.0;
    s = std::max(0.001, s);
    while (frequencyRangeCount(from, to, s) > kMaxTaskFrequencies)
        s += 0.001;
    return s;
}

bool isFrequencyRange(const QList<double> &frequencies)
{
    const qsizetype n = frequencies.size();
    if (n < 2)
        return false;
    const double step = (frequencies.last() - frequencies.first()) / static_cast<double>(n - 1);
    if (!(step > 0.0))
        return false;
    // 8; 6.3; 10 has a mean step of 1, is rebuilt as 8; 9; 10 and fails at its second value.
    const QList<double> range = frequencyRange(frequencies.first(), frequencies.last(), step);
    if (range.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (!(std::abs(range[i] - frequencies[i]) <= 1e-9))
            return false;
    }
    return true;
}

QString frequencyListText(const QList<double> &frequencies)
{
    QStringList values;
    for (double f : frequencies)
        values << tpl::formatNumber(f);
    return values.join(QLatin1String("; "));
}
