/*
 * Edits one pane's view settings in a modal dialog with four tabs. editPaneParameters hands the
 * dialog the pane's settings, a context with the file's units, origins and current ranges, and a
 * callback that carries the result back to the pane. The constructor builds the pages, load fills
 * the widgets from m_settings, and settings reads them back into it. Colours and the font chosen
 * in sub-dialogs bypass the widgets and go straight into m_settings, from which refreshPreviews
 * draws. Lengths are shown in the file's unit with the origin added, but stored relative to the
 * origin without the unit factor.
 */
#include "parametersdialog.h"

#include "autocolordialog.h"
#include "fielddocument.h"
#include "fieldpane.h"
#include "umxi18n.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace umxflux {

namespace {

const QColor kFrame(36, 48, 73);

QPen framePen()
{
    return QPen(kFrame, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Makes a field for a real number, with a dot as decimal sign whatever the system locale, to match
// both dialogNumber functions. The validator only filters typing: an empty field or an unfinished
// "1e" can still be there when the text is read, so readers pass a fallback. The field owns its
// validator.
QLineEdit *numberEdit(const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    auto *validator = new QDoubleValidator(edit);
    validator->setLocale(QLocale::c());
    validator->setNotation(QDoubleValidator::ScientificNotation);
    edit->setValidator(validator);
    edit->setMinimumWidth(110);
    return edit;
}

// The box clamps to its range and rounds to its decimals, so a loaded value can come back changed:
// with three decimals, 1.23456 is read back as 1.235.
QDoubleSpinBox *spin(const QString &name, double low, double high, double step, int decimals)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setLocale(QLocale::c());
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setDecimals(decimals);
    return box;
}

QCheckBox *check(const QString &text, const QString &name)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(name);
    return box;
}

// A non-positive factor would turn every length into nonsense: read as 1.
double unitFactor(const ParametersContext &context)
{
    return context.lengthFactor > 0 ? context.lengthFactor : 1.0;
}

// A new QPixmap has undefined contents, so it is cleared before anyone paints on it.
QPixmap transparentPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The position in this list is the index used for m_show, m_swatch, topologyColors, themeColor and
// the shows arrays in load and settings. Input comes before absorber here, while the boundary menu
// has them the other way round. A change of order has to be made in all of these places.
const char *const kKindNames[6] = {"Диэлектрик (Eps)",          "Металл (Metal)", "Магнитная стенка (Magnetic)",
                                   "Вход (Input)",              "Поглотитель (Absorber)", "Плазма (новое)"};

}  // namespace

// Eight significant digits in the C locale: 1234.56789 becomes 1234.5679. Text read back can
// therefore differ slightly from the number it was made from.
QString dialogNumber(double value)
{
    return QString::number(value, 'g', 8);
}

// The reverse direction. Spaces at the ends are ignored, and text that is not a number, including
// an empty field, gives the fallback.
double dialogNumber(const QString &text, double fallback)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : fallback;
}

// Gathers what the dialog needs to know about the file and the pane but does not edit. Units and
// origins come from the first frame's header and stand for the whole file. With no frames those
// fields and the ranges keep their defaults, while plasma and topology availability are still
// asked of the pane.
ParametersContext parametersContext(const FieldPane &pane)
{
    ParametersContext context;
    const FieldDocument &document = *pane.document;
    if (document.frameCount() > 0) {
        const FrameHeader &h = document.entry(0).header;
        context.lengthUnit = h.LongUnit;
        context.timeUnit = h.TimeUnit;
        context.lengthFactor = h.LongUnitFactor;
        context.xOrigin = h.Xmin;
        context.yOrigin = h.Ymin;
        context.fieldMin = pane.valueMin;
        context.fieldMax = pane.valueMax;
        context.epsMin = pane.epsMin;
        context.epsMax = pane.epsMax;
    }
    context.plasmaMaps = pane.hasPlasmaMaps();
    context.epsAvailable = pane.hasTopology();
    context.epsReason = pane.topologyMessage();
    return context;
}

// Runs the dialog to its end. Apply and OK send the settings through the same callback, so Cancel
// only drops what has not been applied yet; it does not undo an earlier Apply.
void editPaneParameters(QWidget *window, FieldPane *pane)
{
    if (!pane)
        return;
    // exec runs its own event loop, in which the pane can be destroyed. The guarded pointer then
    // turns null and the callback does nothing.
    const QPointer<FieldPane> guarded(pane);
    auto toPane = [guarded](const ViewSettings &s) {
        if (guarded)
            guarded->setViewSettings(s);
    };
    ParametersDialog dialog(pane->settings, parametersContext(*pane), toPane, window);
    if (dialog.exec() == QDialog::Accepted)
        toPane(dialog.settings());
}

