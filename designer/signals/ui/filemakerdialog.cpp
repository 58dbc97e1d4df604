/*
 * Builds and runs the signal page of a dialog that turns form fields into a .sig file, and holds
 * the helpers that read and write files the user picks. signalFromControls gathers the fields and
 * the point list into a Signal, projectForSignal wraps it in a made-up one-port task, and both the
 * live refresh and the save work from that task. A change of the waveform kind, the formula or a
 * number runs refreshSignal, which recomputes visibility, preview, summary and warnings from
 * scratch. Points, tones and skipped rows live in members rather than in fields, so code that
 * changes them has to bring about a refresh itself.
 */
#include "filemakerdialog.h"

#include "cp1251.h"
#include "filemakerwidgets.h"
#include "language.h"
#include "numberspin.h"
#include "regularfile.h"
#include "sigfile.h"
#include "signalgallery.h"
#include "signalpreview.h"
#include "textfiles.h"
#include "tplnumbers.h"
#include "umxtheme.h"
#include "waveform.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace filemaker {

// The range and the decimals are given before the value, because a spin box clamps and rounds a
// value against the limits it has at that moment. A null name leaves the field without an object
// name.
QDoubleSpinBox *doubleField(const char *name, const QString &suffix, int decimals, double value,
                            double min, double max, double step)
{
    NumberSpin *field = formSpin(min, max, decimals, suffix);
    if (name)
        field->setObjectName(QLatin1String(name));
    // The page shows its values to all their decimals, as it always has.
    field->showAllDecimals(true);
    field->setSingleStep(step);
    field->setValue(value);
    return field;
}

QString g(double value, int digits)
{
    return tpl::cFormat(value, 'g', digits);
}

QString mmText(double value)
{
    return g(value, 6) + ::tr(" мм", " mm");
}

// A null or empty colour clears the style sheet, so the label falls back to its inherited colour
// instead of keeping the last one set.
void setTextColour(QLabel *label, const char *colour)
{
    label->setStyleSheet(colour && *colour ? QStringLiteral("color:%1").arg(QLatin1String(colour))
                                           : QString());
}

// Lists at most ten numbers so that a badly damaged file cannot flood a label. Twelve rows 1 to 12
// come out as the first ten, followed by an ellipsis and "(12 in all)"; exactly ten get no suffix.
QString numberList(const QList<int> &numbers)
{
    constexpr int kShown = 10;
    QStringList shown;
    for (int i = 0; i < std::min<qsizetype>(numbers.size(), kShown); ++i)
        shown.append(QString::number(numbers.at(i)));
    QString text = shown.join(QStringLiteral(", "));
    if (numbers.size() > kShown)
        text += ::tr("… (всего %1)", "… (%1 in all)").arg(numbers.size());
    return text;
}

} // namespace filemaker

using namespace filemaker;

// Units step by 1024 and the unit is picked before rounding: 1536 bytes give "1.5 KB", while
// 1048575 is still below the megabyte limit and shows as "1024.0 KB".
QString fileSizeText(std::int64_t bytes)
{
    if (bytes < 1024)
        return ::tr("%1 Б", "%1 B").arg(bytes);
    if (bytes < 1048576)
        return ::tr("%1 КБ", "%1 KB").arg(QString::number(bytes / 1024.0, 'f', 1));
    return ::tr("%1 МБ", "%1 MB").arg(QString::number(bytes / 1048576.0, 'f', 1));
}

