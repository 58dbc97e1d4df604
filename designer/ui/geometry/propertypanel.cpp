/*
 * Shows and edits the selected port or shape, or the shape a selected side or vertex belongs to,
 * through one form that holds the rows for all of them; refreshRows hides those that do not apply.
 * An edit signal goes through touched, which marks its widget as dirty, to pushToProject, which
 * writes the marked fields into the project, emits edited and loads the form again. Two flags keep
 * this from looping: loading is set while code fills the widgets, pushing while the project is
 * written. The panel keeps the selected id rather than a pointer, and looks the object up at each
 * use.
 */
#include "propertypanel.h"

#include "formwidgets.h"
#include "language.h"
#include "mediumformulas.h"
#include "numberspin.h"
#include "tplnumbers.h"
#include "tplproject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Shapes keep angles in radians and the form shows degrees: divide by this to show, multiply to
// store. 90 degrees are stored as 1.5708.
constexpr double kDegree = M_PI / 180.0;

// Used for coordinates as well as sizes, hence the negative half of the range; a field that must
// not go below zero narrows it, as filletRadius does.
QDoubleSpinBox *makeLengthSpin()
{
    return formSpin(-100000, 100000, kTypedDecimals, tr(" мм", " mm"));
}

// Two full turns either way, so a sector across zero can be typed as 350 to 370 or as -10 to 10.
QDoubleSpinBox *makeAngleSpin()
{
    return formSpin(-720, 720, 1, QStringLiteral(" °"));
}

QString fixed3(double v)
{
    return tpl::cFormat(v, 'f', 3);
}

// Serves as the tooltip of the merge button at the start, and again whenever setMergeEnabled comes
// without a reason.
QString defaultMergeHint()
{
    return tr("Сшивает выделенные линии, дуги и контуры в одну фигуру. Набрать несколько — Ctrl+клик по холсту "
              "или в списке объектов.",
              "Stitches the selected lines, arcs and polygons into one shape. To pick several — Ctrl+click on the "
              "canvas or in the object list.");
}

} // namespace

// The form must exist before setSelection, which goes on to loadValues and refreshRows and touches
// its widgets there.
PropertyPanel::PropertyPanel(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    setSelection({});
}