// Builds the pages first and loads the values afterwards, since the loading and its signals reach
// widgets on several pages.
ParametersDialog::ParametersDialog(const ViewSettings &settings, const ParametersContext &context,
                                   ApplyCallback onApply, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_context(context), m_apply(std::move(onApply))
{
    setWindowTitle(QStringLiteral("Параметры вида"));
    // Set before buildLayer runs, because that function decides by this flag which widgets to
    // create and how to name them.
    m_eps.field = false;
    m_field.field = true;

    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget;
    m_tabs->addTab(buildPlacement(), QStringLiteral("Размещение"));
    m_tabs->addTab(buildTopology(), QStringLiteral("Топология"));
    m_tabs->addTab(buildLayer(m_eps), QStringLiteral("ε и плазма"));
    m_tabs->addTab(buildLayer(m_field), QStringLiteral("Поле"));
    layout->addWidget(m_tabs);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("ОК"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    buttons->button(QDialogButtonBox::Apply)->setText(QStringLiteral("Применить"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The Apply button triggers neither accepted nor rejected, so it needs a connection of its
    // own. The dialog stays open.
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { apply(); });
    layout->addWidget(buttons);

    // The remembered page is forced into 0 to 3, so a stored 7 opens the last tab and -1 the
    // first. The tabs must exist by now, or the index would be ignored.
    m_tabs->setCurrentIndex(std::clamp(m_settings.propertyPage, 0, 3));
    load();
    // Called directly because setChecked sends toggled only on a change, so load alone need not
    // trigger it.
    updateEnabled();
}

ParametersDialog::~ParametersDialog() = default;

// Builds the same group for X or Y and leaves the widgets in the given struct for load, settings
// and updateEnabled. The short name is the prefix of the object names: "x" gives "xMin" and
// "xWhole".
QWidget *ParametersDialog::buildAxis(AxisWidgets &axis, const QString &title, const QString &name)
{
    auto *group = new QGroupBox(title);
    auto *grid = new QGridLayout(group);
    axis.whole = check(QStringLiteral("Вся область (Auto size)"), name + QStringLiteral("Whole"));
    axis.min = numberEdit(name + QStringLiteral("Min"));
    axis.max = numberEdit(name + QStringLiteral("Max"));
    // Ten full turns either way; a stored angle beyond that is clamped when it is loaded.
    axis.rotation = spin(name + QStringLiteral("Rotation"), -3600, 3600, 2, 2);
    axis.shift = spin(name + QStringLiteral("Shift"), -100, 100, 0.04, 3);
    axis.size = check(QStringLiteral("Размер вдоль оси (Draw size flag)"), name + QStringLiteral("Size"));
    grid->addWidget(axis.whole, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("min, %1").arg(m_context.lengthUnit)), 1, 0);
    grid->addWidget(axis.min, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("max, %1").arg(m_context.lengthUnit)), 2, 0);
    grid->addWidget(axis.max, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("поворот, °")), 3, 0);
    grid->addWidget(axis.rotation, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("сдвиг")), 4, 0);
    grid->addWidget(axis.shift, 4, 1);
    grid->addWidget(axis.size, 5, 0, 1, 2);
    connect(axis.whole, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    return group;
}

