// The compute dialog's device table and the details of the selected card.

#include "computedialog.h"
#include "statusicons.h"

#include "umxi18n.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

using namespace umxcompute;

namespace {

// Qt tries the families in order, and the Monospace hint steers the fallback when none is
// installed. fillTable uses this font for the memory and driver columns.
QFont tableFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("JetBrains Mono"), QStringLiteral("Cascadia Mono"), QStringLiteral("Consolas"),
                      QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(8.5);
    return font;
}

// The card is less than 1.25 times as fast as the processor.
bool withoutSpeedUp(const SelfTestResult& test)
{
    // 0.8 is 1 / 1.25. With 100 ns per node on the processor, a card at 90 ns gives 90 >= 80 and
    // counts as no speed-up, while one at 50 ns does not. Without a measurement the answer is
    // false, so the table shows a plain pass.
    return test.speedMeasured && test.cpuNsPerNode > 0 && test.gpuNsPerNode >= 0.8 * test.cpuNsPerNode;
}

} // namespace

// Rebuilds the table from report_, one row per device in the same order, so a row number is also
// an index into report_.devices. updateDetails and the two selection handlers depend on that. It
// runs twice in a check: from onInventoryReady with the tests pending, then from onTestsReady with
// their results.
void ComputeDialog::fillTable()
{
    // Read before clear() deletes the items, so the second fill can keep the row the user picked
    // while the tests ran.
    const int previous = table_->currentItem() ? table_->indexOfTopLevelItem(table_->currentItem()) : -1;
    // With signals on, setting the current item would run onCurrentRowChanged, which can move the
    // card list and through it change settings_.device.
    const bool blocked = table_->blockSignals(true);
    table_->clear();
    const QFont mono = tableFont();
    int chosenRow = -1;
    for (int i = 0; i < report_.devices.size(); ++i) {
        const Device& device = report_.devices.at(i);
        // A device without a matching entry gets an empty result instead of an index out of range.
        const SelfTestResult test = i < report_.tests.size() ? report_.tests.at(i) : SelfTestResult();
        auto* item = new QTreeWidgetItem(table_);
        item->setText(0, device.name);
        item->setToolTip(0, device.platform);
        item->setText(1, formatBytes(device.globalMemory));
        item->setFont(1, mono);
        item->setIcon(2, statusIcon(device.fp64 ? CheckStatus::Passed : CheckStatus::Failed));
        item->setText(2, device.fp64 ? umxi18n::tr("Да", "Yes") : umxi18n::tr("Нет", "No"));
        // Failed is the starting value and stays for a card without double precision, so its name
        // gets the failed icon even though the self-test column shows a dash.
        CheckStatus verdict = CheckStatus::Failed;
        if (!device.fp64) {
            item->setText(3, QStringLiteral("—"));
            item->setIcon(3, statusIcon(CheckStatus::NotApplicable));
        } else if (!testsDone_) {
            verdict = CheckStatus::Running;
            item->setText(3, umxi18n::tr("Идёт…", "Running…"));
        } else if (test.ran && test.passed) {
            verdict = CheckStatus::Passed;
            item->setText(3, withoutSpeedUp(test) ? umxi18n::tr("Пройдена (без ускорения)", "Passed (no speed-up)")
                                                  : umxi18n::tr("Пройдена", "Passed"));
            // The first passed card that matches the setting becomes the current row. onTestsReady
            // settles settings_.device before it calls this method.
            if (chosenRow < 0 && device.kernelCard == settings_.device)
                chosenRow = i;
        } else {
            item->setText(3, umxi18n::tr("Не пройдена", "Failed"));
        }
        if (device.fp64)
            item->setIcon(3, statusIcon(verdict));
        item->setIcon(0, statusIcon(verdict));
        item->setText(4, device.driver);
        item->setFont(4, mono);
    }
    const int rows = table_->topLevelItemCount();
    int current = chosenRow;
    // No chosen card: keep the earlier row if it still exists, else take the first. An earlier row
    // 2 stays with 3 rows and becomes 0 with 2 rows.
    if (current < 0)
        current = previous >= 0 && previous < rows ? previous : 0;
    if (rows > 0)
        table_->setCurrentItem(table_->topLevelItem(current));
    table_->blockSignals(blocked);

    // The table takes the height of one to five rows: an empty one keeps room for one row of 24
    // pixels, and seven cards show five and scroll.
    const int shown = std::clamp(rows, 1, 5);
    const int rowHeight = rows > 0 ? std::max(table_->sizeHintForRow(0), 20) : 24;
    table_->setFixedHeight(shown * rowHeight + table_->header()->sizeHint().height() + 2 * table_->frameWidth() + 8);
    // Called by hand because the blocked signals did not report the new current row.
    updateDetails();
}

