/*
 * Builds the form that chooses what a run writes, and moves its values to and from a tpl::Project.
 * loadFrom fills the fields and keeps the four window times in loaded_, and readInto hands those
 * exact numbers back for fields that were not edited. When a window is fitted to the run time,
 * showFittedWindows replaces the field's value and its loaded_ number together, without signals.
 * The advice methods read the project rather than the widgets, so the project has to be up to date
 * before they are called.
 */
#include "outputpage.h"

#include "formwidgets.h"
#include "language.h"
#include "memoryestimate.h"
#include "numberspin.h"
#include "tplnumbers.h"
#include "outputwindows.h"
#include "tplproject.h"
#include "waveform.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// 2 x 1024 x 1024 x 1024 bytes, kept as a double because it is compared with a sum of estimates
// held in a double.
constexpr double k2GiB = 2147483648.0;

// The window times share one range, 0 to 1000000 ns. A spin box clamps what is set outside its
// range, one reason why the page keeps the project's own numbers beside the fields.
QDoubleSpinBox *timeSpin(double value)
{
    return makeDoubleSpin(::tr(" нс", " ns"), value, 0, 1000000);
}

// Shows a value the fit chose without announcing an edit; the field then
// hands back that value exactly until it is edited. What was typed and is
// fitted back to the value from before the edit changes nothing, and the
// field says why.
void showQuietly(QDoubleSpinBox *spin, double value, double &loaded, double before, const QString &why)
{
    // Has to be worked out before setValue, which overwrites what was typed. With 100 before the
    // edit, 500 typed and 100 chosen by the fit, the field falls back to 100 and explains itself.
    // Had the fit chosen 90, the value would differ from the one before the edit and nothing would
    // be said here.
    const bool typedBack = !untouched(spin) && spin->value() != value && value == before;
    {
        // Without the blocker valueChanged would raise `edited`, and the fit would look like
        // typing. Its scope ends before the remark below, so the field can signal again by then.
        const QSignalBlocker blocker(spin);
        spin->setValue(value);
    }
    // The stored number and the remembered field state move together. If the number stayed behind,
    // readInto would hand the value from before the fit back to the project.
    loaded = value;
    remember(spin);
    if (typedBack)
        if (auto *field = qobject_cast<NumberSpin *>(spin))
            field->tellKept(why);
}

// Says under a window that the fit to the run time changed it.
QLabel *fitNoteLabel(const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color:#e3b341;"));
    // Stays out of sight until showFitNotes has a fit to report.
    label->setVisible(false);
    return label;
}

// Gives "100…110" without a unit, because the sentences it goes into add the unit themselves.
QString windowText(double from, double to)
{
    return QStringLiteral("%1…%2").arg(tpl::formatNumber(from), tpl::formatNumber(to));
}

} // namespace

