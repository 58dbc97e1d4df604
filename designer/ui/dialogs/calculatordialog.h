#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;

// Cut-offs of a rectangular waveguide, a dielectric's wavelength and the
// X-mode cut-offs of a magnetised plasma. Touches no task.
class CalculatorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CalculatorDialog(QWidget *parent = nullptr);

    // Room for all three groups, so fitting to the screen shows them unscrolled
    // wherever the screen is tall enough.
    QSize sizeHint() const override;

private:
    void updateWaveguide(bool fromWidth);
    void updateMedium();
    void updatePlasma(bool fromDensity);

    QWidget *content_ = nullptr;
    QWidget *buttons_ = nullptr;
    QDoubleSpinBox *width_ = nullptr;
    QDoubleSpinBox *fillingEps_ = nullptr;
    QDoubleSpinBox *h10_ = nullptr;
    QDoubleSpinBox *h20_ = nullptr;
    QLabel *hint_ = nullptr;
    QDoubleSpinBox *eps_ = nullptr;
    QDoubleSpinBox *frequency_ = nullptr;
    QLabel *medium_ = nullptr;
    QLineEdit *density_ = nullptr;
    QDoubleSpinBox *plasma_ = nullptr;
    QDoubleSpinBox *field_ = nullptr;
    QDoubleSpinBox *cyclotron_ = nullptr;
    QLabel *xMode_ = nullptr;
    // Set while an update writes into the other fields.
    bool busy_ = false;
};
