/*
 * A colour dialog that keeps one current colour both as RGB and as hue, saturation and value, and
 * shows it in all its controls. Input from the field, strips, spin boxes, hex box, swatches or
 * screen picker ends in setColor or setHsv, which update that state and call refresh to write it
 * back to the widgets. Swatch clicks and the restore click reach it through an animation, which
 * other input stops first. Accepting settles a running pick or animation before the colour is
 * stored in the recent list.
 */
#include "umxcolorpickerdialog.h"

#include "colorpainting.h"
#include "comparepreview.h"
#include "gradientslider.h"
#include "svarea.h"
#include "swatch.h"
#include "umxtheme.h"

#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <memory>

namespace umxcolor {

QLabel* roleLabel(const QString& text, const char* role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("role", QString::fromLatin1(role));
    return label;
}

// The caller owns the returned object; both users here hold it in a unique_ptr.
QSettings* pickerSettings()
{
    return new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("UMX_Suite_Qt"),
                         QStringLiteral("ColorPicker"));
}

} // namespace umxcolor

namespace {

using umxcolor::GradientSlider;
using umxcolor::Swatch;

// The value under this key is a single string of six-digit hex codes without the hash sign,
// separated by spaces, newest first.
const char* const kRecentKey = "Recent/Colors";
constexpr int kMaxRecent = 12;

// The constructor replaces @UI@ and @MONO@ with the theme's font families. The role selectors
// match the dynamic property set by roleLabel and makeCard, so a role renamed in one place must be
// renamed in the other.
const char kStyleSheet[] = R"(
QDialog#umxColorPicker { background: #0a0e16; }
#umxColorPicker QWidget { font-family: '@UI@'; font-size: 9.5pt; color: #e7eef7; background: transparent; }
#umxColorPicker QLabel { background: transparent; padding: 0; }
#umxColorPicker QLabel[role="h1"] { font-size: 13.5pt; font-weight: 700; }
#umxColorPicker QLabel[role="caption"] { color: #6c7d97; font-size: 8pt; font-weight: 600; }
#umxColorPicker QLabel[role="chan"] { color: #9fb0c8; font-family: '@MONO@'; font-size: 9pt; font-weight: 700; }
#umxColorPicker QLabel[role="hint"] { color: #34e3c4; font-size: 8.5pt; }
#umxColorPicker QLabel[role="empty"] { color: #6c7d97; font-size: 8.5pt; }
#umxColorPicker QFrame[role="card"] { background: #131a28; border: 1px solid #243049; border-radius: 14px; }
#umxColorPicker QLineEdit, #umxColorPicker QSpinBox { background: #0a0e16; border: 1px solid #243049; border-radius: 8px; padding: 5px 8px; font-family: '@MONO@'; font-size: 9.5pt; selection-background-color: #34e3c4; selection-color: #0a0e16; }
#umxColorPicker QLineEdit:focus, #umxColorPicker QSpinBox:focus { border: 1px solid #34e3c4; }
#umxColorPicker QPushButton { background: #131a28; border: 1px solid #243049; border-radius: 10px; padding: 8px 18px; min-width: 92px; font-weight: 600; }
#umxColorPicker QPushButton:hover { border: 1px solid #34e3c4; }
#umxColorPicker QPushButton:pressed { background: #1a2335; }
#umxColorPicker QPushButton[primary="true"] { background: #34e3c4; color: #06231e; border: 1px solid #34e3c4; font-weight: 700; }
#umxColorPicker QPushButton[primary="true"]:hover { background: #5cebd1; border: 1px solid #5cebd1; }
#umxColorPicker QPushButton[primary="true"]:pressed { background: #2bc9ad; }
#umxColorPicker QToolButton { background: #131a28; border: 1px solid #243049; border-radius: 8px; padding: 5px; }
#umxColorPicker QToolButton:hover { border: 1px solid #34e3c4; }
#umxColorPicker QToolButton:checked { background: #1a2335; border: 1px solid #34e3c4; }
#umxColorPicker QToolTip { background: #131a28; color: #e7eef7; border: 1px solid #34e3c4; padding: 4px 6px; }
)";

