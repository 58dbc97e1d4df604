/*
 * Builds the scrollable form for a task's name, kernel, domain and frequencies, and carries these
 * values between the widgets and a project. loadFrom fills the form and notes what it loaded in
 * loaded_; readInto writes the form back, consulting loaded_ so that untouched fields can keep the
 * project's own values. User changes leave the page as edited and committed signals. showAdvice
 * then explains the resulting plan and takes its counts from the project, so the project has to
 * hold the form's current state by then.
 */
#include "calculationpage.h"

#include "formwidgets.h"
#include "frequencyplan.h"
#include "language.h"
#include "numberspin.h"
#include "tplnumbers.h"
#include "tplproject.h"
#include "waveform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char *const kRed = "color:#ff6b6b;";
const char *const kMute = "color:#6c7d97;";

// Rich text takes its link colour from the application palette, a dark blue
// that cannot be read on the dark panels: links get the accent colour.
QString accentLinks(QString html)
{
    // Only a tag that starts exactly with "<a href=" is matched, so a link with another attribute
    // first would keep the palette's colour. Literals split between "<a " and "href=" in the
    // source are joined before they get here and do match.
    return html.replace(QLatin1String("<a href="), QLatin1String("<a style=\"color:#34e3c4;\" href="));
}

// The stretch at the end takes the spare width, so the widgets stay together at the left. The
// layout has no parent yet: the form it is added to takes it over and gives the widgets their
// parent.
QHBoxLayout *rowOf(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        row->addWidget(w);
    row->addStretch();
    return row;
}

// "n points" in the noun form n takes, as the subject or as the object of
// a sentence ("посчитает 21 точку").
QString pointCountText(int n, bool object = false)
{
    // Only the Russian singular differs between subject and object; the other forms are the same
    // for both.
    return tpl::pluralText(n, object ? ::tr("точку", "point") : ::tr("точка", "point"), ::tr("точки", "points"),
                           ::tr("точек", "points"));
}

} // namespace