// Creates each row once, whatever will be selected; later only values, visibility and enabled
// state change. The widgets are connected at the end, after the combos are filled, because the
// first addItem already moves the current index and would count as an edit.
void PropertyPanel::buildForm()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    title = new QLabel;
    title->setProperty("h2", true);
    title->setWordWrap(true);
    hint = muteLabel();
    layout->addWidget(title);
    layout->addWidget(hint);
    form = newRowsForm();
    layout->addLayout(form);

    name = new QLineEdit;
    name->setObjectName(QStringLiteral("shapeName"));
    // The leading colons matter in the members: plain tr would find QObject's own, which also
    // accepts two strings but takes the second as a disambiguation, not as the English text.
    addFormRow(form, ::tr("Название:", "Name:"), name);

    material = new QComboBox;
    // The number beside each text is the code stored in the shape. Loading and writing both go by
    // it, so the order of the items is free.
    material->addItem(::tr("Металл", "Metal"), 0);
    material->addItem(::tr("Магнитная стенка", "Magnetic wall"), 1);
    material->addItem(::tr("Поглотитель", "Absorber"), 2);
    material->addItem(::tr("Диэлектрик (заливка)", "Dielectric (fill)"), 3);
    addFormRow(form, ::tr("Материал:", "Material:"), material);
    eps = formSpin(-10000, 10000, 4, QString());
    addFormRow(form, ::tr("Проницаемость eps:", "Permittivity eps:"), eps);
    materialNote = muteLabel();
    materialNote->setObjectName(QStringLiteral("materialNote"));
    addFormRow(form, QString(), materialNote);

    // The check box stands where other rows have their label and switches the quantity on; the
    // edit beside it takes a number or a formula.
    const auto quantityRow = [this](Quantity &q, const QString &label) {
        q.box = new QCheckBox(label);
        q.field = new QLineEdit;
        addFormRow(form, q.box, q.field);
    };
    quantityRow(n, ::tr("Концентрация N, м^-3", "Density N, m^-3"));
    addFormRow(form, ::tr("N из файла:", "N from file:"),
                 makeFileRow(n, ::tr("Концентрация N из файла", "Density N from file")));
    quantityRow(b, ::tr("Подмагничивание B, Тл", "Magnetization B, T"));
    addFormRow(form, ::tr("B из файла:", "B from file:"),
                 makeFileRow(b, ::tr("Подмагничивание B из файла", "Magnetization B from file")));
    bExact = new QCheckBox(::tr("B ровно по плазме (без запаса)", "B exactly over the plasma (no margin)"));
    bExact->setToolTip(::tr(
        "Обычно блок B пишется на два шага шире плазмы: на границе блока ядро берёт половину значения. Ровно по "
        "плазме — если краевой слой с полным B резонирует внутри полосы (проверка подскажет).",
        "Normally the B block is written two steps wider than the plasma: at the block boundary the kernel halves "
        "the value. Exactly over the plasma — if the edge layer with full B resonates inside the band (the check "
        "will tell you)."));
    addFormRow(form, QString(), bExact);
    // Sigma gets no file row, so no file edit is created for it here, and the loops over the file
    // edits must leave it out.
    quantityRow(sigma, ::tr("Потери: проводимость σ, См/м", "Losses: conductivity σ, S/m"));
    sigma.box->setToolTip(::tr(
        "Потери в физических единицах. Ядро само переводит σ в сеточные потери через шаг сетки, поэтому "
        "затухание не зависит от DELTA (X-ядро от 26.10.2026).",
        "Losses in physical units. The kernel itself converts σ into grid losses via the grid step, so the "
        "attenuation does not depend on DELTA (X kernel of 26.10.2026)."));
    quantityRow(y, ::tr("Параметр Y (сеточный — для опытных)", "Parameter Y (grid quantity — for experts)"));
    y.box->setToolTip(::tr(
        "Y — сеточная величина: σ = Y·eps0/(2·dT), а dT зависит от шага сетки. Тот же Y на вдвое более мелкой "
        "сетке даёт вдвое большее затухание. Потери обычно задают проводимостью σ строкой выше.",
        "Y is a grid quantity: σ = Y·eps0/(2·dT), and dT depends on the grid step. The same Y on a twice finer "
        "grid gives twice the attenuation. Losses are normally set by the conductivity σ one line above."));
    addFormRow(form, ::tr("Y из файла:", "Y from file:"),
                 makeFileRow(y, ::tr("Параметр Y из файла", "Parameter Y from file")));
    plasmaNoteLabel = muteLabel();
    plasmaNoteLabel->setObjectName(QStringLiteral("plasmaNote"));
    addFormRow(form, QString(), plasmaNoteLabel);

    xFrom = makeLengthSpin();
    xFrom->setObjectName(QStringLiteral("shapeXMin"));
    xTo = makeLengthSpin();
    xTo->setObjectName(QStringLiteral("shapeXMax"));
    yFrom = makeLengthSpin();
    yFrom->setObjectName(QStringLiteral("shapeYMin"));
    yTo = makeLengthSpin();
    yTo->setObjectName(QStringLiteral("shapeYMax"));
    addFormRow(form, ::tr("X от:", "X from:"), xFrom);
    addFormRow(form, ::tr("X до:", "X to:"), xTo);
    addFormRow(form, ::tr("Y от:", "Y from:"), yFrom);
    addFormRow(form, ::tr("Y до:", "Y to:"), yTo);
    centreX = makeLengthSpin();
    centreY = makeLengthSpin();
    innerRadius = makeLengthSpin();
    outerRadius = makeLengthSpin();
    addFormRow(form, ::tr("Центр X:", "Center X:"), centreX);
    addFormRow(form, ::tr("Центр Y:", "Center Y:"), centreY);
    addFormRow(form, ::tr("Радиус внутр.:", "Inner radius:"), innerRadius);
    addFormRow(form, ::tr("Радиус внеш.:", "Outer radius:"), outerRadius);
    angleFrom = makeAngleSpin();
    angleTo = makeAngleSpin();
    addFormRow(form, ::tr("Угол от:", "Angle from:"), angleFrom);
    addFormRow(form, ::tr("Угол до:", "Angle to:"), angleTo);
    vertices = muteLabel();
    addFormRow(form, ::tr("Вершины:", "Vertices:"), vertices);

    sideExists = new QCheckBox(::tr("Сторона существует", "Side exists"));
    addFormRow(form, QString(), sideExists);
    sideOwn = new QCheckBox(::tr("Свой материал у стороны", "Own material for the side"));
    addFormRow(form, QString(), sideOwn);
    sideMaterial = new QComboBox;
    sideMaterial->addItem(::tr("Металл", "Metal"), 0);
    sideMaterial->addItem(::tr("Магнитная стенка", "Magnetic wall"), 1);
    sideMaterial->addItem(::tr("Поглотитель", "Absorber"), 2);
    addFormRow(form, ::tr("Материал стороны:", "Side material:"), sideMaterial);

    direction = new QComboBox;
    // The list pairs the directions by axis, so code 3 comes before code 2: position and code
    // differ here, and only the item data may be stored.
    direction->addItem(::tr("Слева направо (вдоль X)", "Left to right (along X)"), 0);
    direction->addItem(::tr("Справа налево (вдоль X)", "Right to left (along X)"), 1);
    direction->addItem(::tr("Снизу вверх (вдоль Y)", "Bottom to top (along Y)"), 3);
    direction->addItem(::tr("Сверху вниз (вдоль Y)", "Top to bottom (along Y)"), 2);
    addFormRow(form, ::tr("Волна идёт:", "Wave travels:"), direction);
    plane = makeLengthSpin();
    addFormRow(form, ::tr("Плоскость входа:", "Port plane:"), plane);
    apertureFrom = makeLengthSpin();
    apertureTo = makeLengthSpin();
    addFormRow(form, ::tr("Апертура от:", "Aperture from:"), apertureFrom);
    addFormRow(form, ::tr("Апертура до:", "Aperture to:"), apertureTo);
    role = new QComboBox;
    // loadValues picks these two by position, active first, while writePort reads the data:
    // reordering the items needs a change there.
    role->addItem(::tr("Активный — излучает", "Active — radiates"), 1);
    role->addItem(::tr("Пассивный — только принимает", "Passive — receives only"), 0);
    addFormRow(form, ::tr("Роль:", "Role:"), role);
    waveType = new QComboBox;
    waveType->addItem(::tr("Волна H10 (волноводная)", "H10 wave (waveguide)"), 0);
    waveType->addItem(::tr("Плоская волна", "Plane wave"), 1);
    addFormRow(form, ::tr("Тип волны:", "Wave type:"), waveType);
    apertureNoteLabel = muteLabel();
    apertureNoteLabel->setObjectName(QStringLiteral("apertureNote"));
    addFormRow(form, QString(), apertureNoteLabel);

    filletRow = new QWidget;
    auto *filletLayout = new QHBoxLayout(filletRow);
    filletLayout->setContentsMargins(0, 0, 0, 0);
    filletRadius = makeLengthSpin();
    // The radius is an input for the round-off button, not a property of the shape. It is not
    // connected to touched and loadValues leaves it alone, so the last typed value carries over to
    // the next selection.
    filletRadius->setRange(0, 100000);
    filletRadius->setValue(5);
    auto *roundOff = new QPushButton(::tr("Скруглить", "Round off"));
    filletLayout->addWidget(filletRadius, 1);
    filletLayout->addWidget(roundOff, 0);
    addFormRow(form, ::tr("Радиус скругления:", "Rounding radius:"), filletRow);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    allProperties = new QPushButton(::tr("Все свойства...", "All properties..."));
    merge = new QPushButton(::tr("Соединить", "Join"));
    merge->setObjectName(QStringLiteral("mergeShapes"));
    // Off until setMergeEnabled says otherwise: the panel knows a single selected object, while
    // joining takes several.
    merge->setEnabled(false);
    merge->setToolTip(defaultMergeHint());
    duplicate = new QPushButton(::tr("Дублировать", "Duplicate"));
    remove = new QPushButton(::tr("Удалить", "Delete"));
    buttons->addWidget(allProperties);
    buttons->addWidget(merge);
    buttons->addWidget(duplicate);
    buttons->addWidget(remove);
    layout->addLayout(buttons);
    layout->addStretch(1);

    // Every edit signal names the widget it came from: only those fields are
    // written back.
    for (QLineEdit *edit : {name, n.field, n.file, b.field, b.file, sigma.field, y.field, y.file}) {
        // isModified is set by typing and not by setText, so filling the form from code does not
        // count as an edit here.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // Return and the focus leaving both finish an edit; one write.
            if (!edit->isModified())
                return;
            edit->setModified(false);
            touched(edit);
        });
    }
    // Unlike editingFinished, these signals also fire when code sets the value; touched drops them
    // while loading is set. The same holds for the check boxes and spin boxes below.
    for (QComboBox *combo : {material, sideMaterial, direction, role, waveType})
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { touched(combo); });
    for (QCheckBox *box : {n.box, b.box, bExact, sigma.box, y.box, sideExists, sideOwn})
        connect(box, &QCheckBox::toggled, this, [this, box] { touched(box); });
    for (QDoubleSpinBox *spin : {eps, xFrom, xTo, yFrom, yTo, centreX, centreY, innerRadius, outerRadius, angleFrom,
                                 angleTo, plane, apertureFrom, apertureTo})
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, spin] { touched(spin); });

    connect(roundOff, &QPushButton::clicked, this, [this] { emit filletRequested(filletRadius->value()); });
    // For a side or a vertex the id is that of the shape it belongs to, so the request is about
    // the whole object.
    connect(allProperties, &QPushButton::clicked, this, [this] {
        if (selection.kind != SelectionKind::None)
            emit fullPropertiesRequested(selection.id);
    });
    connect(merge, &QPushButton::clicked, this, &PropertyPanel::mergeRequested);
    connect(duplicate, &QPushButton::clicked, this, &PropertyPanel::duplicateRequested);
    connect(remove, &QPushButton::clicked, this, &PropertyPanel::deleteRequested);
}