const char kEyedropperSvg[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
    "<g fill=\"none\" stroke=\"#e7eef7\" stroke-width=\"1.8\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
    "<path d=\"M16.6 3.4a2.5 2.5 0 0 1 3.5 3.5l-2.4 2.4-3.5-3.5z\"/>"
    "<path d=\"M13.2 7.8l3 3\"/>"
    "<path d=\"M14.6 9.4L6.2 17.8v0l-.6 2.6 2.6-.6 8.4-8.4\"/>"
    "<path d=\"M3.6 20.4l1.2-1.2\"/>"
    "</g></svg>";

// The rgb values carry no alpha byte; QColor::fromRgb ignores alpha and yields an opaque colour.
struct NamedColor {
    const char* name;
    QRgb rgb;
};

const NamedColor kProjectPalette[] = {
    {"accent", 0x34E3C4}, {"accent-2", 0xB07CFF}, {"accent-3", 0xFFCF5C}, {"ok", 0x5CE08A},
    {"danger", 0xFF6B6B}, {"warn", 0xE3B341},     {"text", 0xE7EEF7},     {"text-dim", 0x9FB0C8},
};

const NamedColor kGraphColors[] = {
    {"чёрный", 0x000000},     {"белый", 0xFFFFFF},      {"красный", 0xFF0000},    {"зелёный", 0x00C000},
    {"синий", 0x0000FF},      {"голубой", 0x00FFFF},    {"пурпурный", 0xFF00FF},  {"жёлтый", 0xFFFF00},
    {"коричневый", 0x801400}, {"серый", 0x808080},      {"сине-зелёный", 0x008080}, {"фиолетовый", 0x800080},
};

// Incoming colours pass through here, so the dialog works with opaque RGB values whatever colour
// model or alpha the caller used.
QColor opaqueRgb(const QColor& c)
{
    QColor rgb = c.toRgb();
    rgb.setAlpha(255);
    return rgb;
}

QString hexCode(const QColor& c)
{
    return c.name(QColor::HexRgb).toUpper();
}

QSpinBox* channelSpin(QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(0, 255);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setAlignment(Qt::AlignRight);
    spin->setFixedWidth(54);
    return spin;
}

} // namespace

// An invalid initial colour is replaced by white. The widgets are built first because the closing
// setColor call refreshes each of them.
UmxColorPickerDialog::UmxColorPickerDialog(const QColor& initial, QWidget* parent, const QString& title)
    : QDialog(parent)
    , initial_(initial.isValid() ? opaqueRgb(initial) : QColor(Qt::white))
{
    setObjectName(QStringLiteral("umxColorPicker"));
    QString sheet = QString::fromUtf8(kStyleSheet);
    sheet.replace(QStringLiteral("@UI@"), theme::uiFontFamily());
    sheet.replace(QStringLiteral("@MONO@"), theme::monoFontFamily());
    setStyleSheet(sheet);
    buildUi(title);

    animation_ = new QVariantAnimation(this);
    animation_->setDuration(220);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    // Setting new end points on a stopped animation can also emit valueChanged, so values that
    // arrive outside a run are ignored.
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (animation_->state() == QAbstractAnimation::Running)
            setColor(v.value<QColor>(), AnimationStep);
    });
    // This fires when the animation reaches its end, not when it is stopped halfway; it then sets
    // the exact target.
    connect(animation_, &QVariantAnimation::finished, this,
            [this] { setColor(animation_->endValue().value<QColor>(), Direct); });

    // While a pick is active this timer samples the pixel under the cursor about 33 times a
    // second, giving a live preview.
    pickTimer_ = new QTimer(this);
    pickTimer_->setInterval(30);
    connect(pickTimer_, &QTimer::timeout, this, [this] { sampleScreen(); });

    setColor(initial_, Initial);
}

// Blocks until the dialog closes. The output is written only on acceptance, so after a cancel the
// caller's colour is untouched; chosen may be null.
bool UmxColorPickerDialog::getColor(QWidget* parent, const QColor& initial, QColor* chosen, const QString& title)
{
    UmxColorPickerDialog dialog(initial, parent, title);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (chosen)
        *chosen = dialog.currentColor();
    return true;
}

QFrame* UmxColorPickerDialog::makeCard()
{
    auto* card = new QFrame(this);
    card->setProperty("role", QStringLiteral("card"));
    return card;
}

