/*
 * Finds the video cards, tests them in the background and lets the user choose whether and on
 * which card to calculate. A check runs as a chain: startCheck sends the inventory to a worker
 * thread, onInventoryReady shows the cards found and starts the self-tests, and onTestsReady
 * closes the check and picks a card. The stages share report_, while busy_ and testsDone_ decide
 * what the controls and usableDevices offer. The table and the card list follow each other's
 * selection through settings_.device. Choices stay in memory until accept saves and applies them.
 */
#include "computedialog.h"

#include "umxi18n.h"
#include "umxselftest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using namespace umxcompute;

namespace {

// Null means the real function. Each stage reads its pointer when it starts, and the constructor
// already starts a check, so a replacement must be set before the dialog is created.
ComputeDialog::InventoryFunction g_inventory = nullptr;
ComputeDialog::SelfTestFunction g_selfTests = nullptr;

const char* const kGreen = "#5ce08a";
const char* const kRed = "#ff6b6b";

// The selectors match the object names set in the constructor, so renaming a widget there without
// changing this text loses its style. Colours used twice, such as %3, are filled by one argument.
QString dialogStyleSheet()
{
    return QStringLiteral(
               "QDialog#ComputeDialog, QDialog#ComputeDialog QWidget { font-family: 'Inter', 'Segoe UI', "
               "'DejaVu Sans', sans-serif; font-size: 9pt; }"
               "QLabel#umxComputeTitle { font-size: 12pt; font-weight: 700; color: %1; }"
               "QLabel#umxComputeStatus, QLabel#umxComputeNote, QLabel#umxComputeLast { color: %2; }"
               "QLabel#umxComputeDiag { background: rgba(255, 107, 107, 0.08); border: 1px solid %4; "
               "border-radius: 10px; padding: 8px 10px; }"
               "QLabel#umxComputeDetails { background: %3; border: 1px solid %5; border-radius: 10px; "
               "padding: 8px 10px; }"
               "QScrollArea#umxComputeDetailsScroll, QScrollArea#umxComputeDetailsScroll > QWidget > QWidget "
               "{ background: transparent; }"
               "QProgressBar#umxComputeBusy { background: %3; border: none; border-radius: 2px; "
               "min-height: 4px; max-height: 4px; }"
               "QProgressBar#umxComputeBusy::chunk { background: %6; border-radius: 2px; }"
               "QTreeWidget#umxComputeTable { font-size: 9pt; }")
        .arg(QStringLiteral("#e7eef7"), QStringLiteral("#9fb0c8"), QStringLiteral("#131a28"),
             QStringLiteral("#ff6b6b"), QStringLiteral("#243049"), QStringLiteral("#34e3c4"));
}

} // namespace

// The replacements hold for the whole process, not for one dialog. Passing null for either brings
// back the real function.
void ComputeDialog::setCheckFunctionsForTest(InventoryFunction inventory, SelfTestFunction selfTests)
{
    g_inventory = inventory;
    g_selfTests = selfTests;
}