// Lays out the two axis groups side by side, with a third column for labels, camera and file
// units.
QWidget *ParametersDialog::buildPlacement()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(buildAxis(m_x, QStringLiteral("Ось X"), QStringLiteral("x")), 0, 0);
    grid->addWidget(buildAxis(m_y, QStringLiteral("Ось Y"), QStringLiteral("y")), 0, 1);
    auto *side = new QVBoxLayout;
    grid->addLayout(side, 0, 2);

    auto *axes = new QGroupBox(QStringLiteral("Оси и надписи"));
    auto *axesGrid = new QGridLayout(axes);
    m_drawAxes = check(QStringLiteral("Рисовать оси X, Y, Z (Draw)"), QStringLiteral("drawAxes"));
    axesGrid->addWidget(m_drawAxes, 0, 0, 1, 3);
    m_labelPreview = new QLabel;
    m_labelPreview->setObjectName(QStringLiteral("labelPreview"));
    axesGrid->addWidget(m_labelPreview, 1, 0);
    auto *color = new QPushButton(QStringLiteral("Цвет…"));
    // The chosen colour goes into m_settings at once and shows in the preview, but reaches the
    // pane only with Apply or OK. A cancelled colour dialog returns an invalid colour, and the old
    // one stays.
    connect(color, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(m_settings.axesColor, this, QStringLiteral("Цвет надписей"));
        if (chosen.isValid())
            m_settings.axesColor = chosen;
        refreshPreviews();
    });
    axesGrid->addWidget(color, 1, 1);
    auto *font = new QPushButton(QStringLiteral("Шрифт…"));
    connect(font, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, m_settings.axesFont, this, QStringLiteral("Шрифт надписей"));
        if (ok)
            m_settings.axesFont = chosen;
        refreshPreviews();
    });
    axesGrid->addWidget(font, 1, 2);
    side->addWidget(axes);

    auto *camera = new QGroupBox(QStringLiteral("Камера"));
    auto *cameraGrid = new QGridLayout(camera);
    // Z has no range to edit, so it gets no axis group. Its angle and shift are the third elements
    // of the same rotation and translation arrays that hold X and Y.
    m_rotZ = spin(QStringLiteral("zRotation"), -3600, 3600, 2, 2);
    m_shiftZ = spin(QStringLiteral("zShift"), -100, 100, 0.04, 3);
    m_scale = spin(QStringLiteral("scale"), 0.05, 50, 0.1, 3);
    cameraGrid->addWidget(new QLabel(QStringLiteral("поворот Z, °")), 0, 0);
    cameraGrid->addWidget(m_rotZ, 0, 1);
    cameraGrid->addWidget(new QLabel(QStringLiteral("сдвиг Z (ближе)")), 1, 0);
    cameraGrid->addWidget(m_shiftZ, 1, 1);
    cameraGrid->addWidget(new QLabel(QStringLiteral("масштаб")), 2, 0);
    cameraGrid->addWidget(m_scale, 2, 1);
    side->addWidget(camera);

    auto *units = new QGroupBox(QStringLiteral("Единицы файла"));
    auto *unitsGrid = new QGridLayout(units);
    // Shows the factor as it stands in the context, without the replacement by 1 that unitFactor
    // makes, and with the fewest digits that read back to the same number, such as 1e-06.
    auto *length = new QLineEdit(umxi18n::translate(
        QStringLiteral("%1 (%2 м)")
            .arg(m_context.lengthUnit, QString::number(m_context.lengthFactor, 'g', QLocale::FloatingPointShortest))));
    length->setObjectName(QStringLiteral("lengthUnit"));
    // Units belong to the file and are for information only; settings does not read these two
    // fields.
    length->setReadOnly(true);
    auto *time = new QLineEdit(m_context.timeUnit);
    time->setObjectName(QStringLiteral("timeUnit"));
    time->setReadOnly(true);
    unitsGrid->addWidget(new QLabel(QStringLiteral("Длина (Long Unit)")), 0, 0);
    unitsGrid->addWidget(length, 0, 1);
    unitsGrid->addWidget(new QLabel(QStringLiteral("Время (Time Unit)")), 1, 0);
    unitsGrid->addWidget(time, 1, 1);
    side->addWidget(units);

    m_proportional = check(QStringLiteral("Пропорционально X и Y (Proportionally)"), QStringLiteral("proportional"));
    side->addWidget(m_proportional);
    side->addStretch();
    return page;
}