// Each swatch is also recorded in swatches_, through which refresh updates its selection ring.
// Whoever deletes a swatch must remove it from that list first.
Swatch* UmxColorPickerDialog::makeSwatch(const QColor& color, const QString& name)
{
    auto* swatch = new Swatch(color, this);
    swatch->setFixedSize(28, 28);
    swatch->setCursor(Qt::PointingHandCursor);
    // Tab focus only: a mouse click picks the colour without moving the focus to the tile.
    swatch->setFocusPolicy(Qt::TabFocus);
    const QString code = hexCode(color);
    swatch->setToolTip(name.isEmpty() ? code : QStringLiteral("%1  ·  %2").arg(name, code));
    connect(swatch, &QAbstractButton::clicked, this, [this, swatch] { animateTo(swatch->color(), true); });
    swatches_.append(swatch);
    return swatch;
}

void UmxColorPickerDialog::buildUi(const QString& title)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Выбор цвета") : title);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 18);
    outer->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(umxcolor::roleLabel(windowTitle(), "h1", this));
    header->addStretch();
    eyedropper_ = new QToolButton(this);
    eyedropper_->setCheckable(true);
    eyedropper_->setCursor(Qt::PointingHandCursor);
    eyedropper_->setToolTip(QStringLiteral("Пипетка: взять цвет с любого места экрана"));
    eyedropper_->setFixedSize(34, 34);
    eyedropper_->setIconSize(QSize(18, 18));
    const QByteArray svg(kEyedropperSvg);
    const double ratio = devicePixelRatioF();
    QIcon icon;
    // The unchecked icon is drawn in the text colour; the checked and the hovered ones use the
    // accent.
    icon.addPixmap(umxcolor::tintedSvgPixmap(svg, umxcolor::kText, ratio), QIcon::Normal, QIcon::Off);
    icon.addPixmap(umxcolor::tintedSvgPixmap(svg, umxcolor::kAccent, ratio), QIcon::Normal, QIcon::On);
    icon.addPixmap(umxcolor::tintedSvgPixmap(svg, umxcolor::kAccent, ratio), QIcon::Active, QIcon::Off);
    eyedropper_->setIcon(icon);
    // The clicked signal comes from user action and not from setChecked, so the setChecked calls
    // in startPick and endPick do not re-enter this handler.
    connect(eyedropper_, &QToolButton::clicked, this, [this](bool checked) {
        if (checked)
            startPick();
        else
            endPick(true);
    });
    header->addWidget(eyedropper_);
    outer->addLayout(header);

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    QFrame* left = makeCard();
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(5, 5, 5, 8);
    leftLayout->setSpacing(2);
    field_ = new umxcolor::SvArea(left);
    field_->setMinimumSize(318, 232);
    field_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    field_->setCursor(Qt::CrossCursor);
    field_->setFocusPolicy(Qt::StrongFocus);
    field_->setToolTip(QStringLiteral("Насыщенность — по горизонтали, яркость — по вертикали"));
    leftLayout->addWidget(field_, 1);
    hueStrip_ = new GradientSlider(12, left);
    hueStrip_->setFixedHeight(26);
    hueStrip_->setMinimumWidth(90);
    hueStrip_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    hueStrip_->setCursor(Qt::PointingHandCursor);
    hueStrip_->setFocusPolicy(Qt::StrongFocus);
    hueStrip_->setToolTip(QStringLiteral("Оттенок"));
    // One key or wheel step on this strip is one degree of hue.
    hueStrip_->step = 1.0 / 360;
    // Between multiples of 60 degrees a pure hue changes linearly in RGB, so stops every 30
    // degrees let the plain gradient follow the hue circle. The last stop is held just below 1.
    for (int i = 0; i <= 12; ++i)
        hueStrip_->stops.append({i / 12.0, QColor::fromHsvF(std::min(i / 12.0f, 0.9999f), 1.0f, 1.0f)});
    leftLayout->addWidget(hueStrip_);
    body->addWidget(left, 1);

    QFrame* right = makeCard();
    right->setFixedWidth(250);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(14, 12, 14, 14);
    rightLayout->setSpacing(10);
    preview_ = new umxcolor::ComparePreview(right);
    preview_->setFixedHeight(100);
    // Without tracking, move events would arrive only while a button is held and the hover arrow
    // would not appear.
    preview_->setMouseTracking(true);
    rightLayout->addWidget(preview_);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(umxcolor::roleLabel(QStringLiteral("HEX"), "chan", right), 0, 0);
    hexEdit_ = new QLineEdit(right);
    hexEdit_->setMaxLength(7);
    // Zero to six digits count as acceptable, so a half-typed code is not refused and
    // editingFinished can still fire to restore the full code.
    hexEdit_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^#?[0-9A-Fa-f]{0,6}$")), hexEdit_));
    hexEdit_->setToolTip(QStringLiteral("Код цвета: #RRGGBB или #RGB"));
    grid->addWidget(hexEdit_, 0, 1, 1, 2);
    const char* const channelNames[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(umxcolor::roleLabel(QString::fromLatin1(channelNames[i]), "chan", right), i + 1, 0);
        auto* strip = new GradientSlider(8, right);
        strip->setFixedHeight(22);
        strip->setMinimumWidth(100);
        strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        strip->setCursor(Qt::PointingHandCursor);
        strip->setFocusPolicy(Qt::StrongFocus);
        channelStrips_[i] = strip;
        grid->addWidget(strip, i + 1, 1);
        channelSpins_[i] = channelSpin(right);
        grid->addWidget(channelSpins_[i], i + 1, 2);
    }
    grid->setColumnStretch(1, 1);
    rightLayout->addLayout(grid);
    rightLayout->addStretch();
    body->addWidget(right);
    outer->addLayout(body, 1);

    QFrame* palette = makeCard();
    auto* paletteGrid = new QGridLayout(palette);
    paletteGrid->setContentsMargins(14, 10, 14, 10);
    paletteGrid->setHorizontalSpacing(12);
    paletteGrid->setVerticalSpacing(4);
    paletteGrid->setColumnStretch(1, 1);
    const char* const captions[3] = {"ПАЛИТРА ПРОЕКТА", "ЦВЕТА ГРАФИКОВ", "НЕДАВНИЕ"};
    QHBoxLayout* rows[3];
    for (int r = 0; r < 3; ++r) {
        QLabel* caption = umxcolor::roleLabel(QString::fromUtf8(captions[r]), "caption", palette);
        caption->setMinimumWidth(118);
        paletteGrid->addWidget(caption, r, 0, Qt::AlignVCenter);
        rows[r] = new QHBoxLayout;
        rows[r]->setSpacing(2);
        rows[r]->setContentsMargins(0, 0, 0, 0);
        paletteGrid->addLayout(rows[r], r, 1);
    }
    for (const NamedColor& c : kProjectPalette)
        rows[0]->addWidget(makeSwatch(QColor::fromRgb(c.rgb), QString::fromUtf8(c.name)));
    rows[0]->addStretch();
    for (const NamedColor& c : kGraphColors)
        rows[1]->addWidget(makeSwatch(QColor::fromRgb(c.rgb), QString::fromUtf8(c.name)));
    rows[1]->addStretch();
    // rebuildRecent fills recentRow_, so it has to be set before the call.
    recentRow_ = rows[2];
    rebuildRecent();
    outer->addWidget(palette);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(10);
    hint_ = umxcolor::roleLabel(QString(), "hint", this);
    footer->addWidget(hint_, 1);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setCursor(Qt::PointingHandCursor);
    // This keeps Cancel from becoming the default button when it has focus, so Enter stays with
    // OK.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &UmxColorPickerDialog::reject);
    footer->addWidget(cancel);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setProperty("primary", true);
    ok->setCursor(Qt::PointingHandCursor);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &UmxColorPickerDialog::accept);
    footer->addWidget(ok);
    outer->addLayout(footer);

    // Direct input stops a running animation first; otherwise its next tick would overwrite the
    // user's choice. The callbacks below do the same.
    field_->changed = [this](double s, double v) {
        stopAnimation();
        setHsv(SvArea, hue_, s, v);
    };
    hueStrip_->changed = [this](double x) {
        stopAnimation();
        // Hue 1 is the same red as hue 0, so the strip's right end is held just under it.
        setHsv(Hue, std::min(x, 0.9999), saturation_, value_);
    };
    for (int i = 0; i < 3; ++i) {
        channelStrips_[i]->changed = [this, i](double x) {
            stopAnimation();
            // The other two channels come from the current colour. A strip position of 0.5 gives
            // 127.5, which rounds to 128.
            int channels[3] = {current_.red(), current_.green(), current_.blue()};
            channels[i] = static_cast<int>(std::lround(x * 255));
            setColor(QColor(channels[0], channels[1], channels[2]), Rgb);
        };
        connect(channelSpins_[i], qOverload<int>(&QSpinBox::valueChanged), this, [this] {
            // refresh sets updating_ while it writes to the widgets; a change made by the program
            // must not come back as user input.
            if (updating_)
                return;
            stopAnimation();
            setColor(QColor(channelSpins_[0]->value(), channelSpins_[1]->value(), channelSpins_[2]->value()), Rgb);
        });
    }
    connect(hexEdit_, &QLineEdit::textEdited, this, [this](const QString& text) { onHexEdited(text); });
    // Leaving the box or pressing Enter replaces an incomplete or short code with the full code of
    // the current colour.
    connect(hexEdit_, &QLineEdit::editingFinished, this, [this] { hexEdit_->setText(hexCode(current_)); });
    preview_->restoreClicked = [this] { animateTo(initial_, true); };

    // The window opens at no less than 640 x 520 and grows if the layout asks for more.
    const QSize hint = sizeHint();
    resize(std::max(640, hint.width()), std::max(520, hint.height()));
}

