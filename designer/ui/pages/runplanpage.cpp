/*
 * Lets the user choose which ports are excited and which geometry variants are computed, and
 * writes the choices straight into the project it was given. Data flows two ways: the refresh
 * methods rebuild the widgets from the project, and the apply, add and delete methods change the
 * project. Each of these changes is framed by aboutToEdit before it and edited after it. While the
 * lists are refilled, `updating_` and signal blockers keep the widgets' own signals from being
 * taken for user edits. Rows carry the id of their port or shape, while variants are matched by
 * row number.
 */
#include "runplanpage.h"

#include "language.h"
#include "runplantexts.h"
#include "tplproject.h"

#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A null `property` leaves the label unmarked; the summary and the excitation note are made this
// way because refreshSummary gives them their own style sheet. The label has no parent until a
// layout takes it in.
QLabel *noteLabel(const QString &text, const char *property)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    if (property)
        label->setProperty(property, true);
    return label;
}

} // namespace

// Ids come back in row order. Ports are read with `ticked` true, because the project stores the
// excited ones; shapes with false, because a variant stores the disabled ones.
QList<int> checkedRowIds(const QListWidget *list, bool ticked)
{
    QList<int> ids;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        if ((item->checkState() == Qt::Checked) == ticked)
            ids.append(item->data(Qt::UserRole).toInt());
    }
    return ids;
}

QListWidget *newCheckList(const QString &objectName)
{
    auto *list = new QListWidget;
    list->setObjectName(objectName);
    list->setProperty("checks", true);
    return list;
}

// The item is fully set up before it joins the list, so setting its flags, id and check state
// raises no itemChanged. The check state has to be set even when unticked, since an item without
// one shows no box.
void addCheckRow(QListWidget *list, const QString &text, int id, bool ticked)
{
    auto *item = new QListWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setData(Qt::UserRole, id);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    list->addItem(item);
}

