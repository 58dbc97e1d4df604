#include "numberspin.h"

#include "language.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include <cstdlib>

using numberfield::Flaw;
using numberfield::Reading;

namespace {

// Long enough to read a line, short enough not to stay over the form.
constexpr int kTipMilliseconds = 4000;

} // namespace

NumberSpin::NumberSpin(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    // Shown with a decimal point whatever the system's locale.
    setLocale(QLocale::c());
    // The field's own line edit, so that the field hears of a change of its
    // text before the spin box reads it: with keyboard tracking the value
    // then still is the one from before the change. The spin box sets the
    // text itself with the edit's signals blocked, so every change heard
    // here is an edit.
    auto *edit = new QLineEdit(this);
    connect(edit, &QLineEdit::textChanged, this, &NumberSpin::beforeTextChange);
    setLineEdit(edit);
    connect(edit, &QLineEdit::textChanged, this, &NumberSpin::afterTextChange);
}

void NumberSpin::beforeTextChange()
{
    if (!editing_ || value() != afterText_)
        settled_ = value();
    editing_ = true;
}

void NumberSpin::afterTextChange()
{
    afterText_ = value();
}

numberfield::TypedNumber NumberSpin::read(const QString &text) const
{
    QStringView number(text);
    if (!prefix().isEmpty() && number.startsWith(prefix()))
        number = number.mid(prefix().size());
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    // Not trimmed: a blank is the start of a group of thousands, or a key
    // the field refuses. The field's own locale only shows the value.
    return numberfield::readTypedNumber(number, {minimum(), maximum(), decimals()});
}

QValidator::State NumberSpin::validate(QString &text, int &) const
{
    const numberfield::TypedNumber number = read(text);
    switch (number.reading) {
    case Reading::Number:
        return QValidator::Acceptable;
    case Reading::Unfinished:
        return QValidator::Intermediate;
    case Reading::Refused:
        break;
    }
    if (keying_)
        refused_ = number.flaw;
    return QValidator::Invalid;
}

double NumberSpin::valueFromText(const QString &text) const
{
    const numberfield::TypedNumber number = read(text);
    return number.reading == Reading::Number ? number.value : value();
}

void NumberSpin::showAllDecimals(bool all)
{
    allDecimals_ = all;
    // Shows the value it holds anew.
    setValue(value());
}

QString NumberSpin::textFromValue(double value) const
{
    return allDecimals_ ? QDoubleSpinBox::textFromValue(value) : plainText(value);
}

QString NumberSpin::plainText(double value) const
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

void NumberSpin::fixup(QString &) const
{
    // Nothing to mend: dropping a separator turned 1,5 into 15. A text that
    // is not a number leaves the value the field had, and the field says so.
}

void NumberSpin::stepBy(int steps)
{
    // A step first finishes the text being typed; one that is not a number
    // brings the value from before the edit back instead, unstepped. A step
    // of none shows it in place of the text.
    if (const Flaw flaw = restoreUnfinished(); flaw != Flaw::None) {
        QDoubleSpinBox::stepBy(0);
        settle();
        tellUnfinished(flaw);
        return;
    }
    const double start = value();
    double end = start;
    {
        const QSignalBlocker quiet(this);
        // Qt sizes all the steps of a page by the value it starts from: ten
        // steps of 0.1 down from 1.1 mm leave 0.1 mm. Steps sized by the
        // value's order are taken one by one, each sized where it starts.
        if (stepType() == AdaptiveDecimalStepType) {
            for (int i = 0; i < std::abs(steps); ++i)
                QDoubleSpinBox::stepBy(steps > 0 ? 1 : -1);
        } else {
            QDoubleSpinBox::stepBy(steps);
        }
        end = value();
        setValue(start);
    }
    // One change, announced once, to a value of the field's decimals: Qt
    // adds its steps unrounded, 0.1 + 0.2 to 0.30000000000000004, which the
    // field showed as 0.3 and the task file got in full.
    setValue(end);
    settle();
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this))
        selectAll();
}

QAbstractSpinBox::StepEnabled NumberSpin::stepEnabled() const
{
    // A step takes what is being typed first, so it steps from there, even
    // when the value it had sits at a limit.
    if (!isReadOnly() && lineEdit()->displayText() != prefix() + textFromValue(value()) + suffix())
        return StepUpEnabled | StepDownEnabled;
    return QDoubleSpinBox::stepEnabled();
}