// The project is copied first because the signal page takes its starting grid step and run time
// from it. Both pages are built before either refresh, since refreshSignal uses the page's widgets
// without null checks. The explicit refreshes are needed for the first display: nothing has
// changed yet, so no field signal has run them.
FileMakerDialog::FileMakerDialog(const tpl::Project &project, QWidget *parent)
    : QDialog(parent)
    , m_project(project)
{
    setWindowTitle(::tr("Вспомогательные файлы", "Auxiliary files"));
    setMinimumSize(880, 660);
    setSizeGripEnabled(true);

    m_tabs = new QTabWidget;
    m_tabs->addTab(buildSignalPage(), ::tr("Файл сигнала (.sig)", "Signal file (.sig)"));
    m_tabs->addTab(buildEpsPage(), ::tr("Файл распределения (.eps)", "Distribution file (.eps)"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(::tr("Закрыть", "Close"));
    // The Close button has the reject role, so it arrives here as rejected; the dialog has no
    // accepting button.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buttons);

    refreshSignal();
    refreshEps();
    theme::fitToScreen(this);
}

// The row label is created here rather than by the form so that it can be remembered under its
// field. setFieldShown finds it there to hide both halves of the row, and refreshSignal finds it
// there to reword the frequency label.
void FileMakerDialog::addHideableRow(QFormLayout *form, const QString &label, QWidget *field)
{
    auto *rowLabel = new QLabel(label);
    form->addRow(rowLabel, field);
    m_rowLabels.insert(field, rowLabel);
}

void FileMakerDialog::setFieldShown(QWidget *field, bool shown)
{
    field->setVisible(shown);
    // A field added without addHideableRow has no entry, and the lookup then gives null; such a
    // field is shown or hidden on its own.
    if (QLabel *label = m_rowLabels.value(field))
        label->setVisible(shown);
}

// Creates the widgets from top to bottom, then connects the fields as the last step. Their
// starting values are set before that, so no refresh can run while later widgets such as the
// preview or the summary are still null. A new waveform field needs a place in the form, in the
// connection list near the end, in signalFromControls and, if it depends on the kind, in
// refreshSignal.
QWidget *FileMakerDialog::buildSignalPage()
{
    const QString ns = ::tr(" нс", " ns");
    const QString ghz = ::tr(" ГГц", " GHz");

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setContentsMargins(0, 0, 0, 0);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);

    auto *intro = new QLabel(::tr(
        "Файл .sig задаёт падающую волну целиком: ядро берёт из него a(t) и между точками "
        "интерполирует линейно. Так задаются формы, которых в языке нет — гребёнка тонов на всю "
        "полосу за один проход, ЛЧМ, пила, видеоимпульс.",
        "A .sig file defines the whole incident wave: the kernel takes a(t) from it and "
        "interpolates linearly between points. This is how you set waveforms the language lacks "
        "— a comb of tones over the whole band in one pass, a chirp, a sawtooth, a video pulse."));
    intro->setWordWrap(true);
    intro->setProperty("mute", true);
    layout->addWidget(intro);

    auto *openRow = new QHBoxLayout;
    auto *open = new QPushButton(::tr("Открыть готовый .sig…", "Open existing .sig…"));
    open->setObjectName(QStringLiteral("openSig"));
    open->setToolTip(::tr(
        "Прочитать файл обратно: если его писала эта программа, вернётся сама форма со всеми "
        "параметрами; у чужого файла точки лягут в таблицу.",
        "Read a file back: if this program wrote it, the waveform itself returns with all its "
        "parameters; for a foreign file the points go into the table."));
    // clicked carries a bool while openSig takes a path. The lambda drops the bool, and the
    // default empty path makes openSig ask for a file.
    connect(open, &QPushButton::clicked, this, [this] { openSig(); });
    openRow->addWidget(open);
    openRow->addStretch();
    layout->addLayout(openRow);

    m_gallery = new SignalGallery;
    layout->addWidget(m_gallery);

    auto *params = new QWidget;
    params->setObjectName(QStringLiteral("waveParams"));
    auto *form = new QFormLayout(params);
    form->setContentsMargins(0, 0, 0, 0);
    m_amp = doubleField("waveAmp", QString(), 4, 1, -1e6, 1e6, 0.1);
    m_start = doubleField("waveStart", ns, 3, 0, 0, 1e6, 0.1);
    m_duration = doubleField("waveDuration", ns, 3, 40, 1e-4, 1e6, 0.1);
    m_f1 = doubleField("waveF1", ghz, 4, 3, 1e-4, 1e5, 0.1);
    m_f2 = doubleField("waveF2", ghz, 4, 4.8, 1e-4, 1e5, 0.1);
    for (QDoubleSpinBox *f : {m_f1, m_f2})
        stepWithinScale(f);
    // Tones and periods are whole numbers kept in double fields with no decimals, which lets them
    // share the helper and the connection loop; signalFromControls rounds them back to int.
    m_tones = doubleField("waveTones", QString(), 0, 10, 2, 99, 1);
    m_periods = doubleField("wavePeriods", QString(), 0, 1, 1, 100000, 1);
    m_tau = doubleField("waveTau", ns, 4, 0.2, 1e-4, 1e6, 0.05);
    // Rise and fall may be 0, while tau above cannot go below 0.0001 ns.
    m_rise = doubleField("waveRise", ns, 4, 0.05, 0, 1e6, 0.01);
    m_fall = doubleField("waveFall", ns, 4, 0.05, 0, 1e6, 0.01);
    m_formula = new QLineEdit;
    m_formula->setObjectName(QStringLiteral("waveFormula"));
    m_formula->setPlaceholderText(::tr("например exp(-t*t)*sin(2*3.14159265*4*t)",
                                       "e.g. exp(-t*t)*sin(2*3.14159265*4*t)"));
    m_formula->setToolTip(::tr(
        "Переменная одна: t в наносекундах. Понимаются + - * / ^ и функции abs, exp, log, log10, "
        "sqrt, sin, cos, tan, asin, acos, atan, sinh, cosh, tanh.",
        "A single variable: t in nanoseconds. Supported: + - * / ^ and the functions abs, exp, "
        "log, log10, sqrt, sin, cos, tan, asin, acos, atan, sinh, cosh, tanh."));
    form->addRow(::tr("Амплитуда (отн. ед.):", "Amplitude (rel. units):"), m_amp);
    form->addRow(::tr("Начало сигнала:", "Signal start:"), m_start);
    addHideableRow(form, ::tr("Длительность посылки:", "Burst duration:"), m_duration);
    addHideableRow(form, ::tr("Нижняя частота:", "Lower frequency:"), m_f1);
    addHideableRow(form, ::tr("Верхняя частота:", "Upper frequency:"), m_f2);
    addHideableRow(form, ::tr("Тонов в гребёнке:", "Tones in the comb:"), m_tones);
    addHideableRow(form, ::tr("Периодов в посылке:", "Periods in the burst:"), m_periods);
    addHideableRow(form, ::tr("Длительность tau:", "Duration tau:"), m_tau);
    addHideableRow(form, ::tr("Фронт:", "Rise:"), m_rise);
    addHideableRow(form, ::tr("Спад:", "Fall:"), m_fall);
    addHideableRow(form, ::tr("Формула a(t):", "Formula a(t):"), m_formula);
    layout->addWidget(params);

    layout->addWidget(buildPointsGroup());

    auto *task = new QGroupBox(::tr("Под какое задание", "For which task"));
    auto *taskForm = new QFormLayout(task);
    // The step of the project passed in is a starting value that the user may change, and nothing
    // is written back to the project. A step of zero or less counts as not set and becomes 1 mm;
    // the run time below is treated the same way and becomes 40 ns.
    m_sigDelta = doubleField("sigDelta", ::tr(" мм", " mm"), 6,
                             m_project.delta > 0 ? m_project.delta : 1, 1e-4, 1e4, 0.1);
    m_sigDelta->setToolTip(::tr(
        "Шаг сетки DELTA того задания, с которым файл пойдёт в расчёт. Точки пишутся вдвое чаще "
        "шага ядра DELTA/(c*sqrt(2)) — проверено прогоном.",
        "Grid step DELTA of the task the file will be computed with. Points are written twice as "
        "often as the kernel step DELTA/(c*sqrt(2)) — verified by a run."));
    m_sigTime = doubleField("sigTime", ns, 3, m_project.runTime > 0 ? m_project.runTime : 40,
                            0.001, 1e6, 1);
    m_sigName = new QLineEdit(QStringLiteral("signal"));
    m_sigName->setObjectName(QStringLiteral("sigName"));
    m_sigName->setToolTip(::tr(
        "Имя без расширения и без точки: расширение .sig ядро дописывает само, но только если "
        "точки в имени нет.",
        "Name without extension and without a dot: the kernel appends the .sig extension itself, "
        "but only if the name has no dot."));
    taskForm->addRow(::tr("Шаг сетки DELTA:", "Grid step DELTA:"), m_sigDelta);
    taskForm->addRow(::tr("Время счёта TIME:", "Run time TIME:"), m_sigTime);
    taskForm->addRow(::tr("Имя файла:", "File name:"), m_sigName);
    layout->addWidget(task);

    auto *result = new QGroupBox(::tr("Что получится", "Result"));
    auto *resultLayout = new QVBoxLayout(result);
    m_preview = new SignalPreview;
    resultLayout->addWidget(m_preview);
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("sigSummary"));
    m_summary->setProperty("mute", true);
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    resultLayout->addWidget(m_summary);
    m_warnings = new QLabel;
    m_warnings->setObjectName(QStringLiteral("sigWarnings"));
    m_warnings->setWordWrap(true);
    resultLayout->addWidget(m_warnings);
    layout->addWidget(result);

    auto *save = new QPushButton(::tr("Сохранить .sig…", "Save .sig…"));
    save->setProperty("accent", true);
    save->setMinimumHeight(34);
    save->setObjectName(QStringLiteral("saveSig"));
    connect(save, &QPushButton::clicked, this, &FileMakerDialog::saveSig);
    layout->addWidget(save);
    layout->addStretch();

    connect(m_gallery, &SignalGallery::currentChanged, this, &FileMakerDialog::refreshSignal);
    // Any field that feeds the Signal or the sampling step belongs in this list, or the preview
    // and the warnings would lag behind what saveSig writes.
    for (QDoubleSpinBox *field : {m_amp, m_start, m_duration, m_f1, m_f2, m_tones, m_periods, m_tau, m_rise,
                                  m_fall, m_sigDelta, m_sigTime}) {
        connect(field, &QDoubleSpinBox::valueChanged, this, &FileMakerDialog::refreshSignal);
    }
    connect(m_formula, &QLineEdit::textChanged, this, &FileMakerDialog::refreshSignal);

    // The scroll area takes ownership of the page, and through it of the widgets in the page's
    // layouts.
    scroll->setWidget(page);
    return scroll;
}