// The signals are connected at the very end, after the defaults are set, so building the page
// announces no edits.
CalculationPage::CalculationPage(QWidget *parent) : QScrollArea(parent)
{
    QVBoxLayout *layout = setUpSectionPage(this);

    const QString mm = ::tr(" мм", " mm");
    taskNameEdit = new QLineEdit(QStringLiteral("task"));
    taskNameEdit->setObjectName(QStringLiteral("taskName"));
    kernelCombo = new QComboBox;
    kernelCombo->setObjectName(QStringLiteral("kernel"));
    // The number beside each text is what the project stores, and loadFrom finds the entry by it.
    // Entries may be reordered or reworded, but their numbers have to stay.
    kernelCombo->addItem(::tr("H-мода — %1", "H-mode — %1").arg(QStringLiteral("plavex_h")), 0);
    kernelCombo->addItem(::tr("X-мода с плазмой — %1", "X-mode with plasma — %1")
                             .arg(QStringLiteral("plavex_x")),
                         1);
    unitCombo = new QComboBox;
    unitCombo->addItem(::tr("миллиметры", "millimeters"), 0);
    unitCombo->addItem(::tr("сантиметры", "centimeters"), 1);
    unitCombo->addItem(::tr("метры", "meters"), 2);

    auto *task = new QGroupBox(::tr("Задание", "Task"));
    auto *taskForm = new QFormLayout(task);
    taskForm->addRow(::tr("Имя файла (.tpl):", "File name (.tpl):"), taskNameEdit);
    taskForm->addRow(::tr("Ядро расчёта:", "Kernel:"), kernelCombo);
    taskForm->addRow(::tr("Единицы на линейке холста:", "Canvas ruler units:"), unitCombo);
    layout->addWidget(task);

    xMinSpin = makeDoubleSpin(mm, 0, -1000000, 1000000);
    xMaxSpin = makeDoubleSpin(mm, 240, -1000000, 1000000);
    xMaxSpin->setObjectName(QStringLiteral("boxXMax"));
    yMinSpin = makeDoubleSpin(mm, 0, -1000000, 1000000);
    yMaxSpin = makeDoubleSpin(mm, 80, -1000000, 1000000);
    yMaxSpin->setObjectName(QStringLiteral("boxYMax"));
    // The lower limit keeps the grid step above zero.
    deltaSpin = makeDoubleSpin(mm, 1, 0.001, 1000);
    deltaSpin->setObjectName(QStringLiteral("delta"));
    // An arrow or a wheel notch never turns a 1 mm grid into a thousand
    // times finer one.
    stepWithinScale(deltaSpin);
    timeSpin = makeDoubleSpin(::tr(" нс", " ns"), 115, 0.001, 1000000);
    timeSpin->setObjectName(QStringLiteral("timeMax"));

    auto *domain = new QGroupBox(::tr("Счётная область", "Computational domain"));
    auto *domainForm = new QFormLayout(domain);
    domainForm->addRow(::tr("X от:", "X from:"), xMinSpin);
    domainForm->addRow(::tr("X до:", "X to:"), xMaxSpin);
    domainForm->addRow(::tr("Y от:", "Y from:"), yMinSpin);
    domainForm->addRow(::tr("Y до:", "Y to:"), yMaxSpin);
    domainForm->addRow(::tr("Шаг сетки DELTA:", "Grid step DELTA:"), deltaSpin);
    domainForm->addRow(::tr("Время счёта:", "Run time:"), timeSpin);
    domainForm->addRow(muteLabel(::tr(
        "Время счёта растёт примерно кубически при уменьшении шага сетки. К этому же шагу "
        "привязывается мышь на холсте.",
        "Run time grows roughly as the cube of the grid step reduction. The mouse on the canvas "
        "snaps to the same step.")));
    layout->addWidget(domain);

    const QString ghz = ::tr(" ГГц", " GHz");
    singleFreqRadio = new QRadioButton(::tr("Одна частота", "Single frequency"));
    singleFreqRadio->setChecked(true);
    freqRangeRadio = new QRadioButton(::tr("Диапазон частот", "Frequency range"));
    freqRangeRadio->setObjectName(QStringLiteral("freqRange"));
    freqListRadio = new QRadioButton(::tr("Список из задания", "List from the task"));
    freqListRadio->setObjectName(QStringLiteral("freqList"));
    // Shown only once loadFrom meets frequencies that form no even range; a new page has no list
    // to offer.
    freqListRadio->setVisible(false);
    freqSpin = makeDoubleSpin(ghz, 4, 0.001, 100000);
    freqStartSpin = makeDoubleSpin(ghz, 3, 0.001, 100000);
    freqStartSpin->setObjectName(QStringLiteral("freqStart"));
    freqEndSpin = makeDoubleSpin(ghz, 5, 0.001, 100000);
    freqEndSpin->setObjectName(QStringLiteral("freqEnd"));
    freqStepSpin = makeDoubleSpin(ghz, 0.1, 0.0001, 100000);
    freqStepSpin->setObjectName(QStringLiteral("freqStep"));
    // stepWithinScale asserts that it is given a NumberSpin, so these fields cannot be plain spin
    // boxes. At 4 GHz an arrow moves the value by 0.1, at 0.1 GHz by 0.01.
    for (QDoubleSpinBox *spin : {freqSpin, freqStartSpin, freqEndSpin, freqStepSpin})
        stepWithinScale(spin);
    freqInfoLabel = muteLabel();
    // Set explicitly because showAdvice escapes the task name for HTML. A text without tags, such
    // as the one for a single frequency, would otherwise be taken for plain text and show an
    // ampersand in the name as its escape.
    freqInfoLabel->setTextFormat(Qt::RichText);
    freqInfoLabel->setObjectName(QStringLiteral("freqInfo"));
    splitCheck = new QCheckBox(::tr("Разложить по нескольким заданиям", "Split into several tasks"));
    perTaskSpin = wholeSpin(1, kMaxTaskFrequencies, ::tr(" частот в задании", " frequencies per task"));
    // wholeSpin switches tracking off. With it on again, typing 25 reports 2 and then 25, so the
    // plan follows the keys.
    perTaskSpin->setKeyboardTracking(true);
    perTaskSpin->setValue(10);
    splitInfoLabel = muteLabel();

    auto *frequency = new QGroupBox(::tr("Частота", "Frequency"));
    auto *frequencyForm = new QFormLayout(frequency);
    // Radio buttons exclude each other among the children of one parent. Adding the row to this
    // form makes all three children of the group box, so they have to stay in the same group.
    frequencyForm->addRow(rowOf({singleFreqRadio, freqRangeRadio, freqListRadio}));
    frequencyForm->addRow(::tr("Частота:", "Frequency:"), freqSpin);
    frequencyForm->addRow(::tr("От:", "From:"), freqStartSpin);
    frequencyForm->addRow(::tr("До:", "To:"), freqEndSpin);
    frequencyForm->addRow(::tr("Шаг:", "Step:"), freqStepSpin);
    frequencyForm->addRow(freqInfoLabel);
    frequencyForm->addRow(rowOf({splitCheck, perTaskSpin}));
    frequencyForm->addRow(splitInfoLabel);
    layout->addWidget(frequency);
    layout->addStretch();

    // Typed fields change the task as they are typed in and complete the
    // change when left; a choice is complete at once.
    connectTypedField(this, taskNameEdit, &QLineEdit::textChanged, &CalculationPage::edited,
                      &CalculationPage::committed);
    for (QComboBox *combo : {kernelCombo, unitCombo}) {
        // Slots run in the order they were connected, so edited goes out before committed and a
        // listener has the new value before it hears that the change is complete.
        connect(combo, &QComboBox::currentIndexChanged, this, &CalculationPage::edited);
        connect(combo, &QComboBox::currentIndexChanged, this, &CalculationPage::committed);
    }
    for (QDoubleSpinBox *spin : {xMinSpin, xMaxSpin, yMinSpin, yMaxSpin, deltaSpin, timeSpin,
                                 freqSpin, freqStartSpin, freqEndSpin, freqStepSpin})
        connectTypedField(this, spin, &QDoubleSpinBox::valueChanged, &CalculationPage::edited,
                          &CalculationPage::committed);
    // The buttons are exclusive: every change toggles the first or the list
    // one (or both, which reads the same form twice).
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{singleFreqRadio, freqListRadio,
                                                                            splitCheck}) {
        connect(button, &QAbstractButton::toggled, this, &CalculationPage::edited);
        connect(button, &QAbstractButton::toggled, this, &CalculationPage::committed);
    }
    connectTypedField(this, perTaskSpin, &QDoubleSpinBox::valueChanged, &CalculationPage::edited,
                      &CalculationPage::committed);
    // The targets in the label's links are command words for onFrequencyInfoLink, not addresses. A
    // new link needs its word handled there.
    connect(freqInfoLabel, &QLabel::linkActivated, this, &CalculationPage::onFrequencyInfoLink);
}

