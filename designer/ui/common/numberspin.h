#pragma once

#include <QDoubleSpinBox>

// Decimals a length, grid-step or frequency field keeps of what is typed:
// the library's own values (0.5715, 0.377427, 1.42875) stay as entered.
constexpr int kTypedDecimals = 6;

// A number field that shows its value as typed, without the zeros its
// decimals would pad it with ("0.5715 mm", not "0.571500 mm").
class NumberSpin : public QDoubleSpinBox
{
    Q_OBJECT

public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QString textFromValue(double value) const override;
};