// Builds the edit with its browse button and stores both the edit and the whole row in q, so that
// refreshRows can hide the row as one. q must live as long as the panel, since the button's
// handler keeps its address.
QWidget *PropertyPanel::makeFileRow(Quantity &q, const QString &caption)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    q.file = new QLineEdit;
    q.file->setPlaceholderText(::tr("пусто — берём значение выше", "empty — the value above is used"));
    q.file->setToolTip(::tr(
        "Файл распределения .eps рядом с заданием (имя без расширения). Ядро пишет его само, если в поле "
        "величины поставить [имя] перед значением. X-ядро от 26.10.2026 читает такие файлы; файл другой величины "
        "ядро отвергнет.",
        "Distribution file .eps next to the task (name without extension). The kernel writes it itself if you put "
        "[name] before the value in the quantity field. The X kernel of 26.10.2026 reads such files; a file of "
        "another quantity is rejected by the kernel."));
    auto *browse = new QPushButton(::tr("Обзор...", "Browse..."));
    h->addWidget(q.file, 1);
    h->addWidget(browse, 0);
    q.fileRow = row;
    Quantity *quantity = &q;
    connect(browse, &QPushButton::clicked, this, [this, quantity, caption] { browseFile(*quantity, caption); });
    return row;
}

// Takes the name of a chosen file into the quantity and switches the quantity on if it was off. A
// cancelled dialog gives an empty path and changes nothing.
void PropertyPanel::browseFile(Quantity &q, const QString &caption)
{
    const QString path = QFileDialog::getOpenFileName(
        this, caption, QString(), ::tr("Распределения (*.eps);;Все файлы (*)", "Distributions (*.eps);;All files (*)"));
    if (path.isEmpty())
        return;
    // The kernel looks for the file next to the task: only its name is kept.
    q.file->setText(QFileInfo(path).completeBaseName());
    // setText does not set the modified flag, so editingFinished would not write the name. It is
    // marked before the box is ticked, because toggled starts the push at once and both must go in
    // one write. Only the last suffix has been dropped: ne.prof.eps becomes ne.prof.
    dirty.insert(q.file);
    if (!q.box->isChecked())
        q.box->setChecked(true); // writes the box and the name
    else
        touched(q.file);
}

