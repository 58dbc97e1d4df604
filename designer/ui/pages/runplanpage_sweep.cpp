// The rotation sweep group of the run plan page.
#include "runplanpage.h"

#include "formwidgets.h"
#include "language.h"
#include "numberspin.h"
#include "runplantexts.h"
#include "tplproject.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

QDoubleSpinBox *sweepField(const char *name, double min, double max, int decimals,
                           const QString &suffix)
{
    QDoubleSpinBox *field = formSpin(min, max, decimals, suffix);
    field->setObjectName(QLatin1String(name));
    field->setMaximumWidth(160);
    return field;
}

QLabel *rightLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// Creates the widgets that the other sweep methods read and write, but puts no project data in
// them; refreshRotation does that. The group is returned without a parent, so the caller has to
// place it in a layout or give it one. variantsGroup_ is not made here although refreshRotation
// touches it, so it must exist before the first refresh with a project.
QGroupBox *RunPlanPage::buildSweepGroup()
{
    // The leading :: matters. Inside a QObject class a plain tr finds QObject::tr, whose second
    // argument is a disambiguation text, so the call would still compile but lose the choice
    // between the two languages.
    auto *group = new QGroupBox(::tr("Поворот объекта по шагам (ЭПР)", "Object rotation by steps (RCS)"));
    group->setObjectName(QStringLiteral("sweepGroup"));
    auto *layout = new QVBoxLayout(group);

    sweepOn_ = new QCheckBox(::tr("Поворачивать объект: на каждом шаге — следующий угол",
                                  "Rotate the object: the next angle at each step"));
    sweepOn_->setObjectName(QStringLiteral("sweepOn"));
    layout->addWidget(sweepOn_);

    auto *help = new QLabel(
        ::tr("Так снимают ЭПР по углу. Источник (плоская волна) стоит на месте, а объект на каждом "
             "шаге поворачивается на следующий угол вокруг оси. Нужны: один активный вход и одна "
             "частота. В файле .s каждая точка подписана своим углом.",
             "This is how RCS versus angle is measured. The source (a plane wave) stays in place, "
             "and at each step the object is rotated to the next angle about the axis. Required: "
             "one active port and one frequency. In the .s file each point is labeled with its "
             "angle."));
    help->setWordWrap(true);
    help->setProperty("mute", true);
    layout->addWidget(help);

    auto *caption = new QLabel(::tr("Объект — отмеченные фигуры (поворачиваются вместе):",
                                     "Object: the ticked shapes (rotate together):"));
    caption->setProperty("dim", true);
    layout->addWidget(caption);

    sweepShapes_ = newCheckList(QStringLiteral("sweepShapes"));
    sweepShapes_->setMinimumHeight(90);
    sweepShapes_->setMaximumHeight(130);
    sweepShapes_->setToolTip(::tr("Отмеченные фигуры — это объект: они поворачиваются вместе",
                                  "The ticked shapes form the object: they rotate together"));
    layout->addWidget(sweepShapes_);

    const QString mm = ::tr(" мм", " mm");
    const QString deg = ::tr(" град.", " deg");
    pivotX_ = sweepField("sweepPivotX", -1e6, 1e6, kTypedDecimals, mm);
    pivotY_ = sweepField("sweepPivotY", -1e6, 1e6, kTypedDecimals, mm);
    angleFrom_ = sweepField("sweepFrom", -360, 360, 2, deg);
    // The limit is 720 rather than 360 so that a full turn fits from any start in the field's
    // range, up to 360 to 720.
    angleTo_ = sweepField("sweepTo", -360, 720, 2, deg);
    // The minimum of 0.1 keeps the step positive, as sweepAngles requires.
    angleStep_ = sweepField("sweepStep", 0.1, 180, 2, deg);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    // Column 6 holds no widget and takes the spare width, which keeps columns 0 to 5 packed to the
    // left.
    grid->setColumnStretch(6, 1);
    grid->addWidget(new QLabel(::tr("Ось поворота:", "Rotation axis:")), 0, 0);
    autoPivot_ = new QCheckBox(
        ::tr("в центре объекта, едет вместе с ним", "at the object center, moves with it"));
    autoPivot_->setObjectName(QStringLiteral("sweepAutoPivot"));
    autoPivot_->setToolTip(
        ::tr("Ось — центр габарита отмеченных фигур. Двигаете объект по холсту — ось идёт "
             "следом. Снимите галочку, чтобы задать ось числами.",
             "The axis is the center of the bounding box of the ticked shapes. Move the object on "
             "the canvas and the axis follows. Untick to set the axis by numbers."));
    grid->addWidget(autoPivot_, 0, 1, 1, 5);
    grid->addWidget(rightLabel(QStringLiteral("X:")), 1, 0);
    grid->addWidget(pivotX_, 1, 1);
    grid->addWidget(rightLabel(QStringLiteral("Y:")), 1, 2);
    grid->addWidget(pivotY_, 1, 3);
    grid->addWidget(new QLabel(::tr("Углы от:", "Angles from:")), 2, 0);
    grid->addWidget(angleFrom_, 2, 1);
    grid->addWidget(rightLabel(::tr("до:", "to:")), 2, 2);
    grid->addWidget(angleTo_, 2, 3);
    grid->addWidget(rightLabel(::tr("шаг:", "step:")), 2, 4);
    grid->addWidget(angleStep_, 2, 5);
    layout->addLayout(grid);

    referenceStep_ = new QCheckBox(
        ::tr("Первый шаг — та же сцена без объекта (опора для вычитания)",
             "First step: the same scene without the object (reference for subtraction)"));
    referenceStep_->setObjectName(QStringLiteral("sweepReference"));
    layout->addWidget(referenceStep_);

    sweepStatus_ = new QLabel;
    sweepStatus_->setObjectName(QStringLiteral("sweepStatus"));
    sweepStatus_->setWordWrap(true);
    layout->addWidget(sweepStatus_);

    // Connected last, because applyRotation reads the whole group and must not run before its
    // widgets exist. The main switch has its own slot, since turning the sweep on for a task
    // without angles fills in defaults instead of reading the fields.
    connect(sweepOn_, &QCheckBox::toggled, this, &RunPlanPage::onRotationToggled);
    connect(sweepShapes_, &QListWidget::itemChanged, this, &RunPlanPage::applyRotation);
    connect(autoPivot_, &QCheckBox::toggled, this, &RunPlanPage::applyRotation);
    connect(referenceStep_, &QCheckBox::toggled, this, &RunPlanPage::applyRotation);
    for (QDoubleSpinBox *field : {pivotX_, pivotY_, angleFrom_, angleTo_, angleStep_})
        connect(field, &QDoubleSpinBox::valueChanged, this, &RunPlanPage::applyRotation);
    return group;
}