void CalculationPage::readInto(tpl::Project &project) const
{
    // The name needs no loaded counterpart: a line edit returns the text as it is, while a spin
    // box rounds a number to its decimals.
    project.name = taskNameEdit->text();
    project.kernel = kept(kernelCombo, loaded_.kernel);
    project.canvasUnit = kept(unitCombo, loaded_.canvasUnit);
    project.xMin = kept(xMinSpin, loaded_.xMin);
    project.xMax = kept(xMaxSpin, loaded_.xMax);
    project.yMin = kept(yMinSpin, loaded_.yMin);
    project.yMax = kept(yMaxSpin, loaded_.yMax);
    project.delta = kept(deltaSpin, loaded_.delta);
    project.runTime = kept(timeSpin, loaded_.runTime);
    // Before the first load frequencyChoice is null and the test ends there. Otherwise the loaded
    // choice must still be the checked one and all four fields untouched; then the project's exact
    // frequencies are used instead of ones rebuilt from rounded fields.
    const bool frequenciesUntouched =
        loaded_.frequencyChoice && loaded_.frequencyChoice->isChecked() && untouched(freqSpin)
        && untouched(freqStartSpin) && untouched(freqEndSpin) && untouched(freqStepSpin);
    // The order of the cases matters: the loaded frequencies go first, then the single one, then
    // the range. A range with too many frequencies matches no case, so project.frequencies stays
    // as it was and no huge list is built; showAdvice reports it.
    if ((freqListRadio->isChecked() || frequenciesUntouched) && !loaded_.frequencies.isEmpty())
        project.frequencies = loaded_.frequencies;
    else if (singleFreqRadio->isChecked())
        project.frequencies = {freqSpin->value()};
    else if (unplannedFrequencyCount() == 0)
        project.frequencies = frequencyRange(freqStartSpin->value(), freqEndSpin->value(),
                                             freqStepSpin->value());
    project.splitTasks = splitCheck->isChecked();
    // The field holds whole numbers but still returns a double.
    project.freqsPerTask = qRound(perTaskSpin->value());
}

