// The sample card's number fields under a hand's keys, in both languages,
// each on its locale: a frequency typed in exponent form or with a decimal
// comma is the sample's parameter, a count takes no decimal mark, and
// seeded walks of keys through the number parameters change nothing but the
// parameter typed into.
#include "samplespagefixture.h"

#include "language.h"
#include "numberfieldhands.h"
#include "registry.h"

#include <algorithm>

namespace {

using namespace numberhands;

class SampleFieldsOnScreen : public SamplesPageTest
{
protected:
    // The samples page anew for the user, showing the first sample with a
    // real-valued frequency and a count that holds 25 among its parameters.
    void openAs(const User &user)
    {
        pagePtr.reset();
        guard.reset();
        guard = std::make_unique<UserGuard>(user);
        page().show();
        activate(&page());
        for (const tpl::samples::Sample &s : tpl::samples::all()) {
            const bool hasFrequency = std::any_of(s.params.cbegin(), s.params.cend(), [](const auto &p) {
                return p.kind == 0 && p.unit == ::tr("ГГц", "GHz");
            });
            const bool hasCount = std::any_of(s.params.cbegin(), s.params.cend(), [](const auto &p) {
                return p.kind == 1 && p.min <= 25 && p.max >= 25;
            });
            if (hasFrequency && hasCount) {
                sample = &s;
                break;
            }
        }
        ASSERT_NE(sample, nullptr);
        showSample(QStringLiteral("b:") + sample->id);
    }
    void TearDown() override
    {
        dropTip();
        pagePtr.reset();
        guard.reset();
    }
    NumberSpin *field(const QString &key) { return page().findChild<NumberSpin *>(QStringLiteral("param_") + key); }

    std::unique_ptr<UserGuard> guard;
    const tpl::samples::Sample *sample = nullptr;
};

// A frequency typed key by key in exponent form, or with a decimal comma
// in every session (Russian or English, on a Russian or English locale or a
// bare session's C locale), then Tab, is the parameter; the other
// parameters keep their values. A count takes 25 as typed and no decimal
// mark: 2,5 and 2.5 (25 in every session) leave every parameter as it was
// and the field says why.
TEST_F(SampleFieldsOnScreen, AFrequencyTypedInExponentFormOrWithACommaIsTheParameterAndACountTakesNoDecimalMark)
{
    for (const User &user : commaSessions()) {
        SCOPED_TRACE(user.name);
        openAs(user);
        for (const tpl::samples::Param &p : sample->params) {
            if (p.kind != 1)
                continue;
            SCOPED_TRACE(p.key.toStdString());
            NumberSpin *count = field(p.key);
            ASSERT_NE(count, nullptr);
            for (const char *keys : {"2,5", "2.5"}) {
                SCOPED_TRACE(keys);
                const tpl::samples::Values before = page().currentValues();
                const QString shown = count->text();
                EXPECT_EQ(typeOverForKeptTip(count, QString::fromLatin1(keys)),
                          keptTip(kWholeOnlyRu, kWholeOnlyEn, shown));
                EXPECT_EQ(count->text(), shown);
                EXPECT_EQ(namedValuesText(page().currentValues()).toStdString(),
                          namedValuesText(before).toStdString());
                dropTip();
            }
            if (p.min <= 25 && p.max >= 25) {
                tpl::samples::Values expected = page().currentValues();
                expected[p.key] = 25;
                typeOver(count, QStringLiteral("25"));
                EXPECT_EQ(namedValuesText(page().currentValues()).toStdString(),
                          namedValuesText(expected).toStdString());
                EXPECT_EQ(count->text(), QStringLiteral("25"));
            }
        }
        for (const tpl::samples::Param &p : sample->params) {
            if (p.kind != 0 || p.unit != ::tr("ГГц", "GHz"))
                continue;
            SCOPED_TRACE(p.key.toStdString());
            ASSERT_GE(p.decimals, 1);
            // Values of the field's range, written as an exponent and with a
            // decimal comma.
            const double whole = std::round((p.min + p.max) / 2);
            const double half = whole + 0.5 <= p.max ? whole + 0.5 : whole - 0.5;
            const struct
            {
                QString keys;
                double value;
            } typed[] = {
                {QString::number(whole / 10) + QStringLiteral("e1"), whole},
                {QString::number(half).replace(QLatin1Char('.'), QLatin1Char(',')), half},
            };
            for (const auto &t : typed) {
                SCOPED_TRACE(t.keys.toStdString());
                tpl::samples::Values expected = page().currentValues();
                expected[p.key] = t.value;
                typeOver(field(p.key), t.keys);
                EXPECT_EQ(namedValuesText(page().currentValues()).toStdString(),
                          namedValuesText(expected).toStdString());
                EXPECT_EQ(field(p.key)->text(), field(p.key)->textFromValue(t.value) + field(p.key)->suffix());
            }
        }
    }
}

TEST_F(SampleFieldsOnScreen, WalksOfKeysChangeOnlyTheParameterTyped)
{
    Met met;
    for (const User &user : users()) {
        SCOPED_TRACE(user.name);
        openAs(user);
        std::vector<Target<tpl::samples::Values>> fields;
        for (const tpl::samples::Param &p : sample->params) {
            if (p.kind == 0 || p.kind == 1) {
                const QString key = p.key;
                fields.emplace_back(
                    key.toStdString(), field(key),
                    [key](tpl::samples::Values &e, double v, const tpl::samples::Values &) { e[key] = v; });
            }
        }
        met += walkTargets<tpl::samples::Values>(
            fields, [this] { return page().currentValues(); }, namedValuesText<tpl::samples::Values>, tabAway, user.english ? 41 : 43, 50);
        if (HasFailure())
            return;
    }
    expectEveryCaseMet(met);
}

} // namespace
