/*
 * Turns a tpl::Shape into an editable form and reads the form back into a new shape. The
 * constructor builds the groups, connects the signals, fills the fields through loadShape() and
 * then runs the two change handlers once. onMaterialChanged() decides which fields are usable and
 * ends in updateEpsNote(), which tries the eps formula on the shape that shape() reads from the
 * current form. shape() starts from a copy of initialShape, so what the form does not edit passes
 * through. Two flags, loading and filling, keep changes made by code from being handled as user
 * edits.
 */
#include "shapedialog.h"

#include "formula.h"
#include "formwidgets.h"
#include "kernelformula.h"
#include "language.h"
#include "numberspin.h"
#include "numbertext.h"
#include "scrolleddialog.h"
#include "shapegeometry.h"
#include "topologyblocks.h"
#include "tplnumbers.h"
#include "umxtheme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Radians per degree. Shapes store radians and the fields show degrees, so loading divides: (M_PI
// / 2) / kDegree gives 90.
constexpr double kDegree = M_PI / 180.0;
// Table cells keep the exact number they stand for and whether their text
// failed to read.
constexpr int kValueRole = Qt::UserRole;
constexpr int kInvalidRole = Qt::UserRole + 1;

// Serves coordinates, origins and radii alike, so the range is symmetric around zero.
QDoubleSpinBox *makeDimensionSpin(double value = 0.0)
{
    QDoubleSpinBox *spin = formSpin(-100000, 100000, kTypedDecimals, tr(" мм", " mm"));
    spin->setValue(value);
    return spin;
}

void keepQuantity(const QLineEdit *field, double &value, QString &text)
{
    // An untouched field leaves value and text as they came in. In shape() they come from the copy
    // of initialShape, so a number whose text is shorter than its stored value is not re-read and
    // rounded.
    if (!untouched(field))
        readQuantity(field, value, text);
}

// A number as a number field takes it, a decimal comma included.
bool readCell(const QString &text, double *value)
{
    // When the text is no number, *value is left alone, so a caller has to check the result before
    // using it.
    const std::optional<double> number = numberfield::readNumber(text);
    if (number)
        *value = *number;
    return number.has_value();
}

// The eps a formula gives over the points, by the designer's engine or,
// for what it does not read, by the kernel's evaluator.
struct EpsRange
{
    int good = 0;
    // Points where the formula gave no number, or gave an infinite or NaN one.
    int failed = 0;
    // The limits start at opposite infinities so that the first good point sets both: values 1.5
    // and then 4 leave lo = 1.5 and hi = 4. While good is 0 they are still infinite and must not
    // be shown.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    bool otherFields = false;  // the kernel's value follows other fields of the task
};

// Evaluates with the kernel's evaluator when one is passed and with formula otherwise, so formula
// need not be valid if kernel is set. The caller has to look at otherFields before the counts,
// because that case returns early with the counts incomplete.
EpsRange epsRange(const QList<QPointF> &points, const tpl::Formula &formula, const tpl::KernelFormula *kernel)
{
    EpsRange range;
    for (const QPointF &p : points) {
        std::pair<bool, double> r;
        if (kernel) {
            // The kernel's value is the increment eps - 1.
            double increment = 0;
            const tpl::KernelFormula::Point point = kernel->at(p.x(), p.y(), &increment);
            // One such point is enough to stop: the result depends on values that are not known
            // here, so a range from the remaining points would mean nothing.
            if (point == tpl::KernelFormula::Point::OtherFields) {
                range.otherFields = true;
                return range;
            }
            // Adding 1 brings both engines to the same scale: an increment of 1.25 is reported as
            // eps 2.25.
            r = {point == tpl::KernelFormula::Point::Number, increment + 1};
        } else {
            r = formula.evaluateAt(p.x(), p.y());
        }
        // The finite test is separate from the success flag, since an evaluation can succeed and
        // still yield infinity or NaN. Letting one through would spoil lo or hi for all the other
        // points.
        if (!r.first || !std::isfinite(r.second)) {
            ++range.failed;
            continue;
        }
        ++range.good;
        range.lo = std::min(range.lo, r.second);
        range.hi = std::max(range.hi, r.second);
    }
    return range;
}

} // namespace