// Copies every field whatever the kind, so hidden ones come along with the values they last held;
// switching the kind back and forth therefore loses nothing. The table and its tones come from the
// members, not from the table widget, so edits in the widget count once they have reached
// m_points.
tpl::Signal FileMakerDialog::signalFromControls() const
{
    tpl::Signal s;
    s.kind = m_gallery->currentKind();
    s.amp = m_amp->value();
    s.start = m_start->value();
    s.dur = m_duration->value();
    s.f1 = m_f1->value();
    s.f2 = m_f2->value();
    s.tones = qRound(m_tones->value());
    s.periods = qRound(m_periods->value());
    s.width = m_tau->value();
    s.rise = m_rise->value();
    s.fall = m_fall->value();
    s.expr = m_formula->text();
    s.table = m_points;
    s.freqTones = m_freqTones;
    return s;
}

// The result is a fresh task built on each call, separate from m_project, so saving recomputes
// from the fields rather than reusing what the last refresh drew.
tpl::Project FileMakerDialog::projectForSignal() const
{
    tpl::Project p;
    const QString name = m_sigName->text().trimmed();
    // A blank name becomes "signal", so the save dialog has a base name to suggest.
    p.name = name.isEmpty() ? QStringLiteral("signal") : name;
    p.delta = m_sigDelta->value();
    p.runTime = m_sigTime->value();
    p.xMin = 0;
    // The region scales with the grid step but keeps a floor of 10 mm: a 1 mm step gives 100 by 40
    // mm, and a 0.01 mm step gives 10 by 10 mm instead of 1 by 0.4.
    p.xMax = std::max(100 * p.delta, 10.0);
    p.yMin = 0;
    p.yMax = std::max(40 * p.delta, 10.0);

    tpl::Port port;
    port.id = 1;
    port.name = ::tr("вход", "port");
    port.side = 0;
    port.apertureFrom = 0;
    // The port spans the full height of the region, so this has to follow the yMax set above.
    port.apertureTo = p.yMax;
    port.active = true;
    port.signalSource = 1;
    port.signal = signalFromControls();
    p.ports = {port};

    // Not every waveform yields a positive centre frequency; 1 GHz then stands in so that the task
    // still has a usable frequency.
    const double centre = port.signal.centreFrequency();
    p.frequencies = {centre > 0 ? centre : 1.0};
    return p;
}