// Builds the widgets, connects them, applies the loaded settings and only then starts the first
// check, because the check's methods touch nearly all of these widgets.
ComputeDialog::ComputeDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ComputeDialog"));
    setWindowTitle(QStringLiteral("Compute"));
    setStyleSheet(dialogStyleSheet());
    settings_ = loadSettings();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Calculation on the video card"), this);
    title->setObjectName(QStringLiteral("umxComputeTitle"));
    layout->addWidget(title);
    auto* statusRow = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("umxComputeStatus"));
    status_->setTextFormat(Qt::RichText);
    statusRow->addWidget(status_, 1);
    layout->addLayout(statusRow);
    busyBar_ = new QProgressBar(this);
    busyBar_->setObjectName(QStringLiteral("umxComputeBusy"));
    // An empty range makes the bar a moving busy indicator, since the length of a check is not
    // known.
    busyBar_->setRange(0, 0);
    busyBar_->setTextVisible(false);
    layout->addWidget(busyBar_);
    diagnosis_ = new QLabel(this);
    diagnosis_->setObjectName(QStringLiteral("umxComputeDiag"));
    diagnosis_->setWordWrap(true);
    diagnosis_->setTextFormat(Qt::RichText);
    // The diagnosis can hold links to driver pages, which open in the system's browser and not
    // inside the label.
    diagnosis_->setOpenExternalLinks(true);
    diagnosis_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    diagnosis_->hide();
    layout->addWidget(diagnosis_);

    table_ = new QTreeWidget(this);
    table_->setObjectName(QStringLiteral("umxComputeTable"));
    table_->setColumnCount(5);
    table_->setHeaderLabels({QStringLiteral("Video card"), QStringLiteral("Memory"), QStringLiteral("Double precision"),
                             QStringLiteral("Self-test"), QStringLiteral("Driver")});
    table_->setRootIsDecorated(false);
    table_->setItemsExpandable(false);
    table_->setUniformRowHeights(true);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setIconSize(QSize(16, 16));
    QHeaderView* header = table_->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 5; ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    layout->addWidget(table_);

    auto* detailsScroll = new QScrollArea(this);
    detailsScroll->setObjectName(QStringLiteral("umxComputeDetailsScroll"));
    detailsScroll->setFrameShape(QFrame::NoFrame);
    detailsScroll->setWidgetResizable(true);
    detailsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget below hands it over to the scroll area, which
    // then owns it.
    details_ = new QLabel;
    details_->setObjectName(QStringLiteral("umxComputeDetails"));
    details_->setWordWrap(true);
    details_->setTextFormat(Qt::RichText);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details_->setMinimumHeight(120);
    details_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    detailsScroll->setWidget(details_);
    layout->addWidget(detailsScroll, 1);

    useGpu_ = new QCheckBox(QStringLiteral("Use the video card for calculations"), this);
    layout->addWidget(useGpu_);
    auto* cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(22, 0, 0, 0);
    cardLabel_ = new QLabel(QStringLiteral("Video card:"), this);
    cards_ = new QComboBox(this);
    cards_->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    cardRow->addWidget(cardLabel_);
    cardRow->addWidget(cards_);
    cardRow->addStretch();
    layout->addLayout(cardRow);
    auto* note = new QLabel(
        QStringLiteral("The program decides for each task by itself: small grids and tasks that do not fit into the "
                       "video card memory are calculated on the processor. The self-test checks that the video card "
                       "gives the same numbers as the processor, bit for bit. Command line keys /GPU and /CPU "
                       "override this setting."),
        this);
    note->setObjectName(QStringLiteral("umxComputeNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1; background: %1; max-height: 1px; border: none;")
                            .arg(QStringLiteral("#243049")));
    layout->addWidget(line);
    saved_ = new QLabel(this);
    saved_->setObjectName(QStringLiteral("umxComputeLast"));
    saved_->setTextFormat(Qt::RichText);
    saved_->setWordWrap(true);
    layout->addWidget(saved_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    checkAgain_ = buttons_->addButton(QStringLiteral("Check again"), QDialogButtonBox::ActionRole);
    buttons_->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(buttons_);

    // The watchers live in the dialog's thread and deliver finished there, so the connected slots
    // may touch widgets although the work runs on other threads. They are connected before
    // startCheck sets a future, so no result can be missed.
    inventoryWatcher_ = new QFutureWatcher<Inventory>(this);
    testsWatcher_ = new QFutureWatcher<QVector<SelfTestResult>>(this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &ComputeDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(checkAgain_, &QPushButton::clicked, this, &ComputeDialog::startCheck);
    connect(useGpu_, &QCheckBox::toggled, this, &ComputeDialog::updateControls);
    connect(cards_, qOverload<int>(&QComboBox::currentIndexChanged), this, &ComputeDialog::onDeviceComboChanged);
    connect(table_, &QTreeWidget::currentItemChanged, this, &ComputeDialog::onCurrentRowChanged);
    connect(inventoryWatcher_, &QFutureWatcherBase::finished, this, &ComputeDialog::onInventoryReady);
    connect(testsWatcher_, &QFutureWatcherBase::finished, this, &ComputeDialog::onTestsReady);

    // Must come after the card list and the buttons exist: ticking the box emits toggled, which
    // runs updateControls on them.
    useGpu_->setChecked(settings_.useGpu);
    updateSavedLabel();
    resize(680, 640);
    startCheck();
}

// The watchers are disconnected first so that no finished signal reaches a dialog being destroyed.
// Deleting a watcher neither cancels its task nor waits for it, so closing the window does not
// block on a long test.
ComputeDialog::~ComputeDialog()
{
    // A task still running finishes on its own; its result is dropped.
    inventoryWatcher_->disconnect(this);
    testsWatcher_->disconnect(this);
    // Deleting a child also takes it off its parent's list, so the base class does not delete it
    // again.
    delete inventoryWatcher_;
    delete testsWatcher_;
    inventoryWatcher_ = nullptr;
    testsWatcher_ = nullptr;
}

// Starts a check from a clean state, both on opening and on the button. A call during a running
// check is ignored, so two checks cannot write to the same report_.
void ComputeDialog::startCheck()
{
    if (busy_)
        return;
    busy_ = true;
    // From here until onTestsReady, usableDevices returns an empty list, so results of the earlier
    // check cannot enable the controls.
    testsDone_ = false;
    report_ = CheckReport();
    status_->setText(umxi18n::tr("Поиск видеокарт…", "Looking for video cards…"));
    busyBar_->show();
    diagnosis_->hide();
    table_->clear();
    details_->clear();
    updateControls();
    const InventoryFunction run = g_inventory ? g_inventory : &umxcompute::inventory;
    // Returns at once and the window stays responsive. The work goes on in onInventoryReady when
    // the watcher reports the end.
    inventoryWatcher_->setFuture(QtConcurrent::run(run));
}

// Takes over the list of cards, shows it with the tests pending, then either starts the self-tests
// or, when the diagnosis is not Ok, ends the check at once.
void ComputeDialog::onInventoryReady()
{
    const Inventory found = inventoryWatcher_->future().result();
    report_.diagnosis = found.diagnosis;
    report_.platforms = found.platforms;
    report_.devices = found.devices;
    report_.diagnosisText = found.diagnosisText;
    report_.tests.clear();
    // One placeholder per device keeps tests in step with devices by index. With ran false it
    // cannot count as usable if the real results never arrive.
    for (const Device& device : report_.devices) {
        SelfTestResult placeholder;
        placeholder.ran = false;
        placeholder.device = -1;
        placeholder.name = device.name;
        placeholder.driver = device.driver;
        report_.tests.append(placeholder);
    }
    // testsDone_ is still false, so cards with double precision appear as running while the tests
    // work.
    fillTable();
    if (report_.diagnosis != Diagnosis::Ok) {
        diagnosis_->setText(report_.diagnosisText);
        diagnosis_->show();
        // No test was started, so no signal will come. The direct call clears busy_ and enables
        // the controls; without it the dialog would stay busy.
        onTestsReady();
        return;
    }
    // One card gives "Testing the video card…", three give "Testing 3 video cards…".
    const int doubles = report_.doubleCount();
    const QString what = doubles == 1 ? umxi18n::tr("видеокарты", "the video card")
                                      : umxi18n::tr("видеокарт: %1", "%1 video cards").arg(doubles);
    status_->setText(umxi18n::tr("Проверка %1…", "Testing %1…").arg(what));
    const SelfTestFunction run = g_selfTests ? g_selfTests : &umxcompute::runSelfTests;
    // The task gets its own copy of the device list, so it does not share report_ with the
    // dialog's thread.
    testsWatcher_->setFuture(QtConcurrent::run(run, report_.devices));
}

// Ends a check on both paths, after the self-tests or straight from onInventoryReady, and brings
// the status, the card choice and the controls in line with the outcome.
void ComputeDialog::onTestsReady()
{
    // After a failed diagnosis the watcher may still hold the results of an earlier check, so they
    // are read only when the diagnosis is Ok. The count is tested because a future without a
    // result has nothing to return; the placeholders then stay.
    if (report_.diagnosis == Diagnosis::Ok && testsWatcher_->isFinished() && testsWatcher_->future().resultCount() > 0)
        report_.tests = testsWatcher_->future().result();
    report_.finishedAt = QDateTime::currentDateTime();
    // Both flags must change before the calls below: usableDevices returns nothing until
    // testsDone_ is set, and updateControls keeps the buttons off while busy_ is.
    busy_ = false;
    testsDone_ = true;
    busyBar_->hide();
    const QList<int> usable = usableDevices();
    if (!usable.isEmpty()) {
        const QString what = usable.size() == 1
                                 ? umxi18n::tr("видеокарта готова", "the video card is")
                                 : umxi18n::tr("видеокарт готово: %1", "%1 video cards are").arg(usable.size());
        status_->setText(umxi18n::tr("<span style=\"color:%1\">Проверка пройдена: %2 к расчётам.</span>",
                                     "<span style=\"color:%1\">Check passed: %2 ready for calculations.</span>")
                             .arg(QLatin1String(kGreen), what));
    } else {
        status_->setText(umxi18n::tr("<span style=\"color:%1\">Ни одна видеокарта не подходит — расчёт пойдёт на "
                                     "процессоре.</span>",
                                     "<span style=\"color:%1\">No video card can be used — calculations will run "
                                     "on the processor.</span>")
                             .arg(QLatin1String(kRed)));
        // For other diagnoses onInventoryReady has already put its own text in this label, and
        // that text must stay.
        if (report_.diagnosis == Diagnosis::Ok) {
            const QString links = linkHtml(QStringLiteral("https://www.nvidia.com/Download/index.aspx"),
                                           QStringLiteral("NVIDIA"))
                + QStringLiteral(", ") + linkHtml(QStringLiteral("https://www.amd.com/en/support"), QStringLiteral("AMD"));
            diagnosis_->setText(umxi18n::tr("Самопроверка на видеокарте не пройдена. Обновите драйвер видеокарты с "
                                            "сайта производителя (",
                                            "The self-test on the video card failed. Update the graphics driver from "
                                            "the video card maker (")
                                + links
                                + umxi18n::tr(") и нажмите <b>Проверить снова</b>.", ") and press <b>Check again</b>."));
            diagnosis_->show();
        }
    }
    // A saved card is kept as long as it passes. If card 1 was saved and only 0 and 2 pass,
    // bestDevice chooses between those two. This comes before the two fill calls because both
    // select by settings_.device. With no usable card the setting is left alone.
    if (!usable.isEmpty() && !(settings_.deviceSaved && usable.contains(settings_.device)))
        settings_.device = bestDevice();
    fillTable();
    fillDeviceCombo();
    useGpu_->setChecked(!usable.isEmpty() && settings_.useGpu);
    updateControls();
    // Sent last, so a listener finds the table, the card list and the controls already up to date.
    emit checkFinished();
}

// Returns the device numbers of the passed tests in report order, not row numbers. The list is
// empty until the tests are done, which keeps the controls off during a check.
QList<int> ComputeDialog::usableDevices() const
{
    QList<int> usable;
    if (!testsDone_)
        return usable;
    for (const SelfTestResult& test : report_.tests) {
        if (test.ran && test.passed)
            usable.append(test.device);
    }
    return usable;
}

// Picks the passed card with the least time per node, or -1 if none passed. A card without a
// measured speed counts as 1e30, so it wins only when no passed card was measured. With 12 ns, no
// measurement and 8 ns the third card is chosen; on a tie the earlier one stays.
int ComputeDialog::bestDevice() const
{
    int best = -1;
    double bestKey = 0;
    for (const SelfTestResult& test : report_.tests) {
        if (!test.ran || !test.passed)
            continue;
        const double key = test.speedMeasured && test.gpuNsPerNode > 0 ? test.gpuNsPerNode : 1e30;
        if (best < 0 || key < bestKey) {
            best = test.device;
            bestKey = key;
        }
    }
    return best;
}

// The one place that derives the state of the controls, so call it after a change to busy_,
// testsDone_ or the results. The card list appears only when there is a choice, that is, with two
// or more usable cards.
void ComputeDialog::updateControls()
{
    const QList<int> usable = usableDevices();
    const bool enabled = !busy_ && !usable.isEmpty();
    useGpu_->setEnabled(enabled);
    cardLabel_->setVisible(usable.size() > 1);
    cards_->setVisible(usable.size() > 1);
    cards_->setEnabled(enabled && useGpu_->isChecked());
    checkAgain_->setEnabled(!busy_);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!busy_);
}

