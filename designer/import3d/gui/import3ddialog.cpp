/*
 * Builds the import dialog and keeps its controls, the working mesh and the section in step.
 * loadModel stores the mesh as read; rebuildModel derives the scaled working copy from it, refills
 * the bodies table, hands the mesh to the 3-D view, resets the offset range and ends in
 * updateSection. Plane, offset, placement and rotation controls leave the mesh alone and go to
 * updateSection directly or through choosePlane. The updating flag is shared by the handlers and
 * keeps a value set by code from being treated as the user's. Button ids carry meaning: a mode
 * button's id is its page index, a plane button's id its SlicePlane value.
 */
#include "import3ddialog.h"

#include "geometryview.h"
#include "language.h"
#include "meshview.h"
#include "modelloader.h"
#include "numberspin.h"
#include "sectionshapes.h"
#include "tplnumbers.h"
#include "waveform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Order of the buttons in the plane row only; their ids come from the enum, so it can change
// freely.
const tpl::SlicePlane kPlanes[] = {tpl::SlicePlane::XY, tpl::SlicePlane::YZ, tpl::SlicePlane::XZ};

QString modeButtonStyle()
{
    return QStringLiteral("QPushButton { font-weight: bold; padding: 0 14px; }"
                          "QPushButton:checked { background: %1; color: %2; }")
        .arg(QStringLiteral("#34e3c4"), QStringLiteral("#0a0e16"));
}

// The single arg() replaces all three %1 marks, so border, text and checked background share the
// colour of the plane.
QString planeButtonStyle(tpl::SlicePlane p)
{
    return QStringLiteral("QPushButton { border: 2px solid %1; color: %1; font-weight: bold; }"
                          "QPushButton:checked { background: %1; color: #0a0e16; }")
        .arg(import3d::planeColor(p).name());
}

// The pane has no parent yet; the caller must add it to the splitter, which then owns it. The
// layout comes back through the pointer.
QWidget *paneWidget(QVBoxLayout **layout)
{
    auto *pane = new QWidget;
    *layout = new QVBoxLayout(pane);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    return pane;
}

} // namespace

Import3DDialog::Import3DDialog(const tpl::Project &source, QWidget *parent) : QDialog(parent), task(source)
{
    // Starts as the task's own domain, so domainChanged() is false until something writes other
    // limits here.
    domain = {task.xMin, task.xMax, task.yMin, task.yMax};
    setWindowTitle(::tr("Срез 3D-модели", "3D model section"));
    setObjectName(QStringLiteral("import3dDialog"));
    buildUi();
    resize(1280, 820);
}

Import3DDialog::~Import3DDialog() = default;