// Safe to run on each keystroke as far as signals go: it changes visibility, labels and the
// preview but no field value, so it does not set itself off again.
void FileMakerDialog::refreshSignal()
{
    const tpl::Signal s = signalFromControls();
    const tpl::SignalTraits traits = tpl::signalKindTraits(s.kind);

    setFieldShown(m_duration, traits.duration);
    // One field serves three roles: the lower band edge, the carrier or the repetition rate. Its
    // row shows when the kind needs any of them, and the label is reworded below to match.
    setFieldShown(m_f1, traits.band || traits.carrier || traits.repetitionRate);
    setFieldShown(m_f2, traits.band);
    setFieldShown(m_tones, traits.tones);
    setFieldShown(m_periods, traits.periods);
    setFieldShown(m_tau, traits.tau);
    setFieldShown(m_rise, traits.edges);
    setFieldShown(m_fall, traits.edges);
    setFieldShown(m_formula, traits.formula);
    m_pointsGroup->setVisible(traits.table);

    // Band is tested first, so a kind with both a band and a carrier gets the band wording. The
    // last branch also covers kinds that use no frequency at all, where the row is hidden and the
    // text does not matter.
    if (QLabel *label = m_rowLabels.value(m_f1)) {
        if (traits.band)
            label->setText(::tr("Нижняя частота:", "Lower frequency:"));
        else if (traits.carrier)
            label->setText(::tr("Несущая:", "Carrier:"));
        else
            label->setText(::tr("Частота повторения:", "Repetition rate:"));
    }

    // A single point makes no segment to interpolate, so it is treated like an empty table. This
    // check also guards the first() and last() calls in the other branch.
    if (m_points.size() < 2) {
        m_tableInfo->setText(::tr(
            "Точек нет. Наберите их кнопкой «Добавить строку», возьмите готовую форму кнопкой "
            "«Взять из формы» или загрузите два столбца чисел из файла.",
            "No points. Type them in with the “Add row” button, take a ready waveform with the "
            "“Take from waveform” button, or load two columns of numbers from a file."));
    } else {
        QString tones;
        const int n = int(m_freqTones.size());
        // The whole count is shown beside the limit, because m_freqTones keeps all tones that were
        // read and is not shortened here.
        if (n > tpl::kMaxTones) {
            tones = ::tr(" Тонов в строке #FREQ %1 — в файл пойдут первые %2.",
                         " Tones in the #FREQ line: %1 — the first %2 go into the file.")
                        .arg(n)
                        .arg(tpl::kMaxTones);
        } else if (n > 0) {
            tones = ::tr(" Тонов в строке #FREQ: %1.", " Tones in the #FREQ line: %1.").arg(n);
        }
        // The times shown are those of the first and last points in list order, not the smallest
        // and largest; signalWarnings reports times that do not increase.
        m_tableInfo->setText(
            ::tr("%1 точек, %2…%3 нс. Между точками ядро интерполирует линейно; шаг записи файла "
                 "считается отдельно, по шагу сетки.%4",
                 "%1 points, %2…%3 ns. The kernel interpolates linearly between points; the file "
                 "write step is computed separately, from the grid step.%4")
                .arg(QString::number(m_points.size()), g(m_points.first().x(), 6),
                     g(m_points.last().x(), 6), tones));
    }

    const tpl::Project p = projectForSignal();
    const tpl::Port &port = p.ports.first();
    m_preview->setPort(port, p);

    // saveSig calls the same planning function on a task built the same way, so the point count
    // shown here is the one its check will see.
    const tpl::SamplingPlan plan = tpl::samplingPlan(p, port);
    const tpl::SignalBand band = tpl::signalBand(s);
    const double centre = s.centreFrequency();
    QStringList items;
    items.append(::tr("шаг записи %1 нс (шаг ядра %2 нс)", "write step %1 ns (kernel step %2 ns)")
                     .arg(g(plan.sampleStep, 3), g(plan.kernelStep, 3)));
    // The size is an estimate at 24 bytes a point: 1000 points give 24000 bytes, shown as "23.4
    // KB". Widening to 64 bits comes before the multiplication, so the product cannot overflow an
    // int.
    items.append(::tr("точек %1, примерно %2", "%1 points, about %2")
                     .arg(QString::number(plan.pointCount),
                          fileSizeText(std::int64_t(plan.pointCount) * 24)));
    if (band.valid)
        items.append(::tr("полоса %1…%2 ГГц", "band %1…%2 GHz").arg(g(band.low, 4), g(band.high, 4)));
    if (centre > 0)
        items.append(::tr("FREQ согласования %1 ГГц", "matching FREQ %1 GHz").arg(g(centre, 4)));
    items.append(::tr("пик %1", "peak %1").arg(g(s.peakAmplitude(), 4)));
    m_summary->setText(items.join(QStringLiteral(" · ")));

    const QString warnings = signalWarnings(s, plan);
    m_warnings->setText(warnings);
    setTextColour(m_warnings, warnings.isEmpty() ? "" : kAmber);
}