RunPlanPage::RunPlanPage(QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *top = new QHBoxLayout;
    auto *excitation = new QGroupBox(::tr("Возбуждение портов", "Port excitation"));
    auto *excitationLayout = new QVBoxLayout(excitation);
    excitationLayout->addWidget(noteLabel(
        ::tr("Выбирать приходится входы, а не отдельные S-параметры: один прогон даёт сразу "
             "ЦЕЛЫЙ СТОЛБЕЦ матрицы — возбудили вход 1, получили и S11, и S21. Взять из столбца "
             "что-то одно нечем. Отметьте входы, и программа запишет по шагу на каждый: матрица "
             "соберётся в один файл .s за ОДИН прогон.",
             "You choose ports, not individual S-parameters: one run gives a WHOLE COLUMN of the "
             "matrix at once: excite port 1 and you get both S11 and S21. There is no way to take "
             "just one element of a column. Tick the ports, and the program writes one step for "
             "each: the matrix is collected into one .s file in ONE run."),
        "mute"));
    excitationList_ = newCheckList(QStringLiteral("excitationList"));
    // Many ports scroll inside this height, and long row texts wrap instead of scrolling sideways.
    excitationList_->setMaximumHeight(150);
    excitationList_->setWordWrap(true);
    excitationList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    excitationLayout->addWidget(excitationList_);
    excitationNote_ = noteLabel(QString(), nullptr);
    excitationNote_->setObjectName(QStringLiteral("excitationNote"));
    excitationLayout->addWidget(excitationNote_);
    top->addWidget(excitation, 1);
    top->addWidget(buildSweepGroup(), 1);
    outer->addLayout(top);

    variantsGroup_ = new QGroupBox(::tr("Варианты геометрии", "Geometry variants"));
    variantsGroup_->setObjectName(QStringLiteral("variantsGroup"));
    auto *variants = new QVBoxLayout(variantsGroup_);
    variants->addWidget(noteLabel(
        ::tr("Вариант — это ОДИН расчёт по вашему чертежу, но с частью фигур. Типовой случай: "
             "вариант «пустой» — только стенки волновода, вариант «с заполнением» — стенки плюс "
             "диэлектрик. Тогда за один прогон видно, что даёт вставка.\nГалочка = фигура "
             "участвует в этом варианте. Стенки нужно оставлять включёнными ВЕЗДЕ: без них "
             "считается пустая коробка, а не волновод.",
             "A variant is ONE run of your drawing, but with only some of the shapes. Typical "
             "case: an \"empty\" variant (only the waveguide walls) and a \"filled\" variant "
             "(walls plus dielectric). Then one run shows what the insert does.\nTick = the shape "
             "takes part in this variant. Walls must stay enabled EVERYWHERE: without them an "
             "empty box is computed, not a waveguide."),
        "mute"));
    auto *preset = new QPushButton(
        ::tr("Заготовка: «пустой» + «с заполнением»", "Preset: \"empty\" + \"filled\""));
    preset->setObjectName(QStringLiteral("variantPreset"));
    preset->setToolTip(
        ::tr("Создаёт два варианта: в первом выключены все заливки (диэлектрик, плазма), во "
             "втором включено всё. Контуры — стенки — остаются в обоих.",
             "Creates two variants: in the first all fills (dielectric, plasma) are off, in the "
             "second everything is on. Outlines (walls) stay in both."));
    variants->addWidget(preset);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(noteLabel(::tr("Варианты", "Variants"), "dim"));
    variantList_ = new QListWidget;
    variantList_->setObjectName(QStringLiteral("variantList"));
    left->addWidget(variantList_, 1);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(::tr("Добавить", "Add"));
    add->setObjectName(QStringLiteral("addVariant"));
    deleteButton_ = new QPushButton(::tr("Удалить", "Delete"));
    deleteButton_->setObjectName(QStringLiteral("deleteVariant"));
    buttons->addWidget(add);
    buttons->addWidget(deleteButton_);
    left->addLayout(buttons);
    columns->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(
        noteLabel(::tr("Что входит в выбранный вариант", "What the selected variant includes"), "dim"));
    auto *texts = new QHBoxLayout;
    variantName_ = new QLineEdit;
    variantName_->setObjectName(QStringLiteral("variantName"));
    variantName_->setPlaceholderText(::tr("название", "name"));
    variantTag_ = new QLineEdit;
    variantTag_->setObjectName(QStringLiteral("variantTag"));
    variantTag_->setPlaceholderText(::tr("тег файлов", "file tag"));
    variantTag_->setMaximumWidth(120);
    texts->addWidget(variantName_, 1);
    texts->addWidget(variantTag_);
    right->addLayout(texts);
    variantShapes_ = newCheckList(QStringLiteral("variantShapes"));
    right->addWidget(variantShapes_, 1);
    columns->addLayout(right, 1);
    variants->addLayout(columns);
    variantNote_ = noteLabel(QString(), "mute");
    variantNote_->setObjectName(QStringLiteral("variantNote"));
    variants->addWidget(variantNote_);
    outer->addWidget(variantsGroup_, 1);

    summary_ = noteLabel(QString(), nullptr);
    summary_->setObjectName(QStringLiteral("runSummary"));
    outer->addWidget(summary_);

    // itemChanged also fires for changes made by code, which is why the refills block it.
    connect(excitationList_, &QListWidget::itemChanged, this, &RunPlanPage::applyExcitation);
    // Selecting another row reloads the name, the tag and the shape ticks from that variant.
    connect(variantList_, &QListWidget::currentRowChanged, this,
            &RunPlanPage::refreshVariantShapes);
    // editingFinished gives one edit per completed entry, not one per keystroke, and setText from
    // a refresh does not raise it.
    connect(variantName_, &QLineEdit::editingFinished, this, &RunPlanPage::applyVariantText);
    connect(variantTag_, &QLineEdit::editingFinished, this, &RunPlanPage::applyVariantText);
    connect(variantShapes_, &QListWidget::itemChanged, this, &RunPlanPage::applyVariantShapes);
    connect(add, &QPushButton::clicked, this, &RunPlanPage::addVariant);
    connect(deleteButton_, &QPushButton::clicked, this, &RunPlanPage::deleteVariant);
    connect(preset, &QPushButton::clicked, this, &RunPlanPage::applyPreset);

    // With no row selected yet, this disables the name, tag, shape list and delete button.
    refreshVariantShapes();
}