void UmxColorPickerDialog::stopAnimation()
{
    // The callbacks that lead here are wired in buildUi, before the constructor creates the
    // animation, hence the test.
    if (animation_)
        animation_->stop();
}

// Accepts three or six digits with or without the hash sign; other lengths leave the colour alone.
// Three digits are doubled, so "#3AF" becomes "33AAFF". Typing a six-digit code therefore applies
// the short form briefly as the third digit goes in.
void UmxColorPickerDialog::onHexEdited(const QString& text)
{
    QString code = text.trimmed();
    if (code.startsWith(QLatin1Char('#')))
        code.remove(0, 1);
    if (code.size() == 3) {
        QString doubled;
        for (QChar c : code)
            doubled += QString(2, c);
        code = doubled;
    }
    if (code.size() != 6)
        return;
    stopAnimation();
    setColor(QColor(QLatin1Char('#') + code), Hex);
}

// Sets the colour from RGB and derives the HSV state from it. Qt reports hue -1 for greys, and
// black has no meaningful saturation either, so those parts keep their earlier values.
void UmxColorPickerDialog::setColor(const QColor& color, ChangeSource source)
{
    const QColor c = opaqueRgb(color);
    float h = 0, s = 0, v = 0;
    c.getHsvF(&h, &s, &v);
    current_ = c;
    if (h >= 0 && s > 0) {
        if (v > 0) {
            hue_ = h;
            saturation_ = s;
        }
    } else if (v > 0) {
        // A grey keeps its hue, so the field does not jump back to red.
        saturation_ = s;
    }
    // Black reaches this line with hue and saturation unchanged, so raising the value again brings
    // back the former colour instead of a grey.
    value_ = v;
    refresh(source);
}