void NumberSpin::keyPressEvent(QKeyEvent *event)
{
    const bool finishing = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Flaw unfinished = finishing ? restoreUnfinished() : Flaw::None;
    refused_ = Flaw::None;
    keying_ = true;
    QDoubleSpinBox::keyPressEvent(event);
    keying_ = false;
    if (finishing)
        settle();
    if (unfinished != Flaw::None)
        tellUnfinished(unfinished);
    else if (refused_ != Flaw::None)
        showTip(flawText(refused_));
}

void NumberSpin::focusOutEvent(QFocusEvent *event)
{
    // Into the field's own menu the edit goes on.
    const bool finishing = event->reason() != Qt::PopupFocusReason;
    const Flaw unfinished = finishing ? restoreUnfinished() : Flaw::None;
    QDoubleSpinBox::focusOutEvent(event);
    if (finishing)
        settle();
    if (unfinished != Flaw::None)
        tellUnfinished(unfinished);
}

Flaw NumberSpin::restoreUnfinished()
{
    const Flaw flaw = unfinishedFlaw();
    // A field that follows the typing holds the last number on the way
    // (5 of 5e); whoever follows it sees the value from before the edit
    // again before the edit is finished.
    if (flaw != Flaw::None && editing_ && value() != settled_)
        setValue(settled_);
    return flaw;
}

void NumberSpin::settle()
{
    settled_ = value();
    editing_ = false;
}

Flaw NumberSpin::unfinishedFlaw() const
{
    if (isReadOnly())
        return Flaw::None;
    const numberfield::TypedNumber number = read(lineEdit()->displayText());
    return number.reading == Reading::Number ? Flaw::None : number.flaw;
}

QString NumberSpin::flawText(Flaw flaw) const
{
    // A field without decimals holds whole numbers: its tips speak of them.
    const bool whole = decimals() == 0;
    switch (flaw) {
    case Flaw::None:
        break;
    case Flaw::NotANumber:
        return whole ? ::tr("Сюда вводится целое число — например 12 или 1 000.",
                            "This field takes a whole number, e.g. 12 or 1 000.")
                     : ::tr("Сюда вводится число — например 12, -0.5 или 5e-1.",
                            "This field takes a number, e.g. 12, -0.5 or 5e-1.");
    case Flaw::Separator:
        return whole ? ::tr("Пробел разделяет тысячи: 1 000.", "A blank separates thousands: 1 000.")
                     : ::tr("Пробел разделяет тысячи (1 000), запятая или точка — дробную часть.",
                            "A blank separates thousands (1 000), a comma or a point the decimals.");
    case Flaw::Decimals:
        return whole ? ::tr("Поле принимает только целые числа, без запятой и точки (тысячи разделяет пробел: 1 000).",
                            "The field takes whole numbers only, without a comma or a point (a blank separates "
                            "thousands: 1 000).")
                     : ::tr("Знаков после запятой — не больше %1.", "Decimal places: %1 at most.").arg(decimals());
    case Flaw::Range:
        return ::tr("Поле принимает числа от %1 до %2.", "The field takes numbers from %1 to %2.")
            .arg(plainText(minimum()), plainText(maximum()) + suffix());
    }
    return QString();
}

void NumberSpin::tellUnfinished(Flaw flaw)
{
    tellKept(flawText(flaw));
}

void NumberSpin::tellKept(const QString &why)
{
    const QString text =
        why + QLatin1Char(' ')
        + ::tr("В поле вернулось значение до правки: %1.", "The field is back to its value before the edit: %1.")
              .arg(textFromValue(value()) + suffix());
    if (hasFocus())
        showTip(text);
    else
        // After the focus has moved on: arriving in the next field hides a tip.
        QTimer::singleShot(0, this, [this, text] { showTip(text); });
}

void NumberSpin::showTip(const QString &text)
{
    // Not over a window that closed as the focus left the field.
    if (!isVisible())
        return;
    QToolTip::showText(mapToGlobal(QPoint(0, height())), text, this, QRect(), kTipMilliseconds);
}

NumberSpin *formSpin(double min, double max, int decimals, const QString &suffix)
{
    auto *spin = new NumberSpin;
    spin->setRange(min, max);
    spin->setDecimals(decimals);
    spin->setSuffix(suffix);
    spin->setKeyboardTracking(false);
    return spin;
}

NumberSpin *wholeSpin(int min, int max, const QString &suffix)
{
    return formSpin(min, max, 0, suffix);
}

void stepWithinScale(QDoubleSpinBox *field)
{
    // The page of such steps is NumberSpin's.
    Q_ASSERT(qobject_cast<NumberSpin *>(field));
    field->setStepType(QAbstractSpinBox::AdaptiveDecimalStepType);
}
