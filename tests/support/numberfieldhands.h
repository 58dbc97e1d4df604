#pragma once

// A hand on the designer's number fields: keys typed one by one, the tip a
// field shows for a key it refused or a text it could not finish, and a
// seeded walk of keys that checks after every key what the field holds and
// shows, and that nothing else changed.

#include "languageguard.h"
#include "numberspin.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace numberhands {

// Who types: the interface language and the locale that goes with it.
struct User
{
    bool english;
    const char *name;
    QLocale locale;
};

inline const std::vector<User> &users()
{
    static const std::vector<User> both = {
        {false, "Russian", QLocale(QLocale::Russian, QLocale::Russia)},
        {true, "English", QLocale(QLocale::English, QLocale::UnitedStates)},
    };
    return both;
}

// Sessions a decimal comma is typed in: the interface language on a locale
// that writes a decimal comma (ru_RU), one that writes commas between
// thousands (en_US), and the C locale of a bare session (LANG=C.UTF-8),
// each the locale's default as the session's environment makes it.
inline const std::vector<User> &commaSessions()
{
    static const std::vector<User> sessions = {
        {false, "Russian on ru_RU", QLocale(QLocale::Russian, QLocale::Russia)},
        {true, "English on en_US", QLocale(QLocale::English, QLocale::UnitedStates)},
        {true, "English on C", QLocale::c()},
        {false, "Russian on C", QLocale::c()},
    };
    return sessions;
}

// One user's language and locale for one scope.
class UserGuard
{
public:
    explicit UserGuard(const User &user) : language(user.english), locale(user.locale) {}

private:
    LanguageGuard language;
    LocaleGuard locale;
};

// The tip shown now, or an empty text.
inline QString shownTip()
{
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

inline bool isTip(const QObject *object)
{
    return object->inherits("QTipLabel") || object->objectName() == QLatin1String("qtooltip_label");
}

// Hears every tip the program shows, with its text, from the first use of
// the hand on, so that a tip shown later than the key that asked for it (a
// field's tip waits until the focus has moved on) is waited for as an event,
// however slowly the program runs, not for a time.
class TipWatch : public QObject
{
public:
    static TipWatch &instance()
    {
        static QPointer<TipWatch> watch;
        if (!watch) {
            watch = new TipWatch(qApp);
            qApp->installEventFilter(watch);
        }
        return *watch;
    }
    // Forgets the tips shown so far.
    void forget()
    {
        shown_.reset();
        label_.clear();
    }
    // The text of the tip shown since the last `forget`, waited for: as it
    // reads now (a tip shown again while it is up only takes the new text),
    // or as it was shown when it has gone since; an empty text when none
    // comes.
    QString next()
    {
        // Only a guard against a tip that never comes: a run under valgrind
        // or on a loaded machine takes far less.
        constexpr int kGuardMilliseconds = 30000;
        if (!QTest::qWaitFor([this] { return shown_.has_value(); }, kGuardMilliseconds))
            return QString();
        return label_ && label_->isVisible() ? label_->text() : *shown_;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && isTip(watched)) {
            if (auto *label = qobject_cast<QLabel *>(watched)) {
                shown_ = label->text();
                label_ = label;
            }
        }
        return false;
    }

private:
    using QObject::QObject;
    std::optional<QString> shown_;
    QPointer<QLabel> label_;
};

// Takes the tip away at once (Qt lets it fade), so that a tip seen after
// the next key is that key's own.
inline void dropTip()
{
    TipWatch::instance().forget();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (isTip(w))
            w->hide();
    }
}

// The tip a field shows once the focus has moved on (since the last
// `dropTip`), or an empty text when none comes.
inline QString tipAfterFocusMoved()
{
    return TipWatch::instance().next();
}

// The window the keys go to, as a click on it makes it on a desktop: an X
// server without a window manager may hand the focus back to the window
// below a dialog it has just shown.
inline void activate(QWidget *window)
{
    for (int i = 0; i < 100 && QApplication::activeWindow() != window; ++i) {
        window->activateWindow();
        QTest::qWait(10);
    }
    EXPECT_EQ(QApplication::activeWindow(), window);
}

