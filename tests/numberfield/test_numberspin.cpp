// The number field under a hand's keys, in both languages: what it takes,
// what it refuses and says so, what it holds and shows once the typing is
// finished, and its pages within the value's scale.
#include "languageguard.h"
#include "numberfieldhands.h"
#include "numberspin.h"
#include "qstringprint.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace numberhands;

enum class Kind { GridStep, RunTime, Eps, Angle, Frequency, Count };

// A field as the forms make it, in the current language.
NumberSpin *makeField(Kind kind)
{
    QDoubleSpinBox *field = nullptr;
    switch (kind) {
    case Kind::GridStep:
        field = formSpin(0.001, 1000, kTypedDecimals, ::tr(" мм", " mm"));
        field->setValue(1);
        stepWithinScale(field);
        break;
    case Kind::RunTime:
        field = formSpin(0.001, 1000000, kTypedDecimals, ::tr(" нс", " ns"));
        field->setValue(115);
        break;
    case Kind::Eps:
        field = formSpin(-10000, 10000, 4, QString());
        field->setValue(1);
        break;
    case Kind::Angle:
        field = formSpin(-720, 720, 1, QStringLiteral(" °"));
        break;
    case Kind::Frequency:
        field = formSpin(0.0001, 100000, 4, ::tr(" ГГц", " GHz"));
        field->setValue(4);
        stepWithinScale(field);
        break;
    case Kind::Count:
        // The periods of a burst.
        field = wholeSpin(1, 100000);
        field->setValue(10);
        break;
    }
    return qobject_cast<NumberSpin *>(field);
}

// The field in a window of its own, with a field after it for Tab.
class NumberFieldOnScreen : public ::testing::Test
{
protected:
    NumberSpin *show(Kind kind)
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        NumberSpin *field = makeField(kind);
        layout->addWidget(field);
        next = new QLineEdit(QStringLiteral("next"));
        layout->addWidget(next);
        window->show();
        activate(window.get());
        return field;
    }
    void TearDown() override
    {
        dropTip();
        window.reset();
    }

    std::unique_ptr<QWidget> window;
    QLineEdit *next = nullptr;
};

// The locale of a session: its decimal mark and thousands separators, as
// the environment (LANG) makes QLocale's default.
enum class Locale { Russian, English, C, German };

// Where a hand types: the interface language and the user's locale.
enum class Setting {
    Both,        // Russian on a Russian locale, and English on an English one
    Russian,     // Russian on a Russian locale
    English,     // English on an English locale
    EnglishOnRu, // English on a Russian locale
    RussianOnEn, // Russian on an English locale
    OnRuLocale,  // either language on a Russian locale
    Every,       // either language on each locale, C and German included
};

struct User
{
    bool english;
    Locale locale;
};

QList<User> usersOf(Setting setting)
{
    switch (setting) {
    case Setting::Both:
        return {{false, Locale::Russian}, {true, Locale::English}};
    case Setting::Russian:
        return {{false, Locale::Russian}};
    case Setting::English:
        return {{true, Locale::English}};
    case Setting::EnglishOnRu:
        return {{true, Locale::Russian}};
    case Setting::RussianOnEn:
        return {{false, Locale::English}};
    case Setting::OnRuLocale:
        return {{false, Locale::Russian}, {true, Locale::Russian}};
    case Setting::Every: {
        QList<User> every;
        for (const Locale locale : {Locale::Russian, Locale::English, Locale::C, Locale::German}) {
            every.append({false, locale});
            every.append({true, locale});
        }
        return every;
    }
    }
    return {};
}

QLocale localeOf(const User &user)
{
    switch (user.locale) {
    case Locale::Russian:
        return QLocale(QLocale::Russian, QLocale::Russia);
    case Locale::English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case Locale::C:
        return QLocale::c();
    case Locale::German:
        return QLocale(QLocale::German, QLocale::Germany);
    }
    return QLocale::c();
}

std::string sessionName(const User &user)
{
    static const char *const locales[] = {"ru_RU", "en_US", "C", "de_DE"};
    return std::string(user.english ? " (English on " : " (Russian on ") + locales[static_cast<int>(user.locale)]
           + ")";
}