// Makes one row for each kind of boundary, with flag, swatch and colour button, and puts the
// drawing options beside them.
QWidget *ParametersDialog::buildTopology()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);

    auto *kinds = new QGroupBox(QStringLiteral("Что показывать и цвета (Draw flags)"));
    auto *kindsGrid = new QGridLayout(kinds);
    for (int i = 0; i < 6; ++i) {
        const QString name = QString::fromUtf8(kKindNames[i]);
        m_show[size_t(i)] = check(name, QStringLiteral("show%1").arg(i));
        m_swatch[size_t(i)] = new QLabel;
        m_swatch[size_t(i)]->setObjectName(QStringLiteral("swatch%1").arg(i));
        auto *change = new QPushButton(QStringLiteral("Изменить…"));
        change->setObjectName(QStringLiteral("change%1").arg(i));
        // The index and name are captured by value, since both are gone when the loop moves on.
        // The colour is stored at once, like the label colour.
        connect(change, &QPushButton::clicked, this, [this, i, name] {
            const QColor chosen = QColorDialog::getColor(m_settings.topologyColors[size_t(i)], this, name);
            if (chosen.isValid())
                m_settings.topologyColors[size_t(i)] = chosen;
            refreshPreviews();
        });
        kindsGrid->addWidget(m_show[size_t(i)], i, 0);
        kindsGrid->addWidget(m_swatch[size_t(i)], i, 1);
        kindsGrid->addWidget(change, i, 2);
    }
    auto *defaults = new QPushButton(QStringLiteral("Цвета по умолчанию (Default)"));
    // Resets the six colours only; the flags beside them keep their state.
    connect(defaults, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 6; ++i)
            m_settings.topologyColors[size_t(i)] = themeColor(i);
        refreshPreviews();
    });
    kindsGrid->addWidget(defaults, 6, 0, 1, 3);
    grid->addWidget(kinds, 0, 0, 3, 1);

    auto *draw = new QGroupBox(QStringLiteral("Рисовать (Draw)"));
    auto *drawBox = new QVBoxLayout(draw);
    m_topoLines = check(QStringLiteral("Контуры (Line)"), QStringLiteral("topologyLines"));
    m_topoSurface = check(QStringLiteral("Заливка (Surface)"), QStringLiteral("topologySurface"));
    drawBox->addWidget(m_topoLines);
    drawBox->addWidget(m_topoSurface);
    grid->addWidget(draw, 0, 1);

    auto *mode = new QGroupBox(QStringLiteral("Вид (Dimention)"));
    auto *modeBox = new QVBoxLayout(mode);
    // Two radio buttons with the same parent exclude each other without a button group. Only the
    // solid one is read back, as flat is its opposite.
    m_topoFlat = new QRadioButton(QStringLiteral("2D — плоско"));
    m_topoSolid = new QRadioButton(QStringLiteral("3D — объёмные блоки"));
    m_topoSolid->setObjectName(QStringLiteral("topologySolid"));
    modeBox->addWidget(m_topoFlat);
    modeBox->addWidget(m_topoSolid);
    grid->addWidget(mode, 1, 1);

    auto *sizes = new QGroupBox(QStringLiteral("Размеры (Size)"));
    auto *sizesGrid = new QGridLayout(sizes);
    m_topoBlocks = check(QStringLiteral("Блоков (Block)"), QStringLiteral("topologyBlocks"));
    m_topoLinks = check(QStringLiteral("Привязки (Link List)"), QStringLiteral("topologyLinks"));
    m_topoOpacity = new QSpinBox;
    m_topoOpacity->setObjectName(QStringLiteral("topologyOpacity"));
    m_topoOpacity->setRange(0, 100);
    sizesGrid->addWidget(m_topoBlocks, 0, 0, 1, 2);
    sizesGrid->addWidget(m_topoLinks, 1, 0, 1, 2);
    sizesGrid->addWidget(new QLabel(QStringLiteral("Непрозрачность, % (Blend)")), 2, 0);
    sizesGrid->addWidget(m_topoOpacity, 2, 1);
    grid->addWidget(sizes, 2, 1);
    return page;
}