// Shows the present selection in another project. Null is allowed and leaves the form with nothing
// selected; an id the new project lacks does the same. The panel keeps the bare pointer, so the
// project must stay alive until another one is set.
void PropertyPanel::setProject(tpl::Project *p)
{
    project = p;
    setSelection(selection);
}

void PropertyPanel::setSelection(CanvasSelection s)
{
    selection = s;
    loadValues();
}

// An empty reason brings back the general hint, so a caller needs to give one only while it has
// something to explain.
void PropertyPanel::setMergeEnabled(bool enabled, const QString &reason)
{
    merge->setEnabled(enabled);
    merge->setToolTip(reason.isEmpty() ? defaultMergeHint() : reason);
}

// Finds the shape behind the selection; a side or a vertex counts as its shape. The pointer leads
// into project->shapes and is good only until that container changes, so callers should ask anew
// and not keep it. Null means no project, another kind of selection, or an id that is gone.
tpl::Shape *PropertyPanel::currentShape() const
{
    const int k = selection.kind;
    if (!project || (k != SelectionKind::Shape && k != SelectionKind::Side && k != SelectionKind::Vertex))
        return nullptr;
    for (tpl::Shape &s : project->shapes) {
        if (s.id == selection.id)
            return &s;
    }
    return nullptr;
}

// The same lookup for ports, with the same limit on the pointer's life. The kind of the selection
// decides which list is searched, so a shape and a port with equal ids are not mixed up.
tpl::Port *PropertyPanel::currentPort() const
{
    if (!project || selection.kind != SelectionKind::Port)
        return nullptr;
    for (tpl::Port &p : project->ports) {
        if (p.id == selection.id)
            return &p;
    }
    return nullptr;
}

// Fills the widgets from the selected object and then sets the rows. Widgets that belong only to
// the other sort of object keep their old values, which does not show because refreshRows hides
// their rows.
void PropertyPanel::loadValues()
{
    // A handler of aboutToEdit or edited may call setSelection or setProject in the middle of a
    // push. A full load at that point could clear dirty and overwrite typed values before they are
    // written; it follows at the end of pushToProject instead.
    if (pushing) {
        refreshRows();
        return;
    }
    // The setters below raise the same signals as a user's edit; with this set, touched ignores
    // them.
    loading = true;
    dirty.clear();
    if (const tpl::Shape *s = currentShape()) {
        name->setText(s->name);
        selectByData(material, s->material);
        eps->setValue(s->eps);
        loadQuantity(n, s->nOn, s->nFormula, s->nValue, s->nFile);
        loadQuantity(b, s->bOn, s->bFormula, s->bValue, s->bFile);
        bExact->setChecked(s->bExact);
        loadQuantity(sigma, s->sigmaOn, s->sigmaFormula, s->sigmaValue, QString());
        loadQuantity(y, s->yOn, s->yFormula, s->yValue, s->yFile);
        xFrom->setValue(s->x1);
        xTo->setValue(s->x2);
        yFrom->setValue(s->y1);
        yTo->setValue(s->y2);
        centreX->setValue(s->centre.x());
        centreY->setValue(s->centre.y());
        innerRadius->setValue(s->innerRadius);
        outerRadius->setValue(s->outerRadius);
        angleFrom->setValue(s->startAngle / kDegree);
        angleTo->setValue(s->endAngle / kDegree);
        // Only parts 0 to 3 may index sides; any other part leaves the side widgets as they are.
        if (selection.kind == SelectionKind::Side && selection.part >= 0 && selection.part < 4) {
            const tpl::RectSide &side = s->sides[size_t(selection.part)];
            sideExists->setChecked(side.present);
            sideOwn->setChecked(side.ownMaterial);
            // A side without its own material shows that of the whole shape.
            selectByData(sideMaterial, side.ownMaterial ? side.material : s->material);
        }
    } else if (const tpl::Port *p = currentPort()) {
        name->setText(p->name);
        selectByData(direction, p->side);
        // The position is worked out with the domain limits too, so it need not equal the stored
        // planePos.
        plane->setValue(p->planePosition(project->xMin, project->xMax, project->yMin, project->yMax));
        apertureFrom->setValue(p->apertureFrom);
        apertureTo->setValue(p->apertureTo);
        role->setCurrentIndex(p->active ? 0 : 1);
        selectByData(waveType, p->waveType);
    }
    // setText has cleared the flag on the fields set above, but with a port or nothing selected
    // the quantity fields were not set. A half-typed entry left there could otherwise be written
    // into the next object.
    for (QLineEdit *edit : {name, n.field, n.file, b.field, b.file, sigma.field, y.field, y.file})
        edit->setModified(false);
    // Comes after the values, since it reads the check boxes and file names, and before loading is
    // reset: hiding or disabling a field that has the focus can finish its edit.
    refreshRows();
    loading = false;
}