// Builds the text in the order of the check's stages and stops early where later stages have
// nothing to report: no row, no double precision, or tests still running.
void ComputeDialog::updateDetails()
{
    const int row = table_->currentItem() ? table_->indexOfTopLevelItem(table_->currentItem()) : -1;
    // While a check is busy the panel stays blank, so it does not claim that there is no card
    // before the search has ended.
    if (row < 0 || row >= report_.devices.size()) {
        // Set after the window is shown, so picked here in the language in use.
        details_->setText(busy_ ? QString()
                                : QStringLiteral("<span style=\"color:%1\">%2</span>")
                                      .arg(QStringLiteral("#6c7d97"),
                                           umxi18n::tr("Нет видеокарты для показа.", "No video card to show.")));
        return;
    }
    const Device& d = report_.devices.at(row);
    const SelfTestResult t = row < report_.tests.size() ? report_.tests.at(row) : SelfTestResult();
    // The label shows rich text, so names and messages from the driver are escaped before they
    // join the markup.
    QString html = QStringLiteral("<b style=\"color:%1\">%2</b><br>").arg(QStringLiteral("#e7eef7"), d.name.toHtmlEscaped());
    // Each arg call fills the lowest numbers still left, so the chain must follow the
    // placeholders: the first call takes %1 to %3, the next two %4 and %5, the last %6 and %7.
    html += umxi18n::tr("<span style=\"color:%1\">%2 &middot; %3 &middot; %4 вычислительных блоков &middot; %5 МГц<br>"
                        "Память %6, наибольший отдельный буфер %7</span><br><br>",
                        "<span style=\"color:%1\">%2 &middot; %3 &middot; %4 compute units &middot; %5 MHz<br>"
                        "Memory %6, largest single buffer %7</span><br><br>")
                .arg(QStringLiteral("#9fb0c8"), d.platform.toHtmlEscaped(), d.version.toHtmlEscaped())
                .arg(d.computeUnits)
                .arg(d.clockMhz)
                .arg(formatBytes(d.globalMemory), formatBytes(d.maxBuffer));
    html += checkLineHtml(true, umxi18n::tr("Драйвер OpenCL найден", "OpenCL driver found"));
    if (!d.fp64) {
        html += checkLineHtml(false, umxi18n::tr("Нет двойной точности — эту видеокарту использовать нельзя",
                                                 "No double precision — this card cannot be used"));
        details_->setText(html);
        return;
    }
    html += checkLineHtml(true, umxi18n::tr("Двойная точность поддерживается", "Double precision supported"));
    if (!testsDone_) {
        html += statusIconHtml(CheckStatus::Running)
            + umxi18n::tr("&nbsp;&nbsp;Идёт самопроверка…<br>", "&nbsp;&nbsp;Self-test is running…<br>");
        details_->setText(html);
        return;
    }
    html += checkLineHtml(t.contextOk, umxi18n::tr("Видеокарта принимает работу (контекст OpenCL)",
                                                   "The video card accepts work (OpenCL context)"));
    // Each stage is listed only if the one before it worked, so a card that refuses the context
    // shows one failed line and not three.
    if (t.contextOk)
        html += checkLineHtml(t.programBuilt, umxi18n::tr("Драйвер собрал расчётную программу",
                                                          "The driver compiled the calculation program"));
    if (t.contextOk && t.programBuilt)
        html += checkLineHtml(t.bitExact, umxi18n::tr("Пробный расчёт совпадает с процессором бит в бит",
                                                      "Test calculation matches the processor bit for bit"));
    if (!t.error.isEmpty())
        html += QStringLiteral("<span style=\"color:%1\">%2</span><br>").arg(QStringLiteral("#ff6b6b"), t.error.toHtmlEscaped());
    if (!t.buildLog.isEmpty()) {
        // Cut before escaping, so the limit cannot split an entity such as &lt;. The line breaks
        // are added after escaping, or they would appear as text.
        QString log = t.buildLog.left(600).toHtmlEscaped();
        log.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        html += QStringLiteral("<span style=\"color:%1\">%2</span><br>").arg(QStringLiteral("#6c7d97"), log);
    }
    if (t.speedMeasured) {
        // 50 ns on the processor against 5 ns on the card gives ×10.0. A zero card time gives 0.0
        // instead of a division by zero.
        const double factor = t.gpuNsPerNode > 0 ? t.cpuNsPerNode / t.gpuNsPerNode : 0.0;
        html += umxi18n::tr("<br><span style=\"color:%1\">Пробная сетка %2×%2: видеокарта быстрее процессора (потоков: "
                            "%5) примерно в <b style=\"color:%3\">×%4</b> раза; пропускная способность памяти %6 "
                            "ГБ/с.</span>",
                            "<br><span style=\"color:%1\">Test grid %2×%2: the video card is about <b "
                            "style=\"color:%3\">×%4</b> faster than the processor (%5 threads); memory bandwidth %6 "
                            "GB/s.</span>")
                    .arg(QStringLiteral("#9fb0c8"))
                    .arg(t.speedGrid)
                    .arg(QStringLiteral("#34e3c4"))
                    .arg(factor, 0, 'f', 1)
                    .arg(t.cpuThreads)
                    .arg(t.bandwidth, 0, 'f', 0);
    }
    details_->setText(html);
}