// Adds the groups from top to bottom and connects the signals last, so the starting values set on
// the way raise neither `edited` nor `committed`. The layouts give the widgets their parents, so
// nothing has to be deleted by hand.
OutputPage::OutputPage(QWidget *parent) : QScrollArea(parent)
{
    QVBoxLayout *layout = setUpSectionPage(this);
    const QString fileName = ::tr("Имя файла:", "File name:");

    signalFileEdit = new QLineEdit(QStringLiteral("signal"));
    signalFileEdit->setObjectName(QStringLiteral("signalFile"));
    auto *portSignals = new QGroupBox(::tr("Сигналы на портах (UMXSIG)", "Port signals (UMXSIG)"));
    auto *signalsForm = new QFormLayout(portSignals);
    signalsForm->addRow(fileName, signalFileEdit);
    signalsForm->addRow(muteLabel(::tr(
        "Расширение ядро добавит само — точку в имени не ставьте. Этот файл пишется всегда.",
        "The kernel adds the extension itself — do not put a dot in the name. This file is "
        "always written.")));
    layout->addWidget(portSignals);

    topologyCheck = new QCheckBox(::tr("Выгружать топологию (файл .tt)", "Export topology (.tt file)"));
    topologyCheck->setChecked(true);
    auto *topology = new QGroupBox(::tr("Топология для UmxFlux", "Topology for UmxFlux"));
    auto *topologyBox = new QVBoxLayout(topology);
    topologyBox->addWidget(topologyCheck);
    topologyBox->addWidget(muteLabel(::tr(
        "Пишется один раз при инициализации и почти ничего не стоит — выключать её обычно "
        "незачем.",
        "Written once at initialization and costs almost nothing — there is usually no reason "
        "to turn it off.")));
    layout->addWidget(topology);

    fieldsCheck = new QCheckBox(::tr("Выгружать поля (файлы .ex, .ey, .hz)",
                                     "Export fields (.ex, .ey, .hz files)"));
    // Both radio buttons end up with the same group box as parent, which makes them exclude each
    // other without a button group. Moving one into another container would break that.
    fieldsFirstRadio = new QRadioButton(::tr("только на первом шаге", "only at the first step"));
    fieldsFirstRadio->setChecked(true);
    fieldsAllRadio = new QRadioButton(::tr("на всех шагах расчёта", "at all run steps"));
    fieldsInfoLabel = new QLabel;
    fieldsInfoLabel->setWordWrap(true);
    auto *fields = new QGroupBox(::tr("Мгновенные поля для UmxFlux", "Instantaneous fields for UmxFlux"));
    auto *fieldsBox = new QVBoxLayout(fields);
    fieldsBox->addWidget(fieldsCheck);
    auto *when = new QHBoxLayout;
    // The indent shows that the two choices belong to the checkbox above them.
    when->setContentsMargins(22, 0, 0, 0);
    when->addWidget(fieldsFirstRadio);
    when->addWidget(fieldsAllRadio);
    when->addStretch();
    fieldsBox->addLayout(when);
    fieldsBox->addWidget(fieldsInfoLabel);
    layout->addWidget(fields);

    sMatrixCheck = new QCheckBox(::tr("Снимать S-матрицу (файл .s)", "Record the S-matrix (.s file)"));
    sMatrixCheck->setObjectName(QStringLiteral("sMatrixOn"));
    sMatrixCheck->setChecked(true);
    sMatrixFileEdit = new QLineEdit(QStringLiteral("smatrix"));
    sMatrixFileEdit->setObjectName(QStringLiteral("sMatrixFile"));
    limitWindowCheck = new QCheckBox(::tr("Ограничить окно (вход с файлом сигнала)",
                                          "Limit the window (port with a signal file)"));
    limitWindowCheck->setObjectName(QStringLiteral("sMatrixLimitWideband"));
    limitWindowCheck->setToolTip(::tr(
        "У входа с файлом сигнала ядро считает S-матрицу по всей полосе, и по умолчанию окно — "
        "весь счёт, от 0 до TIME. Ограничить его стоит, когда отклик в начале счёта не нужен.",
        "For a port with a signal file the kernel computes the S-matrix over the whole band, and "
        "by default the window is the whole run, from 0 to TIME. Limit it when the response at "
        "the start of the run is not needed."));
    sFromSpin = timeSpin(100);
    sToSpin = timeSpin(110);
    auto *sMatrix = new QGroupBox(::tr("Матрица рассеяния (UMXSMAT)", "Scattering matrix (UMXSMAT)"));
    auto *sMatrixForm = new QFormLayout(sMatrix);
    sMatrixForm->addRow(sMatrixCheck);
    sMatrixForm->addRow(fileName, sMatrixFileEdit);
    sMatrixForm->addRow(limitWindowCheck);
    sMatrixForm->addRow(::tr("Окно снятия от:", "Recording window from:"), sFromSpin);
    sMatrixForm->addRow(::tr("Окно снятия до:", "Recording window to:"), sToSpin);
    sMatrixFitNote = fitNoteLabel(QStringLiteral("sMatrixFitNote"));
    sMatrixForm->addRow(sMatrixFitNote);
    sMatrixForm->addRow(muteLabel(::tr(
        "Файл .s ДОПИСЫВАЕТСЯ, а не перезаписывается — удаляйте его перед прогоном.",
        "The .s file is APPENDED, not overwritten — delete it before the run.")));
    layout->addWidget(sMatrix);

    patternCheck = new QCheckBox(::tr("Считать диаграмму направленности", "Compute the radiation pattern"));
    patternFileEdit = new QLineEdit(QStringLiteral("pattern"));
    patternFromSpin = timeSpin(100);
    patternToSpin = timeSpin(110);
    patternInfoLabel = new QLabel;
    patternInfoLabel->setObjectName(QStringLiteral("patternInfo"));
    patternInfoLabel->setWordWrap(true);
    // The advice holds the typed file name and a placeholder in angle brackets, which rich text
    // could take for a tag and swallow.
    patternInfoLabel->setTextFormat(Qt::PlainText);
    auto *pattern = new QGroupBox(::tr("Диаграмма направленности (UMX_PAT)", "Radiation pattern (UMX_PAT)"));
    auto *patternForm = new QFormLayout(pattern);
    patternForm->addRow(patternCheck);
    patternForm->addRow(fileName, patternFileEdit);
    patternForm->addRow(::tr("Окно накопления от:", "Accumulation window from:"), patternFromSpin);
    patternForm->addRow(::tr("Окно накопления до:", "Accumulation window to:"), patternToSpin);
    patternFitNote = fitNoteLabel(QStringLiteral("patternFitNote"));
    patternForm->addRow(patternFitNote);
    QLabel *produces = muteLabel(::tr("Даёт файлы .AMP, .FAZ и .DAT.", "Produces .AMP, .FAZ and .DAT files."));
    produces->setWordWrap(false);
    patternForm->addRow(produces);
    patternForm->addRow(patternInfoLabel);
    layout->addWidget(pattern);

    timingCheck = new QCheckBox(::tr("Замерить время расчёта (ключ /Time)", "Measure the run time (/Time key)"));
    auto *timing = new QGroupBox(::tr("Время расчёта", "Run time"));
    auto *timingForm = new QFormLayout(timing);
    timingForm->addRow(timingCheck);
    QLabel *report = muteLabel(::tr(
        "Ядро напишет отчёт по фазам счёта в файл <задание>.timing_*.txt рядом с заданием. В "
        "самом задании ключа нет — он добавляется в строку запуска, поэтому файл .tpl от этой "
        "галочки не меняется.",
        "The kernel will write a report on the run phases to <task>.timing_*.txt next to the "
        "task. The task itself has no such key — it is added to the launch command, so the .tpl "
        "file does not change with this checkbox."));
    // "<task>" is a placeholder, not a tag.
    report->setTextFormat(Qt::PlainText);
    timingForm->addRow(report);
    layout->addWidget(timing);
    layout->addStretch();

    // Typed fields change the task as they are typed in and complete the
    // change when left; a box is complete at once.
    for (QLineEdit *edit : {signalFileEdit, sMatrixFileEdit, patternFileEdit})
        connectTypedField(this, edit, &QLineEdit::textChanged, &OutputPage::edited, &OutputPage::committed);
    // One radio button of the pair is enough: whichever is picked, the first one toggles, and
    // connecting both would announce a single choice twice. The list type is spelled out because
    // check boxes and radio buttons have no common type the compiler could deduce.
    for (QAbstractButton *box : std::initializer_list<QAbstractButton *>{
             topologyCheck, sMatrixCheck, limitWindowCheck, patternCheck, timingCheck, fieldsCheck,
             fieldsFirstRadio}) {
        // Qt runs connections in the order they were made, so `edited` goes out before
        // `committed`. Swapping the two lines would reverse that for the boxes.
        connect(box, &QAbstractButton::toggled, this, &OutputPage::edited);
        connect(box, &QAbstractButton::toggled, this, &OutputPage::committed);
    }
    for (QDoubleSpinBox *spin : {sFromSpin, sToSpin, patternFromSpin, patternToSpin})
        connectTypedField(this, spin, &QDoubleSpinBox::valueChanged, &OutputPage::edited,
                          &OutputPage::committed);
}

