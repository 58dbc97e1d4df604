/*
 * Builds, fills and reads the widgets that forms are made of. Grid rows are appended at the bottom
 * and found again later through their field widget. The remember, untouched and kept functions
 * work through one dynamic property, "loaded", on the widget itself: remember has to run after the
 * form is filled and before the user can edit, because kept later compares the widget with that
 * snapshot to choose between the initial value and the shown one.
 */
#include "formwidgets.h"

#include "modelnames.h"
#include "numberspin.h"
#include "numbertext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

QGridLayout *newRowsForm()
{
    auto *form = new QGridLayout;
    form->setColumnStretch(1, 1);
    return form;
}

void addFormRow(QGridLayout *form, QWidget *label, QWidget *field)
{
    // An empty grid already counts one row.
    const int row = form->count() == 0 ? 0 : form->rowCount();
    // A row without a label still puts its field in column 1, so the fields stay in line and
    // setFormRowVisible finds no item in column 0.
    if (label)
        form->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    form->addWidget(field, row, 1);
}

void addFormRow(QGridLayout *form, const QString &label, QWidget *field)
{
    QLabel *caption = nullptr;
    if (!label.isEmpty()) {
        caption = new QLabel(label);
        caption->setBuddy(field);
    }
    addFormRow(form, caption, field);
}

void setFormRowVisible(QGridLayout *form, QWidget *field, bool visible)
{
    // A widget that is not an item of this grid gives -1, and nothing is shown or hidden.
    const int index = form->indexOf(field);
    if (index < 0)
        return;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    form->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    if (QLayoutItem *label = form->itemAtPosition(row, 0); label && label->widget())
        label->widget()->setVisible(visible);
    field->setVisible(visible);
}

QDoubleSpinBox *makeDoubleSpin(const QString &suffix, double value, double min, double max)
{
    QDoubleSpinBox *spin = formSpin(min, max, kTypedDecimals, suffix);
    spin->setKeyboardTracking(true);
    spin->setValue(value);
    return spin;
}

bool isBeingEdited(const QWidget *field)
{
    // The window's own focus widget is asked, not the application's, so the answer does not change
    // when another window becomes active.
    const QWidget *focus = field->window()->focusWidget();
    return focus && (focus == field || field->isAncestorOf(focus));
}

void setUpSectionScrollArea(QScrollArea *area, QWidget *page)
{
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
}

QVBoxLayout *setUpSectionPage(QScrollArea *area)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout is on the page before the scroll area takes it, as QScrollArea requires; added
    // afterwards, it would leave the page invisible.
    setUpSectionScrollArea(area, page);
    return layout;
}

QLabel *muteLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setProperty("mute", true);
    label->setWordWrap(true);
    return label;
}

void selectByData(QComboBox *combo, int data)
{
    // No match gives -1, which must not reach setCurrentIndex: it would clear the selection.
    const int i = combo->findData(data);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

void loadQuantity(const QuantityWidgets &q, bool on, const QString &text, double value, const QString &fileName)
{
    q.box->setChecked(on);
    q.field->setText(tpl::valueOrFileText(text, value));
    if (q.file)
        q.file->setText(fileName);
}

void readQuantity(const QLineEdit *field, double &value, QString &text)
{
    const QString trimmed = field->text().trimmed();
    const std::optional<double> number = numberfield::readNumber(trimmed);
    // Both outputs are overwritten, so no old formula stays beside a new number: "0,5" gives 0.5
    // and an empty text, a formula gives 0 and itself.
    value = number.value_or(0.0);
    text = number ? QString() : trimmed;
}

void remember(QDoubleSpinBox *spin)
{
    // Read back from the spin box, so its rounding is in the snapshot: with six decimals,
    // 0.12345678 is remembered as 0.123457.
    spin->setProperty("loaded", spin->value());
}

void remember(QLineEdit *edit)
{
    edit->setProperty("loaded", edit->text());
}

void remember(QComboBox *combo)
{
    combo->setProperty("loaded", combo->currentIndex());
}

bool untouched(const QDoubleSpinBox *spin)
{
    // Exact comparison works because both sides came from value().
    return spin->value() == spin->property("loaded").toDouble();
}

double kept(const QDoubleSpinBox *spin, double initial)
{
    return untouched(spin) ? initial : spin->value();
}

double keptAngle(const QDoubleSpinBox *spin, double initial)
{
    // The initial angle is already in radians and skips the conversion; only a changed one is
    // converted, 180 giving pi.
    return untouched(spin) ? initial : spin->value() * (M_PI / 180.0);
}

int kept(const QComboBox *combo, int initial)
{
    // Indices are compared, not data, so an initial value that no item carries comes back while
    // the selection stays where it was.
    return combo->currentIndex() == combo->property("loaded").toInt() ? initial : combo->currentData().toInt();
}

bool untouched(const QLineEdit *edit)
{
    return edit->text() == edit->property("loaded").toString();
}

QString kept(const QLineEdit *edit, const QString &initial)
{
    return untouched(edit) ? initial : edit->text();
}

QString keptTrimmed(const QLineEdit *edit, const QString &initial)
{
    return untouched(edit) ? initial : edit->text().trimmed();
}