// Stores the given HSV numbers as they are instead of deriving them from the rounded RGB. The
// markers thus stay where the user put them, even at zero saturation or value, where RGB would
// lose the hue.
void UmxColorPickerDialog::setHsv(ChangeSource source, double hue, double saturation, double value)
{
    hue_ = std::clamp(hue, 0.0, 0.9999);
    saturation_ = std::clamp(saturation, 0.0, 1.0);
    value_ = std::clamp(value, 0.0, 1.0);
    current_ = QColor::fromHsvF(static_cast<float>(hue_), static_cast<float>(saturation_),
                                static_cast<float>(value_))
                   .toRgb();
    refresh(source);
}

// Copies the state into every control and repaints those that draw themselves. It reads the state
// without changing it, so setColor and setHsv must finish their updates before calling it.
void UmxColorPickerDialog::refresh(ChangeSource source)
{
    updating_ = true;
    field_->hue = hue_;
    field_->saturation = saturation_;
    field_->value = value_;
    field_->color = current_;
    field_->update();
    hueStrip_->value = std::clamp(hue_, 0.0, 1.0);
    hueStrip_->handleColor = QColor::fromHsvF(static_cast<float>(hue_), 1.0f, 1.0f);
    hueStrip_->update();
    const int r = current_.red(), g = current_.green(), b = current_.blue();
    // Each strip shows what moving its own channel would do with the other two fixed. For (52,
    // 227, 196) the R strip runs from (0, 227, 196) to (255, 227, 196), with its handle at 52 /
    // 255, about 0.2.
    const QColor ends[3][2] = {{QColor(0, g, b), QColor(255, g, b)},
                               {QColor(r, 0, b), QColor(r, 255, b)},
                               {QColor(r, g, 0), QColor(r, g, 255)}};
    const int channels[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        GradientSlider* strip = channelStrips_[i];
        strip->stops = {{0.0, ends[i][0]}, {1.0, ends[i][1]}};
        strip->value = std::clamp(channels[i] / 255.0, 0.0, 1.0);
        strip->handleColor = current_;
        strip->update();
        if (channelSpins_[i]->value() != channels[i]) {
            // Signals are blocked so that setValue does not feed a half-updated set of spin boxes
            // back into setColor; the earlier blocking state is then restored.
            const bool blocked = channelSpins_[i]->blockSignals(true);
            channelSpins_[i]->setValue(channels[i]);
            channelSpins_[i]->blockSignals(blocked);
        }
    }
    // While the user is typing a code, rewriting the text would move the cursor and expand short
    // codes under their hands.
    if (source != Hex)
        hexEdit_->setText(hexCode(current_));
    preview_->before = initial_;
    preview_->after = current_;
    preview_->update();
    // Swatches are matched by RGB, so a colour that appears in two rows is ringed in both. Only
    // tiles whose state changes are repainted.
    for (Swatch* swatch : swatches_) {
        const bool selected = swatch->color().rgb() == current_.rgb();
        if (selected != swatch->selected) {
            swatch->selected = selected;
            swatch->update();
        }
    }
    updating_ = false;
}