// Keys typed over the field's selected number, one by one, then Tab: which
// keys it refuses (x) and the tip they bring, the value it then holds and
// shows, and the tip of a finished text it could not take.
TEST_F(NumberFieldOnScreen, TakesWhatIsTypedKeyByKey)
{
    const char *notANumberRu = "Сюда вводится число — например 12, -0.5 или 5e-1.";
    const char *notANumberEn = "This field takes a number, e.g. 12, -0.5 or 5e-1.";
    const struct
    {
        const char *what;
        Setting setting;
        Kind kind;
        const char *keys;
        const char *refused; // x under a refused key
        double value;
        const char *shownRu, *shownEn;
        const char *keyTipRu, *keyTipEn; // at the refused keys
        const char *finishTipRu, *finishTipEn;
    } rows[] = {
        {"5e-1 into the grid step", Setting::Both, Kind::GridStep, "5e-1", "....", 0.5, "0.5 мм", "0.5 mm", "", "",
         "", ""},
        {"1e2 into the run time", Setting::Both, Kind::RunTime, "1e2", "...", 100, "100 нс", "100 ns", "", "", "",
         ""},
        {"4e0 into eps", Setting::Both, Kind::Eps, "4e0", "...", 4, "4", "4", "", "", "", ""},
        {"4E0 into eps", Setting::Both, Kind::Eps, "4E0", "...", 4, "4", "4", "", "", "", ""},
        {"-1.5e3 into eps", Setting::Both, Kind::Eps, "-1.5e3", "......", -1500, "-1500", "-1500", "", "", "", ""},
        {"2.5E-3 into the grid step", Setting::Both, Kind::GridStep, "2.5E-3", "......", 0.0025, "0.0025 мм",
         "0.0025 mm", "", "", "", ""},
        {"1e300 as far as the range goes", Setting::Both, Kind::RunTime, "1e300", "...xx", 1000, "1000 нс",
         "1000 ns", "Поле принимает числа от 0.001 до 1000000 нс.",
         "The field takes numbers from 0.001 to 1000000 ns.", "", ""},
        {"a decimal comma", Setting::Every, Kind::GridStep, "0,5", "...", 0.5, "0.5 мм", "0.5 mm", "", "", "", ""},
        {"0,5e1 with a decimal comma", Setting::Every, Kind::GridStep, "0,5e1", ".....", 5, "5 мм", "5 mm", "", "",
         "", ""},
        {"a comma first", Setting::Every, Kind::Eps, ",25", "...", 0.25, "0.25", "0.25", "", "", "", ""},
        {"a comma after a minus", Setting::Every, Kind::Eps, "-2,5", "....", -2.5, "-2.5", "-2.5", "", "", "", ""},
        {"a comma into a frequency", Setting::Every, Kind::Frequency, "2,45", "....", 2.45, "2.45 ГГц", "2.45 GHz",
         "", "", "", ""},
        {"a comma's decimals past the field's", Setting::Every, Kind::Angle, "1,25", "...x", 1.2, "1.2 °", "1.2 °",
         "Знаков после запятой — не больше 1.", "Decimal places: 1 at most.", "", ""},
        {"1,000 is one in every session", Setting::Every, Kind::RunTime, "1,000", ".....", 1, "1 нс", "1 ns", "",
         "", "", ""},
        {"a second decimal mark", Setting::Every, Kind::RunTime, "1,5.5", "...x.", 1.55, "1.55 нс", "1.55 ns",
         notANumberRu, notANumberEn, "", ""},
        {"a point after a comma", Setting::Every, Kind::RunTime, "2,0,1", "...x.", 2.01, "2.01 нс", "2.01 ns",
         notANumberRu, notANumberEn, "", ""},
        {"1 000 is a thousand in every session", Setting::Every, Kind::RunTime, "1 000", ".....", 1000, "1000 нс",
         "1000 ns", "", "", "", ""},
        {"a thousand's group left short", Setting::EnglishOnRu, Kind::RunTime, "1 00", "....", 115, "", "115 ns",
         "", "", "",
         "A blank separates thousands (1 000), a comma or a point the decimals. The field is back to its value "
         "before the edit: 115 ns."},
        {"a thousand's group left short, in Russian on an English locale", Setting::RussianOnEn, Kind::RunTime,
         "1 00", "....", 115, "115 нс", "", "", "",
         "Пробел разделяет тысячи (1 000), запятая или точка — дробную часть. В поле вернулось значение до правки: "
         "115 нс.", ""},
        {"a seventh decimal", Setting::Both, Kind::GridStep, "0.1234567", "........x", 0.123456, "0.123456 мм",
         "0.123456 mm", "Знаков после запятой — не больше 6.", "Decimal places: 6 at most.", "", ""},
        {"letters", Setting::Both, Kind::GridStep, "abc", "xxx", 1, "1 мм", "1 mm", notANumberRu, notANumberEn, "",
         ""},
        {"an exponent left unfinished", Setting::Both, Kind::GridStep, "5e", "..", 1, "1 мм", "1 mm", "", "",
         "Сюда вводится число — например 12, -0.5 или 5e-1. В поле вернулось значение до правки: 1 мм.",
         "This field takes a number, e.g. 12, -0.5 or 5e-1. The field is back to its value before the edit: 1 mm."},
        {"a grid step of 0", Setting::Both, Kind::GridStep, "0", ".", 1, "1 мм", "1 mm", "", "",
         "Поле принимает числа от 0.001 до 1000 мм. В поле вернулось значение до правки: 1 мм.",
         "The field takes numbers from 0.001 to 1000 mm. The field is back to its value before the edit: 1 mm."},
        {"a sign the grid step has not", Setting::Both, Kind::GridStep, "-2", "x.", 2, "2 мм", "2 mm",
         "Поле принимает числа от 0.001 до 1000 мм.", "The field takes numbers from 0.001 to 1000 mm.", "", ""},
        {"an angle past two turns", Setting::Both, Kind::Angle, "-800", "...x", -80, "-80 °", "-80 °",
         "Поле принимает числа от -720 до 720 °.", "The field takes numbers from -720 to 720 °.", "", ""},
        {"an angle's second decimal", Setting::Both, Kind::Angle, "1.25", "...x", 1.2, "1.2 °", "1.2 °",
         "Знаков после запятой — не больше 1.", "Decimal places: 1 at most.", "", ""},
        {"a frequency in exponent form", Setting::Both, Kind::Frequency, "2.45e0", "......", 2.45, "2.45 ГГц",
         "2.45 GHz", "", "", "", ""},
        // A count takes no decimal mark: 2,5 was 25 in every session, 2.5 too.
        {"25 into a count", Setting::Every, Kind::Count, "25", "..", 25, "25", "25", "", "", "", ""},
        {"2,5 into a count", Setting::Every, Kind::Count, "2,5", "..x", 10, "10", "10", kWholeOnlyRu, kWholeOnlyEn,
         "Поле принимает только целые числа, без запятой и точки (тысячи разделяет пробел: 1 000). В поле вернулось "
         "значение до правки: 10.",
         "The field takes whole numbers only, without a comma or a point (a blank separates thousands: 1 000). The "
         "field is back to its value before the edit: 10."},
        {"2.5 into a count", Setting::Every, Kind::Count, "2.5", "..x", 10, "10", "10", kWholeOnlyRu, kWholeOnlyEn,
         "Поле принимает только целые числа, без запятой и точки (тысячи разделяет пробел: 1 000). В поле вернулось "
         "значение до правки: 10.",
         "The field takes whole numbers only, without a comma or a point (a blank separates thousands: 1 000). The "
         "field is back to its value before the edit: 10."},
        {"1,000 is no count", Setting::Every, Kind::Count, "1,000", "..xxx", 10, "10", "10", kWholeOnlyRu,
         kWholeOnlyEn,
         "Поле принимает только целые числа, без запятой и точки (тысячи разделяет пробел: 1 000). В поле вернулось "
         "значение до правки: 10.",
         "The field takes whole numbers only, without a comma or a point (a blank separates thousands: 1 000). The "
         "field is back to its value before the edit: 10."},
        {"1 000 into a count", Setting::Both, Kind::Count, "1 000", ".....", 1000, "1000", "1000", "", "", "", ""},
        {"a letter into a count", Setting::Both, Kind::Count, "5x", ".x", 5, "5", "5",
         "Сюда вводится целое число — например 12 или 1 000.", "This field takes a whole number, e.g. 12 or 1 000.",
         "", ""},
        {"a count past its maximum", Setting::Both, Kind::Count, "200000", ".....x", 20000, "20000", "20000",
         "Поле принимает числа от 1 до 100000.", "The field takes numbers from 1 to 100000.", "", ""},
        {"a count below its minimum", Setting::Both, Kind::Count, "0", ".", 10, "10", "10", "", "",
         "Поле принимает числа от 1 до 100000. В поле вернулось значение до правки: 10.",
         "The field takes numbers from 1 to 100000. The field is back to its value before the edit: 10."},
    };
    for (const auto &row : rows) {
        for (const User &user : usersOf(row.setting)) {
            const bool english = user.english;
            SCOPED_TRACE(row.what + sessionName(user));
            LanguageGuard language(english);
            LocaleGuard locale(localeOf(user));
            NumberSpin *field = show(row.kind);
            QLineEdit *edit = editOf(field);
            selectNumber(field);
            const QString keys = QString::fromUtf8(row.keys);
            for (int i = 0; i < keys.size(); ++i) {
                SCOPED_TRACE("key " + std::to_string(i + 1));
                const QString before = edit->text();
                dropTip();
                typeKey(keys.at(i));
                if (row.refused[i] == 'x') {
                    EXPECT_EQ(edit->text(), before);
                    EXPECT_EQ(shownTip(), QString::fromUtf8(english ? row.keyTipEn : row.keyTipRu));
                } else {
                    EXPECT_NE(edit->text(), before);
                    EXPECT_EQ(shownTip(), QString());
                }
            }
            dropTip();
            tabAway();
            EXPECT_TRUE(next->hasFocus());
            EXPECT_EQ(field->value(), row.value);
            EXPECT_EQ(edit->text(), QString::fromUtf8(english ? row.shownEn : row.shownRu));
            const QString finishTip = QString::fromUtf8(english ? row.finishTipEn : row.finishTipRu);
            EXPECT_EQ(finishTip.isEmpty() ? shownTip() : tipAfterFocusMoved(), finishTip);
            dropTip();
        }
    }
}

