/*
 * Shows three independent calculators in one scrolled dialog: waveguide cut-offs, wavelength in a
 * dielectric, and X-mode cut-offs of a plasma. An edit runs the update of its group, which works
 * out the dependent values, writes them into the group's other fields where it has such, and
 * rewrites the result text. The waveguide and plasma updates take a flag that says which side of
 * the formulas was edited and so which side is to be computed. Those writes raise the same change
 * signals as the user's edits, so all three updates share busy_ to stop them from calling back.
 */
#include "calculatordialog.h"

#include "language.h"
#include "mediumformulas.h"
#include "numberspin.h"
#include "numbertext.h"
#include "scrolleddialog.h"
#include "tplnumbers.h"
#include "tplport.h"
#include "umxtheme.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

QDoubleSpinBox *numberField(const char *name, double min, double max, int decimals,
                            const QString &suffix, double value)
{
    NumberSpin *field = formSpin(min, max, decimals, suffix);
    field->setObjectName(QLatin1String(name));
    // Results read to all their decimals.
    field->showAllDecimals(true);
    // Set after the range and decimals, because a spin box clamps and rounds a value to those it
    // has at that moment.
    field->setValue(value);
    return field;
}

QLabel *resultLabel(const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

QString fixed(double value, int decimals)
{
    return tpl::cFormat(value, 'f', decimals);
}

} // namespace