inline QLineEdit *editOf(QAbstractSpinBox *field)
{
    return field->findChild<QLineEdit *>();
}

// One key as the keyboard sends it, where the focus is.
inline void typeKey(QChar c)
{
    QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

// Clicks into the field and selects its number, as a hand does before
// typing over it.
inline void selectNumber(QAbstractSpinBox *field)
{
    QTest::mouseClick(editOf(field), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
}

// What the field shows for a value it holds.
inline QString shownValue(const NumberSpin *field)
{
    return field->textFromValue(field->value()) + field->suffix();
}

// The value has no more decimals than the field keeps.
inline bool keepsDecimals(const QDoubleSpinBox *field, double value)
{
    const double scale = std::pow(10.0, field->decimals());
    return std::abs(std::round(value * scale) / scale - value) <= 1e-9 * std::max(1.0, std::abs(value));
}

// Key by key over the field's number, then Tab.
inline void typeOver(QAbstractSpinBox *field, const QString &keys)
{
    selectNumber(field);
    for (const QChar c : keys)
        typeKey(c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// A seeded walk of keys in one field: characters of numbers and others,
// Backspace, the cursor keys, Ctrl+A, the arrows and the page keys, and
// finishing the field (`finish`: Enter, or Tab where Enter would press a
// dialog's default button; a click brings the hand back). After every key:
// a text the field refuses never stays in it; a refused key changes nothing
// and brings a tip, an accepted one none; a finished or stepped text shows
// the value the field holds, which is the typed number when the text was
// one, and the value from before the edit otherwise (not the last number on
// the way in a field that follows the typing); that value is within the range with
// the field's decimals; and `unchanged` finds nothing else changed.
struct Walk
{
    NumberSpin *field = nullptr;
    std::function<void()> finish;
    std::function<void()> unchanged;
    int keys = 120;
    // The value a finished number leaves in the field, where the window
    // derives it (a window fitted to the run); the number itself otherwise.
    std::function<double(double typed)> finished = nullptr;
};

// What a walk met, so that a test can tell it met each case.
struct Met
{
    int refused = 0;  // keys the field refused
    int taken = 0;    // characters it took
    int finished = 0; // finished texts that were numbers
    int kept = 0;     // finished or stepped texts it could not hold
    int followed = 0; // of them, texts after a number on the way, in a field that follows the typing
    int stepped = 0;  // steps and pages from a number
    Met &operator+=(const Met &m)
    {
        refused += m.refused;
        taken += m.taken;
        finished += m.finished;
        kept += m.kept;
        followed += m.followed;
        stepped += m.stepped;
        return *this;
    }
};

inline Met walk(const Walk &w, unsigned seed)
{
    Met met;
    NumberSpin *field = w.field;
    QLineEdit *edit = editOf(field);
    std::mt19937 random(seed);
    const QString characters = QStringLiteral("0123456789012345678.,e-E+ x\u00a0");
    enum Move { Character, Backspace, Left, Right, SelectAll, Step, Page, Finish, Moves };
    // Characters most, as a hand types.
    std::discrete_distribution<int> pick({40, 6, 3, 3, 3, 3, 2, 4});
    selectNumber(field);
    EXPECT_TRUE(field->hasFocus()) << "the hand cannot reach the field";
    if (::testing::Test::HasFailure())
        return met;
    // What the field held when the edit began: finishing and stepping end
    // an edit.
    double editStart = field->value();
    for (int k = 0; k < w.keys; ++k) {
        const Move move = static_cast<Move>(pick(random));
        const QString before = edit->text();
        const double heldBefore = field->value();
        const numberfield::TypedNumber typed = field->read(before);
        std::string what;
        dropTip();
        switch (move) {
        case Character: {
            const QChar c = characters.at(static_cast<int>(random() % characters.size()));
            what = "key '" + QString(c).toStdString() + "'";
            QString proposed = before;
            if (edit->hasSelectedText())
                proposed.replace(edit->selectionStart(), edit->selectedText().size(), c);
            else
                proposed.insert(edit->cursorPosition(), c);
            const bool refused = field->read(proposed).reading == numberfield::Reading::Refused;
            typeKey(c);
            SCOPED_TRACE(what + " on \"" + before.toStdString() + "\"");
            ++(refused ? met.refused : met.taken);
            if (refused) {
                EXPECT_EQ(edit->text(), before) << "a refused key changed the field";
                EXPECT_FALSE(shownTip().isEmpty()) << "a refused key said nothing";
            } else {
                EXPECT_EQ(edit->text(), proposed);
                EXPECT_TRUE(shownTip().isEmpty()) << shownTip().toStdString();
            }
            break;
        }
        case Backspace:
            what = "Backspace";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            break;
        case Left:
        case Right:
            what = move == Left ? "Left" : "Right";
            QTest::keyClick(QApplication::focusWidget(), move == Left ? Qt::Key_Left : Qt::Key_Right);
            EXPECT_EQ(edit->text(), before) << what;
            break;
        case SelectAll:
            what = "Ctrl+A";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            EXPECT_EQ(edit->text(), before) << what;
            break;
        case Step:
        case Page:
        case Finish: {
            const bool up = random() % 2;
            // The typed number, or the value from before the edit for a
            // text that is none; before the window derives anything from it.
            const double taken = typed.reading == numberfield::Reading::Number ? typed.value : editStart;
            const double finishedValue = move == Finish && w.finished ? w.finished(taken) : taken;
            if (move == Finish) {
                what = "finishing";
                w.finish();
            } else {
                what = std::string(up ? "Up" : "Down") + (move == Page ? " a page" : "");
                const Qt::Key key = move == Page ? (up ? Qt::Key_PageUp : Qt::Key_PageDown)
                                                 : (up ? Qt::Key_Up : Qt::Key_Down);
                QTest::keyClick(QApplication::focusWidget(), key);
            }
            SCOPED_TRACE(what + " on \"" + before.toStdString() + "\"");
            const double now = field->value();
            ++(typed.reading != numberfield::Reading::Number ? met.kept : move == Finish ? met.finished : met.stepped);
            if (typed.reading != numberfield::Reading::Number && heldBefore != editStart)
                ++met.followed;
            if (typed.reading != numberfield::Reading::Number) {
                // Nothing the field can hold was typed: it is back at the
                // value from before the edit and says so.
                EXPECT_EQ(now, finishedValue);
                const QString tip = move == Finish ? tipAfterFocusMoved() : shownTip();
                EXPECT_TRUE(tip.contains(shownValue(field))) << tip.toStdString();
            } else if (move == Finish) {
                EXPECT_EQ(now, finishedValue);
            } else {
                const double from = typed.value;
                EXPECT_TRUE(up ? now > from || from == field->maximum() : now < from || from == field->minimum())
                    << from << " to " << now;
                if (field->stepType() == QAbstractSpinBox::AdaptiveDecimalStepType && from > 0) {
                    // Within the value's scale: never a tenth of it or ten times it in one key.
                    EXPECT_GT(now, up ? from : from / 10) << from;
                    EXPECT_LT(now, up ? from * 10 : from) << from;
                }
            }
            EXPECT_EQ(edit->text(), shownValue(field)) << "the field shows another value than it holds";
            editStart = field->value();
            if (move == Finish) {
                dropTip();
                selectNumber(field);
            }
            break;
        }
        case Moves:
            break;
        }
        SCOPED_TRACE(what + ", field now \"" + edit->text().toStdString() + "\"");
        const numberfield::TypedNumber shown = field->read(edit->text());
        EXPECT_NE(shown.reading, numberfield::Reading::Refused) << "the field holds a text it refuses";
        if (field->keyboardTracking() && shown.reading == numberfield::Reading::Number) {
            EXPECT_EQ(field->value(), shown.value) << "the value does not follow the typing";
        }
        EXPECT_GE(field->value(), field->minimum());
        EXPECT_LE(field->value(), field->maximum());
        EXPECT_TRUE(keepsDecimals(field, field->value())) << field->value();
        w.unchanged();
        if (::testing::Test::HasFailure())
            return met;
    }
    // The hand leaves the field finished: nothing of its typing is left to
    // reach the window later, nor its tip the next field's hand.
    dropTip();
    w.finish();
    QApplication::processEvents();
    dropTip();
    w.unchanged();
    return met;
}

// One number field of a window and what it sets in the window's record
// (a dialog's port or shape, the wizard's task): `set` puts the field's
// value where the field sets it, and takes from the record as it now is
// whatever the window derives from that value.
template <class Record>
struct Target
{
    using Set = std::function<void(Record &expected, double value, const Record &now)>;
    Target(std::string name, NumberSpin *field, Set set, std::function<double(double typed)> finished = {})
        : name(std::move(name)), field(field), set(std::move(set)), finished(std::move(finished))
    {
    }
    std::string name;
    NumberSpin *field = nullptr;
    Set set;
    std::function<double(double typed)> finished;
};

// Walks each field in turn: after every key the window's record is the one
// from before the field's walk with the field's value set, nothing else.
template <class Record>
Met walkTargets(const std::vector<Target<Record>> &targets, const std::function<Record()> &now,
                const std::function<QString(const Record &)> &text, const std::function<void()> &finish,
                unsigned seed, int keys = 80)
{
    Met met;
    for (const Target<Record> &t : targets) {
        SCOPED_TRACE(t.name);
        // A walk of its own in each field.
        ++seed;
        EXPECT_TRUE(t.field && t.field->isVisible() && t.field->isEnabled()) << t.name;
        if (::testing::Test::HasFailure())
            break;
        const Record before = now();
        const auto unchanged = [&] {
            const Record current = now();
            Record expected = before;
            t.set(expected, t.field->value(), current);
            EXPECT_EQ(text(current).toStdString(), text(expected).toStdString());
        };
        met += walk({t.field, finish, unchanged, keys, t.finished}, seed);
        if (::testing::Test::HasFailure())
            break;
    }
    return met;
}

// A walk met each case: keys refused and taken, numbers finished, texts
// left unfinished, steps.
inline void expectEveryCaseMet(const Met &met)
{
    EXPECT_GT(met.refused, 0);
    EXPECT_GT(met.taken, 0);
    EXPECT_GT(met.finished, 0);
    EXPECT_GT(met.kept, 0);
    EXPECT_GT(met.stepped, 0);
}

inline QString valueText(double value)
{
    return QString::number(value, 'g', 17);
}

inline QString valueText(const QString &value)
{
    return value;
}

// Named values (of fields, of a sample's parameters) as text, one a line,
// by name, so that two compare as wholes and a failure names the value.
template <class Map>
QString namedValuesText(const Map &values)
{
    QStringList names = values.keys();
    names.sort();
    QString text;
    for (const QString &name : names)
        text += name + QLatin1String(" = ") + valueText(values.value(name)) + QLatin1Char('\n');
    return text;
}

// Finishing by Tab to the next field, as in a dialog, where Enter would
// press its default button.
inline void tabAway()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

inline void pressEnter()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Why a field of whole numbers (a count) takes no text with a decimal mark.
inline const char *const kWholeOnlyRu =
    "Поле принимает только целые числа, без запятой и точки (тысячи разделяет пробел: 1 000).";
inline const char *const kWholeOnlyEn =
    "The field takes whole numbers only, without a comma or a point (a blank separates thousands: 1 000).";

// The tip of a field back at its value from before the edit (`shown`, with
// its unit), and why, in the current language.
inline QString keptTip(const char *whyRu, const char *whyEn, const QString &shown)
{
    return QString::fromUtf8(isEnglish() ? whyEn : whyRu) + QLatin1Char(' ')
           + (isEnglish() ? QStringLiteral("The field is back to its value before the edit: %1.")
                          : QStringLiteral("В поле вернулось значение до правки: %1."))
                 .arg(shown);
}

// Key by key over the field's number, then Tab, for a text the field
// cannot finish: the tip it shows once the focus has moved on, waited for
// (a tip of a refused key on the way is not it).
inline QString typeOverForKeptTip(QAbstractSpinBox *field, const QString &keys)
{
    selectNumber(field);
    for (const QChar c : keys)
        typeKey(c);
    dropTip();
    tabAway();
    return tipAfterFocusMoved();
}

} // namespace numberhands