// Lists the cards that have double precision and passed. Each item carries the kernelCard number
// as its data, and that number, not the position, links it to settings_ and to the table.
void ComputeDialog::fillDeviceCombo()
{
    // Adding the first item to an empty list makes it current. With signals on,
    // onDeviceComboChanged would then overwrite settings_.device before findData looks for it.
    const bool blocked = cards_->blockSignals(true);
    cards_->clear();
    for (const Device& device : report_.devices) {
        if (!device.fp64)
            continue;
        const SelfTestResult* test = report_.testFor(device.kernelCard);
        if (!test || !test->passed)
            continue;
        cards_->addItem(QIcon(), QStringLiteral("%1 (%2)").arg(device.name, formatBytes(device.globalMemory)),
                        device.kernelCard);
    }
    const int index = cards_->findData(settings_.device);
    // Falls back to the first item when the set card is not listed. On an empty list the index
    // remains -1, which accept checks for.
    cards_->setCurrentIndex(index >= 0 ? index : 0);
    cards_->blockSignals(blocked);
}

// Stores the choice in settings_ and moves the table to the same card. The index is -1 when
// nothing is selected, and the setting then stays as it is.
void ComputeDialog::onDeviceComboChanged(int index)
{
    if (index < 0)
        return;
    settings_.device = cards_->itemData(index).toInt();
    for (int row = 0; row < table_->topLevelItemCount() && row < report_.devices.size(); ++row) {
        if (report_.devices.at(row).kernelCard == settings_.device) {
            // This runs onCurrentRowChanged, which refreshes the details and finds the list
            // already at this card, so the two handlers do not call each other endlessly.
            table_->setCurrentItem(table_->topLevelItem(row));
            break;
        }
    }
}