// The pointer is kept and the project edited in place, so it has to stay valid until another one
// is set.
void RunPlanPage::setProject(tpl::Project *project)
{
    project_ = project;
    refresh();
}

// Variants come before their shapes: the shape list shows the selected row, which refreshVariants
// restores with signals blocked, so nothing else would reload it.
void RunPlanPage::refresh()
{
    refreshPorts();
    refreshVariants();
    refreshVariantShapes();
    refreshRotation();
    refreshSummary();
}

// Returns -1 for no selection, no project, or a row past the end of the project's variants, which
// can happen while the list lags behind the project. Callers test for it before indexing.
int RunPlanPage::currentVariant() const
{
    const int row = variantList_->currentRow();
    if (row < 0 || !project_ || row >= project_->variants.size())
        return -1;
    return row;
}

// Rows out of range are ignored, so asking for row 0 of an empty list does nothing. A real change
// of row triggers refreshVariantShapes.
void RunPlanPage::setCurrentVariantRow(int row)
{
    if (row >= 0 && row < variantList_->count())
        variantList_->setCurrentRow(row);
}

void RunPlanPage::refreshPorts()
{
    if (!project_)
        return;
    // The rollback puts the earlier value back on leaving the scope, so nested refreshes do not
    // clear the flag too early.
    QScopedValueRollback<bool> guard(updating_, true);
    const QSignalBlocker blocker(excitationList_);
    excitationList_->clear();
    for (const tpl::Port &port : project_->ports) {
        addCheckRow(excitationList_, excitationRowText(*project_, port), port.id,
                    project_->excitedPorts.contains(port.id));
    }
}

void RunPlanPage::refreshVariants()
{
    if (!project_)
        return;
    QScopedValueRollback<bool> guard(updating_, true);
    const QSignalBlocker blocker(variantList_);
    // Read before clear(), which loses the selection.
    const int remembered = variantList_->currentRow();
    variantList_->clear();
    for (const tpl::Variant &variant : project_->variants) {
        bool empty = false;
        auto *item = new QListWidgetItem(variantRowText(*project_, variant, &empty));
        // Light red marks a variant for which variantRowText set the `empty` flag.
        item->setForeground(empty ? QColor(255, 107, 107) : QColor(231, 238, 247));
        variantList_->addItem(item);
    }
    // Three rows with row 2 selected, reduced to two: 2 is out of range, so row 0 is taken.
    // Signals are still blocked here, so the caller has to refresh the shapes if the selection now
    // means another variant.
    if (remembered >= 0 && remembered < variantList_->count())
        variantList_->setCurrentRow(remembered);
    else if (variantList_->count() > 0)
        variantList_->setCurrentRow(0);
}

void RunPlanPage::refreshVariantShapes()
{
    const int r = currentVariant();
    variantName_->setEnabled(r >= 0);
    variantTag_->setEnabled(r >= 0);
    variantShapes_->setEnabled(r >= 0);
    deleteButton_->setEnabled(r >= 0);
    // The enabled states above are set even without a project; the contents need one.
    if (!project_)
        return;
    QScopedValueRollback<bool> guard(updating_, true);
    const QSignalBlocker blocker(variantShapes_);
    variantShapes_->clear();
    if (r < 0) {
        variantName_->clear();
        variantTag_->clear();
        variantNote_->setText(
            project_->variants.isEmpty()
                ? ::tr("Вариантов нет — задание посчитается один раз, со всей нарисованной "
                       "геометрией.",
                       "No variants: the task will be computed once, with all the drawn geometry.")
                : ::tr("Выберите вариант слева.", "Select a variant on the left."));
        return;
    }
    const tpl::Variant &variant = project_->variants.at(r);
    variantName_->setText(variant.name);
    variantTag_->setText(variant.suffix);
    for (const tpl::Shape &shape : project_->shapes) {
        // The tick is the inverse of the stored list: a shape that is not listed as disabled takes
        // part, so a newly drawn shape is included in existing variants.
        addCheckRow(variantShapes_, shapeRowText(shape), shape.id,
                    !variant.disabledShapes.contains(shape.id));
    }
    variantNote_->setText(
        ::tr("Снятая галочка = фигуры в этом варианте нет. Порты остаются во всех вариантах: их "
             "выключение сделало бы матрицу другой размерности.",
             "Unticked = the shape is absent in this variant. Ports stay in all variants: turning "
             "them off would change the matrix size."));
}