// Moves to a colour gradually, or at once when animation is not wanted or the dialog is not
// visible. An invalid colour is ignored and leaves a running animation alone.
void UmxColorPickerDialog::animateTo(const QColor& color, bool animate)
{
    if (!color.isValid())
        return;
    const QColor target = opaqueRgb(color);
    stopAnimation();
    if (animate && isVisible()) {
        animation_->setStartValue(current_);
        animation_->setEndValue(target);
        animation_->start();
    } else {
        setColor(target, Direct);
    }
}

void UmxColorPickerDialog::startPick()
{
    if (picking_)
        return;
    // The animation is stopped before the colour is saved, so a cancelled pick returns to the
    // shade shown at this moment and no late tick disturbs the preview.
    stopAnimation();
    savedColor_ = current_;
    picking_ = true;
    eyedropper_->setChecked(true);
    hint_->setText(QStringLiteral("Щёлкните по любому месту экрана · Esc — отмена"));
    // The grabs send mouse and keyboard input to the dialog, where mousePressEvent and
    // keyPressEvent end the pick. Each grab needs its release in endPick.
    grabMouse(Qt::CrossCursor);
    grabKeyboard();
    pickTimer_->start();
}

// Ends a pick, either keeping the last sampled colour or restoring the one saved at its start. It
// does nothing when no pick is active, so accept and reject can call it unconditionally.
void UmxColorPickerDialog::endPick(bool commit)
{
    if (!picking_)
        return;
    pickTimer_->stop();
    releaseMouse();
    releaseKeyboard();
    picking_ = false;
    eyedropper_->setChecked(false);
    hint_->clear();
    if (!commit)
        setColor(savedColor_, ScreenPick);
}

void UmxColorPickerDialog::sampleScreen()
{
    const QPoint position = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(position);
    if (!screen)
        return;
    // The grab takes coordinates relative to the screen: with a screen starting at x = 1920, a
    // cursor at 2000 becomes 80. If there is no screen under the cursor or the grab yields no
    // image, the colour stays as it was.
    const QPoint local = position - screen->geometry().topLeft();
    const QImage image = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (!image.isNull())
        setColor(image.pixelColor(0, 0), ScreenPick);
}

