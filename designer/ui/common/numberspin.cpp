#include "numberspin.h"

#include <QSignalBlocker>
#include <QStyle>

#include <cstdlib>

QString NumberSpin::textFromValue(double value) const
{
    QString text = QDoubleSpinBox::textFromValue(value);
    const QString point = locale().decimalPoint();
    if (!text.contains(point))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(point))
        text.chop(point.size());
    return text;
}

void NumberSpin::stepBy(int steps)
{
    // Qt sizes all the steps of a page by the value it starts from: ten steps
    // of 0.1 down from 1.1 mm leave 0.1 mm.
    if (stepType() != AdaptiveDecimalStepType || std::abs(steps) < 2) {
        QDoubleSpinBox::stepBy(steps);
        return;
    }
    const double start = value();
    double end = start;
    {
        const QSignalBlocker quiet(this);
        for (int i = 0; i < std::abs(steps); ++i)
            QDoubleSpinBox::stepBy(steps > 0 ? 1 : -1);
        end = value();
        setValue(start);
    }
    // One change, announced once.
    setValue(end);
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this))
        selectAll();
}
