/*
 * Drives the calculator dialog through its named widgets and checks the numbers and sentences it
 * shows for waveguide, dielectric and plasma inputs. Expected values are either worked out again
 * from the formulas or written as fixed text. The fixture sets the language before each test and
 * puts language and locale back afterwards, and a test must call open() before it looks up a
 * widget. Inputs are set directly or typed key by key, and a typed result is followed back to the
 * quantity it came from.
 */
#include "calculatordialog.h"
#include "formtesting.h"
#include "language.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The formulas again, written out here so the dialog is checked against them.
constexpr double kC = 299.792458;

// Rounds to the four decimals the frequency fields hold, so their values can be compared exactly.
double round4(double v)
{
    return std::round(v * 1e4) / 1e4;
}

QString f(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

class Calculator : public ::testing::Test
{
protected:
    void SetUp() override { setEnglish(true); }
    void TearDown() override
    {
        // Runs after a failed test too, so the Russian locale one test sets does not leak into the
        // next.
        setEnglish(false);
        QLocale::setDefault(QLocale::c());
    }

    // Finds a widget by its objectName, so renaming one in the dialog means renaming it here.
    template <typename T>
    T *child(const char *name)
    {
        T *w = dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QDoubleSpinBox *field(const char *name) { return child<QDoubleSpinBox>(name); }

    // Each call replaces the dialog with a fresh one at its opening values; widget pointers taken
    // from the earlier one are then dead.
    void open() { dialog = std::make_unique<CalculatorDialog>(); }

    std::unique_ptr<CalculatorDialog> dialog;
};

struct WidthCase
{
    double width, eps;
    const char *index;
};

TEST_F(Calculator, WidthAndFillingGiveTheTwoCutoffs)
{
    const WidthCase cases[] = {
        {60, 1, "1.000"}, {22.86, 2.25, "1.500"}, {7.112, 1, "1.000"}, {100, 9.8, "3.130"},
    };
    open();
    for (const WidthCase &c : cases) {
        field("fillingEps")->setValue(c.eps);
        field("width")->setValue(c.width);
        // kC is the speed of light in mm times GHz, so a width in mm gives GHz directly:
        // 299.792458 / (2 * 60) = 2.4983 for an empty guide.
        const double h10 = kC / (2 * c.width * std::sqrt(c.eps));
        EXPECT_EQ(field("h10")->value(), round4(h10)) << c.width;
        // Doubled before rounding. For 22.86 mm and eps 2.25 h10 is 4.371427, so H20 shows 8.7429
        // and not twice the shown 4.3714.
        EXPECT_EQ(field("h20")->value(), round4(2 * h10)) << c.width;
        EXPECT_TRUE(child<QLabel>("waveguideHint")->text().endsWith(
            QStringLiteral("by a factor of sqrt(eps) = %1.").arg(QLatin1String(c.index))));
    }
    field("fillingEps")->setValue(2.25);
    field("width")->setValue(22.86);
    EXPECT_EQ(field("h10")->text(), QStringLiteral("4.3714 GHz"));
    EXPECT_EQ(field("h20")->text(), QStringLiteral("8.7429 GHz"));
}

TEST_F(Calculator, ACutoffTypedBackGivesTheWidth)
{
    open();
    EXPECT_EQ(field("h10")->text(), QStringLiteral("2.4983 GHz"));
    EXPECT_EQ(field("h20")->text(), QStringLiteral("4.9965 GHz"));

    typeInto(field("h10"), QStringLiteral("10"));
    EXPECT_EQ(field("width")->text(), QStringLiteral("14.990 mm"));
    // Exactly 20 means H20 follows the typed cutoff and not the rounded width: 14.990 mm would
    // give 19.9995.
    EXPECT_EQ(field("h20")->value(), 20.0);

    // H20 cannot be set on its own: it goes back to twice H10.
    field("h20")->setValue(33);
    EXPECT_EQ(field("width")->text(), QStringLiteral("14.990 mm"));
    EXPECT_EQ(field("h20")->value(), 20.0);
}

TEST_F(Calculator, DielectricShowsTheIncrementAndWavelengths)
{
    open();
    auto *text = child<QLabel>("mediumText");
    // The dialog opens with eps 4 at 4 GHz: 299.792458 / 4 = 74.948 mm, halved by the index of 2.
    EXPECT_EQ(text->text(), QStringLiteral(
        "The task file gets the eps INCREMENT eps-1 = 3, not eps itself.\nFree-space wavelength "
        "74.948 mm.\nRefractive index 2.0000, wavelength in the medium 37.474 mm."));
    EXPECT_EQ(text->styleSheet(), QStringLiteral("color:#9fb0c8;"));

    field("eps")->setValue(-2);
    EXPECT_EQ(text->text(), QStringLiteral(
        "The task file gets the eps INCREMENT eps-1 = -3, not eps itself.\nFree-space wavelength "
        "74.948 mm.\neps <= 0: the medium is beyond cutoff, the wave decays in it instead of "
        "propagating. This is a legitimate computation."));
    EXPECT_EQ(text->styleSheet(), QStringLiteral("color:#e3b341;"));
}

struct PlasmaCase
{
    // Kept as text because the dialog takes the density in a line edit, where anything can be
    // typed.
    const char *density;
    double tesla;
};

TEST_F(Calculator, DensityAndFieldGiveThePlasmaCutoffs)
{
    const PlasmaCase cases[] = {
        {"3.1e+17", 0.071}, {"1e18", 0.0}, {"0", 0.1}, {"not a number", 0.05}, {"2.5e16", 0.3},
    };
    open();
    for (const PlasmaCase &c : cases) {
        field("field")->setValue(c.tesla);
        child<QLineEdit>("density")->setText(QLatin1String(c.density));
        // setText() does not emit editingFinished, so the test sends the signal a user's Return
        // would cause.
        emit child<QLineEdit>("density")->editingFinished();

        // strtod gives 0 for text that is not a number, so such a case expects the same as zero
        // density.
        const double n = std::strtod(c.density, nullptr);
        const double fp = n > 0 ? 8.9788 * std::sqrt(n) / 1e9 : 0.0;
        const double fc = 2.79925e10 * c.tesla / 1e9;
        // For 3.1e17 and 0.071 T, fp is 4.9992 and fc 1.9875, so g is 5.0970; subtracting and
        // adding fc / 2 gives the cutoffs 4.1033 and 6.0907.
        const double g = std::sqrt(fc * fc / 4 + fp * fp);
        EXPECT_EQ(field("plasmaFrequency")->value(), round4(fp)) << c.density;
        EXPECT_EQ(field("cyclotronFrequency")->value(), round4(fc)) << c.density;
        EXPECT_TRUE(child<QLabel>("xModeText")->text().startsWith(
            QStringLiteral("X-mode cutoffs: lower f_L = %1 GHz, upper f_R = %2 GHz.\nThe wave does "
                           "NOT propagate for f < %1 and for %3 < f < %2 (%3 GHz is the upper "
                           "hybrid resonance).\nWithout magnetization the cutoff would be f_p = %4 GHz")
                .arg(f(g - fc / 2, 4), f(g + fc / 2, 4), f(std::hypot(fc, fp), 4), f(fp, 4))))
            << c.density;
    }
}

TEST_F(Calculator, OpeningPlasmaValuesAndFrequencyTypedBackInAnyLocale)
{
    for (const bool russian : {false, true}) {
        if (russian) {
            setEnglish(false);
            QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        }
        // Opened inside the loop, so the second dialog is built with the Russian language and
        // locale already set.
        open();
        EXPECT_EQ(field("plasmaFrequency")->text(), russian ? QStringLiteral("4.9992 ГГц")
                                                            : QStringLiteral("4.9992 GHz"));
        EXPECT_TRUE(child<QLabel>("xModeText")->text().contains(QStringLiteral("4.1033")));
        EXPECT_TRUE(child<QLabel>("xModeText")->text().contains(QStringLiteral("6.0907")));
        EXPECT_TRUE(child<QLabel>("xModeText")->text().contains(QStringLiteral("5.3798")));
        EXPECT_EQ(field("cyclotronFrequency")->value(), 1.9875);

        typeInto(field("plasmaFrequency"), QStringLiteral("5"));
        // The inverse of the density formula: (5e9 / 8.9788) squared is 3.101e17.
        EXPECT_EQ(child<QLineEdit>("density")->text(), QStringLiteral("3.101e+17")) << russian;

        // A point, not a comma, whatever the locale.
        typeInto(field("field"), QStringLiteral("0.5"));
        EXPECT_EQ(field("field")->value(), 0.5) << russian;
    }
}

TEST_F(Calculator, ZeroFieldOrDensityCollapseTheCutoffs)
{
    open();
    field("field")->setValue(0);
    // With fc = 0, g equals fp, so both cutoffs and the hybrid resonance print the same number as
    // f_p.
    const QString fp = field("plasmaFrequency")->cleanText();
    EXPECT_EQ(child<QLabel>("xModeText")->text().count(fp), 7);  // f_L, f_R and f_UH twice each, f_p once

    child<QLineEdit>("density")->setText(QStringLiteral("0"));
    field("field")->setValue(0.071);
    // With fp = 0, g is fc / 2: the lower cutoff becomes 0, and the upper one and the hybrid
    // resonance both become fc.
    const QString fc = field("cyclotronFrequency")->cleanText();
    EXPECT_TRUE(child<QLabel>("xModeText")->text().startsWith(
        QStringLiteral("X-mode cutoffs: lower f_L = 0.0000 GHz, upper f_R = %1 GHz.\nThe wave does "
                       "NOT propagate for f < 0.0000 and for %1 < f < %1")
            .arg(fc)));
}

} // namespace