// Text left unfinished in a field that follows the typing, as the wizard's
// fields do (5 of 5e is its value until the edit is finished): Tab, Return,
// a step or a click elsewhere brings back the value from before the edit,
// not the last number on the way, and whoever follows the field has it back
// before the field says its editing is finished; the tip says so.
TEST_F(NumberFieldOnScreen, UnfinishedTextBringsBackTheValueFromBeforeTheEditNotTheLastNumberTyped)
{
    const char *notANumberRu = "Сюда вводится число — например 12, -0.5 или 5e-1.";
    const char *notANumberEn = "This field takes a number, e.g. 12, -0.5 or 5e-1.";
    enum class Finish { Tab, Return, Up, Click };
    const struct
    {
        const char *what;
        Setting setting;
        Kind kind;
        const char *keys;
        const char *whyRu, *whyEn;
        const char *shownRu, *shownEn; // the value from before the edit
    } rows[] = {
        {"5e over a grid step of 1 mm", Setting::Both, Kind::GridStep, "5e", notANumberRu, notANumberEn, "1 мм",
         "1 mm"},
        {"1e- over a run time of 115 ns", Setting::Both, Kind::RunTime, "1e-", notANumberRu, notANumberEn, "115 нс",
         "115 ns"},
        {"5e+ over a grid step", Setting::Both, Kind::GridStep, "5e+", notANumberRu, notANumberEn, "1 мм", "1 mm"},
        {"a point over a grid step", Setting::Both, Kind::GridStep, ".", notANumberRu, notANumberEn, "1 мм",
         "1 mm"},
        {"a minus over eps", Setting::Both, Kind::Eps, "-", notANumberRu, notANumberEn, "1", "1"},
        {"2e over eps", Setting::Both, Kind::Eps, "2e", notANumberRu, notANumberEn, "1", "1"},
        {"0,5e with a decimal comma", Setting::Every, Kind::GridStep, "0,5e", notANumberRu, notANumberEn, "1 мм",
         "1 mm"},
        {"a comma alone over a grid step", Setting::Every, Kind::GridStep, ",", notANumberRu, notANumberEn, "1 мм",
         "1 mm"},
        {"a thousand's group left short", Setting::OnRuLocale, Kind::RunTime, "1 00",
         "Пробел разделяет тысячи (1 000), запятая или точка — дробную часть.",
         "A blank separates thousands (1 000), a comma or a point the decimals.", "115 нс", "115 ns"},
    };
    for (const auto &row : rows) {
        for (const User &user : usersOf(row.setting)) {
            for (const Finish finish : {Finish::Tab, Finish::Return, Finish::Up, Finish::Click}) {
                const bool english = user.english;
                SCOPED_TRACE(std::string(row.what) + ", finished by " + std::to_string(static_cast<int>(finish))
                             + sessionName(user));
                LanguageGuard language(english);
                LocaleGuard locale(localeOf(user));
                NumberSpin *field = show(row.kind);
                field->setKeyboardTracking(true);
                const double start = field->value();
                QList<double> followed;
                double atFinish = std::nan("");
                // Hears the field for this pass only: the pass's window goes
                // with the next pass, and its field's last signals must not
                // reach this pass's locals then.
                QObject listener;
                QObject::connect(field, &QDoubleSpinBox::valueChanged, &listener,
                                 [&](double v) { followed.append(v); });
                QObject::connect(field, &QAbstractSpinBox::editingFinished, &listener,
                                 [&] { atFinish = field->value(); });
                selectNumber(field);
                for (const QChar c : QString::fromUtf8(row.keys))
                    typeKey(c);
                dropTip();
                QString tip;
                switch (finish) {
                case Finish::Tab:
                    tabAway();
                    tip = tipAfterFocusMoved();
                    break;
                case Finish::Return:
                    pressEnter();
                    tip = shownTip();
                    break;
                case Finish::Up:
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
                    tip = shownTip();
                    break;
                case Finish::Click:
                    QTest::mouseClick(next, Qt::LeftButton);
                    EXPECT_TRUE(next->hasFocus());
                    tip = tipAfterFocusMoved();
                    break;
                }
                const QString shown = QString::fromUtf8(english ? row.shownEn : row.shownRu);
                EXPECT_EQ(field->value(), start);
                EXPECT_EQ(editOf(field)->text(), shown);
                EXPECT_EQ(tip, QString::fromUtf8(english ? row.whyEn : row.whyRu) + QLatin1Char(' ')
                                   + (english ? QStringLiteral("The field is back to its value before the edit: %1.")
                                              : QStringLiteral("В поле вернулось значение до правки: %1."))
                                         .arg(shown));
                if (!followed.isEmpty()) {
                    EXPECT_EQ(followed.last(), start) << "whoever follows the field kept a number on the way";
                }
                if (finish != Finish::Up) {
                    EXPECT_EQ(atFinish, start) << "the editing finished on a number on the way";
                }
                dropTip();
            }
        }
    }
}

