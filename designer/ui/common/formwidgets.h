#pragma once

// Small makers shared by the designer's forms (the property panel and the
// shape dialog).

#include <QString>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

// A number field with a decimal point whatever the system's locale, that
// reports a value once it is confirmed rather than on every keystroke.
QDoubleSpinBox *formSpin(double min, double max, int decimals, const QString &suffix);
// A secondary, word-wrapped note ("mute" in the designer's style sheet).
QLabel *muteLabel(const QString &text = QString());
// Selects the item carrying this data; an unknown value leaves the combo.
void selectByData(QComboBox *combo, int data);

// One plasma quantity of a form: its box, its text field (a number, a formula
// or a bracketed file name and a value) and, for N, B and Y, its file name.
struct QuantityWidgets
{
    QCheckBox *box = nullptr;
    QLineEdit *field = nullptr;
    QLineEdit *file = nullptr;
};
void loadQuantity(const QuantityWidgets &q, bool on, const QString &text, double value, const QString &fileName);
