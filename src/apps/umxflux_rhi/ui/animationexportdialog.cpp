/*
 * Asks for the format, frame range, step, rate and width of an animation export. The constructor
 * fills the fields with proposals and the getters read them back after the dialog is accepted;
 * nothing is written here. The first and last frame are not checked against each other, and a
 * reversed range gives an empty list in exportFrameList().
 */
#include "animationexportdialog.h"

#include "animationexport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace umxflux {

namespace {

QSpinBox *spinBox(const QString &name, int low, int high, int value)
{
    auto *box = new QSpinBox;
    box->setObjectName(name);
    // The range must come before the value: a new spin box allows 0 to 99 and would cut a value of
    // 400 down to 99.
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

// Room around the text whatever padding the style gives.
void setButtonText(QPushButton *button, const QString &text)
{
    button->setText(text);
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(text) + 40);
}

}  // namespace

AnimationExportDialog::AnimationExportDialog(int frameCount, int speed, int viewWidth, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Экспорт анимации"));
    const int n = frameCount;
    auto *form = new QFormLayout(this);
    m_format = new QComboBox;
    m_format->setObjectName(QStringLiteral("format"));
    m_format->addItem(QStringLiteral("Анимация GIF"));
    m_format->addItem(QStringLiteral("Кадры PNG в папку"));
    m_first = spinBox(QStringLiteral("first"), 1, n, 1);
    m_last = spinBox(QStringLiteral("last"), 1, n, n);
    // With no frames the upper bound still has to be 1, the smallest step.
    m_every = spinBox(QStringLiteral("step"), 1, std::max(n, 1), proposedExportStep(n));
    // The box limits the given speed to 1 to 50; above 50 gifDelay() could not go any faster.
    m_rate = spinBox(QStringLiteral("fps"), 1, 50, speed);
    // The proposal stays within 160 to 960, while the user may go up to 3840.
    m_width = spinBox(QStringLiteral("width"), 160, 3840, proposedExportWidth(viewWidth));
    form->addRow(QStringLiteral("Формат"), m_format);
    form->addRow(QStringLiteral("С такта"), m_first);
    form->addRow(QStringLiteral("По такт"), m_last);
    form->addRow(QStringLiteral("Каждый k-й такт"), m_every);
    form->addRow(QStringLiteral("Кадров в секунду (GIF)"), m_rate);
    form->addRow(QStringLiteral("Ширина, точек"), m_width);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    setButtonText(buttons->button(QDialogButtonBox::Ok), QStringLiteral("Записать…"));
    setButtonText(buttons->button(QDialogButtonBox::Cancel), QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Adding rows to the form makes the dialog the parent of the fields and buttons, which deletes
    // them with it.
    form->addRow(buttons);
}

bool AnimationExportDialog::gif() const
{
    // Depends on the order of the addItem() calls in the constructor, where GIF comes first.
    return m_format->currentIndex() == 0;
}

int AnimationExportDialog::firstFrame() const
{
    return m_first->value();
}

int AnimationExportDialog::lastFrame() const
{
    return m_last->value();
}

int AnimationExportDialog::step() const
{
    return m_every->value();
}

int AnimationExportDialog::fps() const
{
    return m_rate->value();
}

int AnimationExportDialog::pictureWidth() const
{
    return m_width->value();
}

}  // namespace umxflux