// Decides from the selection, the project and the check boxes which rows show, which are enabled,
// and what the title and notes say. It changes no input value, so it can also run in the middle of
// a push.
void PropertyPanel::refreshRows()
{
    const tpl::Shape *s = currentShape();
    const tpl::Port *p = currentPort();
    const bool S = s != nullptr;
    const bool P = p != nullptr;
    const bool Sd = selection.kind == SelectionKind::Side;
    // The kind codes are 0 for a rectangle, 1 for a circle or sector, 2 for a closed polygon and 3
    // for a line; the last two share the vertex rows.
    const bool R = S && s->kind == 0;
    const bool C = S && s->kind == 1;
    const bool L = S && (s->kind == 2 || s->kind == 3);
    // One quantity switched on is enough to make the shape a plasma block, and then the eps row
    // goes, even with material 3.
    const bool Pl = S && (s->nOn || s->bOn || s->yOn || s->sigmaOn);
    // The plasma rows show only for kernel 1, and for the shape as a whole, not while one side is
    // selected.
    const bool X = project && project->kernel == 1;
    const bool plasma = X && S && !Sd;

    setFormRowVisible(form, name, S || P);
    setFormRowVisible(form, material, S && !Sd);
    setFormRowVisible(form, materialNote, S && !Sd);
    setFormRowVisible(form, eps, S && !Sd && !Pl && s->material == 3);
    for (QLineEdit *field : {n.field, b.field, sigma.field, y.field})
        setFormRowVisible(form, field, plasma);
    setFormRowVisible(form, plasmaNoteLabel, plasma);
    // File rows are for rectangles: writeShape clears the file names of the other kinds.
    setFormRowVisible(form, n.fileRow, plasma && R && n.box->isChecked());
    setFormRowVisible(form, b.fileRow, plasma && R && b.box->isChecked());
    setFormRowVisible(form, bExact, plasma && b.box->isChecked());
    setFormRowVisible(form, y.fileRow, plasma && R && y.box->isChecked());
    for (QWidget *w : {xFrom, xTo, yFrom, yTo})
        setFormRowVisible(form, w, R);
    for (QWidget *w : {centreX, centreY, innerRadius, outerRadius, angleFrom, angleTo})
        setFormRowVisible(form, w, C);
    setFormRowVisible(form, vertices, L);
    setFormRowVisible(form, sideExists, Sd && S);
    setFormRowVisible(form, sideOwn, Sd && S);
    setFormRowVisible(form, sideMaterial, Sd && S && sideOwn->isChecked());
    // The list type is spelled out because combos and spin boxes mix here, and no common pointer
    // type can be deduced from them.
    for (QWidget *w : std::initializer_list<QWidget *>{direction, plane, apertureFrom, apertureTo, role})
        setFormRowVisible(form, w, P);
    setFormRowVisible(form, apertureNoteLabel, P);
    setFormRowVisible(form, waveType, P && p->active);
    // A rectangle can be rounded whichever part of it is selected; a polygon or a line needs one
    // vertex picked.
    setFormRowVisible(form, filletRow, R || (L && selection.kind == SelectionKind::Vertex));

    // A file name takes the place of the typed value, so the value field is locked until the name
    // is cleared. Sigma is handled apart, having no file edit to ask.
    for (Quantity *q : {&n, &b, &y})
        q->field->setEnabled(q->box->isChecked() && q->file->text().isEmpty());
    sigma.field->setEnabled(sigma.box->isChecked());
    const bool any = selection.kind != SelectionKind::None;
    allProperties->setEnabled(any);
    duplicate->setEnabled(any);
    remove->setEnabled(any);

    if (S && Sd) {
        QString side;
        // Parts count anticlockwise from the bottom side. Another number leaves the side name
        // empty.
        switch (selection.part) {
        case 0: side = ::tr("нижняя сторона", "bottom side"); break;
        case 1: side = ::tr("правая сторона", "right side"); break;
        case 2: side = ::tr("верхняя сторона", "top side"); break;
        case 3: side = ::tr("левая сторона", "left side"); break;
        default: break;
        }
        title->setText(QStringLiteral("%1 — %2").arg(s->name, side));
        hint->setText(::tr("Стороны можно убирать и делать разными: тогда программа запишет прямоугольник "
                           "отдельными блоками — одним RECT_STAT это не выразить.",
                           "Sides can be removed and made different: the program will then write the rectangle "
                           "as separate blocks — a single RECT_STAT cannot express this."));
    } else if (S) {
        QString kind;
        switch (s->kind) {
        case 0: kind = ::tr("прямоугольник", "rectangle"); break;
        case 1: kind = ::tr("круг / сектор", "circle / sector"); break;
        case 2: kind = ::tr("замкнутый контур", "closed polygon"); break;
        case 3: kind = ::tr("линия", "line"); break;
        default: break;
        }
        title->setText(QStringLiteral("%1 — %2").arg(s->name, kind));
        hint->setText(s->isWallLike()
                          ? ::tr("Материал задаёт КОНТУР: ядро создаёт только периметр, поле внутрь не проникает.",
                                 "The material defines a CONTOUR: the kernel creates only the perimeter, the field "
                                 "does not penetrate inside.")
                          : ::tr("Заливка области: в файл идёт приращение eps-1, а не сама eps.",
                                 "Area fill: the file gets the eps increment eps-1, not eps itself."));
        // Checked first, because a plasma block can still carry material 3 while its eps is not
        // used. For a plain fill with eps 2.25 the note gives 1.25.
        if (Pl)
            materialNote->setText(::tr("Плазменный блок: материал не задаётся, область считается заливкой.",
                                       "Plasma block: no material is set, the region is treated as a fill."));
        else if (s->material == 3)
            materialNote->setText(::tr("В файл идёт приращение eps-1 = %1.", "The file gets the eps increment eps-1 = %1.")
                                      .arg(tpl::cFormat(s->eps - 1, 'g', 4)));
        else
            materialNote->setText(::tr("Металл, магнитная стенка и поглотитель рисуются контуром.",
                                       "Metal, magnetic wall and absorber are drawn as a contour."));
        if (plasma)
            plasmaNoteLabel->setText(plasmaNote(*s));
        if (L)
            vertices->setText(::tr("%1 — тяните мышью, Del убирает выделенную",
                                   "%1 — drag with the mouse, Del removes the selected one")
                                  .arg(s->vertices.size()));
    } else if (P) {
        title->setText(::tr("%1 — порт", "%1 — port").arg(p->name));
        hint->setText(::tr("Плоскость порта может стоять где угодно внутри области — ядро берёт её координату "
                           "буквально. Направление падающей волны оно выводит само: по половине области, в "
                           "которую попала плоскость. Пассивный порт только принимает.",
                           "The port plane can stand anywhere inside the domain — the kernel takes its coordinate "
                           "literally. It derives the direction of the incident wave itself: from the half of the "
                           "domain the plane falls into. A passive port only receives."));
        apertureNoteLabel->setText(apertureNote(*p));
    } else {
        title->setText(::tr("Ничего не выбрано", "Nothing selected"));
        hint->setText(::tr("Возьмите инструмент слева и рисуйте мышью. Или щёлкните по готовой фигуре, чтобы "
                           "поправить её; щелчок по стороне прямоугольника задаёт материал только этой стороны.",
                           "Take a tool on the left and draw with the mouse. Or click an existing shape to adjust "
                           "it; click a side of a rectangle to set the material for that side only."));
    }
}