// Copies the project into the widgets. It also runs after each edit made here, so the fields show
// what was stored rather than what was typed.
void RunPlanPage::refreshRotation()
{
    if (!project_)
        return;
    // setChecked and setValue below emit the same signals as a user's edit. With updating_ set,
    // applyRotation and onRotationToggled return at once; otherwise a half-filled page would be
    // written back to the project. The rollback restores the earlier value, so an outer refresh
    // keeps its own guard.
    QScopedValueRollback<bool> guard(updating_, true);
    const tpl::Project &p = *project_;
    const bool on = p.rotationOn;
    sweepOn_->setChecked(on);
    {
        const QSignalBlocker blocker(sweepShapes_);
        sweepShapes_->clear();
        // An id in rotatedShapes that has no shape gets no row, so the next applyRotation, which
        // reads the ids from the rows, drops it.
        for (const tpl::Shape &shape : p.shapes)
            addCheckRow(sweepShapes_, shapeRowText(shape), shape.id, p.rotatedShapes.contains(shape.id));
    }
    autoPivot_->setChecked(p.autoPivot);
    const QPointF pivot = p.rotationPivot();
    pivotX_->setValue(pivot.x());
    pivotY_->setValue(pivot.y());
    // The same 0 to 180 by 5 that applyFirstSweepDefaults stores; keep the two in step.
    if (p.angles.isEmpty()) {
        angleFrom_->setValue(0);
        angleTo_->setValue(180);
        angleStep_->setValue(5);
    } else {
        // The range is rebuilt from the list of angles. A sweep typed as 0 to 10 by 3 is stored as
        // 0, 3, 6, 9 and comes back as 0 to 9 by 3. A single angle has no step to derive, so 5 is
        // shown.
        angleFrom_->setValue(p.angles.first());
        angleTo_->setValue(p.angles.last());
        angleStep_->setValue(p.angles.size() >= 2 ? std::abs(p.angles.at(1) - p.angles.at(0)) : 5.0);
    }
    referenceStep_->setChecked(p.referenceStep);

    // sweepOn_ is left out of this list, as it must stay usable to switch the sweep on. The axis
    // fields also need the automatic axis to be off, and the variants group works the other way
    // round because a sweep does not use variants.
    for (QWidget *w : std::initializer_list<QWidget *>{sweepShapes_, autoPivot_, angleFrom_,
                                                       angleTo_, angleStep_, referenceStep_})
        w->setEnabled(on);
    pivotX_->setEnabled(on && !p.autoPivot);
    pivotY_->setEnabled(on && !p.autoPivot);
    variantsGroup_->setEnabled(!on);

    const StyledText status = rotationStatus(p);
    sweepStatus_->setText(status.text);
    sweepStatus_->setStyleSheet(status.style);
}

// Writes the whole group to the project, whichever widget changed. aboutToEdit must come before
// the first write, so that listeners still see the old state, and edited after the last one.
void RunPlanPage::applyRotation()
{
    if (updating_ || !project_)
        return;
    emit aboutToEdit();
    tpl::Project &p = *project_;
    p.rotationOn = sweepOn_->isChecked();
    p.rotatedShapes = checkedRowIds(sweepShapes_, true);
    const bool before = p.autoPivot;
    const bool after = autoPivot_->isChecked();
    // rotationPivot() has to be asked while p.autoPivot still holds the old value, so the flag is
    // assigned after this block. When the automatic axis is on or has just been ticked, p.pivot is
    // left alone: the fields then show the computed centre, not a typed axis.
    if (before && !after) {
        // The axis stays where it was when the user takes it over.
        p.pivot = p.rotationPivot();
    } else if (!before && !after) {
        p.pivot = QPointF(pivotX_->value(), pivotY_->value());
    }
    p.autoPivot = after;
    p.angles = sweepAngles(angleFrom_->value(), angleTo_->value(), angleStep_->value());
    p.referenceStep = referenceStep_->isChecked();
    emit edited();
    // A change of ticked shapes can move the automatic axis, and the status, enabled states and
    // step count depend on the new values too.
    refreshRotation();
    refreshSummary();
}

// Switching off goes through applyRotation and keeps the shapes and angles, so switching on again
// resumes the same sweep. The defaults are used just for a switch-on without angles, which is also
// what applyFirstSweepDefaults needs, as it appends to the list.
void RunPlanPage::onRotationToggled(bool on)
{
    if (updating_ || !project_)
        return;
    if (!on || !project_->angles.isEmpty()) {
        applyRotation();
        return;
    }
    emit aboutToEdit();
    applyFirstSweepDefaults(*project_);
    emit edited();
    refreshRotation();
    refreshSummary();
}