void UmxColorPickerDialog::keyPressEvent(QKeyEvent* event)
{
    // During a pick, Escape cancels the pick and leaves the dialog open, and other keys are
    // swallowed. Outside a pick, QDialog gives Escape and Enter their usual meaning.
    if (!picking_) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape: endPick(false); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A fresh sample takes the pixel under the cursor now, not the one from the last timer
        // tick.
        sampleScreen();
        endPick(true);
        break;
    default: break;
    }
}

void UmxColorPickerDialog::mousePressEvent(QMouseEvent* event)
{
    if (!picking_) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press of another button cancels the pick; the left button samples once more and keeps the
    // result.
    if (event->button() != Qt::LeftButton) {
        endPick(false);
        return;
    }
    sampleScreen();
    endPick(true);
}

void UmxColorPickerDialog::accept()
{
    // Confirming during a pick keeps the colour sampled last.
    endPick(true);
    // Confirming in mid-animation must return the colour that was chosen, not a shade on the way
    // to it, so the target is applied before the colour is remembered.
    if (animation_->state() == QAbstractAnimation::Running) {
        animation_->stop();
        setColor(animation_->endValue().value<QColor>(), Direct);
    }
    rememberRecent(current_);
    QDialog::accept();
}

void UmxColorPickerDialog::reject()
{
    // Closing without acceptance must also release the mouse and keyboard grabs of an active pick.
    endPick(false);
    QDialog::reject();
}

// Reads at most kMaxRecent colours and skips malformed entries; a missing key gives an empty list.
QList<QColor> UmxColorPickerDialog::loadRecent()
{
    std::unique_ptr<QSettings> settings(umxcolor::pickerSettings());
    const QStringList parts =
        settings->value(QLatin1String(kRecentKey)).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<QColor> colors;
    for (const QString& part : parts) {
        if (colors.size() >= kMaxRecent)
            break;
        const QColor c(QLatin1Char('#') + part);
        // The length test is needed because QColor also accepts other hash forms, such as three
        // digits.
        if (part.size() == 6 && c.isValid())
            colors.append(c);
    }
    return colors;
}

// Puts the colour at the front and removes its earlier entry, so choosing C from A B C stores C A
// B. The list is reread from the settings and cut to kMaxRecent from the old end.
void UmxColorPickerDialog::rememberRecent(const QColor& color)
{
    if (!color.isValid())
        return;
    const QColor c = opaqueRgb(color);
    QList<QColor> colors = loadRecent();
    colors.erase(std::remove_if(colors.begin(), colors.end(), [&c](const QColor& x) { return x.rgb() == c.rgb(); }),
                 colors.end());
    colors.prepend(c);
    while (colors.size() > kMaxRecent)
        colors.removeLast();
    QStringList codes;
    // The hash sign is dropped here and put back by loadRecent.
    for (const QColor& x : colors)
        codes << hexCode(x).mid(1);
    std::unique_ptr<QSettings> settings(umxcolor::pickerSettings());
    settings->setValue(QLatin1String(kRecentKey), codes.join(QLatin1Char(' ')));
}

// Empties the row and fills it again from the stored list. New tiles start without a selection
// ring and get it at the next refresh; during construction that is the closing setColor call.
void UmxColorPickerDialog::rebuildRecent()
{
    while (QLayoutItem* item = recentRow_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // The tile must leave swatches_ before it is deleted, or refresh would use a dangling
            // pointer. For the placeholder label nothing matches, because the pointer is only
            // compared.
            swatches_.removeAll(static_cast<Swatch*>(widget));
            widget->deleteLater();
        }
        // takeAt hands the layout item to the caller, and deleting it does not delete the widget
        // it held.
        delete item;
    }
    recentEmpty_ = nullptr;
    const QList<QColor> colors = loadRecent();
    if (colors.isEmpty()) {
        recentEmpty_ = umxcolor::roleLabel(QStringLiteral("Здесь появятся выбранные цвета"), "empty", this);
        // The placeholder is as tall as a swatch, so the row is no lower when it has no colours.
        recentEmpty_->setMinimumHeight(28);
        recentRow_->addWidget(recentEmpty_);
    }
    for (const QColor& c : colors)
        recentRow_->addWidget(makeSwatch(c, QString()));
    recentRow_->addStretch();
}