// Copies the shape into initialShape, which loadShape() reads and shape() later starts from; the
// caller's object is not changed. The copy has to be there before the form is filled.
ShapeDialog::ShapeDialog(const tpl::Shape &shape, int mode, QWidget *parent)
    : QDialog(parent)
    , initialShape(shape)
    , kernelMode(mode)
{
    setWindowTitle(::tr("Свойства фигуры", "Shape properties"));
    setMinimumWidth(560);
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    // The build calls add their groups to the layout of content, so that layout must exist
    // already, and the order of the calls is the order on screen. All five must run before the
    // connections below, which use the widgets they create.
    buildGeneral(content);
    buildMaterial(content);
    buildPlasma(content);
    buildDimensions(content);
    buildMotion(content);
    contentLayout->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    QDialogButtonBox *buttons = applyCancelButtons(this);
    buttonBox = buttons;
    // Kept because updateVertexCheck() disables this button while a vertex cell holds something
    // that is not a number.
    apply = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);

    // The signals are connected before the form is filled, so loadShape() does set them off. Each
    // handler that could act on half-filled fields checks loading or filling first.
    connect(kind, &QComboBox::currentIndexChanged, this, &ShapeDialog::onKindChanged);
    connect(material, &QComboBox::currentIndexChanged, this, &ShapeDialog::onMaterialChanged);
    // The eps note quotes eps - 1: it follows the spin box as it changes.
    connect(eps, &QDoubleSpinBox::valueChanged, this, &ShapeDialog::onMaterialChanged);
    for (QCheckBox *box : {n.box, b.box, sigma.box, y.box, profile, fromFile, originBox})
        connect(box, &QCheckBox::toggled, this, &ShapeDialog::onMaterialChanged);
    // Whether these names are empty decides if the value field beside them is enabled, so they
    // need the full handler.
    for (QLineEdit *edit : {n.file, b.file, y.file})
        connect(edit, &QLineEdit::textChanged, this, &ShapeDialog::onMaterialChanged);
    // The formula text, the distribution file name and the numbers connected next do not change
    // which fields are enabled, so refreshing the note is enough.
    for (QLineEdit *edit : {formula, file})
        connect(edit, &QLineEdit::textChanged, this, &ShapeDialog::updateEpsNote);
    for (QDoubleSpinBox *spin : {originX, originY, xFrom, xTo, yFrom, yTo})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &ShapeDialog::updateEpsNote);
    // itemChanged() also fires when code changes a cell's data, background or tooltip, not just
    // when the user types. vertexCellChanged() tells the two apart by the filling flag.
    connect(table, &QTableWidget::itemChanged, this, &ShapeDialog::vertexCellChanged);

    // The two handlers are called by hand after loading. A rectangle is already the current entry
    // of the list, so selecting it sends no signal, and onMaterialChanged() returned early each
    // time while loading was set.
    loadShape();
    onKindChanged();
    onMaterialChanged();
    theme::fitToScreen(this);
}

void ShapeDialog::buildGeneral(QWidget *content)
{
    auto *group = new QGroupBox(::tr("Общее", "General"));
    auto *form = new QFormLayout(group);
    name = new QLineEdit;
    // The item data holds the kind code stored in the shape. The code reads currentData(), not the
    // row, so the entries can be reordered or translated as long as the codes 0 to 3 stay with
    // them.
    kind = new QComboBox;
    kind->addItem(::tr("Прямоугольник", "Rectangle"), 0);
    kind->addItem(::tr("Окружность / сектор", "Circle / sector"), 1);
    kind->addItem(::tr("Замкнутый контур", "Closed polygon"), 2);
    kind->addItem(::tr("Линия (ломаная)", "Line (polyline)"), 3);
    form->addRow(::tr("Название:", "Name:"), name);
    form->addRow(::tr("Тип:", "Type:"), kind);
    content->layout()->addWidget(group);
}

void ShapeDialog::buildMaterial(QWidget *content)
{
    auto *group = new QGroupBox(::tr("Материал", "Material"));
    auto *form = new QFormLayout(group);
    // As with the kind list, the item data is the stored code. onMaterialChanged() compares it
    // with 3 to recognise the dielectric, the one material here whose eps number can be edited.
    material = new QComboBox;
    material->addItem(::tr("Металл (стенка)", "Metal (wall)"), 0);
    material->addItem(::tr("Магнитная стенка", "Magnetic wall"), 1);
    material->addItem(::tr("Поглотитель", "Absorber"), 2);
    material->addItem(::tr("Диэлектрик", "Dielectric"), 3);
    form->addRow(::tr("Материал:", "Material:"), material);
    eps = formSpin(-10000, 10000, 4, QString());
    form->addRow(::tr("Проницаемость eps:", "Permittivity eps:"), eps);
    epsNote = muteLabel();
    epsNote->setObjectName(QStringLiteral("epsNote"));
    form->addRow(QString(), epsNote);
    profile = new QCheckBox(::tr("Задать eps формулой (неоднородная среда)", "Set eps by formula (inhomogeneous medium)"));
    form->addRow(profile);
    fromFile = new QCheckBox(
        ::tr("Взять готовое распределение из файла .eps", "Take a ready distribution from an .eps file"));
    form->addRow(fromFile);
    formula = new QLineEdit;
    formula->setPlaceholderText(::tr("например  2+2*exp(-(x*x+y*y)/400)", "e.g.  2+2*exp(-(x*x+y*y)/400)"));
    form->addRow(QStringLiteral("eps(x, y) ="), formula);
    // Left empty here: the same line names either the file to read or the file to write, and
    // onMaterialChanged() sets the label and placeholder to match.
    fileLabel = new QLabel;
    file = new QLineEdit;
    form->addRow(fileLabel, file);
    originBox = new QCheckBox(::tr("Отсчитывать x и y не от центра фигуры", "Measure x and y not from the shape center"));
    form->addRow(originBox);
    // Both origin fields sit in one widget so that a single setEnabled() call switches the whole
    // row.
    originRow = new QWidget;
    auto *row = new QHBoxLayout(originRow);
    row->setContentsMargins(0, 0, 0, 0);
    originX = makeDimensionSpin();
    originY = makeDimensionSpin();
    row->addWidget(new QLabel(QStringLiteral("x")));
    row->addWidget(originX, 1);
    row->addWidget(new QLabel(QStringLiteral("y")));
    row->addWidget(originY, 1);
    form->addRow(::tr("Начало координат:", "Coordinate origin:"), originRow);
    profileNote = muteLabel();
    profileNote->setObjectName(QStringLiteral("profileNote"));
    form->addRow(QString(), profileNote);
    content->layout()->addWidget(group);
}