// Copies the disabled fields too, so a file name or a window outlives its output being switched
// off and is there again when it is switched on.
void OutputPage::readInto(tpl::Project &project) const
{
    project.signalFile = signalFileEdit->text();
    project.topology = topologyCheck->isChecked();
    // 0 is no export, 1 the first step and 2 all steps. With the box off the result is 0 even if
    // "all steps" is picked, so the project does not carry that choice while the export is off.
    project.fieldExport = fieldsCheck->isChecked() ? (fieldsAllRadio->isChecked() ? 2 : 1) : 0;
    project.sMatrixOn = sMatrixCheck->isChecked();
    project.sMatrixFile = sMatrixFileEdit->text();
    // An untouched field returns the number it was loaded with, not the one it shows, which may be
    // rounded or clamped. Opening a task and reading it back therefore does not shift its windows.
    project.sMatrixFrom = kept(sFromSpin, loaded_.sFrom);
    project.sMatrixTo = kept(sToSpin, loaded_.sTo);
    project.sMatrixLimitWideband = limitWindowCheck->isChecked();
    project.patternOn = patternCheck->isChecked();
    project.patternFile = patternFileEdit->text();
    project.patternFrom = kept(patternFromSpin, loaded_.patternFrom);
    project.patternTo = kept(patternToSpin, loaded_.patternTo);
    project.timeKey = timingCheck->isChecked();
}