// However the unfinished text reached the field (keys to the field, keys
// straight to its line edit, text inserted as a drop inserts it, a program
// setting the line edit's text), leaving it brings back the value the field
// showed when that edit began: not the field's first value, nor its minimum,
// nor the last number on the way.
TEST_F(NumberFieldOnScreen, UnfinishedTextBringsBackTheValueFromBeforeTheEditHoweverTheTextCame)
{
    enum class Way { KeysToTheField, KeysToTheLineEdit, Inserted, SetByAProgram };
    const struct
    {
        const char *what;
        Way way;
        double setBefore; // set by the program before the edit; 0 for none
        const char *finishedBefore; // typed and finished before the edit
        const char *keys;
        double back;
    } rows[] = {
        {"5e by keys to the field over 1 mm", Way::KeysToTheField, 0, "", "5e", 1},
        {"5e by keys to the line edit over 1 mm", Way::KeysToTheLineEdit, 0, "", "5e", 1},
        {"5e inserted over 1 mm", Way::Inserted, 0, "", "5e", 1},
        {"5e set by a program over 1 mm", Way::SetByAProgram, 0, "", "5e", 1},
        {"2 then 5e by keys to the line edit over 2 mm set by the program", Way::KeysToTheLineEdit, 2, "", "25e", 2},
        {"5e inserted after 0.5 was typed and finished", Way::Inserted, 0, "0.5", "5e", 0.5},
        {"5e set by a program after 3 was typed and finished", Way::SetByAProgram, 0, "3", "5e", 3},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        LanguageGuard language(true);
        NumberSpin *field = show(Kind::GridStep);
        // As the wizard's fields: the value follows the typing.
        field->setKeyboardTracking(true);
        if (row.setBefore != 0)
            field->setValue(row.setBefore);
        if (*row.finishedBefore) {
            selectNumber(field);
            for (const QChar c : QString::fromLatin1(row.finishedBefore))
                typeKey(c);
            tabAway();
        }
        ASSERT_EQ(field->value(), row.back);
        QList<double> followed;
        QObject listener;
        QObject::connect(field, &QDoubleSpinBox::valueChanged, &listener, [&](double v) { followed.append(v); });
        QLineEdit *edit = editOf(field);
        const QString keys = QString::fromLatin1(row.keys);
        // Only the first way sends the field a key of its own, selecting
        // included.
        if (row.way == Way::KeysToTheField) {
            selectNumber(field);
        } else {
            QTest::mouseClick(edit, Qt::LeftButton);
            edit->setSelection(0, edit->text().size() - field->suffix().size());
        }
        switch (row.way) {
        case Way::KeysToTheField:
            for (const QChar c : keys)
                typeKey(c);
            break;
        case Way::KeysToTheLineEdit:
            for (const QChar c : keys)
                QTest::keyClicks(edit, QString(c));
            break;
        case Way::Inserted:
            edit->insert(keys);
            break;
        case Way::SetByAProgram:
            edit->setText(keys);
            break;
        }
        EXPECT_EQ(edit->text().left(keys.size()), keys);
        dropTip();
        tabAway();
        EXPECT_EQ(field->value(), row.back);
        EXPECT_EQ(edit->text(), shownValue(field));
        EXPECT_TRUE(tipAfterFocusMoved().endsWith(QStringLiteral("The field is back to its value before the edit: %1.")
                                                      .arg(shownValue(field))));
        if (!followed.isEmpty()) {
            EXPECT_EQ(followed.last(), row.back) << "whoever follows the field kept a number on the way";
        }
        dropTip();
    }
}