// Shows the details of the new row and, if the card can be chosen, selects it in the list as well.
void ComputeDialog::onCurrentRowChanged()
{
    updateDetails();
    const int row = table_->currentItem() ? table_->indexOfTopLevelItem(table_->currentItem()) : -1;
    if (row < 0 || row >= report_.devices.size())
        return;
    // A card that did not pass is not in the list and gives -1, so its details can be read without
    // changing the chosen card.
    const int index = cards_->findData(report_.devices.at(row).kernelCard);
    if (index >= 0 && index != cards_->currentIndex())
        cards_->setCurrentIndex(index);
}

// Works on a copy of the settings, records the check, saves, and then applies the result to the
// running program before closing. It does nothing during a check, because the usable cards are not
// yet known.
void ComputeDialog::accept()
{
    if (busy_)
        return;
    Settings s = settings_;
    const QList<int> usable = usableDevices();
    // Stays 0 when no card is usable; the saved setting then also turns the video card off,
    // whatever the box shows.
    int card = 0;
    if (!usable.isEmpty()) {
        s.useGpu = useGpu_->isChecked();
        // Takes the card from the list, or the first usable one if nothing is selected. The check
        // below makes sure that the saved number belongs to a card that passed.
        card = cards_->currentIndex() >= 0 ? cards_->currentData().toInt() : usable.first();
        if (!usable.contains(card))
            card = usable.first();
    } else {
        s.useGpu = false;
    }
    s.device = card;
    recordCheck(s, report_, card);
    saveSettings(s);
    settings_ = s;
    QStringList arguments = QCoreApplication::arguments();
    // The first argument is the program's own name. From a program started with /CPU, applyMode
    // receives just /CPU.
    if (!arguments.isEmpty())
        arguments.removeFirst();
    applyMode(arguments);
    QDialog::accept();
}

