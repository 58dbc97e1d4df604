#include "formwidgets.h"

#include "modelnames.h"
#include "numberspin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

FormRowsChange::FormRowsChange(QFormLayout *form)
    : form(form), host(form->parentWidget() ? form->parentWidget()->layout() : nullptr),
      hostEnabled(host && host->isEnabled())
{
    if (host)
        host->setEnabled(false);
}

FormRowsChange::~FormRowsChange()
{
    if (!host)
        return;
    // A hidden row keeps the vertical slot it had when last shown, and the
    // form lays out a word-wrapped row that now sits in that slot at the
    // hidden row's zero height. One pass with every row shown gives each
    // hidden row a slot behind those of the rows shown before it.
    QList<bool> shown;
    for (int row = 0; row < form->rowCount(); ++row) {
        shown.append(form->isRowVisible(row));
        form->setRowVisible(row, true);
    }
    host->setEnabled(true);
    form->invalidate();
    host->activate();
    host->setEnabled(false);
    for (int row = 0; row < form->rowCount(); ++row)
        form->setRowVisible(row, shown.at(row));
    host->setEnabled(hostEnabled);
    form->invalidate();
    host->activate();
}

void FormRowsChange::setRowVisible(QWidget *field, bool visible)
{
    form->setRowVisible(field, visible);
}

QDoubleSpinBox *formSpin(double min, double max, int decimals, const QString &suffix)
{
    auto *spin = new NumberSpin;
    spin->setLocale(QLocale::c());
    spin->setRange(min, max);
    spin->setDecimals(decimals);
    spin->setSuffix(suffix);
    spin->setKeyboardTracking(false);
    return spin;
}

QDoubleSpinBox *makeDoubleSpin(const QString &suffix, double value, double min, double max)
{
    QDoubleSpinBox *spin = formSpin(min, max, kTypedDecimals, suffix);
    spin->setKeyboardTracking(true);
    spin->setValue(value);
    return spin;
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

void remember(QDoubleSpinBox *spin)
{
    spin->setProperty("loaded", spin->value());
}

void remember(QSpinBox *spin)
{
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
    return spin->value() == spin->property("loaded").toDouble();
}

double kept(const QDoubleSpinBox *spin, double initial)
{
    return untouched(spin) ? initial : spin->value();
}

double keptAngle(const QDoubleSpinBox *spin, double initial)
{
    return untouched(spin) ? initial : spin->value() * (M_PI / 180.0);
}

int kept(const QSpinBox *spin, int initial)
{
    return spin->value() == spin->property("loaded").toInt() ? initial : spin->value();
}

int kept(const QComboBox *combo, int initial)
{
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