// Fills the widgets first and takes the snapshot of the window times last. The fields' signals are
// not blocked here, so a caller that must not react to a half-filled form has to block the page's
// signals around the call.
void OutputPage::loadFrom(const tpl::Project &project)
{
    signalFileEdit->setText(project.signalFile);
    topologyCheck->setChecked(project.topology);
    fieldsCheck->setChecked(project.fieldExport != 0);
    // A value other than 2 selects the first step, 0 included, so the choice is already sensible
    // when the user turns the export on.
    if (project.fieldExport == 2)
        fieldsAllRadio->setChecked(true);
    else
        fieldsFirstRadio->setChecked(true);
    sMatrixCheck->setChecked(project.sMatrixOn);
    sMatrixFileEdit->setText(project.sMatrixFile);
    sFromSpin->setValue(project.sMatrixFrom);
    sToSpin->setValue(project.sMatrixTo);
    limitWindowCheck->setChecked(project.sMatrixLimitWideband);
    patternCheck->setChecked(project.patternOn);
    patternFileEdit->setText(project.patternFile);
    patternFromSpin->setValue(project.patternFrom);
    patternToSpin->setValue(project.patternTo);
    timingCheck->setChecked(project.timeKey);
    // The values are matched by position, so their order has to follow the members of loaded_.
    // They are numbers of one kind, and a swapped pair would still compile.
    loaded_ = {project.sMatrixFrom, project.sMatrixTo, project.patternFrom, project.patternTo};
    // Comes after the setValue calls: the state remembered here is what later tells an edited
    // field from an untouched one, so remembering earlier would make the load itself count as an
    // edit.
    for (QDoubleSpinBox *spin : {sFromSpin, sToSpin, patternFromSpin, patternToSpin})
        remember(spin);
}

// Takes the switches from the widgets but the kind of port from the project, so it has to run
// again when either changes. Disabling a field leaves its value as it is.
void OutputPage::updateEnabledStates(const tpl::Project &project)
{
    const bool fields = fieldsCheck->isChecked();
    fieldsFirstRadio->setEnabled(fields);
    fieldsAllRadio->setEnabled(fields);

    const bool s = sMatrixCheck->isChecked();
    const bool wideband = project.hasSignalFiles();
    // Hiding the box does not clear its check mark, so the condition below ignores it unless the
    // project has signal files. With the S-matrix on, a signal file and no limit, the window
    // fields are disabled; ticking the limit enables them, and without a signal file they are
    // enabled regardless of it.
    limitWindowCheck->setVisible(wideband);
    limitWindowCheck->setEnabled(s);
    sMatrixFileEdit->setEnabled(s);
    // A port fed from a file records over the whole run unless limited.
    const bool window = s && (!wideband || limitWindowCheck->isChecked());
    sFromSpin->setEnabled(window);
    sToSpin->setEnabled(window);

    const bool pattern = patternCheck->isChecked();
    patternFileEdit->setEnabled(pattern);
    patternFromSpin->setEnabled(pattern);
    patternToSpin->setEnabled(pattern);
}