// The signals stay connected here, so edited and committed can go out while the form is partly
// filled and loaded_ still describes the previous project.
void CalculationPage::loadFrom(const tpl::Project &project)
{
    taskNameEdit->setText(project.name);
    // findData returns -1 for a number that has no entry, which leaves the combo box without a
    // choice. loaded_ still records the project's number.
    kernelCombo->setCurrentIndex(kernelCombo->findData(project.kernel));
    unitCombo->setCurrentIndex(unitCombo->findData(project.canvasUnit));
    xMinSpin->setValue(project.xMin);
    xMaxSpin->setValue(project.xMax);
    yMinSpin->setValue(project.yMin);
    yMaxSpin->setValue(project.yMax);
    deltaSpin->setValue(project.delta);
    timeSpin->setValue(project.runTime);

    const QList<double> &f = project.frequencies;
    const bool range = isFrequencyRange(f);
    const bool list = f.size() >= 2 && !range;
    // A project without frequencies ends up here too: the single choice is checked and freqSpin
    // keeps its earlier value, which readInto then writes as the one frequency.
    QRadioButton *choice = singleFreqRadio;
    if (f.size() == 1) {
        freqSpin->setValue(f.first());
    } else if (f.size() >= 2) {
        // A list's span is what a range picked instead starts from.
        const double low = *std::min_element(f.cbegin(), f.cend());
        const double high = *std::max_element(f.cbegin(), f.cend());
        freqStartSpin->setValue(low);
        freqEndSpin->setValue(high);
        // The mean distance between neighbours: 21 values from 3 to 5 GHz have 20 gaps, which
        // gives 0.1. For an uneven list such as 3, 3.5 and 5 it is 1, merely a start for a range.
        // At least two values are certain here, so the divisor is never zero.
        const double step = (high - low) / static_cast<double>(f.size() - 1);
        // Equal values throughout give a step of zero, which is below the field's minimum; the
        // earlier step is kept instead.
        if (step > 0)
            freqStepSpin->setValue(step);
        choice = range ? freqRangeRadio : freqListRadio;
    }
    // The button stays visible when the user picks another choice, so the loaded list can be
    // chosen again until the next load.
    freqListRadio->setVisible(list);
    choice->setChecked(true);
    splitCheck->setChecked(project.splitTasks);
    // This field is not compared with a loaded value: a project asking for 0 per task shows 1, and
    // readInto writes 1 back.
    perTaskSpin->setValue(std::clamp(project.freqsPerTask, 1, kMaxTaskFrequencies));

    // The values are matched by position. Most are plain numbers, so a swapped pair would compile
    // and mix up the fields without a message.
    loaded_ = {project.kernel, project.canvasUnit, project.xMin, project.xMax, project.yMin,
               project.yMax, project.delta, project.runTime, project.frequencies, choice};
    // Comes after the last setter, so that what is remembered is the state the load left in each
    // widget; readInto's later test for untouched fields depends on that.
    remember(kernelCombo);
    remember(unitCombo);
    for (QDoubleSpinBox *spin : {xMinSpin, xMaxSpin, yMinSpin, yMaxSpin, deltaSpin, timeSpin,
                                 freqSpin, freqStartSpin, freqEndSpin, freqStepSpin})
        remember(spin);
}

// With the list chosen all four fields are disabled. The splitting controls are left to
// showAdvice, since they depend on the number of frequencies.
void CalculationPage::updateEnabledStates()
{
    const bool range = freqRangeRadio->isChecked();
    freqSpin->setEnabled(singleFreqRadio->isChecked());
    freqStartSpin->setEnabled(range);
    freqEndSpin->setEnabled(range);
    freqStepSpin->setEnabled(range);
}

