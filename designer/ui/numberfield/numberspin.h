#pragma once

#include "numbertext.h"

#include <QDoubleSpinBox>

// Decimals a length, grid-step or frequency field keeps of what is typed:
// the library's own values (0.5715, 0.377427, 1.42875) stay as entered.
constexpr int kTypedDecimals = 6;

// The designer's number field. It takes a number as the task file does,
// exponent included (5e-1, 1E2), with a decimal point or a decimal comma
// in every language and locale and blanks between thousands (1 000,5),
// and shows its value with a decimal point and without the
// zeros its decimals would pad it with ("0.5715 mm", not "0.571500 mm"),
// unless it shows results to all their decimals. A key it cannot take
// changes nothing and a tip at the field says why; so does a finished text
// that is not a number it holds, which brings back the value the field had
// before the edit (a field that follows the typing holds the last number
// on the way, 5 of 5e, until then). With no decimals it is the field of
// whole numbers (counts of tones, periods, frequencies per task): nothing
// may follow a decimal mark there, and a text with one is no number, so
// 2,5 is never 25 nor 2. A step starts from the number being
// typed and leaves a value of the field's decimals. With steps sized by the
// value's order, a page (Page Up, Page Down, Ctrl with the wheel) is as
// many single steps, each sized where it starts, so it keeps the value's
// scale as the arrows do.
class NumberSpin : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit NumberSpin(QWidget *parent = nullptr);

    QValidator::State validate(QString &text, int &pos) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString &input) const override;
    void stepBy(int steps) override;

    // What the field makes of a text as it would show it (suffix included).
    numberfield::TypedNumber read(const QString &text) const;

    // Every decimal the field keeps, as computed results read ("14.990 mm").
    void showAllDecimals(bool all);

    // The form took a finished value back to the one the field holds now:
    // the tip says why, and that the field is back to it.
    void tellKept(const QString &why);

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The value without the zeros the decimals would pad it with.
    QString plainText(double value) const;
    // Why the field cannot hold a text, for its tip.
    QString flawText(numberfield::Flaw flaw) const;
    void showTip(const QString &text);
    // A finished text that is not a number: the field says so once the
    // value from before the edit is back in it.
    void tellUnfinished(numberfield::Flaw flaw);
    // The flaw of the text being finished, or none for a number.
    numberfield::Flaw unfinishedFlaw() const;
    // Finishes a text that is not a number with the value from before the
    // edit, before the field takes it and says its editing is finished.
    numberfield::Flaw restoreUnfinished();
    void settle();

    // Set while a key is handled: a refusal of its edit is told once it is
    // handled.
    bool keying_ = false;
    mutable numberfield::Flaw refused_ = numberfield::Flaw::None;
    bool allDecimals_ = false;
    // What the line edit's text changes do to the field: an edit begins at
    // the first change of its text after the field showed a value of its
    // own, however the text came (keys to the field or to its line edit, a
    // drop, a paste, a program's setText).
    void beforeTextChange();
    void afterTextChange();

    // The value the field showed when the edit began.
    double settled_ = 0;
    // An edit of the text is going on, and the value the field held after
    // its last change of text: any other value was set since, and the next
    // change of text begins a new edit from it.
    bool editing_ = false;
    double afterText_ = 0;
};

// A field for forms: the range, decimals and suffix, and a value reported
// once it is confirmed rather than at every keystroke.
NumberSpin *formSpin(double min, double max, int decimals, const QString &suffix);
// A field of whole numbers for forms: a count, as formSpin makes the others.
NumberSpin *wholeSpin(int min, int max, const QString &suffix = QString());

// Steps of a tenth of the value's order: an arrow, a wheel notch or a page
// never takes the value out of its scale (a page of fixed 1 GHz steps took
// 4 GHz to the field's minimum in one key). Every frequency field and the
// grid step step so.
void stepWithinScale(QDoubleSpinBox *field);