// Expects the fitted values in `project` and those from before the user's edit in `before`. A
// window whose flag in `fit` is not set keeps its fields as they are, typed digits included.
void OutputPage::showFittedWindows(const tpl::Project &project, OutputWindowsFit fit, const tpl::Project &before)
{
    const QString runTime = tpl::formatNumber(project.runTime);
    if (fit.sMatrix) {
        const QString why = ::tr("Окно снятия кончается позже своего начала и не позже конца счёта, %1 нс.",
                                 "The recording window ends after its start and no later than the end of the "
                                 "run, %1 ns.")
                                .arg(runTime);
        // The two ends are handled separately: if only the end of the window was typed and put
        // back, only that field gives the reason.
        showQuietly(sFromSpin, project.sMatrixFrom, loaded_.sFrom, before.sMatrixFrom, why);
        showQuietly(sToSpin, project.sMatrixTo, loaded_.sTo, before.sMatrixTo, why);
    }
    if (fit.pattern) {
        const QString why = ::tr("Окно накопления кончается позже своего начала и не позже конца счёта, %1 нс, "
                                 "на целом числе периодов.",
                                 "The accumulation window ends after its start and no later than the end of "
                                 "the run, %1 ns, on a whole number of periods.")
                                .arg(runTime);
        showQuietly(patternFromSpin, project.patternFrom, loaded_.patternFrom, before.patternFrom, why);
        showQuietly(patternToSpin, project.patternTo, loaded_.patternTo, before.patternTo, why);
    }
}

// Shows or removes both notes on each call. The old window and the run time come from the note and
// the new window from the project, so the project must already be fitted. A window of 100…110
// fitted to 95…105 reads as "it was 100…110 ns, it is now 95…105 ns".
void OutputPage::showFitNotes(const OutputFitNotes &notes, const tpl::Project &project)
{
    const auto show = [](QLabel *label, const WindowFitNote &note, const QString &text, double from, double to) {
        // One arg() call fills the three places in a single pass. A note that is not shown also
        // loses its text, so no outdated window stays in the hidden label.
        label->setText(note.shown ? text.arg(tpl::formatNumber(note.runTime), windowText(note.userFrom, note.userTo),
                                             windowText(from, to))
                                  : QString());
        label->setVisible(note.shown);
    };
    show(sMatrixFitNote, notes.sMatrix,
         ::tr("Окно снятия подогнано под время счёта %1 нс: было %2 нс, стало %3 нс.",
              "The recording window was fitted to the run time of %1 ns: it was %2 ns, it is now %3 ns."),
         project.sMatrixFrom, project.sMatrixTo);
    show(patternFitNote, notes.pattern,
         ::tr("Окно накопления подогнано под время счёта %1 нс: было %2 нс, стало %3 нс.",
              "The accumulation window was fitted to the run time of %1 ns: it was %2 ns, it is now %3 ns."),
         project.patternFrom, project.patternTo);
}

