/*
 * Builds the port form, loads a port into its widgets and reads them back into a new port on
 * request. Construction runs in a fixed order: the groups create the widgets, loadPort fills them,
 * the shown values are remembered, and the change signals are connected last. Those signals call
 * refresh, which reads the form through port(). The original port is held beside the widgets, so
 * fields left alone return their stored value and not the rounded one on screen. The signal table
 * and its tones live in members that a file load replaces.
 */
#include "portdialog.h"

#include "formwidgets.h"
#include "language.h"
#include "numberspin.h"
#include "scrolleddialog.h"
#include "sigfile.h"
#include "signalgallery.h"
#include "signalpreview.h"
#include "textfiles.h"
#include "umxtheme.h"
#include "waveform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Radians in one degree. The port stores its phase in radians while the form shows degrees, so a
// stored pi/2 divided by this shows as 90.
constexpr double kDegree = M_PI / 180.0;

QDoubleSpinBox *spin(double min, double max, int decimals, double step, const QString &suffix)
{
    QDoubleSpinBox *s = formSpin(min, max, decimals, suffix);
    s->setSingleStep(step);
    return s;
}

QString ns()
{
    return tr(" нс", " ns");
}

QString ghz()
{
    return tr(" ГГц", " GHz");
}

// Two radio buttons side by side; the shared row widget makes them partners.
QWidget *radioPair(QRadioButton *first, QRadioButton *second)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch(1);
    return row;
}

} // namespace

// The table and the tones are copied out of the port because no widget can hold them; port() puts
// them back from these members.
PortDialog::PortDialog(const tpl::Port &port, const tpl::Project *task, QWidget *parent)
    : QDialog(parent)
    , heldPort(port)
    , project(task)
    , currentTable(port.signal.table)
    , currentTones(port.signal.freqTones)
{
    setWindowTitle(::tr("Свойства порта", "Port properties"));
    setMinimumWidth(620);
    setSizeGripEnabled(true);

    // Kept as a member because sizeHint measures it: the scroll area around it does not ask for
    // the full height of a long form.
    content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    buildPlacementGroup(content);
    buildExcitationGroup(content);
    buildArrivalGroup(content);
    contentLayout->addStretch(1);
    auto *scroll = new QScrollArea;
    // Lets the content follow the width of the dialog; without it the content would stay at its
    // own size inside the scroll area.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);

    // Sits outside the scroll area, so the buttons stay in view however far the form is scrolled.
    buttonBox = applyCancelButtons(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttonBox);

    // Must come before the remember calls, which need the values as the widgets show them after
    // rounding and clamping, and before the connections, so that refresh does not run on a
    // half-filled form.
    loadPort();
    const QList<QDoubleSpinBox *> numbers = {apertureFrom, apertureTo, eps, amp,    phase,   centre, duration, sigAmp,
                                             sigStart,     sigDur,     f1,  f2,  tones, periods, width,  rise,     fall};
    for (QDoubleSpinBox *s : numbers)
        remember(s);
    for (QComboBox *c : {side, waveType, pulse})
        remember(c);
    for (QLineEdit *e : {name, expr, sigName})
        remember(e);
    // Read back from the gallery and not taken from the port, since the two may differ when the
    // gallery has no item for the stored kind. port() compares against this to tell a user's
    // choice from the loaded state.
    loadedKind = gallery->currentKind();

    for (QDoubleSpinBox *s : numbers)
        connect(s, &QDoubleSpinBox::valueChanged, this, &PortDialog::refresh);
    for (QComboBox *c : {waveType, pulse})
        connect(c, &QComboBox::currentIndexChanged, this, &PortDialog::refresh);
    for (QLineEdit *e : {expr, sigName})
        connect(e, &QLineEdit::textChanged, this, &PortDialog::refresh);
    connect(fromMedium, &QCheckBox::toggled, this, &PortDialog::refresh);
    // One button of the pair is enough: the two exclude each other, so picking the passive one
    // also toggles this one.
    connect(activeButton, &QRadioButton::toggled, this, &PortDialog::refresh);
    // Both source buttons: a stored source neither stands for starts with
    // none of them selected.
    for (QRadioButton *b : {kernelButton, fileButton})
        connect(b, &QRadioButton::toggled, this, &PortDialog::refresh);
    connect(gallery, &SignalGallery::currentChanged, this, &PortDialog::refresh);

    // The connections were made after loading, so the page, the visible rows and the texts are
    // first set here. With the medium box checked this also rewrites the eps field, hence the
    // second remember below.
    refresh();
    // The eps the medium gave is what the dialog showed, not an edit.
    remember(eps);
    // Comes after refresh, which decides the rows and the page that take up room.
    theme::fitToScreen(this);
}