// Gathers independent messages, so several can appear at once, and returns an empty string when
// there is nothing to say; refreshSignal picks the label colour from that. Kind 11 is handled as
// the custom table and kind 10 as the formula. The closing check on the point count leaves out a
// table with fewer than two points, which already has its own message.
QString FileMakerDialog::signalWarnings(const tpl::Signal &s, const tpl::SamplingPlan &plan) const
{
    QStringList out;
    if (plan.clipped)
        out.append(::tr("Сигнал длиннее времени счёта: хвост обрежется.",
                        "The signal is longer than the run time: the tail will be cut off."));
    if (plan.coarsened)
        out.append(::tr("Шаг записи укрупнён, чтобы файл не распух.",
                        "The write step is coarsened so the file does not bloat."));
    if (s.kind == 11) {
        if (s.table.size() < 2) {
            out.append(::tr("Для своей таблицы нужно загрузить точки.",
                            "For a custom table you need to load points."));
        } else {
            for (qsizetype i = 1; i < s.table.size(); ++i) {
                // The negated comparison also catches a NaN time, which a plain "<=" would let
                // through. Only the first bad pair is named, counted from 1: times 0, 1, 1, 0.5
                // stop at i = 2 and report point 3, t = 1.
                if (!(s.table.at(i).x() > s.table.at(i - 1).x())) {
                    out.append(::tr("Время точек растёт не строго (точка %1, t = %2 нс): при "
                                    "равных или убывающих временах волна не определена.",
                                    "The times of the points do not increase strictly (point %1, "
                                    "t = %2 ns): at equal or falling times the wave is undefined.")
                                   .arg(QString::number(i + 1), g(s.table.at(i).x(), 10)));
                    break;
                }
            }
        }
        // These rows come from the dialog's own member, not from the Signal passed in, because a
        // row that is not two numbers has no place among the points.
        if (!m_badRows.isEmpty())
            out.append(::tr("Строки таблицы, где не два числа, не учтены: %1.",
                            "Table rows that are not two numbers are left out: %1.")
                           .arg(numberList(m_badRows)));
    }
    if (s.kind == 10) {
        if (s.expr.trimmed().isEmpty()) {
            out.append(::tr("Введите формулу a(t).", "Enter the formula a(t)."));
        } else {
            const tpl::Formula formula = tpl::signalFormula(s);
            if (!formula.ok) {
                out.append(::tr("Формула a(t) не разбирается — волна выйдет нулевой.",
                                "The formula a(t) cannot be read — the wave would be zero."));
            } else {
                // Parsing and name lookup are separate checks: "sin(x*t)" can be well formed and
                // still use a name other than t, so a formula that parses is also asked for its
                // unknown names.
                const QStringList unknown =
                    formula.unknownNames({{QStringLiteral("t"), 0.0}});
                if (!unknown.isEmpty()) {
                    out.append(::tr("В формуле a(t) есть %1, а известна только t — волна выйдет "
                                    "нулевой.",
                                    "The formula a(t) uses %1, but only t is known — the wave "
                                    "would be zero.")
                                   .arg(unknown.join(QStringLiteral(", "))));
                }
            }
        }
    }
    // Whatever else is said, a file the kernel refuses must be named.
    if (plan.pointCount < 2 && !(s.kind == 11 && s.table.size() < 2))
        out.append(::tr("Сигнал не попадает во время счёта: в файле не будет точек.",
                        "The signal lies outside the run time: the file would have no points."));
    return out.join(QLatin1Char(' '));
}