// Enter finishes a text as leaving the field does, and a step key takes
// the value back first when the text is none the field holds.
TEST_F(NumberFieldOnScreen, EnterAndStepsFinishTheTextFirst)
{
    LanguageGuard language(true);
    NumberSpin *field = show(Kind::GridStep);
    QLineEdit *edit = editOf(field);
    const struct
    {
        const char *keys;
        Qt::Key key;
        double value;
        const char *tip;
    } rows[] = {
        {"5e-1", Qt::Key_Return, 0.5, ""},
        {"5e", Qt::Key_Return, 0.5,
         "This field takes a number, e.g. 12, -0.5 or 5e-1. The field is back to its value before the edit: 0.5 mm."},
        {"5e", Qt::Key_Up, 0.5,
         "This field takes a number, e.g. 12, -0.5 or 5e-1. The field is back to its value before the edit: 0.5 mm."},
        {"0", Qt::Key_PageDown, 0.5,
         "The field takes numbers from 0.001 to 1000 mm. The field is back to its value before the edit: 0.5 mm."},
        {"2e0", Qt::Key_PageDown, 1, ""}, // ten steps of a tenth of its order, each where it starts
        {"4e-1", Qt::Key_Up, 0.41, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.keys) + " then key " + std::to_string(row.key));
        selectNumber(field);
        for (const QChar c : QString::fromLatin1(row.keys))
            typeKey(c);
        dropTip();
        QTest::keyClick(QApplication::focusWidget(), row.key);
        EXPECT_DOUBLE_EQ(field->value(), row.value);
        EXPECT_EQ(edit->text(), shownValue(field));
        EXPECT_EQ(shownTip(), QString::fromUtf8(row.tip));
    }
}

