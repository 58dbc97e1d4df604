/*
 * Interpolates a run of level colours in whole-number steps and offers that in a dialog with two
 * lists of the same 20 levels. Single edits, fills and whole-set presets all write m_colors and
 * then call refresh(), which redraws both swatch lists and the preview bar from it. The
 * constructor has to create the swatches and the preview label before its closing refresh().
 * Changes land in m_colors at once and Cancel does not roll them back, so a caller must check the
 * dialog result before taking colors().
 */
#include "autocolordialog.h"

#include "umxcolorpickerdialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace umxflux {

namespace {

const QColor kFrame(36, 48, 73);

QPen framePen()
{
    return QPen(kFrame, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

}  // namespace

bool fillLevels(LevelColors &colors, int a, int b, int mode)
{
    // A QButtonGroup with nothing checked reports -1, which the range test turns away. The
    // distance test also makes n at least 2, so the divisions below never meet zero.
    if (a < 0 || a > 19 || b < 0 || b > 19 || std::abs(a - b) <= 1)
        return false;
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    const int n = hi - lo;
    const int from[3] = {colors[size_t(lo)].red(), colors[size_t(lo)].green(), colors[size_t(lo)].blue()};
    const int to[3] = {colors[size_t(hi)].red(), colors[size_t(hi)].green(), colors[size_t(hi)].blue()};
    // A mode outside 1..3 gives -1, which matches no channel, so all three take the straight path.
    const int picked = mode >= 1 && mode <= 3 ? mode - 1 : -1;
    const int mid = (lo + hi) / 2;
    // C++ integer division truncates toward zero, as the steps must.
    for (int i = lo + 1; i < hi; ++i) {
        int channel[3];
        for (int c = 0; c < 3; ++c) {
            if (c == picked) {
                // The picked channel climbs towards 256 up to mid and then heads for its end
                // value. From 0 to 0 over levels 0..4, rise is 128, fall is -128 and mid is 2, so
                // levels 1, 2 and 3 get 128, 256 (clamped to 255) and 128. Over levels 0..19 the
                // step truncates to 26, so the peak at level 9 is 234.
                const int rise = (256 - from[c]) * 2 / n;
                const int fall = (2 * to[c] - 512) / n;
                channel[c] = i <= mid ? from[c] + rise * (i - lo) : from[c] + rise * (mid - lo) + fall * (i - mid);
            } else {
                // The division comes before the multiplication, and swapping them would change the
                // colours: 0 to 255 over levels 0..19 moves by 13 and reaches 234 at level 18. A
                // difference smaller than n gives a step of 0, so the channel keeps the lower
                // level's value up to hi.
                channel[c] = from[c] + (to[c] - from[c]) / n * (i - lo);
            }
            channel[c] = std::clamp(channel[c], 0, 255);
        }
        colors[size_t(i)] = QColor(channel[0], channel[1], channel[2]);
    }
    return true;
}

AutoColorDialog::AutoColorDialog(const LevelColors &levelColors, const LevelColors &builtIn, QWidget *parent)
    : QDialog(parent), m_colors(levelColors), m_builtIn(builtIn)
{
    setWindowTitle(QStringLiteral("Цвета уровней (Auto color)"));
    m_first = new QButtonGroup(this);
    m_second = new QButtonGroup(this);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(buildGroup(QStringLiteral("Первый уровень"), m_first, 0, 0));
    layout->addWidget(buildGroup(QStringLiteral("Второй уровень"), m_second, 19, 1));

    auto *side = new QVBoxLayout;
    m_preview = new QLabel;
    m_preview->setMinimumSize(110, 120);
    side->addWidget(m_preview);
    const char *const fills[] = {"Авто", "Авто через красный", "Авто через зелёный", "Авто через синий"};
    for (int mode = 0; mode < 4; ++mode) {
        auto *button = new QPushButton(QString::fromUtf8(fills[mode]));
        connect(button, &QPushButton::clicked, this, [this, mode] { fill(mode); });
        side->addWidget(button);
    }
    side->addSpacing(10);
    auto *from = new QLabel(QStringLiteral("Заполнить из шкалы:"));
    from->setProperty("dim", QStringLiteral("true"));
    side->addWidget(from);
    auto *wave = new QPushButton(QStringLiteral("«Волна»"));
    connect(wave, &QPushButton::clicked, this, [this] { setAll(sampledLevelColors(ScaleWave)); });
    side->addWidget(wave);
    auto *glow = new QPushButton(QStringLiteral("«Свечение»"));
    connect(glow, &QPushButton::clicked, this, [this] { setAll(sampledLevelColors(ScaleGlow)); });
    side->addWidget(glow);
    auto *original = new QPushButton(QStringLiteral("Исходные (UmxFlux 4.1)"));
    connect(original, &QPushButton::clicked, this, [this] { setAll(m_builtIn); });
    side->addWidget(original);
    side->addStretch();
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    side->addWidget(box);
    layout->addLayout(side);

    refresh();
}

// The level index doubles as the button id, so checkedId() can index m_colors directly. `side`
// picks the row of m_swatches that refresh() will later paint.
QWidget *AutoColorDialog::buildGroup(const QString &title, QButtonGroup *group, int checked, int side)
{
    auto *frame = new QGroupBox(title);
    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    for (int b = 0; b < 20; ++b) {
        auto *swatch = new QLabel;
        m_swatches[size_t(side)][size_t(b)] = swatch;
        // Two columns of ten, each a swatch and a radio button: b = 12 lands in row 2, grid
        // columns 2 and 3.
        grid->addWidget(swatch, b % 10, 2 * (b / 10));
        auto *radio = new QRadioButton(QStringLiteral("Уровень %1").arg(b + 1));
        group->addButton(radio, b);
        radio->setChecked(b == checked);
        grid->addWidget(radio, b % 10, 2 * (b / 10) + 1);
    }
    auto *change = new QPushButton(QStringLiteral("Изменить…"));
    connect(change, &QPushButton::clicked, this, [this, group] { editLevel(group); });
    grid->addWidget(change, 10, 0, 1, 4);
    return frame;
}

void AutoColorDialog::editLevel(QButtonGroup *group)
{
    const int id = group->checkedId();
    if (id < 0 || id > 19)
        return;
    QColor chosen;
    // A cancelled picker or an invalid colour leaves the level as it was.
    if (!UmxColorPickerDialog::getColor(this, m_colors[size_t(id)], &chosen,
                                        QStringLiteral("Цвет уровня %1").arg(id + 1))
        || !chosen.isValid())
        return;
    m_colors[size_t(id)] = chosen;
    refresh();
}

void AutoColorDialog::fill(int mode)
{
    // The two lists may be set in either order because fillLevels sorts them. A refused pair
    // changes nothing, so no repaint is needed.
    if (fillLevels(m_colors, m_first->checkedId(), m_second->checkedId(), mode))
        refresh();
}

void AutoColorDialog::setAll(const LevelColors &colors)
{
    m_colors = colors;
    refresh();
}

void AutoColorDialog::refresh()
{
    for (int i = 0; i < 20; ++i) {
        QPixmap swatch(30, 15);
        swatch.fill(Qt::transparent);
        QPainter p(&swatch);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(framePen());
        p.setBrush(m_colors[size_t(i)]);
        // The half-pixel offset centres the one-pixel pen on pixel rows, which keeps the straight
        // edges sharp under antialiasing.
        p.drawRoundedRect(QRectF(0.5, 0.5, 29, 14), 4, 4);
        p.end();
        m_swatches[0][size_t(i)]->setPixmap(swatch);
        m_swatches[1][size_t(i)]->setPixmap(swatch);
    }
    QPixmap preview(110, 120);
    preview.fill(Qt::transparent);
    QPainter p(&preview);
    p.setPen(Qt::NoPen);
    // Level 0 sits at the bottom (y = 114) and level 19 at the top (y = 0), so 20 bands of 6 fill
    // the 120 pixels.
    for (int i = 0; i < 20; ++i)
        p.fillRect(20, 114 - 6 * i, 70, 6, m_colors[size_t(i)]);
    p.setPen(framePen());
    p.setBrush(Qt::NoBrush);
    // Height 119, because the outline is drawn on the row after the rectangle and 120 would fall
    // outside the pixmap.
    p.drawRect(20, 0, 70, 119);
    p.end();
    m_preview->setPixmap(preview);
}

}  // namespace umxflux