// The point count and the encoding are checked before the file dialog opens, so the user is not
// asked for a path when there is nothing fit to write. The bytes are complete by then as well, and
// a cancelled dialog leaves the disk untouched.
void FileMakerDialog::saveSig()
{
    const tpl::Project p = projectForSignal();
    const tpl::Port &port = p.ports.first();
    const tpl::SamplingPlan plan = tpl::samplingPlan(p, port);
    // The kernel refuses a file of fewer than two samples.
    if (plan.pointCount < 2) {
        QMessageBox::warning(this, ::tr("Нечего записывать", "Nothing to write"),
                             ::tr("В файле вышло бы точек: %1, а ядру нужно не меньше двух. "
                                  "Задайте форму, которая попадает во время счёта.",
                                  "The file would hold %1 points, and the kernel needs at least "
                                  "two. Set a waveform that lies within the run time.")
                                 .arg(plan.pointCount));
        return;
    }
    // Starts as false so that the test below holds even if the conversion sets the flag on a loss
    // and otherwise leaves it alone.
    bool lossy = false;
    const QByteArray bytes = toCp1251(tpl::writeSigFile(p, port), &lossy);
    if (lossy) {
        QMessageBox::warning(this, ::tr("Не та кодировка", "Wrong encoding"),
                             ::tr("В тексте файла есть символы, которых нет в CP1251. Это дефект "
                                  "программы — сообщите о нём.",
                                  "The file text contains characters that are not in CP1251. "
                                  "This is a program defect — please report it."));
        return;
    }
    const QString path = QFileDialog::getSaveFileName(
        this, ::tr("Сохранить файл сигнала", "Save signal file"), p.name + QStringLiteral(".sig"),
        ::tr("Файл сигнала (*.sig)", "Signal file (*.sig)"));
    // An empty path means the user cancelled, so the method ends without a message.
    if (path.isEmpty())
        return;
    if (!writeChosenFile(path, bytes))
        return;
    // The name quoted to the user comes from the path actually chosen, which may differ from the
    // name field. completeBaseName drops just the last suffix, so pulse.sig is quoted as [pulse].
    const QFileInfo info(path);
    QMessageBox::information(
        this, ::tr("Готово", "Done"),
        ::tr("Файл %1 записан (%2).\n\nЧтобы ядро его нашло, файл должен лежать РЯДОМ с заданием, "
             "а в строке входа на месте амплитуды должно стоять [%3] — без пробела перед скобкой.",
             "File %1 written (%2).\n\nFor the kernel to find it, the file must lie NEXT TO the "
             "task, and the port line must have [%3] in place of the amplitude — with no space "
             "before the bracket.")
            .arg(info.fileName(), fileSizeText(bytes.size()), info.completeBaseName()));
}