// A step leaves the value the field shows, of its decimals (Qt's own steps
// left 0.30000000000000004 for 0.3, which the task file got), and starts
// from the number being typed, even when the value before it was a limit.
TEST_F(NumberFieldOnScreen, StepsLeaveTheValueShown)
{
    NumberSpin *field = show(Kind::RunTime);
    field->setSingleStep(0.1);
    QLineEdit *edit = editOf(field);
    const struct
    {
        double start;
        const char *typed; // over the start, not finished
        Qt::Key key;
        int presses;
        double value;
    } rows[] = {
        {0.1, "", Qt::Key_Up, 2, 0.3},
        {0.7, "", Qt::Key_Down, 3, 0.4},
        {1, "", Qt::Key_PageUp, 1, 2},
        {0.001, "7", Qt::Key_Down, 1, 6.9},
        {0.001, "7", Qt::Key_Up, 1, 7.1},
        {1000000, "2e1", Qt::Key_Up, 1, 20.1},
        {0.001, "0.001", Qt::Key_Down, 1, 0.001},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.start) + " " + row.typed + " key " + std::to_string(row.key));
        field->setValue(row.start);
        selectNumber(field);
        for (const QChar c : QString::fromLatin1(row.typed))
            typeKey(c);
        for (int i = 0; i < row.presses; ++i)
            QTest::keyClick(QApplication::focusWidget(), row.key);
        EXPECT_EQ(field->value(), row.value);
        EXPECT_EQ(edit->text(), shownValue(field));
    }
    // The grid step by its steps of a tenth of its order.
    NumberSpin *grid = show(Kind::GridStep);
    grid->setValue(0.38146);
    selectNumber(grid);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(grid->value(), 0.37146);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(grid->value(), 0.47146);
}