void ShapeDialog::buildPlasma(QWidget *content)
{
    plasmaGroup = new QGroupBox(::tr("Плазма (только X-мода)", "Plasma (X-mode only)"));
    auto *form = new QFormLayout(plasmaGroup);
    const QString fileTip = ::tr("Имя файла .eps рядом с заданием, без расширения. Только у прямоугольника: файл "
                                 "хранит регулярную решётку.",
                                 "Name of the .eps file next to the task, without extension. Rectangle only: the "
                                 "file holds a regular lattice.");
    // Each call fills the box and field of one Quantity; the file edit is created separately by
    // fileRow().
    const auto quantityRow = [&](Quantity &q, const QString &label) {
        q.box = new QCheckBox(label);
        q.field = new QLineEdit;
        form->addRow(q.box, q.field);
    };
    const auto fileRow = [&](Quantity &q, const QString &label) {
        q.file = new QLineEdit;
        q.file->setPlaceholderText(::tr("пусто — берём значение выше", "empty: use the value above"));
        q.file->setToolTip(fileTip);
        form->addRow(label, q.file);
    };
    quantityRow(n, ::tr("Концентрация N, м^-3", "Density N, m^-3"));
    fileRow(n, ::tr("N из файла:", "N from file:"));
    quantityRow(b, ::tr("Подмагничивание B, Тл", "Magnetization B, T"));
    fileRow(b, ::tr("B из файла:", "B from file:"));
    bExact = new QCheckBox(::tr("B ровно по плазме (без запаса)", "B exactly over the plasma (no margin)"));
    bExact->setToolTip(::tr(
        "Обычно блок B пишется на два шага шире плазмы: на краю блока ядро берёт половину значения. Ровно по "
        "плазме — если краевой слой с полным B резонирует внутри полосы (проверка подскажет).",
        "Normally the B block is written two steps wider than the plasma: at the block edge the kernel halves the "
        "value. Exactly over the plasma: use it if the edge layer with full B resonates inside the band (the check "
        "will tell you)."));
    form->addRow(QString(), bExact);
    // sigma gets a value row but no file row, so sigma.file is not created here. Code that goes
    // through the file edits has to list n, b and y only, as the constructor and
    // onMaterialChanged() do.
    quantityRow(sigma, ::tr("Потери: проводимость σ, См/м", "Losses: conductivity σ, S/m"));
    sigma.box->setToolTip(::tr("Ядро переводит σ в сеточные потери через шаг сетки, поэтому затухание не зависит "
                               "от DELTA.",
                               "The kernel converts σ to grid losses via the grid step, so the attenuation does not "
                               "depend on DELTA."));
    quantityRow(y, ::tr("Параметр Y (сеточный — для опытных)", "Parameter Y (grid-based, for experts)"));
    y.box->setToolTip(::tr("Y зависит от шага сетки: тот же Y при вдвое меньшем DELTA даёт вдвое большее "
                           "затухание. Потери обычно задают проводимостью σ.",
                           "Y depends on the grid step: the same Y at half the DELTA gives twice the attenuation. "
                           "Losses are usually set by the conductivity σ."));
    fileRow(y, ::tr("Y из файла:", "Y from file:"));
    form->addRow(QString(), muteLabel(::tr(
        "Подмагничивание B действует только там, где перекрывается с областью N != 0: отметьте обе галочки у одной "
        "фигуры. Программа пишет B прямоугольником на два шага шире плазмы, так как на краю блока ядро берёт "
        "половину значения.",
        "Magnetization B acts only where it overlaps the region with N != 0: tick both boxes on the same shape. The "
        "program writes B as a rectangle two steps wider than the plasma, since at the block edge the kernel halves "
        "the value.")));
    // Disabling the group does not clear its boxes. In another mode a shape loaded with plasma
    // values keeps them, they still count in onMaterialChanged(), and shape() returns them.
    plasmaGroup->setEnabled(kernelMode == 1);
    content->layout()->addWidget(plasmaGroup);
}

