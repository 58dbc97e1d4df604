#include "formwidgets.h"

#include "modelnames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

QDoubleSpinBox *formSpin(double min, double max, int decimals, const QString &suffix)
{
    auto *spin = new QDoubleSpinBox;
    spin->setLocale(QLocale::c());
    spin->setRange(min, max);
    spin->setDecimals(decimals);
    spin->setSuffix(suffix);
    spin->setKeyboardTracking(false);
    return spin;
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
