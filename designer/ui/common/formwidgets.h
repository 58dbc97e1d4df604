#pragma once

// Small makers shared by the designer's forms (the property panel and the
// shape and port dialogs).

#include <QString>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class QSpinBox;

// A number field with a decimal point whatever the system's locale, shown
// without padding zeros, that reports a value once it is confirmed rather
// than on every keystroke.
QDoubleSpinBox *formSpin(double min, double max, int decimals, const QString &suffix);
// A wizard number field: kTypedDecimals decimals, a decimal point whatever
// the locale, and a value reported at every keystroke, so the wizard follows
// the typing.
QDoubleSpinBox *makeDoubleSpin(const QString &suffix, double value, double min, double max);
// The wizard's section pages: a page without margins that a frameless
// scroll area holds and resizes. The first gives the page's layout.
QVBoxLayout *setUpSectionPage(QScrollArea *area);
void setUpSectionScrollArea(QScrollArea *area, QWidget *page);
// A secondary, word-wrapped note ("mute" in the designer's style sheet).
QLabel *muteLabel(const QString &text = QString());
// Shows and hides rows of a form through QFormLayout::setRowVisible. Qt 6.4
// shows a row's widget before the form learns the row changed, and the layout
// pass that show runs at once reads the form's old row tables past their end.
// While one of these lives the widget's layout stays off, so no pass runs
// half way; the form is laid out afresh when it ends, once with every row
// shown, so no hidden row leaves a word-wrapped row without height.
class FormRowsChange
{
public:
    explicit FormRowsChange(QFormLayout *form);
    ~FormRowsChange();
    FormRowsChange(const FormRowsChange &) = delete;
    FormRowsChange &operator=(const FormRowsChange &) = delete;
    void setRowVisible(QWidget *field, bool visible);

private:
    QFormLayout *form;
    QLayout *host;
    bool hostEnabled;
};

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

// What a dialog's widget showed right after its form was loaded: a value the
// user did not change is handed back exactly as it came, not as the widget
// rounded or clamped it, and a stored choice no combo item carries survives.
void remember(QDoubleSpinBox *spin);
void remember(QSpinBox *spin);
void remember(QLineEdit *edit);
void remember(QComboBox *combo);
double kept(const QDoubleSpinBox *spin, double initial);
// Degrees in the widget, radians in the model.
double keptAngle(const QDoubleSpinBox *spin, double initial);
int kept(const QSpinBox *spin, int initial);
// The current item's data once the user picked another item.
int kept(const QComboBox *combo, int initial);
bool untouched(const QLineEdit *edit);
bool untouched(const QDoubleSpinBox *spin);
// The text as typed once it differs from the loaded one.
QString kept(const QLineEdit *edit, const QString &initial);
QString keptTrimmed(const QLineEdit *edit, const QString &initial);