// Adds its group through the layout of content, so that layout has to exist before the call. The
// same holds for the other two group builders.
void PortDialog::buildPlacementGroup(QWidget *content)
{
    auto *group = new QGroupBox(::tr("Размещение", "Placement"));
    auto *form = new QFormLayout(group);
    name = new QLineEdit;
    side = new QComboBox;
    // The stored side number travels as item data because the list order differs from it: the
    // bottom boundary is third in the list but carries 3, and the top one is fourth and carries 2.
    // Reading the index instead would swap or shift them.
    side->addItem(::tr("Левая граница", "Left boundary"), 0);
    side->addItem(::tr("Правая граница", "Right boundary"), 1);
    side->addItem(::tr("Нижняя граница", "Bottom boundary"), 3);
    side->addItem(::tr("Верхняя граница", "Top boundary"), 2);
    // Both ends may be negative, as they are coordinates; refresh takes the width as their
    // difference.
    apertureFrom = spin(-1e5, 1e5, kTypedDecimals, 0.1, ::tr(" мм", " mm"));
    apertureTo = spin(-1e5, 1e5, kTypedDecimals, 0.1, ::tr(" мм", " mm"));
    fromMedium = new QCheckBox(::tr("По среде, в которой стоит вход", "From the medium the port sits in"));
    fromMedium->setToolTip(::tr("Программа берёт eps той фигуры, что накрывает середину апертуры в плоскости входа. "
                                "Снимите галочку, чтобы задать eps руками.",
                                "The program takes the eps of the shape that covers the middle of the aperture in "
                                "the port plane. Clear the check box to set eps by hand."));
    // The lower limit keeps eps above zero and equals the floor that refreshEps applies. Four
    // decimals are shown, so a finer stored value survives only through the remembered original.
    eps = spin(0.001, 1e4, 4, 0.1, QString());
    epsNote = muteLabel();
    epsNote->setObjectName(QStringLiteral("epsNote"));
    apertureNote = muteLabel();
    apertureNote->setObjectName(QStringLiteral("apertureNote"));
    form->addRow(::tr("Название:", "Name:"), name);
    form->addRow(::tr("Сторона:", "Side:"), side);
    form->addRow(::tr("Апертура от:", "Aperture from:"), apertureFrom);
    form->addRow(::tr("Апертура до:", "Aperture to:"), apertureTo);
    form->addRow(fromMedium);
    form->addRow(::tr("Проницаемость на входе:", "Permittivity at the port:"), eps);
    form->addRow(epsNote);
    form->addRow(apertureNote);
    content->layout()->addWidget(group);
}

