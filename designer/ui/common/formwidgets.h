#pragma once

// Small makers shared by the designer's forms (the property panel and the
// shape and port dialogs).

#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// A wizard number field: kTypedDecimals decimals, a decimal point whatever
// the locale, and a value reported at every keystroke, so the wizard follows
// the typing.
QDoubleSpinBox *makeDoubleSpin(const QString &suffix, double value, double min, double max);
// The field has the keyboard focus of its window: what changes it now is
// the user's typing or stepping, finished only by Enter or by leaving it.
bool isBeingEdited(const QWidget *field);
// Connects a typed field (a line edit or a spin box) of a page to the page's
// two signals: `edited` at every change, `committed` once the change is
// finished, by Enter or by leaving the field, or at once for a change that
// did not come from the user in the field.
template <class Page, class Field, class Changed>
void connectTypedField(Page *page, Field *field, Changed changed, void (Page::*edited)(),
                       void (Page::*committed)())
{
    QObject::connect(field, changed, page, [page, field, edited, committed] {
        emit(page->*edited)();
        if (!isBeingEdited(field))
            emit(page->*committed)();
    });
    QObject::connect(field, &Field::editingFinished, page, committed);
}
// The wizard's section pages: a page without margins that a frameless
// scroll area holds and resizes. The first gives the page's layout.
QVBoxLayout *setUpSectionPage(QScrollArea *area);
void setUpSectionScrollArea(QScrollArea *area, QWidget *page);
// A secondary, word-wrapped note ("mute" in the designer's style sheet).
QLabel *muteLabel(const QString &text = QString());
// A two-column form whose rows come and go: labels right-aligned, fields
// growing, as a QFormLayout lays them out. Its rows are plain grid cells
// shown and hidden as widgets, because Qt 6.4's QFormLayout row visibility
// lays out rows shown and hidden within one pass from stale row tables (it
// writes past them) and leaves a hidden row's slot to the word-wrapped row
// that follows it.
QGridLayout *newRowsForm();
// A row of such a form; an empty label leaves the label column empty.
void addFormRow(QGridLayout *form, const QString &label, QWidget *field);
void addFormRow(QGridLayout *form, QWidget *label, QWidget *field);
// Shows or hides a row, its label with it.
void setFormRowVisible(QGridLayout *form, QWidget *field, bool visible);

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
// What a quantity's text field holds: a number, read as a number field reads
// one (0,5 is a half), with no text; anything else is the text as typed,
// trimmed, with the value 0.
void readQuantity(const QLineEdit *field, double &value, QString &text);

// What a dialog's widget showed right after its form was loaded: a value the
// user did not change is handed back exactly as it came, not as the widget
// rounded or clamped it, and a stored choice no combo item carries survives.
void remember(QDoubleSpinBox *spin);
void remember(QLineEdit *edit);
void remember(QComboBox *combo);
double kept(const QDoubleSpinBox *spin, double initial);
// Degrees in the widget, radians in the model.
double keptAngle(const QDoubleSpinBox *spin, double initial);
// The current item's data once the user picked another item.
int kept(const QComboBox *combo, int initial);
bool untouched(const QLineEdit *edit);
bool untouched(const QDoubleSpinBox *spin);
// The text as typed once it differs from the loaded one.
QString kept(const QLineEdit *edit, const QString &initial);
QString keptTrimmed(const QLineEdit *edit, const QString &initial);