// A frequency field pages within its scale: from 4 GHz a page is 1 GHz,
// from 0.5 GHz 0.1 GHz, never the field's limit in one key.
TEST_F(NumberFieldOnScreen, AFrequencyPagesWithinItsScale)
{
    NumberSpin *field = show(Kind::Frequency);
    const struct
    {
        double start, down, up;
    } rows[] = {{4, 3, 5}, {0.5, 0.4, 0.6}, {1, 0.9, 2}, {0.0001, 0.0001, 0.0011}, {100000, 90000, 100000}};
    for (const auto &row : rows) {
        for (const bool up : {false, true}) {
            SCOPED_TRACE(std::to_string(row.start) + (up ? " up" : " down"));
            field->setValue(row.start);
            QTest::mouseClick(editOf(field), Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), up ? Qt::Key_PageUp : Qt::Key_PageDown);
            EXPECT_NEAR(field->value(), up ? row.up : row.down, 1e-9);
        }
    }
}

// Seeded walks of keys through each kind of field, in both languages,
// each on its locale.
TEST_F(NumberFieldOnScreen, WalksOfKeysNeverLeaveAnotherNumberThanShown)
{
    Met met;
    for (const User &user : usersOf(Setting::Both)) {
        const bool english = user.english;
        LanguageGuard language(english);
        LocaleGuard locale(localeOf(user));
        for (const Kind kind : {Kind::GridStep, Kind::RunTime, Kind::Eps, Kind::Angle, Kind::Frequency}) {
            for (unsigned seed = 1; seed <= 3; ++seed) {
                SCOPED_TRACE("field " + std::to_string(static_cast<int>(kind)) + ", seed " + std::to_string(seed)
                             + (english ? " (English)" : " (Russian)"));
                NumberSpin *field = show(kind);
                // The last as the wizard's fields, following the typing.
                field->setKeyboardTracking(seed == 3);
                met += walk({field, tabAway, [this] { EXPECT_EQ(next->text(), QStringLiteral("next")); }, 150}, seed);
                if (HasFailure())
                    return;
            }
        }
    }
    expectEveryCaseMet(met);
    EXPECT_GT(met.followed, 0);
}

} // namespace