void ShapeDialog::buildDimensions(QWidget *content)
{
    auto *group = new QGroupBox(::tr("Размеры", "Dimensions"));
    auto *box = new QVBoxLayout(group);
    // The order in which the pages are added matters: onKindChanged() selects them by index, 0 for
    // the rectangle, 1 for the circle and 2 for the vertex table.
    pages = new QStackedWidget;

    auto *rect = new QWidget;
    auto *rectForm = new QFormLayout(rect);
    xFrom = makeDimensionSpin();
    xTo = makeDimensionSpin();
    yFrom = makeDimensionSpin();
    yTo = makeDimensionSpin();
    rectForm->addRow(::tr("X от:", "X from:"), xFrom);
    rectForm->addRow(::tr("X до:", "X to:"), xTo);
    rectForm->addRow(::tr("Y от:", "Y from:"), yFrom);
    rectForm->addRow(::tr("Y до:", "Y to:"), yTo);
    pages->addWidget(rect);

    auto *circle = new QWidget;
    auto *circleForm = new QFormLayout(circle);
    centreX = makeDimensionSpin();
    centreY = makeDimensionSpin();
    innerRadius = makeDimensionSpin();
    outerRadius = makeDimensionSpin();
    // The canvas draws sectors that end up to two turns away; the same range
    // as the property panel keeps them whole.
    angleFrom = formSpin(-720, 720, 2, QStringLiteral(" °"));
    angleTo = formSpin(-720, 720, 2, QStringLiteral(" °"));
    circleForm->addRow(::tr("Центр X:", "Center X:"), centreX);
    circleForm->addRow(::tr("Центр Y:", "Center Y:"), centreY);
    circleForm->addRow(::tr("Радиус внутр.:", "Inner radius:"), innerRadius);
    circleForm->addRow(::tr("Радиус внеш.:", "Outer radius:"), outerRadius);
    circleForm->addRow(::tr("Угол от:", "Angle from:"), angleFrom);
    circleForm->addRow(::tr("Угол до:", "Angle to:"), angleTo);
    pages->addWidget(circle);

    auto *poly = new QWidget;
    auto *polyBox = new QVBoxLayout(poly);
    // The table starts without rows; loadShape() adds one for each vertex.
    table = new QTableWidget(0, 2);
    table->setHorizontalHeaderLabels({::tr("X, мм", "X, mm"), ::tr("Y, мм", "Y, mm")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->hide();
    polyBox->addWidget(table);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(::tr("Добавить точку", "Add point"));
    auto *del = new QPushButton(::tr("Удалить точку", "Delete point"));
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addStretch(1);
    polyBox->addLayout(buttons);
    vertexNote = muteLabel();
    vertexNote->setObjectName(QStringLiteral("vertexNote"));
    vertexNote->hide();
    polyBox->addWidget(vertexNote);
    kindHint = muteLabel();
    polyBox->addWidget(kindHint);
    pages->addWidget(poly);
    // A new row holds two valid zeros, so the count of bad cells cannot change and no check
    // follows.
    connect(add, &QPushButton::clicked, this, [this] { appendVertexRow(0, 0); });
    // With no current cell currentRow() is -1 and nothing is removed. Removing a row sends no
    // itemChanged(), so the check is run by hand: the row may have held the last bad cell, and
    // Apply must then become available again.
    connect(del, &QPushButton::clicked, this, [this] {
        if (table->currentRow() >= 0) {
            table->removeRow(table->currentRow());
            updateVertexCheck();
        }
    });

    box->addWidget(pages);
    sidesNote = muteLabel(::tr(
        "Отдельные стороны прямоугольника (убрать сторону, сделать её магнитной стенкой или поглотителем) задаются "
        "прямо на холсте: щёлкните по стороне и правьте её в панели справа.",
        "Individual sides of the rectangle (remove a side, make it a magnetic wall or an absorber) are set right on "
        "the canvas: click the side and edit it in the panel on the right."));
    box->addWidget(sidesNote);
    content->layout()->addWidget(group);
}

void ShapeDialog::buildMotion(QWidget *content)
{
    auto *group = new QGroupBox(::tr("Движение", "Motion"));
    auto *form = new QFormLayout(group);
    vx = formSpin(-1000000, 1000000, 4, QString());
    vy = formSpin(-1000000, 1000000, 4, QString());
    form->addRow(::tr("Скорость Vx:", "Velocity Vx:"), vx);
    form->addRow(::tr("Скорость Vy:", "Velocity Vy:"), vy);
    form->addRow(QString(), muteLabel(::tr("Нулевая скорость — блок неподвижен. У движущихся блоков плазмы не бывает.",
                                           "Zero velocity means the block is fixed. Moving blocks cannot be plasma.")));
    content->layout()->addWidget(group);
}

// Adds a row whose cells carry both the display text and the exact number. shape() reads the
// number, never the text.
void ShapeDialog::appendVertexRow(double x, double y)
{
    // Setting the items fires itemChanged(). Without the flag vertexCellChanged() would read the
    // shortened text back and replace the exact value with it.
    filling = true;
    const int row = table->rowCount();
    table->insertRow(row);
    for (int c = 0; c < 2; ++c) {
        const double v = c == 0 ? x : y;
        // Six significant digits are shown while the role keeps the full number: 12.3456789
        // appears as 12.3457, yet shape() still returns 12.3456789 unless the cell is edited.
        auto *item = new QTableWidgetItem(QString::number(v, 'g', 6));
        item->setData(kValueRole, v);
        item->setData(kInvalidRole, false);
        table->setItem(row, c, item);
    }
    filling = false;
}

void ShapeDialog::loadShape()
{
    const tpl::Shape &s = initialShape;
    // Keeps onMaterialChanged() and updateEpsNote() quiet until all fields are filled. Otherwise
    // they would act on a partly loaded form, for instance switching fromFile off or clearing the
    // file name by a kind that no longer fits.
    loading = true;
    name->setText(s.name);
    // This can run onKindChanged(), which does not check loading; it only switches the page and
    // the hints, so running it early does no harm to the fields.
    selectByData(kind, s.kind);
    selectByData(material, s.material);
    eps->setValue(s.eps);
    profile->setChecked(s.epsProfile);
    fromFile->setChecked(s.epsFromFile);
    formula->setText(s.epsFormula);
    file->setText(s.epsFile);
    originBox->setChecked(s.ownOrigin);
    // Without an origin of its own the shape still has a point that its formula is measured from,
    // and that point is shown in the disabled row. The user who ticks the box then starts from it.
    const QPointF origin = s.ownOrigin ? s.origin : s.formulaOrigin();
    originX->setValue(origin.x());
    originY->setValue(origin.y());
    loadQuantity(n, s.nOn, s.nFormula, s.nValue, s.nFile);
    loadQuantity(b, s.bOn, s.bFormula, s.bValue, s.bFile);
    bExact->setChecked(s.bExact);
    loadQuantity(sigma, s.sigmaOn, s.sigmaFormula, s.sigmaValue, QString());
    loadQuantity(y, s.yOn, s.yFormula, s.yValue, s.yFile);
    xFrom->setValue(s.x1);
    xTo->setValue(s.x2);
    yFrom->setValue(s.y1);
    yTo->setValue(s.y2);
    centreX->setValue(s.centre.x());
    centreY->setValue(s.centre.y());
    innerRadius->setValue(s.innerRadius);
    outerRadius->setValue(s.outerRadius);
    // Stored angles are radians; an end angle of M_PI appears as 180.
    angleFrom->setValue(s.startAngle / kDegree);
    angleTo->setValue(s.endAngle / kDegree);
    for (const QPointF &v : s.vertices)
        appendVertexRow(v.x(), v.y());
    vx->setValue(s.vx);
    vy->setValue(s.vy);

    // Has to come after the values above are set, since it is the loaded contents, not the blank
    // fields, that untouched() and the kept helpers must measure edits against. A new number field
    // needs an entry here and a matching line in shape().
    for (QDoubleSpinBox *spin : {eps, originX, originY, xFrom, xTo, yFrom, yTo, centreX, centreY, innerRadius,
                                 outerRadius, angleFrom, angleTo, vx, vy})
        remember(spin);
    // Check boxes and lists are missing on purpose from both loops: they lose no precision, so
    // shape() reads them directly.
    for (QLineEdit *edit : {name, formula, file, n.field, n.file, b.field, b.file, sigma.field, y.field, y.file})
        remember(edit);
    loading = false;
}

void ShapeDialog::onKindChanged()
{
    const int k = kind->currentData().toInt();
    // Kinds 2 and 3 share the vertex table: a polygon and a polyline differ only in their hint.
    pages->setCurrentIndex(k == 0 ? 0 : k == 1 ? 1 : 2);
    sidesNote->setVisible(k == 0);
    // The hint is on the vertex page, so kinds 0 and 1 can leave its old text in place; it is not
    // visible then.
    if (k == 2)
        kindHint->setText(::tr("Замкнутый контур. Для заливки диэлектриком нужно больше трёх вершин и выпуклая "
                               "область; порядок обхода по часовой стрелке программа задаёт сама.",
                               "Closed polygon. Filling with dielectric needs more than three vertices and a convex "
                               "region; the program sets the clockwise order itself."));
    else if (k == 3)
        kindHint->setText(::tr("Ломаная: последняя точка с первой НЕ соединяется. Нужно не меньше двух точек.",
                               "Polyline: the last point is NOT joined to the first. At least two points are needed."));
}

// Works out which fields take part and enables just those. Plasma comes first: any ticked plasma
// box switches off the material, the eps number and the formula. Next comes the eps profile, which
// switches off the material and the number. Only without both can the material be chosen, and the
// eps number is open for the dielectric alone.
void ShapeDialog::onMaterialChanged()
{
    if (loading)
        return;
    const bool Pl = n.box->isChecked() || b.box->isChecked() || sigma.box->isChecked() || y.box->isChecked();
    const bool Pr = profile->isChecked();
    const int k = kind->currentData().toInt();
    const bool Rc = k == 0;
    // The profile box may stay ticked while plasma is on; the formula, the file and the origin
    // follow this combined flag, so they come back when the plasma boxes are cleared.
    const bool inForce = Pr && !Pl;
    const bool dielectric = material->currentData().toInt() == 3;

    // For a dielectric with nothing else ticked both are enabled. Ticking the profile box disables
    // both and opens the formula instead.
    material->setEnabled(!Pr && !Pl);
    eps->setEnabled(dielectric && !Pr && !Pl);
    // A distribution file holds a regular lattice and so belongs to a rectangle only. Clearing a
    // ticked box fires toggled() and enters this method again; the nested call finds it already
    // clear, so it goes no deeper.
    if (!Rc) {
        fromFile->setEnabled(false);
        fromFile->setChecked(false);
    } else {
        fromFile->setEnabled(inForce);
    }
    // Read after the box may have been cleared above, so that a shape that is not a rectangle can
    // never be in file mode.
    const bool fileMode = Rc && fromFile->isChecked();
    profile->setEnabled(!Pl);
    formula->setEnabled(inForce && !fileMode);
    // Stays enabled in both modes, because without fromFile the same field names the file to save
    // to.
    file->setEnabled(Rc && inForce);
    if (fileMode) {
        fileLabel->setText(::tr("Файл распределения:", "Distribution file:"));
        file->setPlaceholderText(::tr("имя без расширения — ядро допишет .eps", "name without extension, the kernel adds .eps"));
    } else {
        fileLabel->setText(::tr("Сохранить в файл:", "Save to file:"));
        file->setPlaceholderText(::tr("пусто — файл не создавать", "empty: do not create a file"));
    }
    // Clearing sends textChanged() only if there was text, and that leads to updateEpsNote(), not
    // back here.
    if (!Rc)
        file->clear();
    // The circle has no origin of its own, so its box is cleared as well as disabled; shape()
    // applies the same rule. For other kinds the tick survives while the formula is out of force,
    // and only the controls are locked.
    if (!inForce || k == 1) {
        if (k == 1)
            originBox->setChecked(false);
        originBox->setEnabled(false);
        originRow->setEnabled(false);
    } else {
        originBox->setEnabled(true);
        originRow->setEnabled(originBox->isChecked());
    }
    // A file name takes the place of the typed value: with the box ticked and a name entered the
    // value field is locked, and emptying the name opens it again. Files are for rectangles only.
    for (Quantity *q : {&n, &b, &y}) {
        q->field->setEnabled(q->box->isChecked() && q->file->text().isEmpty());
        q->file->setEnabled(Rc && q->box->isChecked());
    }
    // sigma is handled apart from the loop because it has no file edit to look at.
    sigma.field->setEnabled(sigma.box->isChecked());
    bExact->setEnabled(b.box->isChecked());

    // The first case that fits wins, so plasma hides the others. In the dielectric case a number
    // of 2.25 is announced as an increment of 1.25.
    if (Pl)
        epsNote->setText(::tr("Плазменный блок: материал не задаётся.", "Plasma block: no material is set."));
    else if (fileMode)
        epsNote->setText(::tr("eps берётся из готового файла; ни число выше, ни формула не используются.",
                              "eps is taken from the ready file; neither the number above nor the formula is used."));
    else if (Pr)
        epsNote->setText(::tr("eps задана формулой — число ниже не используется.",
                              "eps is set by a formula; the number below is not used."));
    else if (dielectric)
        epsNote->setText(::tr("В файл попадёт приращение eps-1 = %1. Заливка по площади.",
                              "The file will get the eps increment eps-1 = %1. Filled over the area.")
                             .arg(tpl::cFormat(eps->value() - 1, 'g', 4)));
    else
        epsNote->setText(::tr("Материал рисуется КОНТУРОМ: ядро создаёт только периметр, без заливки.",
                              "The material is drawn as an OUTLINE: the kernel creates only the perimeter, not the "
                              "fill."));
    // The profile note depends on the same boxes, so it is refreshed at the end, when their final
    // states are known.
    updateEpsNote();
}

// Leaves through the first case that applies: file mode, no profile, empty formula, a formula that
// cannot be read, unknown names, and only then an evaluation. Each exit sets its own text, so an
// old message never stays behind.
void ShapeDialog::updateEpsNote()
{
    if (loading)
        return;
    // The formula plays no part in this mode, so it is neither parsed nor evaluated.
    if (profile->isChecked() && fromFile->isChecked()) {
        const QString name = file->text().trimmed();
        profileNote->setText(
            name.isEmpty()
                ? ::tr("Введите имя файла распределения (без расширения, ядро допишет .eps). Файл должен лежать в "
                       "папке задания, а его шаг сетки — совпадать с DELTA расчёта.",
                       "Enter the distribution file name (without extension, the kernel adds .eps). The file must be "
                       "in the task folder, and its grid step must match the run DELTA.")
                : ::tr("Среда будет прочитана из %1.eps. Прямоугольник задаёт только то, что показывает редактор: "
                       "сетку и размер ядро берёт из самого файла, а положение в сцене — от начала координат ниже.",
                       "The medium will be read from %1.eps. The rectangle sets only what the editor shows: the "
                       "kernel takes the grid and size from the file itself, and the position in the scene from the "
                       "coordinate origin below.")
                      .arg(name));
        return;
    }
    if (!profile->isChecked()) {
        profileNote->setText(::tr(
            "Ядро вычисляет формулу в каждом узле области. Доступны: x и y (мм от начала координат), r и f "
            "(полярный угол), функции exp, sqrt, sin, cos, abs, log. Работает для любой фигуры; в файл .eps "
            "сохраняется только прямоугольник.",
            "The kernel evaluates the formula at every node of the region. Available: x and y (mm from the "
            "coordinate origin), r and f (polar angle), functions exp, sqrt, sin, cos, abs, log. Works for any "
            "shape; only a rectangle is saved to an .eps file."));
        return;
    }
    const QString text = formula->text().trimmed();
    if (text.isEmpty()) {
        profileNote->setText(::tr("Введите формулу.", "Enter a formula."));
        return;
    }
    const tpl::Formula f = tpl::parseFormula(text, 0);
    // What the designer's engine does not read (a statement program, the
    // kernel's own syntax, more depth than it takes) the kernel's
    // evaluator reads as the block hands it over.
    std::unique_ptr<tpl::KernelFormula> kernel;
    // The kernel's evaluator is created only if the designer's parser fails. It receives the text
    // converted to eps - 1, which is why epsRange() adds 1 to its results.
    if (!f.ok) {
        kernel = std::make_unique<tpl::KernelFormula>(tpl::epsMinusOneText(text), 0);
        // Neither reader takes the formula, so there is nothing to evaluate.
        if (kernel->tooLong() || kernel->formRefused()) {
            profileNote->setText(::tr("Формулу не удалось разобрать; ядро её тоже не примет.",
                                      "The formula could not be parsed; the kernel will not accept it either."));
            return;
        }
    } else {
        // This check is only for formulas the designer's parser has read. A name that is not
        // available at a point is reported by name here, before any evaluation could turn it into
        // mere failed points.
        const QStringList unknown = f.unknownNames(tpl::pointVariables(0, 0.0, 0.0));
        if (!unknown.isEmpty()) {
            profileNote->setText(::tr("Непонятные имена: %1. Частота не может входить в формулу eps: ядро её туда "
                                      "не передаёт.",
                                      "Unknown names: %1. Frequency cannot appear in an eps formula: the kernel does "
                                      "not pass it there.")
                                     .arg(unknown.join(QLatin1String(", "))));
            return;
        }
    }
    // Reads the form as it stands, not initialShape, so the range follows dimensions and origins
    // that are edited but not yet applied.
    const tpl::Shape s = shape();
    // kernel is null when the parser succeeded, and that is how epsRange() picks its engine. The
    // range is taken over the points that shapeOutline() returns.
    const EpsRange range = epsRange(tpl::shapeOutline(s), f, kernel.get());
    // Tested before the counts: epsRange() may have stopped at the very first point with good
    // still 0, and the next test would then wrongly say that the formula gives no number.
    if (range.otherFields) {
        profileNote->setText(::tr("eps здесь зависит от переменных, которые задают другие поля задания; ядро "
                                  "вычислит её в каждом узле области.",
                                  "eps here follows variables that other fields of the task set; the kernel computes "
                                  "it at every node of the region."));
        return;
    }
    // Also keeps the initial infinities of lo and hi out of the text below.
    if (range.good == 0) {
        profileNote->setText(::tr("Формула не даёт числа ни в одной точке области.",
                                  "The formula gives no number at any point of the region."));
        return;
    }
    QString note = ::tr("eps в области: от %1 до %2.", "eps in the region: from %1 to %2.")
                       .arg(tpl::cFormat(range.lo, 'g', 4), tpl::cFormat(range.hi, 'g', 4));
    // At least one point gave a number, so the range stands and the failures are added to it: with
    // 3 of 40 points failing, the note gives the range of the other 37 and mentions the 3.
    if (range.failed > 0)
        note += ::tr(" В %1 точках число не получается (деление на ноль, корень из отрицательного); среда там будет "
                     "неопределённой.",
                     " At %1 points no number is obtained (division by zero, root of a negative); the medium will be "
                     "undefined there.")
                    .arg(range.failed);
    // Only a rectangle's profile is saved, and only under a file name; a rectangle without one
    // gets no further sentence.
    if (s.kind != 0)
        note += ::tr(" Для этой фигуры ядро не пишет файл .eps: вычисляет, но не сохраняет.",
                     " The kernel does not write an .eps file for this shape: it computes but does not save.");
    else if (!s.epsFileName().isEmpty())
        note += ::tr(" Профиль будет сохранён в %1.eps на первом шаге расчёта.",
                     " The profile will be saved to %1.eps at the first step of the run.")
                    .arg(s.epsFileName());
    profileNote->setText(note);
}

// Checks one edited cell and marks it. A bad entry keeps its text so that the user can correct it,
// while the stored number stays as it was: 12.5 changed to "12.5a" still stands for 12.5.
void ShapeDialog::vertexCellChanged(QTableWidgetItem *item)
{
    if (filling || !item)
        return;
    double v = 0.0;
    const bool ok = readCell(item->text(), &v);
    // The calls below change the item and so fire itemChanged() again; the flag stops this handler
    // from calling itself without end.
    filling = true;
    if (ok)
        item->setData(kValueRole, v);
    // Set for good entries too, so that a corrected cell loses its mark.
    item->setData(kInvalidRole, !ok);
    item->setBackground(ok ? QBrush() : QBrush(QColor(255, 107, 107, 90)));
    // kValueRole still holds the last good number at this point, and that is the one quoted.
    item->setToolTip(ok ? QString()
                        : ::tr("Не число: точка сохранит прежнее значение %1", "Not a number: the point keeps its value %1")
                              .arg(QString::number(item->data(kValueRole).toDouble(), 'g', 6)));
    filling = false;
    updateVertexCheck();
}

// Counts the bad cells over the whole table each time instead of keeping a running total, so the
// result stays right after edits and after removed rows alike.
void ShapeDialog::updateVertexCheck()
{
    int bad = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < 2; ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            // A cell without an item counts as good.
            bad += item && item->data(kInvalidRole).toBool() ? 1 : 0;
        }
    }
    vertexNote->setVisible(bad > 0);
    vertexNote->setText(bad > 0 ? ::tr("Ячеек, где не число: %1. Исправьте их — до тех пор «Применить» недоступно.",
                                       "Cells that are not numbers: %1. Fix them: until then Apply is unavailable.")
                                      .arg(bad)
                                : QString());
    // Apply is blocked because shape() would otherwise quietly return the old number for a cell
    // that shows different text.
    apply->setEnabled(bad == 0);
}