// Builds the page for the ε layer or the field layer from one description. Modulus, relief height
// and the per-frame flag exist only on the field page, the quantity buttons only on the ε page, so
// load and settings handle those outside the shared loadLayer and collectLayer.
QWidget *ParametersDialog::buildLayer(LayerPage &page)
{
    // Keeps the object names of the two pages apart, for instance "epsMin" and "fieldMin".
    const QString prefix = page.field ? QStringLiteral("field") : QStringLiteral("eps");
    auto *widget = new QWidget;
    auto *grid = new QGridLayout(widget);

    auto *draw = new QGroupBox(QStringLiteral("Рисовать (Draw flags)"));
    auto *drawGrid = new QGridLayout(draw);
    page.surface = check(QStringLiteral("Заливка (Surface)"), prefix + QStringLiteral("Surface"));
    page.mesh = check(QStringLiteral("Сетка (Line)"), prefix + QStringLiteral("Mesh"));
    page.flat = new QRadioButton(QStringLiteral("2D — плоско"));
    page.relief = new QRadioButton(page.field ? QStringLiteral("3D — рельеф") : QStringLiteral("3D — рельеф ε"));
    page.relief->setObjectName(prefix + QStringLiteral("Relief"));
    auto *dimension = new QButtonGroup(widget);
    dimension->addButton(page.flat);
    dimension->addButton(page.relief);
    page.opacity = new QSpinBox;
    page.opacity->setObjectName(prefix + QStringLiteral("Opacity"));
    page.opacity->setRange(0, 100);
    drawGrid->addWidget(page.surface, 0, 0, 1, 2);
    drawGrid->addWidget(page.mesh, 1, 0, 1, 2);
    drawGrid->addWidget(page.flat, 2, 0, 1, 2);
    drawGrid->addWidget(page.relief, 3, 0, 1, 2);
    drawGrid->addWidget(new QLabel(QStringLiteral("Непрозрачность, %")), 4, 0);
    drawGrid->addWidget(page.opacity, 4, 1);
    if (page.field) {
        page.modulus = check(QStringLiteral("Модуль поля (Draw Modul)"), QStringLiteral("modulus"));
        page.height = spin(QStringLiteral("reliefHeight"), 0.05, 10, 0.1, 2);
        drawGrid->addWidget(page.modulus, 5, 0, 1, 2);
        drawGrid->addWidget(new QLabel(QStringLiteral("Высота рельефа")), 6, 0);
        drawGrid->addWidget(page.height, 6, 1);
    }
    // Row 7 lies below the last row of either page, so it takes the spare height and the controls
    // stay at the top.
    drawGrid->setRowStretch(7, 1);
    grid->addWidget(draw, 0, 0, 2, 1);

    auto *color = new QGroupBox(QStringLiteral("Цвет (Color)"));
    auto *colorGrid = new QGridLayout(color);
    page.scale = new QComboBox;
    page.scale->setObjectName(prefix + QStringLiteral("Scale"));
    // Each entry carries its scale kind as data. The rest of the code goes by that data and not by
    // the row, so entries can be reordered without changing the meaning of stored settings; the
    // first row is also the fallback in loadLayer.
    page.scale->addItem(page.field ? QStringLiteral("Авто: «Волна» или «Свечение»") : QStringLiteral("Авто («Свечение»)"),
                        int(ScaleAuto));
    page.scale->addItem(QStringLiteral("«Волна» (−max … 0 … +max)"), int(ScaleWave));
    page.scale->addItem(QStringLiteral("«Свечение» (0 … max)"), int(ScaleGlow));
    page.scale->addItem(QStringLiteral("20 цветов уровней (свои)"), int(ScaleCustom));
    page.preview = new QLabel;
    page.preview->setObjectName(prefix + QStringLiteral("Preview"));
    page.smooth = check(QStringLiteral("Плавно, 256 уровней (иначе 20)"), prefix + QStringLiteral("Smooth"));
    auto *levels = new QPushButton(QStringLiteral("Цвета уровней… (Set color)"));
    levels->setObjectName(prefix + QStringLiteral("Levels"));
    auto *reset = new QPushButton(QStringLiteral("По умолчанию (Default)"));
    reset->setObjectName(prefix + QStringLiteral("Default"));
    colorGrid->addWidget(page.scale, 0, 0, 1, 2);
    colorGrid->addWidget(page.preview, 1, 0, 1, 2);
    colorGrid->addWidget(page.smooth, 2, 0, 1, 2);
    colorGrid->addWidget(levels, 3, 0);
    colorGrid->addWidget(reset, 3, 1);
    grid->addWidget(color, 0, 1);
    // Connected after the entries are added, because the first addItem already changes the current
    // index. An earlier connection would run refreshPreviews while the previews and the other page
    // are still unbuilt.
    connect(page.scale, &QComboBox::currentIndexChanged, this, [this] { refreshPreviews(); });
    connect(page.smooth, &QCheckBox::toggled, this, [this] { refreshPreviews(); });
    // The captured reference is to m_eps or m_field, which are members of the dialog, so it
    // outlives this function.
    connect(levels, &QPushButton::clicked, this, [this, &page] { chooseLevelColors(page); });
    connect(reset, &QPushButton::clicked, this, [this, &page] { resetLevelColors(page); });

    auto *limits = new QGroupBox(QStringLiteral("Пределы по оси Z (Z axies)"));
    auto *limitsGrid = new QGridLayout(limits);
    page.autoLimits = check(page.field ? QStringLiteral("Авто (Auto size)") : QStringLiteral("Авто — по сетке (Auto size)"),
                            prefix + QStringLiteral("Auto"));
    page.min = numberEdit(prefix + QStringLiteral("Min"));
    page.max = numberEdit(prefix + QStringLiteral("Max"));
    limitsGrid->addWidget(page.autoLimits, 0, 0, 1, 2);
    limitsGrid->addWidget(new QLabel(QStringLiteral("min")), 1, 0);
    limitsGrid->addWidget(page.min, 1, 1);
    limitsGrid->addWidget(new QLabel(QStringLiteral("max")), 2, 0);
    limitsGrid->addWidget(page.max, 2, 1);
    // The per-frame flag takes row 3 on the field page and pushes the Z scale flag to row 4; on
    // the ε page the Z scale flag itself is in row 3.
    int row = 3;
    if (page.field) {
        page.perFrame = check(QStringLiteral("Авто по текущему такту (иначе по всем)"), QStringLiteral("perFrame"));
        limitsGrid->addWidget(page.perFrame, row++, 0, 1, 2);
    }
    page.zScale = check(QStringLiteral("Шкала Z в сцене (Draw size flag)"), prefix + QStringLiteral("ZScale"));
    limitsGrid->addWidget(page.zScale, row, 0, 1, 2);
    grid->addWidget(limits, 1, 1);
    connect(page.autoLimits, &QCheckBox::toggled, this, [this] { updateEnabled(); });

    if (!page.field) {
        auto *type = new QGroupBox(QStringLiteral("Величина (Type)"));
        auto *typeRow = new QHBoxLayout(type);
        auto *types = new QButtonGroup(widget);
        const char *const names[4] = {"ε (Eps+)", "N — концентрация", "Y — потери", "B — магн. поле"};
        for (int i = 0; i < 4; ++i) {
            page.type[size_t(i)] = new QRadioButton(QString::fromUtf8(names[i]));
            page.type[size_t(i)]->setObjectName(QStringLiteral("epsType%1").arg(i));
            // ε can be chosen without plasma maps; the other three quantities need them.
            page.type[size_t(i)]->setEnabled(i == 0 || m_context.plasmaMaps);
            types->addButton(page.type[size_t(i)], i);
            typeRow->addWidget(page.type[size_t(i)]);
        }
        grid->addWidget(type, 2, 0, 1, 2);
        // Only explains why the layer cannot be shown. The controls on the page stay usable, so
        // its settings can still be prepared.
        if (!m_context.epsAvailable) {
            auto *reason = new QLabel(QStringLiteral("Слой ε недоступен: ") + umxi18n::translate(m_context.epsReason));
            reason->setObjectName(QStringLiteral("epsReason"));
            reason->setWordWrap(true);
            reason->setStyleSheet(QStringLiteral("color: #e3b341;"));
            grid->addWidget(reason, 3, 0, 1, 2);
        }
    }
    grid->setRowStretch(4, 1);
    return widget;
}