// Runs once, from the constructor. Widgets are created without a parent and adopted by their
// layouts. The connections come last, so that the initial checks and ranges set above them start
// no section while there is no model.
void Import3DDialog::buildUi()
{
    auto *outer = new QVBoxLayout(this);

    modelLine = new QLabel;
    modelLine->setObjectName(QStringLiteral("import3dFile"));
    modelLine->setWordWrap(true);
    outer->addWidget(modelLine);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setChildrenCollapsible(false);
    QVBoxLayout *left = nullptr;
    QVBoxLayout *right = nullptr;
    QWidget *leftPane = paneWidget(&left);
    QWidget *rightPane = paneWidget(&right);
    rightPane->setMinimumWidth(560);
    splitter->addWidget(leftPane);
    splitter->addWidget(rightPane);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // The two sizes add up to the dialog's initial width of 1280; after that, extra width is
    // shared 3 to 2.
    splitter->setSizes({720, 560});
    outer->addWidget(splitter, 1);

    // Left pane: mode row, the two views, plane row, status line.
    auto *modeRow = new QHBoxLayout;
    modeGroup = new QButtonGroup(this);
    modeGroup->setExclusive(true);
    const struct {
        const char *name;
        const char *russian;
        const char *english;
    } modes[] = {{"mode3d", "3D-модель", "3D model"},
                 {"modePreview", "Что вставится в задание", "What goes into the task"}};
    for (int id = 0; id < 2; ++id) {
        auto *button = new QPushButton(::tr(modes[id].russian, modes[id].english));
        button->setObjectName(QString::fromLatin1(modes[id].name));
        button->setCheckable(true);
        button->setMinimumHeight(32);
        button->setStyleSheet(modeButtonStyle());
        modeGroup->addButton(button, id);
        modeRow->addWidget(button);
    }
    // Checked to match page 0, which the stacked widget shows first.
    modeGroup->button(0)->setChecked(true);
    modeRow->addStretch();
    left->addLayout(modeRow);

    pages = new QStackedWidget;
    meshView = new MeshView(nullptr);
    previewView = new GeometryView(nullptr);
    previewView->setObjectName(QStringLiteral("import3dPreview"));
    previewView->setReadOnly(true);
    // The order of these two calls fixes the page numbers: 0 is the 3-D view, 1 the preview.
    // setMode and the ids of the mode buttons depend on it.
    pages->addWidget(meshView);
    pages->addWidget(previewView);
    left->addWidget(pages, 1);

    auto *planeRow = new QHBoxLayout;
    planeRow->addWidget(new QLabel(::tr("Плоскость среза:", "Section plane:")));
    // No button is checked at first, since no plane counts as chosen until choosePlane runs.
    planeGroup = new QButtonGroup(this);
    planeGroup->setExclusive(true);
    for (tpl::SlicePlane p : kPlanes) {
        const QString name = import3d::planeName(p);
        auto *button = new QPushButton(name);
        button->setObjectName(QStringLiteral("plane") + name);
        button->setCheckable(true);
        button->setMinimumSize(58, 30);
        button->setStyleSheet(planeButtonStyle(p));
        planeGroup->addButton(button, int(p));
        planeRow->addWidget(button);
    }
    planeRow->addSpacing(12);
    axisLabel = new QLabel(QStringLiteral("Z ="));
    planeRow->addWidget(axisLabel);
    slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("sliceSlider"));
    // The slider works in thousandths of the offset range, not in millimeters: over a 60 mm model
    // one step is 0.06 mm. Finer offsets are typed into the box.
    slider->setRange(0, 1000);
    planeRow->addWidget(slider, 1);
    auto *offset = new NumberSpin;
    offset->showAllDecimals(true);
    offsetBox = offset;
    offsetBox->setObjectName(QStringLiteral("sliceOffset"));
    offsetBox->setSuffix(::tr(" мм", " mm"));
    offsetBox->setDecimals(3);
    offsetBox->setMinimumWidth(130);
    planeRow->addWidget(offsetBox);
    left->addLayout(planeRow);

    statusLine = new QLabel;
    statusLine->setObjectName(QStringLiteral("sliceInfo"));
    statusLine->setWordWrap(true);
    left->addWidget(statusLine);

    // Right pane: bodies, help, unit and placement, notes.
    auto *bodiesTitle = new QLabel(::tr("Тела модели и материалы в задании", "Model bodies and materials in the task"));
    bodiesTitle->setProperty("dim", true);
    right->addWidget(bodiesTitle);

    // Columns 0 and 1 hold plain items, 2 the material combo and 3 the eps box; fillBodiesTable
    // and materialChoices address them by these numbers.
    bodiesTable = new QTableWidget(0, 4);
    bodiesTable->setObjectName(QStringLiteral("import3dBodies"));
    bodiesTable->setHorizontalHeaderLabels(
        {::tr("Тело", "Body"), ::tr("В файле", "In file"), ::tr("В задании", "In task"), QStringLiteral("eps")});
    QHeaderView *header = bodiesTable->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    bodiesTable->verticalHeader()->hide();
    bodiesTable->setSelectionMode(QAbstractItemView::NoSelection);
    right->addWidget(bodiesTable, 1);

    auto *help = new QLabel(::tr(
        "Материал узнаётся по имени тела или материала из файла («Медь», «PEC», «FR-4», «PTFE»…). "
        "Что не узнано — помечено «?», выберите сами: выбор запомнится, и в следующий раз тело с тем "
        "же именем узнается.",
        "The material is recognized by the name of the body or of the material in the file (\"Copper\", "
        "\"PEC\", \"FR-4\", \"PTFE\"...). What is not recognized is marked \"?\": choose it yourself; the "
        "choice is remembered, and next time a body with the same name will be recognized."));
    help->setProperty("mute", true);
    help->setWordWrap(true);
    right->addWidget(help);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(::tr("Единицы файла:", "File units:")), 0, 0);
    unitsCombo = new QComboBox;
    unitsCombo->setObjectName(QStringLiteral("import3dUnits"));
    // Each entry carries its length in millimeters as item data, which rebuildModel uses as the
    // scale: 2 inches become 50.8 mm. Millimeters must stay first, because loadModel selects index
    // 0 for a file that brings its own unit.
    const struct {
        const char *russian;
        const char *english;
        double mm;
    } units[] = {{"миллиметры", "millimeters", 1.0},
                 {"сантиметры", "centimeters", 10.0},
                 {"метры", "meters", 1000.0},
                 {"дюймы", "inches", 25.4},
                 {"микрометры", "micrometers", 0.001}};
    for (const auto &unit : units)
        unitsCombo->addItem(::tr(unit.russian, unit.english), unit.mm);
    grid->addWidget(unitsCombo, 0, 1);
    centreBox = new QCheckBox(
        ::tr("Поставить срез в центр счётной области", "Place the section at the center of the computational domain"));
    centreBox->setChecked(true);
    grid->addWidget(centreBox, 1, 0, 1, 2);
    mirrorBox = new QCheckBox(::tr("Отразить зеркально", "Mirror"));
    grid->addWidget(mirrorBox, 2, 0);
    auto *rotate = new QPushButton(::tr("Повернуть на 90°", "Rotate by 90°"));
    rotate->setObjectName(QStringLiteral("import3dRotate"));
    grid->addWidget(rotate, 2, 1);
    enlargeBox = new QCheckBox(::tr("Расширить счётную область, если срез не помещается",
                                    "Enlarge the computational domain if the section does not fit"));
    enlargeBox->setChecked(true);
    grid->addWidget(enlargeBox, 3, 0, 1, 2);
    right->addLayout(grid);

    notesLabel = new QLabel;
    notesLabel->setObjectName(QStringLiteral("import3dNotes"));
    notesLabel->setWordWrap(true);
    right->addWidget(notesLabel);

    auto *buttons = new QDialogButtonBox;
    applyButton = new QPushButton(::tr("Применить — вставить в задание", "Apply: insert into the task"));
    applyButton->setObjectName(QStringLiteral("import3dApply"));
    applyButton->setProperty("accent", true);
    applyButton->setMinimumHeight(36);
    buttons->addButton(applyButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(new QPushButton(::tr("Отмена", "Cancel")), QDialogButtonBox::RejectRole);
    outer->addWidget(buttons);

    // idClicked comes from clicks only, so the setChecked calls in setMode and choosePlane don't
    // lead back here.
    connect(modeGroup, &QButtonGroup::idClicked, this, [this](int id) { setMode(id == 1); });
    connect(planeGroup, &QButtonGroup::idClicked, this, [this](int id) { choosePlane(tpl::SlicePlane(id)); });
    connect(meshView, &MeshView::planeClicked, this, [this](tpl::SlicePlane p) { choosePlane(p); });
    // Slider to offset: with a range of -10 to 30, position 250 gives -10 + 250 * 40 / 1000 = 0.
    // While updating is set, the box's own handler returns at once, so the section is computed
    // once and the slider isn't moved back.
    connect(slider, &QSlider::valueChanged, this, [this](int v) {
        if (updating)
            return;
        updating = true;
        offsetBox->setValue(offsetMin + v * (offsetMax - offsetMin) / 1000.0);
        updating = false;
        updateSection();
    });
    connect(offsetBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this](double v) {
        if (updating)
            return;
        updating = true;
        // The inverse of the slider's formula; the lower limit of 1e-12 avoids a division by zero
        // for a model that is flat along the normal. A typed value keeps its precision: in the
        // range -10 to 30, 0.01 gives 250.25 and the slider goes to 250, but the box stays at
        // 0.01.
        slider->setValue(int(std::round((v - offsetMin) / std::max(offsetMax - offsetMin, 1e-12) * 1000.0)));
        updating = false;
        updateSection();
    });
    // A new unit changes every coordinate, so the whole model is rebuilt, which also puts the
    // offset back to the middle.
    connect(unitsCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { rebuildModel(); });
    for (QCheckBox *box : {centreBox, mirrorBox, enlargeBox})
        connect(box, &QCheckBox::toggled, this, [this] { updateSection(); });
    connect(rotate, &QPushButton::clicked, this, [this] {
        // Counts 0, 1, 2, 3 and then 0 again: the fourth click restores the first orientation.
        quarterTurns = (quarterTurns + 1) % 4;
        updateSection();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Nothing in the dialog is touched until the file has been read without an error, so after a
// failure the former model stays usable.
bool Import3DDialog::loadModel(const QString &path, QString *error)
{
    const import3d::LoadedModel loaded = import3d::loadModelFile(path);
    if (!loaded.error.isEmpty()) {
        if (error)
            *error = loaded.error;
        return false;
    }
    // The path, mesh and scale must be in place before the combo is touched: if another unit was
    // selected, setCurrentIndex(0) runs rebuildModel through the combo's signal, and that reads
    // all three.
    modelPath = path;
    loadedMesh = loaded.mesh;
    unitScale = loaded.unitScale;
    // A positive unitScale means the file settles its unit, so the combo is locked at millimeters.
    // Otherwise the user chooses, and the unit selected for an earlier model stays.
    unitsCombo->setEnabled(unitScale <= 0.0);
    if (unitScale > 0.0)
        unitsCombo->setCurrentIndex(0);
    rebuildModel();
    // Written after the rebuild, so that nothing done there can replace the reader's warnings.
    if (!loaded.warnings.isEmpty())
        notesLabel->setText(loaded.warnings.join(QLatin1Char('\n')));
    return true;
}

// Starts from the untouched loadedMesh each time, so scales don't pile up: going from centimeters
// to meters multiplies by 1000, not by 10 and then 1000. When unitScale is positive, the
// coordinates are taken as millimeters already and the factor is 1.
void Import3DDialog::rebuildModel()
{
    const double scale = unitScale > 0.0 ? 1.0 : unitsCombo->currentData().toDouble();
    mesh = loadedMesh;
    import3d::scaleMesh(mesh, scale);
    import3d::weldVertices(mesh, 0.0);
    const import3d::MeshBounds bounds = import3d::meshBounds(mesh);

    // The bounds were taken after scaling, so the size is in millimeters in any file unit.
    modelLine->setText(
        ::tr("<b>%1</b> — %2, %3; габарит %4 × %5 × %6 мм", "<b>%1</b> — %2, %3; size %4 × %5 × %6 mm")
            .arg(QFileInfo(modelPath).fileName().toHtmlEscaped(),
                 tpl::pluralText(int(mesh.bodies.size()), ::tr("тело", "body"), ::tr("тела", "bodies"),
                                 ::tr("тел", "bodies")),
                 tpl::pluralText(int(mesh.triangles.size()), ::tr("треугольник", "triangle"),
                                 ::tr("треугольника", "triangles"), ::tr("треугольников", "triangles")),
                 tpl::formatNumber(bounds.maxX - bounds.minX), tpl::formatNumber(bounds.maxY - bounds.minY),
                 tpl::formatNumber(bounds.maxZ - bounds.minZ)));

    // The order matters: bodyColors reads the combos that fillBodiesTable creates, and the offset
    // must lie within the new bounds before a section is taken.
    fillBodiesTable();
    meshView->setMesh(&mesh, bodyColors());
    resetSliceRange();
    updateSection();
}

// Fits the offset controls to the extent of the model along the normal of the current plane and
// puts them in the middle. It starts no section itself; both callers run updateSection afterwards.
void Import3DDialog::resetSliceRange()
{
    const import3d::MeshBounds bounds = import3d::meshBounds(mesh);
    const int n = import3d::planeAxes(plane).n;
    offsetMin = bounds.lower(n);
    offsetMax = bounds.upper(n);

    // Without the flag, setRange and setValue would each set off a section pass, with the slider
    // and box not yet in agreement.
    updating = true;
    offsetBox->setRange(offsetMin, offsetMax);
    // An arrow click moves the plane by the task's delta, raised to 0.001 if smaller, since the
    // box shows three decimals and a finer step would be rounded away.
    offsetBox->setSingleStep(std::max(task.delta, 0.001));
    offsetBox->setValue((offsetMin + offsetMax) / 2);
    // Half of 0 to 1000, matching the midpoint just put in the box: 10 for a range of -10 to 30.
    slider->setValue(500);
    updating = false;

    axisLabel->setText(import3d::normalAxisName(plane) + QStringLiteral(" ="));
}

// Reached from the plane buttons and from a click in the 3-D view, hence the explicit setChecked.
// The first call always resets the range, even for XY, which plane holds from the start.
void Import3DDialog::choosePlane(tpl::SlicePlane p)
{
    if (planeChosen) {
        const tpl::SlicePlane old = plane;
        plane = p;
        planeGroup->button(int(p))->setChecked(true);
        // Choosing the current plane again keeps the offset the user has set; only a real change
        // of plane moves it to the middle of the new axis.
        if (p == old) {
            updateSection();
            return;
        }
    } else {
        plane = p;
        planeChosen = true;
        planeGroup->button(int(p))->setChecked(true);
    }
    resetSliceRange();
    updateSection();
}

// Takes care of both the page and its button, so code can call it without a click. The preview is
// fitted again on each switch to it, so zoom or panning there is not kept.
void Import3DDialog::setMode(bool showPreview)
{
    pages->setCurrentIndex(showPreview ? 1 : 0);
    modeGroup->button(showPreview ? 1 : 0)->setChecked(true);
    if (showPreview)
        previewView->fitToDomain();
}

// Exact comparison is enough, because domain begins as a copy of the task's numbers: untouched
// limits are equal to the last bit, and there is no rounding to allow for.
bool Import3DDialog::domainChanged() const
{
    // A NaN compares unequal, so it counts as a change.
    return !(domain.xMin == task.xMin && domain.xMax == task.xMax && domain.yMin == task.yMin
             && domain.yMax == task.yMax);
}

// Describes the state at the time of the call: the file name without its folder, the current
// plane, and the offset as the box holds it, rounded to three decimals.
QString Import3DDialog::geometryComment() const
{
    return import3d::sectionDescription(QFileInfo(modelPath).fileName(), plane, offsetBox->value());
}