QSize ShapeDialog::sizeHint() const
{
    // The default hint sees the scroll area and not the form inside it, so the content and the
    // button row are passed along.
    return scrolledDialogSizeHint(this, QDialog::sizeHint(), content, buttonBox);
}

// Builds the edited shape without changing the form or initialShape, so it can be called at any
// time; updateEpsNote() does so on edits. Starting from the copy carries over whatever the dialog
// has no field for.
tpl::Shape ShapeDialog::shape() const
{
    const tpl::Shape &i = initialShape;
    tpl::Shape s = initialShape;
    if (!untouched(name))
        s.name = name->text();
    s.kind = kind->currentData().toInt();
    s.material = material->currentData().toInt();
    // The original value goes along with the field, here and in the similar calls below, because
    // the field shows four decimals and may hold less than the shape does.
    s.eps = kept(eps, i.eps);
    const bool rect = s.kind == 0;
    s.epsProfile = profile->isChecked();
    // The rectangle and circle rules of onMaterialChanged() are applied again here and below, so
    // the result obeys them whatever state the boxes are in.
    s.epsFromFile = rect && fromFile->isChecked();
    s.epsFormula = keptTrimmed(formula, i.epsFormula);
    s.epsFile = keptTrimmed(file, i.epsFile);
    s.ownOrigin = s.kind != 1 && originBox->isChecked();
    // The row may show formulaOrigin() rather than s.origin, so the stored origin is passed in as
    // the value for fields the user has not edited.
    s.origin = QPointF(kept(originX, i.origin.x()), kept(originY, i.origin.y()));
    s.nOn = n.box->isChecked();
    s.bOn = b.box->isChecked();
    s.sigmaOn = sigma.box->isChecked();
    s.yOn = y.box->isChecked();
    // Done whether or not the box is ticked, so switching a quantity off does not lose its value.
    keepQuantity(n.field, s.nValue, s.nFormula);
    keepQuantity(b.field, s.bValue, s.bFormula);
    keepQuantity(sigma.field, s.sigmaValue, s.sigmaFormula);
    keepQuantity(y.field, s.yValue, s.yFormula);
    // File names are dropped for the other kinds, matching the edits that are locked for them.
    if (rect) {
        s.nFile = keptTrimmed(n.file, i.nFile);
        s.bFile = keptTrimmed(b.file, i.bFile);
        s.yFile = keptTrimmed(y.file, i.yFile);
    } else {
        s.nFile.clear();
        s.bFile.clear();
        s.yFile.clear();
    }
    s.bExact = bExact->isChecked();
    s.x1 = kept(xFrom, i.x1);
    s.x2 = kept(xTo, i.x2);
    s.y1 = kept(yFrom, i.y1);
    s.y2 = kept(yTo, i.y2);
    s.centre = QPointF(kept(centreX, i.centre.x()), kept(centreY, i.centre.y()));
    s.innerRadius = kept(innerRadius, i.innerRadius);
    s.outerRadius = kept(outerRadius, i.outerRadius);
    // The fields hold degrees and the shape radians, so angles use their own helper and not
    // kept().
    s.startAngle = keptAngle(angleFrom, i.startAngle);
    s.endAngle = keptAngle(angleTo, i.endAngle);
    // The vertices are rebuilt from the table in row order, because rows may have been added or
    // removed. The exact numbers come from kValueRole, and a row lacking either cell is skipped.
    s.vertices.clear();
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *cx = table->item(r, 0);
        const QTableWidgetItem *cy = table->item(r, 1);
        if (cx && cy)
            s.vertices.append(QPointF(cx->data(kValueRole).toDouble(), cy->data(kValueRole).toDouble()));
    }
    s.vx = kept(vx, i.vx);
    s.vy = kept(vy, i.vy);
    return s;
}
