/*
 * Shows the designer's settings as check boxes and a palette list, and saves the whole set each
 * time one of them changes. The constructor builds the controls, connects them and then fills them
 * through loadControls(). From then on a toggle or a new palette runs applyControls(), which
 * saves, repaints the palette strip and emits settingsChanged(). The loading_ flag cuts that path
 * while the controls are being filled by code, so loading never writes settings back.
 */
#include "settingsdialog.h"

#include "appsettings.h"
#include "language.h"
#include "palettes.h"
#include "umxtheme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(::tr("Настройки", "Settings"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(14);

    auto *epsBox = new QGroupBox(::tr("Неоднородная eps", "Inhomogeneous eps"));
    auto *epsLayout = new QVBoxLayout(epsBox);
    gradient_ = new QCheckBox(::tr("Заливать градиентом по формуле", "Fill with a gradient by formula"));
    gradient_->setToolTip(::tr(
        "Без галочки фигура заливается одним ровным цветом, как обычная диэлектрическая фигура. "
        "Расчёт точно такой же: это настройка отображения, а не задания.",
        "Unchecked, the shape is filled with one flat color, like an ordinary dielectric shape. The "
        "computation is exactly the same: this is a display setting, not a task setting."));
    colorBar_ = new QCheckBox(::tr("Показывать цветовую шкалу значений", "Show the value color scale"));
    colorBar_->setToolTip(::tr(
        "Полоса у правого края холста: внизу наименьшая eps в области, вверху наибольшая. "
        "Появляется, только если на сцене есть фигура с формулой.",
        "A bar at the right edge of the canvas: minimum eps in the domain at the bottom, maximum at "
        "the top. Appears only when the scene has a shape with a formula."));
    tooltip_ = new QCheckBox(::tr("Показывать eps под курсором", "Show eps under the cursor"));
    epsLayout->addWidget(gradient_);
    epsLayout->addWidget(colorBar_);
    epsLayout->addWidget(tooltip_);
    auto *paletteLayout = new QVBoxLayout;
    paletteLayout->setSpacing(6);
    paletteLayout->addWidget(new QLabel(::tr("Палитра", "Palette")));
    palette_ = new QComboBox;
    // The list row doubles as the palette number, which loadControls() and applyControls() pass on
    // unchanged, so the rows must stay in paletteName() order. The first addItem() moves the
    // current index from -1 to 0; connecting the signal later in the constructor keeps that change
    // from saving anything.
    for (int i = 0; i < 3; ++i)
        palette_->addItem(paletteName(i));
    paletteLayout->addWidget(palette_);
    preview_ = new QLabel;
    preview_->setFixedHeight(18);
    // The pixmap is one pixel high; scaling stretches it over the 18 pixels of the label and its
    // full width.
    preview_->setScaledContents(true);
    paletteLayout->addWidget(preview_);
    epsLayout->addLayout(paletteLayout);
    layout->addWidget(epsBox);

    auto *canvasBox = new QGroupBox(::tr("Холст", "Canvas"));
    auto *canvasLayout = new QVBoxLayout(canvasBox);
    grid_ = new QCheckBox(::tr("Сетка", "Grid"));
    snap_ = new QCheckBox(::tr("Привязка к сетке и объектам", "Snap to grid and objects"));
    dimensions_ = new QCheckBox(::tr("Размеры выделенной фигуры", "Dimensions of the selected shape"));
    canvasLayout->addWidget(grid_);
    canvasLayout->addWidget(snap_);
    canvasLayout->addWidget(dimensions_);
    layout->addWidget(canvasBox);

    auto *behaviourBox = new QGroupBox(::tr("Поведение", "Behavior"));
    auto *behaviourLayout = new QVBoxLayout(behaviourBox);
    confirmOverwrite_ = new QCheckBox(::tr("Предупреждать перед записью поверх существующего файла",
                                           "Warn before overwriting an existing file"));
    behaviourLayout->addWidget(confirmOverwrite_);
    layout->addWidget(behaviourBox);

    layout->addStretch();
    auto *buttons = new QDialogButtonBox;
    QPushButton *defaults =
        buttons->addButton(::tr("Вернуть по умолчанию", "Restore defaults"), QDialogButtonBox::ResetRole);
    buttons->addButton(::tr("Закрыть", "Close"), QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);

    // These connections come before loadControls(), so filling the boxes does fire toggled();
    // loading_ is what holds applyControls() back.
    for (QCheckBox *box : {gradient_, colorBar_, tooltip_, grid_, snap_, dimensions_, confirmOverwrite_})
        connect(box, &QCheckBox::toggled, this, &SettingsDialog::applyControls);
    connect(palette_, &QComboBox::currentIndexChanged, this, &SettingsDialog::applyControls);
    // A button with ResetRole triggers neither accepted() nor rejected() of the box, so its click
    // is connected directly.
    connect(defaults, &QPushButton::clicked, this, &SettingsDialog::restoreDefaults);
    // Accepting just closes the dialog: by then each change has already been saved, so there is
    // nothing left to write or undo here.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    loadControls();
    theme::fitToScreen(this);
}

void SettingsDialog::loadControls()
{
    // Without the flag the first box that changes would call applyControls() while the later ones
    // still hold old states, and that mixture would be saved.
    loading_ = true;
    const AppSettings &s = appSettings();
    gradient_->setChecked(s.epsGradient);
    colorBar_->setChecked(s.epsColorBar);
    tooltip_->setChecked(s.epsTooltip);
    palette_->setCurrentIndex(s.palette);
    grid_->setChecked(s.grid);
    snap_->setChecked(s.snap);
    dimensions_->setChecked(s.dimensions);
    confirmOverwrite_->setChecked(s.confirmOverwrite);
    loading_ = false;
    // applyControls() returned early during loading, so the strip has to be repainted here.
    updatePalettePreview();
}

void SettingsDialog::applyControls()
{
    if (loading_)
        return;
    // Starts from a default object, not from the current settings. A new setting therefore needs
    // its line here as well as in loadControls(), or any toggle would save it with its default
    // value.
    AppSettings s;
    s.epsGradient = gradient_->isChecked();
    s.epsColorBar = colorBar_->isChecked();
    s.epsTooltip = tooltip_->isChecked();
    // An empty selection has index -1, which is stored as palette 0.
    s.palette = qMax(0, palette_->currentIndex());
    s.grid = grid_->isChecked();
    s.snap = snap_->isChecked();
    s.dimensions = dimensions_->isChecked();
    s.confirmOverwrite = confirmOverwrite_->isChecked();
    s.save();
    updatePalettePreview();
    emit settingsChanged();
}

void SettingsDialog::restoreDefaults()
{
    // Saves a default-constructed object first, then reloads. loadControls() reads appSettings(),
    // so the reverse order would show the old values again.
    AppSettings().save();
    loadControls();
    // The reload is silent because of loading_, so listeners are told here, once for the whole
    // reset.
    emit settingsChanged();
}

void SettingsDialog::updatePalettePreview()
{
    // One pixel for each of 256 steps: i = 0 asks for the color at 0.0, i = 51 at 0.2 and i = 255
    // at exactly 1.0, so both ends of the palette are shown.
    QImage strip(256, 1, QImage::Format_RGB32);
    const int index = palette_->currentIndex();
    for (int i = 0; i < 256; ++i)
        strip.setPixelColor(i, 0, paletteColor(index, i / 255.0));
    preview_->setPixmap(QPixmap::fromImage(strip));
}