// Describes the settings as loaded: the constructor calls it before the first check starts, so the
// line tells the saved outcome and not the one in progress.
void ComputeDialog::updateSavedLabel()
{
    if (settings_.lastDate.isValid()) {
        const QString verdict = settings_.lastOk
                                    ? QStringLiteral("<span style=\"color:%1\">passed</span>").arg(QLatin1String(kGreen))
                                    : QStringLiteral("<span style=\"color:%1\">failed</span>").arg(QLatin1String(kRed));
        // The video card is named only if it was switched on and the saved check passed. A setting
        // that is on with a failed check reads as processor.
        saved_->setText(
            QStringLiteral("Saved: calculations on the %1. Last saved check %2: %3, driver %4 — %5")
                .arg(settings_.useGpu && settings_.lastOk ? QStringLiteral("video card") : QStringLiteral("processor"),
                     settings_.lastDate.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                     settings_.lastName.isEmpty() ? QStringLiteral("no card") : settings_.lastName.toHtmlEscaped(),
                     settings_.lastDriver.isEmpty() ? QStringLiteral("—") : settings_.lastDriver.toHtmlEscaped(),
                     verdict));
    } else {
        // Without a valid date there is no saved check to report, so the line gives the path of
        // the settings file instead.
        saved_->setText(QStringLiteral("Saved: calculations on the %1. Settings file: %2")
                            .arg(settings_.useGpu ? QStringLiteral("video card") : QStringLiteral("processor"),
                                 QDir::toNativeSeparators(settingsPath()).toHtmlEscaped()));
    }
}