// Gives the part of m_settings that belongs to a page, as a reference, so callers can change the
// level colours in place.
LayerSettings &ParametersDialog::layerOf(const LayerPage &page)
{
    return page.field ? m_settings.field : m_settings.eps;
}

// Copies m_settings into the widgets. Setting a widget can fire its signal and so run
// updateEnabled or refreshPreviews halfway through, which is why all pages must be built before.
void ParametersDialog::load()
{
    const double f = unitFactor(m_context);
    const ViewSettings &s = m_settings;
    m_x.whole->setChecked(s.wholeX);
    m_y.whole->setChecked(s.wholeY);
    // From stored to shown: the origin is added, then the sum is divided by the unit factor. With
    // factor 1e-6, origin 2e-6 and xMin 3e-6 the field shows 5.
    m_x.min->setText(dialogNumber((s.xMin + m_context.xOrigin) / f));
    m_x.max->setText(dialogNumber((s.xMax + m_context.xOrigin) / f));
    m_y.min->setText(dialogNumber((s.yMin + m_context.yOrigin) / f));
    m_y.max->setText(dialogNumber((s.yMax + m_context.yOrigin) / f));

    m_x.rotation->setValue(s.rotation[0]);
    m_y.rotation->setValue(s.rotation[1]);
    m_rotZ->setValue(s.rotation[2]);
    m_x.shift->setValue(s.translation[0]);
    m_y.shift->setValue(s.translation[1]);
    m_shiftZ->setValue(s.translation[2]);
    m_scale->setValue(s.scale);

    m_x.size->setChecked(s.sizeAlongX);
    m_y.size->setChecked(s.sizeAlongY);
    m_drawAxes->setChecked(s.drawAxes);
    m_proportional->setChecked(s.proportional);

    // Same order as kKindNames, input before absorber; settings repeats it with pointers.
    const bool shows[6] = {s.boundaryEps,   s.boundaryMetal,   s.boundaryMagnetic,
                           s.boundaryInput, s.boundaryAbsorber, s.boundaryPlasma};
    for (int i = 0; i < 6; ++i)
        m_show[size_t(i)]->setChecked(shows[i]);
    m_topoLines->setChecked(s.topoOutline);
    m_topoSurface->setChecked(s.topoSurface);
    (s.topo3d ? m_topoSolid : m_topoFlat)->setChecked(true);
    m_topoBlocks->setChecked(s.topoBlockSizes);
    m_topoLinks->setChecked(s.topoLinkList);
    m_topoOpacity->setValue(s.topoOpacity);

    // The limits shown come from the context, that is from the ranges the pane had when the dialog
    // was opened.
    loadLayer(m_eps, s.eps, m_context.epsMin, m_context.epsMax);
    loadLayer(m_field, s.field, m_context.fieldMin, m_context.fieldMax);

    m_field.modulus->setChecked(s.drawModulus);
    m_field.perFrame->setChecked(s.zPerFrame);
    m_field.height->setValue(s.heightScale);
    // Clamped before the cast, as a negative value would become a huge index. The button is
    // checked even if it is disabled for lack of plasma maps, so the stored choice survives the
    // dialog.
    m_eps.type[size_t(std::clamp(s.epsType, 0, 3))]->setChecked(true);
    // The swatches and the label sample have no signal that would redraw them, so they are drawn
    // here for the first time.
    refreshPreviews();
}