double CalculationPage::suggestFrequencyStep() const
{
    // The leading :: is needed: without it the name would find this member, which takes no
    // arguments, and the call would not compile.
    return ::suggestFrequencyStep(freqStartSpin->value(), freqEndSpin->value());
}

// Serves as both a test and a number: zero means the range can be planned or no range is chosen,
// anything else is the count to report. The count is taken without building the list, as the field
// limits allow about a billion frequencies (0.001 to 100000 GHz by 0.0001).
qint64 CalculationPage::unplannedFrequencyCount() const
{
    if (!freqRangeRadio->isChecked())
        return 0;
    const qint64 n = frequencyRangeCount(freqStartSpin->value(), freqEndSpin->value(),
                                         freqStepSpin->value());
    return n > kMaxPlannedFrequencies ? n : 0;
}

void CalculationPage::onFrequencyInfoLink(const QString &link)
{
    if (link == QLatin1String("step")) {
        // A list read from a task has no step: taking one makes it a range.
        freqRangeRadio->setChecked(true);
        // The suggestion is worked out from the start and end fields, which loadFrom has set to a
        // list's span: a list of 3, 3.5 and 5 GHz becomes a range from 3 to 5.
        freqStepSpin->setValue(suggestFrequencyStep());
    } else if (link == QLatin1String("chunk")) {
        splitCheck->setChecked(true);
    }
    // A value set by the program does not count as finished typing, so the end of the change is
    // announced here.
    emit committed();
}

void CalculationPage::holdPageHeight()
{
    // The minimum is only ever raised here, so a shorter advice text does not shrink the page and
    // shift the scroll position. resizeEvent lets go of it. There is no page to hold until the
    // scroll area has been given its widget.
    if (QWidget *page = widget())
        page->setMinimumHeight(std::max(page->minimumHeight(), page->height()));
}

void CalculationPage::resizeEvent(QResizeEvent *event)
{
    // Texts wrap anew in a view of another size: the page takes its own height.
    if (QWidget *page = widget())
        page->setMinimumHeight(0);
    // The base class fits the page to the view in this call, so the minimum has to be released
    // before it.
    QScrollArea::resizeEvent(event);
}