// Text and style come as a pair from the helper functions, so both are set together for each
// label.
void RunPlanPage::refreshSummary()
{
    if (!project_)
        return;
    const StyledText summary = runPlanSummary(*project_);
    summary_->setText(summary.text);
    summary_->setStyleSheet(summary.style);
    const StyledText note = excitationNote(*project_);
    excitationNote_->setText(note.text);
    excitationNote_->setStyleSheet(note.style);
}

void RunPlanPage::applyExcitation()
{
    if (updating_ || !project_)
        return;
    // Raised before the write so that receivers still see the project as it was.
    emit aboutToEdit();
    // The whole list is replaced by the ticked rows, so an id without a row is dropped.
    project_->excitedPorts = checkedRowIds(excitationList_, true);
    emit edited();
    // Only the summary is renewed: refilling the list here would delete the item whose change is
    // being handled.
    refreshSummary();
}

void RunPlanPage::applyVariantText()
{
    const int r = currentVariant();
    if (updating_ || !project_ || r < 0)
        return;
    emit aboutToEdit();
    // Taken after aboutToEdit on purpose: if a receiver copies the project, the Qt container is
    // shared until this non-const access detaches it. A reference taken earlier would write into
    // that copy too.
    tpl::Variant &variant = project_->variants[r];
    variant.name = variantName_->text();
    variant.suffix = variantTag_->text();
    emit edited();
    // The row text is built from the variant, so the list is rebuilt to show the new name.
    refreshVariants();
    setCurrentVariantRow(r);
}

void RunPlanPage::applyVariantShapes()
{
    const int r = currentVariant();
    if (updating_ || !project_ || r < 0)
        return;
    emit aboutToEdit();
    // Unticked rows are collected here: with shapes 1, 2 and 3 and only 2 unticked, the list
    // becomes {2}.
    project_->variants[r].disabledShapes = checkedRowIds(variantShapes_, false);
    emit edited();
    refreshSummary();
}

void RunPlanPage::addVariant()
{
    if (!project_)
        return;
    emit aboutToEdit();
    // Counted before the append: with two variants present, the new one gets number 3 and the tag
    // "v3".
    const qsizetype number = project_->variants.size() + 1;
    tpl::Variant variant;
    variant.name = ::tr("Вариант %1", "Variant %1").arg(number);
    variant.suffix = QStringLiteral("v%1").arg(number);
    project_->variants.append(variant);
    emit edited();
    refresh();
    // refresh() has kept the previously selected row, so the new last one is selected explicitly,
    // and the row change loads its fields.
    setCurrentVariantRow(variantList_->count() - 1);
}

void RunPlanPage::deleteVariant()
{
    // The row is read before anything changes, since it serves both the removal and the later
    // selection.
    const int r = currentVariant();
    if (!project_ || r < 0)
        return;
    emit aboutToEdit();
    project_->variants.removeAt(r);
    emit edited();
    refresh();
    // The variant that moved up into the freed row is selected: deleting row 1 of three leaves row
    // 1. Deleting the last row goes to row 0, and with no variants left the call does nothing.
    setCurrentVariantRow(r < variantList_->count() ? r : 0);
}

// Replaces the whole variant list, including variants the user made.
void RunPlanPage::applyPreset()
{
    if (!project_)
        return;
    emit aboutToEdit();
    tpl::Variant empty;
    empty.name = ::tr("Пустой", "Empty");
    empty.suffix = QStringLiteral("wg");
    for (const tpl::Shape &shape : project_->shapes) {
        // Only wall-like shapes stay enabled in the first variant. With a wall of id 1 and a fill
        // of id 2, its disabled list is {2}.
        if (!shape.isWallLike())
            empty.disabledShapes.append(shape.id);
    }
    // No disabled shapes are added, so everything drawn takes part.
    tpl::Variant filled;
    filled.name = ::tr("С заполнением", "Filled");
    filled.suffix = QStringLiteral("fill");
    project_->variants = {empty, filled};
    emit edited();
    refresh();
    setCurrentVariantRow(0);
}
