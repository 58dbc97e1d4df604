/*
 * Turns one memory reading and one run estimate into a coloured sentence and into the figures of
 * the gauge. Both functions work from the same available memory and the same kernel and pattern
 * bytes, so sentence and gauge agree as long as the caller passes both the same arguments. Nothing
 * is kept between calls.
 */
#include "memoryfit.h"

#include "language.h"
#include "meminfo.h"
#include "memoryestimate.h"

namespace {

constexpr double k2GiB = 2147483648.0;

} // namespace

// The branches run from worst to best, and each relies on the ones before it having failed. With
// 10 GB free, a need of 11 does not fit, 9 is tight because it is above 0.8 * 10 = 8, and 7 fits.
MemoryVerdict memoryVerdict(const MemInfo &memory, const tpl::MemoryEstimate &estimate)
{
    const double need = estimate.kernelBytes + estimate.patternBytes;
    const double free = memory.available;
    const QString needText = tpl::formatByteSize(need);
    MemoryVerdict v;
    if (memory.ok && need > free) {
        v.text = ::tr("На этом компьютере задание может не поместиться в оперативную память: "
                      "расчёту нужно около %1, а свободно %2 (всего %3). Сохранить файл можно — "
                      "посчитать его стоит на машине, где памяти больше, например на сервере.",
                      "The task may not fit into the RAM of this computer: the run needs about "
                      "%1, while %2 is free (%3 total). The file can be saved — it is better to "
                      "run it on a machine with more memory, for example on a server.")
                     .arg(needText, tpl::formatByteSize(free), tpl::formatByteSize(memory.total));
        v.colour = QColor(0xff, 0x6b, 0x6b);
    } else if (memory.ok && need > kTightMemoryShare * free) {
        v.text = ::tr("Впритык: расчёту нужно около %1 из %2 свободных. Закройте лишние программы "
                      "перед прогоном.",
                      "Tight: the run needs about %1 of %2 free. Close unneeded programs before "
                      "the run.")
                     .arg(needText, tpl::formatByteSize(free));
        v.colour = QColor(0xe3, 0xb3, 0x41);
    } else if (memory.ok) {
        v.text = ::tr("Поместится: расчёту нужно около %1, свободно %2.",
                      "Fits: the run needs about %1, %2 is free.")
                     .arg(needText, tpl::formatByteSize(free));
        v.colour = QColor(0x6c, 0x7d, 0x97);
    } else {
        v.text = ::tr("Узнать память этого компьютера не удалось. Расчёту нужно около %1.",
                      "Could not determine the memory of this computer. The run needs about %1.")
                     .arg(needText);
        // An unknown memory gets the same quiet colour as a run that fits: it is no warning.
        v.colour = QColor(0x6c, 0x7d, 0x97);
    }
    // Added to whichever sentence was chosen, also when the memory could not be read, since this
    // limit depends on the need alone.
    if (need >= k2GiB)
        v.text += ::tr(" Больше 2 ГБ — только 64-разрядным ядром.",
                       " More than 2 GB — only with a 64-bit kernel.");
    return v;
}

MemoryDonut::Data memoryUsage(const MemInfo &memory, const tpl::MemoryEstimate &estimate)
{
    MemoryDonut::Data d;
    d.known = memory.ok;
    d.total = memory.total;
    // Whatever is not available counts as taken, other programs included, so this part and the
    // free part add up to the total.
    d.system = memory.total - memory.available;
    d.kernel = estimate.kernelBytes;
    d.pattern = estimate.patternBytes;
    d.patternOn = estimate.patternOn;
    d.borderOnly = estimate.patternContour;
    d.frequencies = estimate.patternTones;
    return d;
}