// Picks one of three texts: advice while no quantity is on, a remark on formulas if one of the
// four holds a formula, and otherwise the cutoff frequencies. The formula test must come before
// the frequencies, as those are computed from single numbers for N and B.
QString PropertyPanel::plasmaNote(const tpl::Shape &s) const
{
    if (!s.nOn && !s.bOn && !s.yOn && !s.sigmaOn)
        return ::tr("Замагниченная плазма — это N и B в ОДНОЙ области: отметьте обе галочки у одной фигуры, "
                    "рисовать её дважды не нужно.",
                    "Magnetized plasma is N and B in ONE region: tick both check boxes on the same shape, there is "
                    "no need to draw it twice.");
    const bool formula = !s.nFormula.trimmed().isEmpty() || !s.bFormula.trimmed().isEmpty()
                         || !s.yFormula.trimmed().isEmpty() || !s.sigmaFormula.trimmed().isEmpty();
    if (formula) {
        QString text = ::tr("Величина задана формулой координат: ядро вычисляет её в каждом узле, а редактор "
                            "хранит выражение как есть. Частоты отсечки здесь не показать — у профиля они свои в "
                            "каждой точке.",
                            "The quantity is given by a formula of coordinates: the kernel evaluates it at every "
                            "node, and the editor keeps the expression as is. Cutoff frequencies cannot be shown "
                            "here — the profile has its own at each point.");
        if (s.plasmaOwnOrigin) {
            // Gives the fewest digits that read back as the same number: 0.1 stays 0.1, with no
            // padding to a fixed number of decimals.
            const auto shortest = [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); };
            text += QLatin1Char('\n')
                    + ::tr("x и y в формуле отсчитываются от (%1; %2) мм.",
                           "x and y in the formula are measured from (%1; %2) mm.")
                          .arg(shortest(s.plasmaOrigin.x()), shortest(s.plasmaOrigin.y()));
        }
        return text;
    }
    // B may be negative, and the frequency is shown without the sign. A quantity that is off
    // counts as 0 here, and so does an N of zero or below.
    const double fce = s.bOn ? std::abs(tpl::cyclotronFrequencyGhz(s.bValue)) : 0.0;
    const double fp = s.nOn && s.nValue > 0 ? tpl::plasmaFrequencyGhz(s.nValue) : 0.0;
    const tpl::XModeCutoffs cut = tpl::xModeCutoffs(fp, fce);
    QString text = ::tr("f_p = %1 ГГц, f_ce = %2 ГГц. Отсечки X-моды: f_L = %3, f_R = %4 ГГц.",
                        "f_p = %1 GHz, f_ce = %2 GHz. X-mode cutoffs: f_L = %3, f_R = %4 GHz.")
                       .arg(fixed3(fp), fixed3(fce), fixed3(cut.left), fixed3(cut.right));
    if (!s.nOn)
        text += QLatin1Char('\n')
                + ::tr("Без концентрации N подмагничивание не действует: плазменная ветвь расчёта включается "
                       "только при N != 0.",
                       "Without density N the magnetization has no effect: the plasma branch of the computation "
                       "turns on only when N != 0.");
    if (s.bOn && !s.bExact)
        text += QLatin1Char('\n')
                + ::tr("Программа пишет B прямоугольником на два шага шире плазмы: на границе блока ядро берёт "
                       "половину значения, и B ровно по плазме дал бы ложный резонанс на её краю.",
                       "The program writes B as a rectangle two steps wider than the plasma: at the block boundary "
                       "the kernel halves the value, and B exactly over the plasma would give a false resonance at "
                       "its edge.");
    return text;
}