CalculatorDialog::CalculatorDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(::tr("Калькулятор среды и волновода", "Medium and waveguide calculator"));
    setMinimumWidth(520);
    setSizeGripEnabled(true);

    const QString mm = ::tr(" мм", " mm");
    const QString ghz = ::tr(" ГГц", " GHz");

    auto *waveguide = new QGroupBox(::tr("Волновод: одномодовый диапазон", "Waveguide: single-mode band"));
    auto *waveguideForm = new QFormLayout(waveguide);
    width_ = numberField("width", 0.001, 1e6, 3, mm, 60);
    fillingEps_ = numberField("fillingEps", 0.0001, 1e4, 4, QString(), 1);
    h10_ = numberField("h10", 0.0001, 1e6, 4, ghz, 1);
    h20_ = numberField("h20", 0.0001, 1e6, 4, ghz, 1);
    hint_ = resultLabel("waveguideHint");
    hint_->setProperty("mute", true);
    waveguideForm->addRow(::tr("Ширина a:", "Width a:"), width_);
    waveguideForm->addRow(::tr("Заполнение eps:", "Filling eps:"), fillingEps_);
    waveguideForm->addRow(::tr("Отсечка H10:", "H10 cutoff:"), h10_);
    waveguideForm->addRow(::tr("Отсечка H20:", "H20 cutoff:"), h20_);
    waveguideForm->addRow(hint_);

    auto *dielectric = new QGroupBox(::tr("Диэлектрик", "Dielectric"));
    auto *dielectricForm = new QFormLayout(dielectric);
    eps_ = numberField("eps", -10000, 1e4, 4, QString(), 4);
    frequency_ = numberField("frequency", 0.0001, 1e6, 4, ghz, 4);
    medium_ = resultLabel("mediumText");
    medium_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dielectricForm->addRow(::tr("Проницаемость eps:", "Permittivity eps:"), eps_);
    dielectricForm->addRow(::tr("На частоте:", "At frequency:"), frequency_);
    dielectricForm->addRow(medium_);

    auto *plasma = new QGroupBox(::tr("Плазма (X-мода)", "Plasma (X-mode)"));
    auto *plasmaForm = new QFormLayout(plasma);
    density_ = new QLineEdit(QStringLiteral("3.1e+17"));
    density_->setObjectName(QStringLiteral("density"));
    plasma_ = numberField("plasmaFrequency", 0, 1e6, 4, ghz, 0);
    field_ = numberField("field", 0, 1e4, 6, ::tr(" Тл", " T"), 0.071);
    cyclotron_ = numberField("cyclotronFrequency", 0, 1e6, 4, ghz, 0);
    xMode_ = resultLabel("xModeText");
    xMode_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The list copies the pointers, so this has to stand after the last of the five fields is
    // made.
    for (QDoubleSpinBox *f : {h10_, h20_, frequency_, plasma_, cyclotron_})
        stepWithinScale(f);
    plasmaForm->addRow(::tr("Концентрация N, м^-3:", "Density N, m^-3:"), density_);
    plasmaForm->addRow(::tr("Плазменная частота:", "Plasma frequency:"), plasma_);
    plasmaForm->addRow(::tr("Подмагничивание B:", "Magnetization B:"), field_);
    plasmaForm->addRow(::tr("Циклотронная частота:", "Cyclotron frequency:"), cyclotron_);
    plasmaForm->addRow(xMode_);

    auto *content = new QWidget;
    // Kept, like buttons_ below, for sizeHint, which measures both.
    content_ = content;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(waveguide);
    column->addWidget(dielectric);
    column->addWidget(plasma);
    column->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(::tr("Закрыть", "Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons_ = buttons;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);

    // Connected only now, when every field and label exists and has its start value: an update
    // touches its whole group, and the values set above must not start one.
    connect(width_, &QDoubleSpinBox::valueChanged, this, [this] { updateWaveguide(true); });
    connect(fillingEps_, &QDoubleSpinBox::valueChanged, this, [this] { updateWaveguide(true); });
    connect(h10_, &QDoubleSpinBox::valueChanged, this, [this] { updateWaveguide(false); });
    connect(h20_, &QDoubleSpinBox::valueChanged, this, [this] { updateWaveguide(false); });
    connect(eps_, &QDoubleSpinBox::valueChanged, this, [this] { updateMedium(); });
    connect(frequency_, &QDoubleSpinBox::valueChanged, this, [this] { updateMedium(); });
    // editingFinished comes on Enter or when the field loses focus, so a half-typed "3.1e" is not
    // read as a density. The setText in updatePlasma does not raise it.
    connect(density_, &QLineEdit::editingFinished, this, [this] { updatePlasma(true); });
    connect(field_, &QDoubleSpinBox::valueChanged, this, [this] { updatePlasma(true); });
    connect(plasma_, &QDoubleSpinBox::valueChanged, this, [this] { updatePlasma(false); });
    connect(cyclotron_, &QDoubleSpinBox::valueChanged, this, [this] { updatePlasma(false); });

    // The start values of both cut-offs and of the plasma and cyclotron frequencies are replaced
    // here by computed ones. A width of 60 mm with eps 1 gives H10 = 299.792458 / 120 = 2.4983 GHz
    // and H20 = 4.9965 GHz.
    updateWaveguide(true);
    updateMedium();
    updatePlasma(true);
    // Comes after the updates, so that the size hint already counts the lines of the result texts.
    theme::fitToScreen(this);
}

// Uses content_, buttons_ and the dialog's layout without checking them, so it may be asked only
// once the constructor has set all three.
QSize CalculatorDialog::sizeHint() const
{
    return scrolledDialogSizeHint(this, QDialog::sizeHint(), content_, buttons_);
}

// With fromWidth the width stays and the cut-offs follow; otherwise the width is worked out from
// H10. A new filling keeps the width: at 60 mm, eps going from 1 to 4 halves H10 from 2.4983 to
// 1.2491 GHz.
void CalculatorDialog::updateWaveguide(bool fromWidth)
{
    // The setValue calls below emit valueChanged and would come back here with the opposite
    // direction, overwriting the field the user is typing in.
    if (busy_)
        return;
    QScopedValueRollback<bool> guard(busy_, true);
    // The field's own minimum keeps eps above zero, where n is sqrt(eps).
    const double eps = fillingEps_->value();
    const double n = std::sqrt(eps);
    double a = 0;
    if (fromWidth) {
        a = std::max(width_->value(), 1e-9);
        h10_->setValue(tpl::singleModeBand(a, eps).low);
    } else {
        // The lower cut-off is c / (2 a sqrt(eps)), where a and the frequency can change places,
        // so one function serves both ways: 2.5 GHz with eps 1 gives 299.792458 / 5 = 59.958 mm.
        const double f = std::max(h10_->value(), 1e-9);
        // The width the cut-off asks for: the same formula solved for a.
        a = tpl::singleModeBand(f, eps).low;
        width_->setValue(a);
    }
    // Takes the unrounded a, not the value of width_, which keeps three decimals.
    h20_->setValue(tpl::singleModeBand(a, eps).high);
    hint_->setText(
        ::tr("Держите диапазон МЕЖДУ отсечками: ниже H10 волна не распространяется, выше H20 порт "
             "многомодовый, и S-матрица там не имеет смысла. Диэлектрическое заполнение снижает "
             "обе отсечки в sqrt(eps) = %1 раз.",
             "Keep the sweep BETWEEN the cutoffs: below H10 the wave does not propagate, above "
             "H20 the port is multimode and the S-matrix makes no sense there. Dielectric filling "
             "lowers both cutoffs by a factor of sqrt(eps) = %1.")
            .arg(fixed(n, 3)));
}

// Writes only the label. For eps 4 at 4 GHz it shows the increment 3, 74.948 mm in vacuum, index 2
// and 37.474 mm in the medium.
void CalculatorDialog::updateMedium()
{
    if (busy_)
        return;
    QScopedValueRollback<bool> guard(busy_, true);
    const double eps = eps_->value();
    const double f = frequency_->value();
    const double lambda0 = f > 1e-9 ? tpl::kLightMmGhz / f : 2.99792458e11;
    QString text = ::tr("В файл задания уйдёт ДОБАВКА eps-1 = %1 — не сама eps.\n",
                        "The task file gets the eps INCREMENT eps-1 = %1, not eps itself.\n")
                       .arg(tpl::cFormat(eps - 1, 'g', 6))
        + ::tr("Длина волны в вакууме %1 мм.", "Free-space wavelength %1 mm.").arg(fixed(lambda0, 3));
    // Zero and negative eps are accepted input, but have no real index to divide the wavelength
    // by, so they get an explanation instead of numbers.
    if (eps > 0) {
        const double n = std::sqrt(eps);
        text += ::tr("\nПоказатель преломления %1, длина волны в среде %2 мм.",
                     "\nRefractive index %1, wavelength in the medium %2 mm.")
                    .arg(fixed(n, 4), fixed(lambda0 / n, 3));
        // Both branches set the colour, since the label would otherwise keep the one from the
        // previous value.
        medium_->setStyleSheet(QStringLiteral("color:#9fb0c8;"));
    } else {
        text += ::tr("\neps <= 0: среда запредельная, волна в ней затухает, а не распространяется. "
                     "Это законный расчёт.",
                     "\neps <= 0: the medium is beyond cutoff, the wave decays in it instead of "
                     "propagating. This is a legitimate computation.");
        medium_->setStyleSheet(QStringLiteral("color:#e3b341;"));
    }
    medium_->setText(text);
}

// With fromDensity, N and B give the two frequencies; otherwise the two frequencies give N and B.
// Either way density and fc are filled for the common part below, which computes the cut-offs.
void CalculatorDialog::updatePlasma(bool fromDensity)
{
    if (busy_)
        return;
    QScopedValueRollback<bool> guard(busy_, true);
    double density = 0;
    double fc = 0;
    if (fromDensity) {
        // Text that is no number counts as density 0, and so does a negative one from here on: the
        // plasma frequency becomes 0 and the cut-offs are those of the field alone.
        density = numberfield::readNumber(density_->text()).value_or(0.0);
        plasma_->setValue(density > 0 ? tpl::plasmaFrequencyGhz(density) : 0.0);
        fc = tpl::cyclotronFrequencyGhz(std::abs(field_->value()));
        cyclotron_->setValue(fc);
    } else {
        const double fp = plasma_->value();
        density = fp > 0 ? tpl::plasmaDensity(fp) : 0.0;
        // The text gets four significant digits while the formulas below go on with the full
        // density. A later change of B reads the text again: 5 GHz leaves 3.101e+17 there.
        density_->setText(tpl::cFormat(density, 'g', 4));
        // B from f_c, then f_c as that B gives it.
        field_->setValue(tpl::cyclotronField(cyclotron_->value()));
        // Read back from the field, which rounds B to six decimals and holds it within its range,
        // so the cut-offs belong to the B on show.
        fc = tpl::cyclotronFrequencyGhz(std::abs(field_->value()));
    }
    // Computed anew from the density rather than read from plasma_, which holds only four
    // decimals.
    const double fp = density > 0 ? tpl::plasmaFrequencyGhz(density) : 0.0;
    const double upperHybrid = std::sqrt(fc * fc + fp * fp);
    const tpl::XModeCutoffs cut = tpl::xModeCutoffs(fp, fc);
    const double lower = cut.left;
    const double upper = cut.right;
    // The start values N = 3.1e17 and B = 0.071 T give f_p of about 5.00 and f_c of about 1.99
    // GHz, hence f_L near 4.10, the upper hybrid near 5.38 and f_R near 6.09 GHz.
    xMode_->setText(
        ::tr("Отсечки X-моды: нижняя f_L = %1 ГГц, верхняя f_R = %2 ГГц.\nВолна НЕ "
             "распространяется при f < %1 и при %3 < f < %2 (%3 ГГц — верхнегибридный "
             "резонанс).\nБез подмагничивания отсечка была бы f_p = %4 ГГц; поле B снижает её до "
             "f_L.\nN пишется в задание в м^-3 (СИ), B — в теслах: ядро разбирает единицы N_UNIT "
             "и B_UNIT, но НЕ применяет их.",
             "X-mode cutoffs: lower f_L = %1 GHz, upper f_R = %2 GHz.\nThe wave does NOT "
             "propagate for f < %1 and for %3 < f < %2 (%3 GHz is the upper hybrid "
             "resonance).\nWithout magnetization the cutoff would be f_p = %4 GHz; the field B "
             "lowers it to f_L.\nN is written to the task in m^-3 (SI), B in tesla: the kernel "
             "parses the N_UNIT and B_UNIT units but does NOT apply them.")
            .arg(fixed(lower, 4), fixed(upper, 4), fixed(upperHybrid, 4), fixed(fp, 4)));
}