// Failure is reported here, so a caller needs only to stop on false, as saveSig does before its
// success message.
bool FileMakerDialog::writeChosenFile(const QString &path, const QByteArray &bytes)
{
    // Written beside and renamed over: a failed write leaves the old file whole.
    QString error;
    if (writeFileBytes(path, bytes, &error))
        return true;
    QMessageBox::warning(this, ::tr("Не записалось", "Write failed"),
                         ::tr("Файл не записан, прежний остался как был.\n\n%1",
                              "The file was not written; the previous one is unchanged.\n\n%1")
                             .arg(error));
    return false;
}

// Only warns: the tone list keeps its full length and still goes whole into signalFromControls.
bool FileMakerDialog::checkToneLimit()
{
    const QString warning = tpl::toneLimitWarning(m_freqTones);
    if (warning.isEmpty())
        return false;
    QMessageBox::warning(this, ::tr("Тонов больше %1", "More than %1 tones").arg(tpl::kMaxTones),
                         warning);
    return true;
}

// Opens, checks the size and then reads, reporting any failure itself. The caller may use *bytes
// only when the result is true, because a read error is noticed after *bytes has been assigned.
bool FileMakerDialog::readUserFile(const QString &path, std::int64_t maxBytes, QByteArray *bytes)
{
    // Returns false so that each failing step can show its reason and leave the method in one
    // statement.
    const auto fail = [this](const QString &reason) {
        QMessageBox::warning(this, ::tr("Не читается", "Cannot read"), reason);
        return false;
    };
    const QFileInfo info(path);
    // A pipe or a device would block the dialog or never end.
    QFile file;
    int64_t size = 0;
    RegularFileFailure failure;
    if (!OpenRegularFile(file, path, &size, &failure))
        return fail(failure.notRegular ? notRegularFileText(path) : qt_error_string(failure.error));
    // Checked before reading, so an oversized file is not loaded into memory; a file of exactly
    // maxBytes is accepted. The read then asks for no more than this size, so a file that grows
    // meanwhile cannot pass the limit.
    if (size > maxBytes) {
        return fail(::tr("Файл %1 занимает %2 — для такого файла это слишком много (предел %3).",
                         "File %1 takes %2 — too much for a file of this kind (the limit is %3).")
                        .arg(info.fileName(), fileSizeText(size), fileSizeText(maxBytes)));
    }
    *bytes = file.read(size);
    // read() returns whatever it got, possibly nothing, so an empty or short array does not by
    // itself show a failure; the error state of the file does.
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    return true;
}