// Lays out the choices shared by both sources above a stack with one page for each source. A
// passive port keeps these widgets on view but refresh disables them.
void PortDialog::buildExcitationGroup(QWidget *content)
{
    auto *group = new QGroupBox(::tr("Возбуждение", "Excitation"));
    auto *box = new QVBoxLayout(group);
    auto *form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    activeButton = new QRadioButton(::tr("Активный (излучает)", "Active (radiates)"));
    passiveButton = new QRadioButton(::tr("Пассивный (только принимает)", "Passive (receives only)"));
    // Each pair gets a row widget of its own. Radio buttons exclude one another within a common
    // parent, so four buttons placed straight on the group would allow a single choice among all
    // of them.
    form->addRow(radioPair(activeButton, passiveButton));
    waveType = new QComboBox;
    waveType->addItem(::tr("Волна H10 (волноводная)", "H10 wave (waveguide)"), 0);
    waveType->addItem(::tr("Плоская волна", "Plane wave"), 1);
    form->addRow(::tr("Тип волны:", "Wave type:"), waveType);
    kernelButton = new QRadioButton(::tr("Формулой ядра", "By kernel formula"));
    kernelButton->setToolTip(::tr("Ядро само считает a = Amp(t)*sin(2*pi*FREQ*t + Faza). Дёшево и точно, но выразить "
                                  "так можно только несущую под огибающей.",
                                  "The kernel itself computes a = Amp(t)*sin(2*pi*FREQ*t + Faza). Cheap and exact, "
                                  "but only a carrier under an envelope can be expressed this way."));
    fileButton = new QRadioButton(::tr("Файлом сигнала (любая форма)", "By signal file (any shape)"));
    fileButton->setToolTip(::tr(
        "Падающую волну задаёт файл .sig, который программа напишет сама. Так задаются формы, которых в языке нет: "
        "гребёнка тонов на всю полосу за один проход, ЛЧМ, пила, видеоимпульс, своя формула, свои точки.",
        "The incident wave is set by a .sig file that the program writes itself. This is how shapes absent from the "
        "language are set: a comb of tones over the whole band in one pass, a chirp, a sawtooth, a video pulse, your "
        "own formula, your own points."));
    form->addRow(::tr("Откуда сигнал:", "Signal source:"), radioPair(kernelButton, fileButton));
    box->addLayout(form);

    // The order of the pages matters: refresh selects the kernel page as 0 and the signal page as
    // 1.
    pages = new QStackedWidget;
    pages->addWidget(buildKernelPage());
    pages->addWidget(buildSignalPage());
    box->addWidget(pages);
    content->layout()->addWidget(group);
}

QWidget *PortDialog::buildKernelPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->setContentsMargins(0, 6, 0, 0);
    // The item data is the stored pulse number. refresh turns off centre and duration for 0, and
    // refreshNotes picks its advice by the same numbers.
    pulse = new QComboBox;
    pulse->addItem(::tr("Непрерывный сигнал", "Continuous signal"), 0);
    pulse->addItem(::tr("Гауссов импульс", "Gaussian pulse"), 1);
    pulse->addItem(::tr("Прямоугольный импульс", "Rectangular pulse"), 2);
    amp = spin(-1e6, 1e6, 4, 0.1, QString());
    // In degrees, with one decimal. A stored angle such as 1 radian shows as 57.3, so reading it
    // back from the box would change it; port() goes through keptAngle for that reason.
    phase = spin(-360, 360, 1, 1, QStringLiteral(" °"));
    centre = spin(0, 1e6, 3, 0.1, ns());
    // Starts above zero, unlike the centre, which may lie at 0 ns.
    duration = spin(0.001, 1e6, 3, 0.1, ns());
    form->addRow(::tr("Форма сигнала:", "Signal shape:"), pulse);
    form->addRow(::tr("Амплитуда (отн. ед.):", "Amplitude (rel. units):"), amp);
    form->addRow(::tr("Фаза:", "Phase:"), phase);
    form->addRow(::tr("Центр импульса:", "Pulse center:"), centre);
    form->addRow(::tr("Длительность:", "Duration:"), duration);
    return page;
}