// Needs the project, because the port's filling is asked from it. refreshRows calls this only with
// a port that currentPort has found, so a project is set by then.
QString PropertyPanel::apertureNote(const tpl::Port &port) const
{
    const double a = port.apertureTo - port.apertureFrom;
    // Written as a negation so that a NaN length ends here too, along with equal or swapped ends:
    // 8 to 3 gives -5.
    if (!(a > 0))
        return ::tr("Апертура нулевая — порт не примут.", "Zero aperture — the port will be rejected.");
    // The same cut-off rule as the canvas and the port check, with the port's
    // filling.
    const tpl::ModeBand band = tpl::singleModeBand(a, project->portEps(port));
    return ::tr("Апертура %1 мм: одномодовый диапазон %2...%3 ГГц.", "Aperture %1 mm: single-mode band %2...%3 GHz.")
        .arg(tpl::cFormat(a, 'g', 5), fixed3(band.low), fixed3(band.high));
}

// Records which widget an edit came from and writes it at once. Signals raised by a load or during
// a push are dropped, as are edits while no project is set.
void PropertyPanel::touched(QWidget *widget)
{
    if (loading || pushing || !project)
        return;
    dirty.insert(widget);
    pushToProject();
}

// Writes the marked fields into the selected object, between the signals aboutToEdit and edited. A
// call that comes at the wrong moment drops the marks, so that they do not slip into a later write
// to another object.
void PropertyPanel::pushToProject()
{
    if (loading || pushing || !project) {
        dirty.clear();
        return;
    }
    pushing = true;
    // Emitted before anything is written, so a handler still sees the project as it was. The
    // object is looked up only afterwards, so its pointer holds even if the handler changes the
    // lists.
    emit aboutToEdit();
    if (tpl::Shape *s = currentShape())
        writeShape(*s, selection.kind == SelectionKind::Side && selection.part >= 0 && selection.part < 4);
    else if (tpl::Port *p = currentPort())
        writePort(*p);
    dirty.clear();
    emit edited();
    // Must be reset before loadValues, which would otherwise only refresh the rows and leave the
    // old values standing.
    pushing = false;
    // A write may move more than the field it came from (a plane typed into
    // the other half turns the port, a turn swaps plane and aperture, a
    // fill closes a line): the whole form shows the task as it now is. The
    // field just finished shows what it wrote.
    loadValues();
}

