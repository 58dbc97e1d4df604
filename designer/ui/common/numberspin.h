#pragma once

#include <QDoubleSpinBox>

// Decimals a length, grid-step or frequency field keeps of what is typed:
// the library's own values (0.5715, 0.377427, 1.42875) stay as entered.
constexpr int kTypedDecimals = 6;

// A number field that shows its value as typed, without the zeros its
// decimals would pad it with ("0.5715 mm", not "0.571500 mm"). With steps
// sized by the value's order, a page (Page Up, Page Down, Ctrl with the
// wheel) is as many single steps, each sized where it starts, so it keeps
// the value's scale as the arrows do.
class NumberSpin : public QDoubleSpinBox
{
    Q_OBJECT

public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QString textFromValue(double value) const override;
    void stepBy(int steps) override;
};