void CalculationPage::showAdvice(const tpl::Project &project)
{
    // Has to come before any text changes, while the page still has its old height.
    holdPageHeight();
    const int n = static_cast<int>(project.frequencies.size());
    const int parts = project.partCount();
    const QString name = project.name.toHtmlEscaped();
    // Removes the red a previous call may have left; the cases that need it set it again.
    freqInfoLabel->setStyleSheet(QString());

    // Tested first because readInto leaves the earlier frequencies in the project when the range
    // is too long. The counts n and parts then describe that earlier plan and must not be shown.
    if (const qint64 asked = unplannedFrequencyCount()) {
        freqInfoLabel->setText(accentLinks(::tr("Частот %1 — столько не спланировать, "
                                                "<a href=\"step\">возьмите шаг крупнее</a>",
                                                "%1 frequencies — too many to plan, "
                                                "<a href=\"step\">take a larger step</a>")
                                               .arg(asked)));
        freqInfoLabel->setStyleSheet(QLatin1String(kRed));
        splitCheck->setEnabled(true);
        perTaskSpin->setEnabled(splitCheck->isChecked());
        splitInfoLabel->clear();
        return;
    }

    // More than one part means the task is already split, and perTaskSpin limits each part to
    // kMaxTaskFrequencies, so only an unsplit task is stopped here.
    if (n > kMaxTaskFrequencies && parts == 1) {
        freqInfoLabel->setText(accentLinks(
            ::tr("<b>Частот %1 — в одно задание больше %2 нельзя</b>: столько не берёт ни файл "
                 ".s, ни диаграмма направленности, ни постобработка. <a href=\"step\">Взять шаг "
                 "%3 ГГц</a> или <a href=\"chunk\">разложить по нескольким заданиям</a>.",
                 "<b>%1 frequencies — no more than %2 fit into one task</b>: neither the .s file, "
                 "nor the radiation pattern, nor post-processing can take more. <a "
                 "href=\"step\">Take step %3 GHz</a> or <a href=\"chunk\">split into several "
                 "tasks</a>.")
                .arg(n)
                .arg(kMaxTaskFrequencies)
                .arg(tpl::formatNumber(suggestFrequencyStep()))));
        freqInfoLabel->setStyleSheet(QLatin1String(kRed));
        splitCheck->setEnabled(true);
        perTaskSpin->setEnabled(splitCheck->isChecked());
        splitInfoLabel->clear();
        return;
    }

    if (n < 2) {
        freqInfoLabel->setText(::tr("Одна частота — один обычный файл %1.tpl без макросов.",
                                    "Single frequency — one ordinary file %1.tpl without macros.")
                                   .arg(name));
        // Only disabled, not unchecked: the user's choice to split is back in force once there are
        // two frequencies or more.
        splitCheck->setEnabled(false);
        perTaskSpin->setEnabled(false);
        if (parts > 1)
            showSplitText(project);
        else
            splitInfoLabel->clear();
        return;
    }

    // The line break at the end belongs to this part, so nothing is left over in front of the main
    // text when there is no list.
    const QString list = freqListRadio->isChecked()
        ? ::tr("Частоты задания — списком: %1 ГГц. Он остаётся, пока вы не выберете одну частоту "
               "или диапазон.<br>",
               "The task's frequencies are a list: %1 GHz. It stays until you pick a single "
               "frequency or a range.<br>")
              .arg(frequencyListText(project.frequencies))
        : QString();
    // The name is filled in last, so a percent sign followed by a digit in it is not taken for a
    // placeholder by a later arg call.
    freqInfoLabel->setText(
        list
        + ::tr("%1, шагов расчёта %2. Получите ДВА файла: %3.tpl и %3_step.h — шаг описан в "
               "них один раз, поэтому рассинхронизировать частоты нечем. Оба класть в одну папку.",
               "%1, %2 run steps. You get TWO files: %3.tpl and %3_step.h — the step is "
               "described in them once, so the frequencies cannot get out of sync. Put both into "
               "the same folder.")
              .arg(pointCountText(n))
              .arg(project.stepCount())
              .arg(name));
    splitCheck->setEnabled(true);
    perTaskSpin->setEnabled(splitCheck->isChecked());
    if (parts > 1) {
        showSplitText(project);
    } else {
        // The count is the object of the Russian verb here, hence the second argument: 21 reads
        // "21 точку".
        splitInfoLabel->setText(::tr("Все %1 посчитает одно задание за один запуск.",
                                     "All %1 are computed by one task in a single run.")
                                    .arg(pointCountText(n, true)));
        splitInfoLabel->setStyleSheet(QLatin1String(kMute));
    }
}

void CalculationPage::showSplitText(const tpl::Project &project)
{
    const QString tasks = tpl::pluralText(project.partCount(), ::tr("задание", "task"),
                                          ::tr("задания", "tasks"), ::tr("заданий", "tasks"));
    // The Russian singular is in the dative because it follows "по" in the sentence below. The
    // number is the setting for a task, not a count taken from its file.
    const QString each = tpl::pluralText(project.freqsPerTask, ::tr("частоте", "frequency"),
                                         ::tr("частоты", "frequencies"),
                                         ::tr("частот", "frequencies"));
    // One arg call with all three strings fills the places in a single pass, so a task name
    // containing %3 stays as typed. Chained calls would replace it with the next text.
    splitInfoLabel->setText(
        ::tr("Выйдет %1: %2_001.tpl и далее, по %3 в каждом, плюс пакетные файлы %2_run.bat и "
             "%2_run.sh для прогона всей пачки. У каждого задания свой .s: мешать точки разных "
             "файлов нельзя, да и считать их можно одновременно.",
             "This gives %1: %2_001.tpl and onward, %3 each, plus batch files %2_run.bat and "
             "%2_run.sh to run the whole set. Each task has its own .s: points of different files "
             "must not be mixed, and they can also be run simultaneously.")
            .arg(tasks, project.name, each));
    splitInfoLabel->setStyleSheet(QLatin1String(kMute));
}