// Creates the fields for all signal kinds once. refresh then shows the rows that the current kind
// uses, so values typed for one kind are still there after a switch to another and back.
QWidget *PortDialog::buildSignalPage()
{
    auto *page = new QWidget;
    auto *box = new QVBoxLayout(page);
    box->setContentsMargins(0, 6, 0, 0);
    gallery = new SignalGallery;
    box->addWidget(gallery);
    signalForm = new QFormLayout;
    signalForm->setContentsMargins(0, 0, 0, 0);
    box->addLayout(signalForm);

    sigAmp = spin(-1e6, 1e6, 4, 0.1, QString());
    sigStart = spin(0, 1e6, 3, 0.1, ns());
    sigDur = spin(1e-4, 1e6, 3, 0.1, ns());
    // Serves as the lower frequency, the carrier or the repetition frequency, depending on the
    // kind; refresh changes its label to match.
    f1 = spin(1e-4, 1e5, 4, 0.1, ghz());
    f2 = spin(1e-4, 1e5, 4, 0.1, ghz());
    for (QDoubleSpinBox *f : {f1, f2})
        stepWithinScale(f);
    // Counts use the same double spin box type as the other numbers, so that one list can remember
    // and connect them all. port() rounds them back to integers.
    tones = wholeSpin(2, tpl::kMaxTones);
    periods = wholeSpin(1, 100000);
    width = spin(1e-4, 1e6, 4, 0.05, ns());
    rise = spin(0, 1e6, 4, 0.01, ns());
    fall = spin(0, 1e6, 4, 0.01, ns());
    expr = new QLineEdit;
    expr->setPlaceholderText(::tr("например exp(-t*t)*sin(2*3.14159265*4*t)", "e.g. exp(-t*t)*sin(2*3.14159265*4*t)"));
    expr->setToolTip(::tr(
        "Переменная одна: t в наносекундах. Понимаются + - * / ^ и функции abs, exp, log, log10, sqrt, sin, cos, tan, "
        "asin, acos, atan, sinh, cosh, tanh (углы в радианах). Формулу считаем мы, в файл уходят числа.",
        "A single variable: t in nanoseconds. Supported: + - * / ^ and the functions abs, exp, log, log10, sqrt, sin, "
        "cos, tan, asin, acos, atan, sinh, cosh, tanh (angles in radians). The formula is evaluated by us; numbers go "
        "to the file."));
    // Wraps the label and the button in one widget, so the row can be hidden and shown like a row
    // with a single field.
    tableRow = new QWidget;
    auto *row = new QHBoxLayout(tableRow);
    row->setContentsMargins(0, 0, 0, 0);
    tableLabel = new QLabel;
    tableLabel->setObjectName(QStringLiteral("tableLabel"));
    auto *load = new QPushButton(::tr("Загрузить точки из файла…", "Load points from file…"));
    row->addWidget(tableLabel, 1);
    row->addWidget(load);
    connect(load, &QPushButton::clicked, this, &PortDialog::loadTablePoints);
    sigName = new QLineEdit;
    sigName->setPlaceholderText(::tr("пусто — имя даст программа", "empty — the program will give a name"));
    sigName->setToolTip(::tr("Имя файла .sig без расширения и без точки: расширение ядро дописывает само.",
                             "Name of the .sig file without extension and without a dot: the kernel appends the "
                             "extension itself."));
    sigNote = muteLabel();
    sigNote->setObjectName(QStringLiteral("sigNote"));

    // Amplitude and start go in as plain rows because refresh never hides them. The rows added
    // with addTrackedRow below depend on the signal kind.
    signalForm->addRow(::tr("Амплитуда (отн. ед.):", "Amplitude (rel. units):"), sigAmp);
    signalForm->addRow(::tr("Начало сигнала:", "Signal start:"), sigStart);
    addTrackedRow(::tr("Длительность посылки:", "Burst duration:"), sigDur);
    addTrackedRow(::tr("Нижняя частота:", "Lower frequency:"), f1);
    addTrackedRow(::tr("Верхняя частота:", "Upper frequency:"), f2);
    addTrackedRow(::tr("Тонов в гребёнке:", "Tones in the comb:"), tones);
    addTrackedRow(::tr("Периодов в посылке:", "Periods in the burst:"), periods);
    addTrackedRow(::tr("Длительность tau:", "Duration tau:"), width);
    addTrackedRow(::tr("Фронт:", "Rise:"), rise);
    addTrackedRow(::tr("Спад:", "Fall:"), fall);
    addTrackedRow(::tr("Формула a(t):", "Formula a(t):"), expr);
    addTrackedRow(::tr("Своя таблица:", "Custom table:"), tableRow);
    signalForm->addRow(::tr("Имя файла:", "File name:"), sigName);
    signalForm->addRow(sigNote);
    return page;
}

// Creates empty read-outs only. Their contents come from refresh, refreshSummary and refreshNotes,
// so nothing here is loaded or read back.
void PortDialog::buildArrivalGroup(QWidget *content)
{
    auto *group = new QGroupBox(::tr("Что придёт на вход", "What arrives at the port"));
    auto *box = new QVBoxLayout(group);
    preview = new SignalPreview;
    summary = muteLabel();
    summary->setObjectName(QStringLiteral("summary"));
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notes = new QLabel;
    notes->setObjectName(QStringLiteral("notes"));
    notes->setWordWrap(true);
    box->addWidget(preview);
    box->addWidget(summary);
    box->addWidget(notes);
    content->layout()->addWidget(group);
}