// Stores only the fields whose widgets are marked. The form shows some values converted or
// rounded, and writing those back unasked would shift them: 1 rad is 57.2957... degrees, which a
// box with few decimals does not give back exactly.
void PropertyPanel::writeShape(tpl::Shape &s, bool sideMode)
{
    // Name and box rows stay editable in side mode: they are written there
    // too, so nothing typed is lost.
    if (changed(name))
        s.name = name->text();
    const auto length = [this](QDoubleSpinBox *spin, double &field) {
        if (changed(spin))
            field = spin->value();
    };
    length(xFrom, s.x1);
    length(xTo, s.x2);
    length(yFrom, s.y1);
    length(yTo, s.y2);
    // With one side selected, only the three settings of that side follow. The return keeps the
    // material, the quantities and the rest of the shape out of it.
    if (sideMode) {
        tpl::RectSide &side = s.sides[size_t(selection.part)];
        if (changed(sideExists))
            side.present = sideExists->isChecked();
        if (changed(sideOwn))
            side.ownMaterial = sideOwn->isChecked();
        if (changed(sideMaterial))
            side.material = sideMaterial->currentData().toInt();
        return;
    }
    if (changed(material)) {
        s.material = material->currentData().toInt();
        if (s.kind == 3 && s.material == 3)
            s.kind = 2; // a fill needs a closed outline
    }
    length(eps, s.eps);
    // Box and field are marked separately, so ticking a quantity on or off keeps the number or
    // formula stored for it.
    const auto quantity = [this](const Quantity &q, bool &on, double &value, QString &text) {
        if (changed(q.box))
            on = q.box->isChecked();
        if (changed(q.field))
            readQuantity(q.field, value, text);
    };
    quantity(n, s.nOn, s.nValue, s.nFormula);
    quantity(b, s.bOn, s.bValue, s.bFormula);
    quantity(sigma, s.sigmaOn, s.sigmaValue, s.sigmaFormula);
    quantity(y, s.yOn, s.yValue, s.yFormula);
    // The kind is read after the material step, which can turn 3 into 2; both of these lead to the
    // branch that clears the names.
    if (s.kind == 0) {
        if (changed(n.file))
            s.nFile = n.file->text().trimmed();
        if (changed(b.file))
            s.bFile = b.file->text().trimmed();
        if (changed(y.file))
            s.yFile = y.file->text().trimmed();
    } else {
        // Only a rectangle holds a regular lattice the kernel can read.
        s.nFile.clear();
        s.bFile.clear();
        s.yFile.clear();
    }
    if (changed(bExact))
        s.bExact = bExact->isChecked();
    // The helper needs a double it can write to, so the centre goes through two locals; a
    // coordinate that was not edited passes back unchanged.
    double cx = s.centre.x(), cy = s.centre.y();
    length(centreX, cx);
    length(centreY, cy);
    s.centre = QPointF(cx, cy);
    length(innerRadius, s.innerRadius);
    length(outerRadius, s.outerRadius);
    if (changed(angleFrom))
        s.startAngle = angleFrom->value() * kDegree;
    if (changed(angleTo))
        s.endAngle = angleTo->value() * kDegree;
}

// Writes the marked fields of a port. A picked direction is not stored as such: it gives the axis,
// and kernelPortSide works out the side from that and the plane. The side may therefore differ
// from the pick, and the reload after the write shows the one that was stored.
void PropertyPanel::writePort(tpl::Port &p)
{
    if (changed(name))
        p.name = name->text();
    const double xMin = project->xMin, xMax = project->xMax, yMin = project->yMin, yMax = project->yMax;
    if (changed(direction)) {
        const bool alongX = tpl::isLeftOrRight(direction->currentData().toInt());
        // Read before planePos changes, because on a turn this position becomes the centre of the
        // aperture.
        const double present = p.planePosition(xMin, xMax, yMin, yMax);
        // On the same axis the aperture stays. The plane becomes the port's own, at a value typed
        // in the same push or else where it already was.
        if (alongX == tpl::isLeftOrRight(p.side)) {
            p.ownPlanePos = true;
            p.planePos = changed(plane) ? plane->value() : present;
        } else {
            // A turn to the other axis: plane and aperture centre swap, the
            // aperture keeps its length.
            const double len = p.apertureTo - p.apertureFrom;
            // With the plane at 10 and the aperture from -5 to 15, the length is 20 and the middle
            // 5: the plane moves to 5 and the aperture becomes 0 to 20.
            const double mid = (p.apertureFrom + p.apertureTo) / 2;
            p.ownPlanePos = true;
            p.planePos = mid;
            p.apertureFrom = present - len / 2;
            p.apertureTo = present + len / 2;
        }
        // The kernel gives the direction from where the plane lies: a pick
        // holds where the kernel would run the port so.
        p.side = tpl::kernelPortSide(*project, alongX, p.planePos);
    } else if (changed(plane)) {
        p.ownPlanePos = true;
        p.planePos = plane->value();
        // The axis is taken from the present side; a new plane can change only the direction along
        // it.
        p.side = tpl::kernelPortSide(*project, tpl::isLeftOrRight(p.side), p.planePos);
    }
    // After a direction pick the aperture is already settled, and the numbers in its two fields
    // may still belong to the old axis, so they are not read.
    if (!changed(direction)) {
        if (changed(apertureFrom))
            p.apertureFrom = apertureFrom->value();
        if (changed(apertureTo))
            p.apertureTo = apertureTo->value();
    }
    // The item data decides, not the position: 1 stands for active, although that item comes first
    // in the list.
    if (changed(role))
        p.active = role->currentData().toInt() == 1;
    if (changed(waveType))
        p.waveType = waveType->currentData().toInt();
}