// Tells how much memory the run needs, and for a signal with several tones also what files to
// expect. The text is put together from parts: the need itself, then the tone limit, then the 2 GB
// remark.
void OutputPage::showPatternAdvice(const tpl::Project &project)
{
    // Without a pattern there is nothing to advise, and the estimate is not computed.
    if (!project.patternOn) {
        patternInfoLabel->clear();
        return;
    }
    // Whatever this computer has free: the task may run on another.
    const tpl::MemoryEstimate e = tpl::estimateKernelMemory(project, 0);
    const double total = e.kernelBytes + e.patternBytes;
    const QString grid = tpl::formatByteSize(e.kernelBytes);
    const QString pat = tpl::formatByteSize(e.patternBytes);
    QString text;
    // With fewer than two tones the file naming per frequency does not matter, so the short text
    // is enough.
    if (e.patternTones < 2) {
        text = ::tr("Памяти понадобится около %1: сетка %2, накопление ДН %3.",
                    "About %1 of memory will be needed: grid %2, pattern accumulation %3.")
                   .arg(tpl::formatByteSize(total), grid, pat);
    } else {
        // Russian needs three forms, for counts like 1, 2 and 5; English repeats its plural to
        // fill the third.
        const QString tones = tpl::pluralText(e.patternTones, ::tr("частоту", "frequency"),
                                              ::tr("частоты", "frequencies"),
                                              ::tr("частот", "frequencies"));
        // The values go into one arg() call on purpose: in a chain of calls a typed file name
        // containing something like %3 would be taken for a placeholder by the next call.
        text = ::tr("Сигнал из файла несёт %1 — диаграмма копится на каждой сразу, по краю "
                    "области, и выйдет файлом %2_<МГц>MHz.DAT на частоту. Памяти понадобится "
                    "около %3: сетка %4, накопление ДН %5.",
                    "The signal from the file carries %1 — the pattern is accumulated on all of "
                    "them at once, along the domain edge, and comes out as a file "
                    "%2_<MHz>MHz.DAT per frequency. About %3 of memory will be needed: grid %4, "
                    "pattern accumulation %5.")
                   .arg(tones, project.patternFile, tpl::formatByteSize(total), grid, pat);
        // Compares the number of tones in the signal, not the number the pattern is accumulated
        // on. Each arg() replaces all places with the lowest number left, so the limit is passed
        // once although %2 appears twice.
        if (e.maxTones > tpl::kMaxTones)
            text += ::tr(" Тонов в сигнале %1, а пакет берёт не больше %2: диаграммы будут по "
                         "первым %2, остальные отброшены.",
                         " The signal has %1 tones, but the package takes no more than %2: "
                         "patterns will be for the first %2, the rest are dropped.")
                        .arg(e.maxTones)
                        .arg(tpl::kMaxTones);
    }
    // The limit applies to the sum and includes the exact value: a grid of 1.5 GiB and a pattern
    // of 0.5 GiB bring up the remark, though neither would alone.
    if (total >= k2GiB)
        text += ::tr(" Это больше 2 ГБ: 32-разрядное ядро столько не возьмёт, и на машине должно "
                     "быть свободно не меньше.",
                     " This is more than 2 GB: a 32-bit kernel cannot take that much, and the "
                     "machine must have at least as much free.");
    patternInfoLabel->setText(text);
    // Repeats the conditions of the two remarks above, so a changed limit has to be changed in
    // both places. The colour is set in either case because the label would otherwise stay amber
    // after the need has dropped.
    const bool amber = total >= k2GiB || e.maxTones > tpl::kMaxTones;
    patternInfoLabel->setStyleSheet(amber ? QStringLiteral("color:#e3b341;")
                                          : QStringLiteral("color:#6c7d97;"));
}

// Explains the cost of the export choice, using the same codes 0, 1 and 2 that readInto stores.
// Each of these cases sets the text and the colour together, since the label keeps whatever the
// previous call gave it.
void OutputPage::showFieldAdvice(const tpl::Project &project)
{
    switch (project.fieldExport) {
    case 0:
        fieldsInfoLabel->setText(::tr("Быстро. Смотреть поля в UmxFlux будет нечем.",
                                      "Fast. There will be nothing to view in UmxFlux."));
        fieldsInfoLabel->setStyleSheet(QStringLiteral("color:#6c7d97;"));
        break;
    case 1:
        fieldsInfoLabel->setText(::tr("Разумный выбор для диапазона: первый шаг запишется "
                                      "отдельно, остальные пойдут быстро.",
                                      "A sensible choice for a range: the first step is written "
                                      "separately, the rest run fast."));
        fieldsInfoLabel->setStyleSheet(QStringLiteral("color:#6c7d97;"));
        break;
    case 2:
        fieldsInfoLabel->setText(::tr("Очень долго: ядро переписывает всю сетку на каждом такте "
                                      "счёта.",
                                      "Very slow: the kernel rewrites the whole grid at every "
                                      "time step."));
        fieldsInfoLabel->setStyleSheet(QStringLiteral("color:#e3b341;"));
        break;
    // A code outside 0 to 2 leaves the previous advice and its colour in place.
    default:
        break;
    }
}