// Copies the held port into the widgets. It relies on the change signals not being connected yet;
// called later, it would run refresh after single fields with the rest still old.
void PortDialog::loadPort()
{
    const tpl::Port &p = heldPort;
    const tpl::Signal &s = p.signal;
    name->setText(p.name);
    // A stored value no item carries leaves its combo without a current item.
    side->setCurrentIndex(side->findData(p.side));
    // Setting a value rounds it to the decimals of the box and clamps it to the range. That is
    // harmless here because the stored number stays in heldPort and is returned if the field is
    // not edited.
    apertureFrom->setValue(p.apertureFrom);
    apertureTo->setValue(p.apertureTo);
    fromMedium->setChecked(p.epsFromMedium);
    // The stored eps is loaded even when the medium decides; refreshEps replaces it on the first
    // refresh.
    eps->setValue(p.eps);
    (p.active ? activeButton : passiveButton)->setChecked(true);
    waveType->setCurrentIndex(waveType->findData(p.waveType));
    // Any other stored source leaves both buttons clear. refresh then shows the kernel page, and
    // port() still returns the stored number.
    if (p.signalSource == 0)
        kernelButton->setChecked(true);
    else if (p.signalSource == 1)
        fileButton->setChecked(true);
    pulse->setCurrentIndex(pulse->findData(p.pulse));
    amp->setValue(p.amp);
    // Radians to degrees: a stored pi/4 becomes 45.
    phase->setValue(p.phase / kDegree);
    centre->setValue(p.pulseCentre);
    duration->setValue(p.pulseDuration);
    gallery->setCurrentKind(s.kind);
    sigAmp->setValue(s.amp);
    sigStart->setValue(s.start);
    sigDur->setValue(s.dur);
    f1->setValue(s.f1);
    f2->setValue(s.f2);
    tones->setValue(s.tones);
    periods->setValue(s.periods);
    width->setValue(s.width);
    rise->setValue(s.rise);
    fall->setValue(s.fall);
    expr->setText(s.expr);
    sigName->setText(p.sigName);
}

// Passes the scrolled content and the buttons along with the plain hint, because a scroll area
// limits its own size hint and would hide how tall the form really is.
QSize PortDialog::sizeHint() const
{
    return scrolledDialogSizeHint(this, QDialog::sizeHint(), content, buttonBox);
}

// Gives callers a task in every case, so they need no null check. The fallback is a member and not
// a local, which keeps the returned reference valid as long as the dialog lives.
const tpl::Project &PortDialog::task() const
{
    return project ? *project : emptyTask;
}

// Adds a row whose visibility can change. The form layout creates the label itself, so it is
// looked up right after the row is added and stored under its field for setRowVisible and for the
// relabelling of f1.
void PortDialog::addTrackedRow(const QString &label, QWidget *field)
{
    signalForm->addRow(label, field);
    rowLabels.insert(field, signalForm->labelForField(field));
}

// Hides or shows the field together with its label; hiding the field alone would leave the label
// standing. A field that was not added with addTrackedRow has no entry, and then just the field
// changes.
void PortDialog::setRowVisible(QWidget *field, bool visible)
{
    field->setVisible(visible);
    if (QWidget *label = rowLabels.value(field))
        label->setVisible(visible);
}