// Fills the widgets that both layer pages have. The caller passes the limits separately because
// they do not come from the layer's own settings.
void ParametersDialog::loadLayer(LayerPage &page, const LayerSettings &layer, double low, double high)
{
    page.surface->setChecked(layer.surface);
    page.mesh->setChecked(layer.mesh);
    (layer.relief3d ? page.relief : page.flat)->setChecked(true);
    page.opacity->setValue(layer.opacity);
    page.autoLimits->setChecked(layer.autoLimits);
    page.zScale->setChecked(layer.showZScale);
    page.smooth->setChecked(layer.smooth);
    // findData returns -1 for an unknown kind, which is turned into row 0, the automatic scale.
    page.scale->setCurrentIndex(std::max(page.scale->findData(layer.scaleKind), 0));
    // The range in use, not the stored limits: what the user sees drawn.
    page.min->setText(dialogNumber(low));
    page.max->setText(dialogNumber(high));
}

// Reads the widgets back into m_settings and returns a copy. Settings without a widget here keep
// the values the dialog was opened with, and the colours and font are already in place. It can be
// called repeatedly, as Apply followed by OK does.
ViewSettings ParametersDialog::settings()
{
    const double f = unitFactor(m_context);
    ViewSettings &s = m_settings;
    s.wholeX = m_x.whole->isChecked();
    s.wholeY = m_y.whole->isChecked();
    // The reverse of load: 5 in the field with factor 1e-6 and origin 2e-6 gives 3e-6. Unreadable
    // text counts as 0 in the file's unit, which is stored as minus the origin. The fields are
    // read even when the whole area is selected.
    s.xMin = dialogNumber(m_x.min->text(), 0) * f - m_context.xOrigin;
    s.xMax = dialogNumber(m_x.max->text(), 0) * f - m_context.xOrigin;
    s.yMin = dialogNumber(m_y.min->text(), 0) * f - m_context.yOrigin;
    s.yMax = dialogNumber(m_y.max->text(), 0) * f - m_context.yOrigin;

    s.rotation = {m_x.rotation->value(), m_y.rotation->value(), m_rotZ->value()};
    s.translation = {m_x.shift->value(), m_y.shift->value(), m_shiftZ->value()};
    s.scale = m_scale->value();

    s.sizeAlongX = m_x.size->isChecked();
    s.sizeAlongY = m_y.size->isChecked();
    s.proportional = m_proportional->isChecked();
    s.drawAxes = m_drawAxes->isChecked();

    // Pointers to the flags in the order of kKindNames, so that one loop can write them all.
    bool *const shows[6] = {&s.boundaryEps,   &s.boundaryMetal,    &s.boundaryMagnetic,
                            &s.boundaryInput, &s.boundaryAbsorber, &s.boundaryPlasma};
    for (int i = 0; i < 6; ++i)
        *shows[i] = m_show[size_t(i)]->isChecked();
    s.topoOutline = m_topoLines->isChecked();
    s.topoSurface = m_topoSurface->isChecked();
    s.topo3d = m_topoSolid->isChecked();
    s.topoBlockSizes = m_topoBlocks->isChecked();
    s.topoLinkList = m_topoLinks->isChecked();
    s.topoOpacity = m_topoOpacity->value();

    collectLayer(m_eps, s.eps);
    collectLayer(m_field, s.field);

    s.drawModulus = m_field.modulus->isChecked();
    s.zPerFrame = m_field.perFrame->isChecked();
    s.heightScale = m_field.height->value();
    // The checked button's index is the stored type; were none checked, the old type would stay.
    for (int i = 0; i < 4; ++i)
        if (m_eps.type[size_t(i)]->isChecked())
            s.epsType = i;
    // Remembers the open tab, so the constructor can return to it when it is given these settings
    // again.
    s.propertyPage = m_tabs->currentIndex();
    return s;
}

// Counterpart of loadLayer. It leaves the level colours alone, since chooseLevelColors and
// resetLevelColors write them directly.
void ParametersDialog::collectLayer(const LayerPage &page, LayerSettings &layer)
{
    layer.surface = page.surface->isChecked();
    layer.mesh = page.mesh->isChecked();
    layer.relief3d = page.relief->isChecked();
    layer.opacity = page.opacity->value();
    layer.autoLimits = page.autoLimits->isChecked();
    // Read even while the limits are automatic, so the range shown in the fields becomes the
    // stored one. Unreadable text keeps the earlier limit.
    layer.zMin = dialogNumber(page.min->text(), layer.zMin);
    layer.zMax = dialogNumber(page.max->text(), layer.zMax);
    // Limits typed the wrong way round are exchanged: 5 and -5 are stored as -5 and 5.
    if (layer.zMax < layer.zMin)
        std::swap(layer.zMin, layer.zMax);
    layer.showZScale = page.zScale->isChecked();
    layer.smooth = page.smooth->isChecked();
    layer.scaleKind = page.scale->currentData().toInt();
}