// Reads the form without touching it, since refresh, refreshEps and signalCenterFrequency call it
// while the dialog is open. Each kept call takes the widget and the stored value to return while
// the widget is unedited.
tpl::Port PortDialog::port() const
{
    const tpl::Port &h = heldPort;
    // Starting from a full copy carries over the members of the port that have no widget here.
    tpl::Port p = heldPort;
    p.name = kept(name, h.name);
    p.side = kept(side, h.side);
    p.apertureFrom = kept(apertureFrom, h.apertureFrom);
    p.apertureTo = kept(apertureTo, h.apertureTo);
    p.active = activeButton->isChecked();
    p.waveType = kept(waveType, h.waveType);
    p.epsFromMedium = fromMedium->isChecked();
    p.eps = kept(eps, h.eps);
    // A stored source that neither button stands for stays until one is picked.
    p.signalSource = fileButton->isChecked() ? 1 : kernelButton->isChecked() ? 0 : h.signalSource;
    p.pulse = kept(pulse, h.pulse);
    p.amp = kept(amp, h.amp);
    // The box holds degrees and the port radians, so this field needs its own helper in place of
    // kept.
    p.phase = keptAngle(phase, h.phase);
    p.pulseCentre = kept(centre, h.pulseCentre);
    p.pulseDuration = kept(duration, h.pulseDuration);

    tpl::Signal &s = p.signal;
    const tpl::Signal &i = h.signal;
    const int kind = gallery->currentKind();
    // While the gallery still shows what it showed after loading, the stored kind is returned,
    // even if the gallery could not display it. Picking another kind and then going back to the
    // first also returns the stored one.
    s.kind = kind == loadedKind ? i.kind : kind;
    s.amp = kept(sigAmp, i.amp);
    s.start = kept(sigStart, i.start);
    s.dur = kept(sigDur, i.dur);
    s.f1 = kept(f1, i.f1);
    s.f2 = kept(f2, i.f2);
    // The kept value is a double, so it is rounded to the nearest integer; plain truncation could
    // turn 15.999 into 15.
    s.tones = qRound(kept(tones, i.tones));
    s.periods = qRound(kept(periods, i.periods));
    s.width = kept(width, i.width);
    s.rise = kept(rise, i.rise);
    s.fall = kept(fall, i.fall);
    s.expr = kept(expr, i.expr);
    // Taken from the members and not from the held port, because loadTablePoints may have replaced
    // them.
    s.table = currentTable;
    s.freqTones = currentTones;
    p.sigName = keptTrimmed(sigName, h.sigName);
    return p;
}

// Zero stands for no frequency to suggest: a passive port, or one that is not fed from a file.
// refreshNotes tests for a positive result before it gives its advice.
double PortDialog::signalCenterFrequency() const
{
    if (!activeButton->isChecked() || !fileButton->isChecked())
        return 0.0;
    return port().signal.centreFrequency();
}

// Replaces the custom table with points from a chosen file. The members are assigned only after
// the last check, so a cancelled dialog, an unreadable file or too few points leave the current
// table and tones as they were.
void PortDialog::loadTablePoints()
{
    const QString path = QFileDialog::getOpenFileName(
        this, ::tr("Точки падающей волны", "Incident wave points"), QString(),
        ::tr("Файлы сигнала (*.sig *.txt *.csv *.dat);;Все файлы (*)",
             "Signal files (*.sig *.txt *.csv *.dat);;All files (*)"));
    // An empty path means the file dialog was cancelled, which needs no message.
    if (path.isEmpty())
        return;
    QString text;
    QString error;
    if (!readTextFile(path, &text, &error)) {
        QMessageBox::warning(this, ::tr("Не удалось прочитать", "Could not read"),
                             error.isEmpty() ? ::tr("Файл не открылся", "The file did not open") : error);
        return;
    }
    const QList<QPointF> points = tpl::readSigTable(text);
    // Two points are the least that span a stretch of time; one line of numbers is refused like an
    // empty file.
    if (points.size() < 2) {
        QMessageBox::warning(this, ::tr("Точек не нашлось", "No points found"),
                             ::tr("В файле должно быть не меньше двух строк из двух чисел: время (нс) и значение. "
                                  "Строки с «!» и «#» считаются комментариями.",
                                  "The file must contain at least two lines of two numbers: time (ns) and value. "
                                  "Lines with «!» and «#» are treated as comments."));
        return;
    }
    // Table and tones change together, so tones from an earlier file do not stay beside new
    // points.
    currentTable = points;
    currentTones = tpl::readSigFreqLine(text);
    // Comes after the assignments, because a change of kind triggers refresh, which reads the new
    // table through port().
    gallery->setCurrentKind(11);
    // Needed when kind 11 was already selected: the new points sit in no widget, so no change
    // signal would announce them.
    refresh();
    // Every tone read is kept; the warning says which ones the task takes.
    const QString warning = tpl::toneLimitWarning(currentTones);
    if (!warning.isEmpty())
        QMessageBox::warning(this, ::tr("Тонов больше %1", "More than %1 tones").arg(tpl::kMaxTones), warning);
}