// Sends the current state to the callback without closing the dialog. The callback may be empty,
// in which case nothing is read or sent.
void ParametersDialog::apply()
{
    if (m_apply)
        m_apply(settings());
}

// Min and max can be edited only while the automatic choice beside them is off. All four pairs are
// set on each call, so the connected check boxes need not say which of them changed.
void ParametersDialog::updateEnabled()
{
    for (const AxisWidgets *axis : {&m_x, &m_y}) {
        axis->min->setEnabled(!axis->whole->isChecked());
        axis->max->setEnabled(!axis->whole->isChecked());
    }
    for (const LayerPage *page : {&m_eps, &m_field}) {
        page->min->setEnabled(!page->autoLimits->isChecked());
        page->max->setEnabled(!page->autoLimits->isChecked());
    }
}

// Redraws the swatches, the label sample and both colour bars. Colours and font come from
// m_settings, but scale kind and smoothing come from the widgets, so a change there shows before
// settings has collected it.
void ParametersDialog::refreshPreviews()
{
    for (int i = 0; i < 6; ++i) {
        QPixmap swatch = transparentPixmap(26, 16);
        QPainter painter(&swatch);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(framePen());
        painter.setBrush(m_settings.topologyColors[size_t(i)]);
        // Inset by half a pixel: an antialiased line one pixel wide and centred on 0.5 fills a
        // single row of pixels instead of blurring over two.
        painter.drawRoundedRect(QRectF(0.5, 0.5, 25, 15), 4, 4);
        painter.end();
        m_swatch[size_t(i)]->setPixmap(swatch);
    }

    QPixmap label = transparentPixmap(90, 26);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter painter(&label);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(m_settings.axesFont);
        painter.setPen(m_settings.axesColor);
        painter.drawText(QRect(0, 0, 90, 26), Qt::AlignCenter, QStringLiteral("Inp 1  12.5"));
    }
    m_labelPreview->setPixmap(label);

    for (const LayerPage *page : {&m_eps, &m_field}) {
        // The automatic kind is replaced by a concrete one for drawing only: wave for the field,
        // glow for ε. The combo box and the stored kind stay automatic.
        int kind = page->scale->currentData().toInt();
        if (kind == ScaleAuto)
            kind = page->field ? ScaleWave : ScaleGlow;
        const LevelColors &levels = layerOf(*page).levelColors;
        const bool smooth = page->smooth->isChecked();
        QPixmap bar = transparentPixmap(220, 18);
        QPainter painter(&bar);
        // Twenty bands of eleven columns, so the top level shows inside the
        // frame and not only under its right edge.
        for (int i = 0; i < 220; ++i) {
            // Maps the column to a position from 0 to 1. Smooth, column 219 gives exactly 1. In
            // bands the integer division comes first: column 25 falls in band 2 and gets 2/19, and
            // columns 209 to 219 share band 19 and get 1.
            const double t = smooth ? i / 219.0 : (i / 11) / 19.0;
            painter.fillRect(QRect(i, 0, 1, 18), scaleColor(kind, levels, t));
        }
        painter.setPen(framePen());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(0.5, 0.5, 219, 17));
        painter.end();
        page->preview->setPixmap(bar);
    }
}

// Lets the user edit the layer's level colours. Cancel changes nothing; acceptance stores the
// colours and switches to the custom scale, so that they come into use.
void ParametersDialog::chooseLevelColors(LayerPage &page)
{
    LayerSettings &layer = layerOf(page);
    // The second argument is the page's default set, the same one that resetLevelColors restores.
    AutoColorDialog dialog(layer.levelColors, page.field ? legacyLevelColors() : gradientLevelColors(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    layer.levelColors = dialog.colors();
    page.scale->setCurrentIndex(page.scale->findData(int(ScaleCustom)));
    // Needed when the custom scale was already selected: the index then does not change, no signal
    // is sent, and the bar would keep the old colours.
    refreshPreviews();
}

// Restores the layer's colours, scale kind and smoothing; limits, opacity and drawing flags are
// not touched.
void ParametersDialog::resetLevelColors(LayerPage &page)
{
    layerOf(page).levelColors = page.field ? legacyLevelColors() : gradientLevelColors();
    // The defaults differ: the field goes back to the automatic scale, ε to glow by name.
    page.scale->setCurrentIndex(page.scale->findData(int(page.field ? ScaleAuto : ScaleGlow)));
    page.smooth->setChecked(true);
    refreshPreviews();
}

}  // namespace umxflux
