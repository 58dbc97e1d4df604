// The port dialog's live read-outs: what is enabled and shown, the preview,
// and every summary, note and warning, rebuilt from the form on each change.

#include "portdialog.h"

#include "language.h"
#include "portblocks.h"
#include "sigfile.h"
#include "signalgallery.h"
#include "signalpreview.h"
#include "tplnumbers.h"
#include "waveform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <algorithm>
#include <initializer_list>

namespace {

QString g(double value, int digits)
{
    return tpl::cFormat(value, 'g', digits);
}

QString f(double value, int decimals)
{
    return tpl::cFormat(value, 'f', decimals);
}

// Describes the loaded table for its row. Fewer than two points count as none, the same limit that
// loadTablePoints applies. Tones are mentioned only if there are some, and above the limit the
// text gives both the number found and the number that will be taken.
QString tableText(int points, int toneCount)
{
    QString text = points < 2 ? tr("точек нет", "no points") : tpl::pointCountText(points);
    if (toneCount > tpl::kMaxTones)
        text += tr(", %1 в #FREQ — возьмутся первые %2", ", %1 in #FREQ — the first %2 will be taken")
                    .arg(tpl::toneCountText(toneCount), QString::number(tpl::kMaxTones));
    else if (toneCount > 0)
        text += tr(", %1 в #FREQ", ", %1 in #FREQ").arg(tpl::toneCountText(toneCount));
    return text;
}

} // namespace

// Rebuilds all that depends on the form: first the page, the enabled state and the visible rows,
// then the texts from one reading of port(). It runs on each connected change, so it must not set
// a watched widget without blocking its signals, or it would call itself.
void PortDialog::refresh()
{
    const bool active = activeButton->isChecked();
    const bool fileSource = fileButton->isChecked();
    const int pulseKind = pulse->currentData().toInt();

    // With neither source button selected this falls to the kernel page.
    const int page = fileSource ? 1 : 0;
    pages->setCurrentIndex(page);
    // The stack takes the height of the page shown, not of the tallest one,
    // so the short kernel page leaves no gap above what arrives.
    for (int i = 0; i < pages->count(); ++i) {
        // An ignored policy takes a page out of the size the stack asks for. The page on view must
        // be set back to preferred each time, as it may have been ignored before the switch.
        const QSizePolicy::Policy policy = i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        pages->widget(i)->setSizePolicy(policy, policy);
    }
    // For a passive port the settings are greyed out but keep their values, so switching back to
    // active restores them. Disabling the stack also disables the fields inside it.
    for (QWidget *w : std::initializer_list<QWidget *>{pages, waveType, kernelButton, fileButton})
        w->setEnabled(active);
    // A continuous signal has no centre or duration. This state is kept apart from that of the
    // stack: enabling the stack again does not enable a field that was disabled by itself.
    centre->setEnabled(pulseKind != 0);
    duration->setEnabled(pulseKind != 0);

    const tpl::SignalTraits traits = tpl::signalKindTraits(gallery->currentKind());
    setRowVisible(sigDur, traits.duration);
    // One field covers three meanings, so the row shows if any of them applies. The label set
    // below tests the band first, then the repetition rate, and takes the carrier as the remaining
    // case.
    setRowVisible(f1, traits.band || traits.carrier || traits.repetitionRate);
    setRowVisible(f2, traits.band);
    setRowVisible(tones, traits.tones);
    setRowVisible(periods, traits.periods);
    setRowVisible(width, traits.tau);
    setRowVisible(rise, traits.edges);
    setRowVisible(fall, traits.edges);
    setRowVisible(expr, traits.formula);
    setRowVisible(tableRow, traits.table);
    // The cast gives null for a missing entry as well as for another widget type, and the label is
    // then left alone.
    if (auto *label = qobject_cast<QLabel *>(rowLabels.value(f1)))
        label->setText(traits.band             ? ::tr("Нижняя частота:", "Lower frequency:")
                       : traits.repetitionRate ? ::tr("Частота повторения:", "Repetition frequency:")
                                               : ::tr("Несущая:", "Carrier:"));

    const tpl::Port p = port();
    preview->setPort(p, task());
    tableLabel->setText(tableText(int(currentTable.size()), int(currentTones.size())));
    refreshSummary(p);
    // May rewrite the eps box, so the aperture text and the notes use the value returned here and
    // not the eps in p, which was read earlier.
    const double e = refreshEps();

    // From -5 to 5 mm gives 10. Ends typed in reverse, such as 5 and 2, give -3 and take the same
    // branch as a zero width, since no mode band can be computed for them.
    const double w = apertureTo->value() - apertureFrom->value();
    if (w > 0) {
        const tpl::ModeBand band = tpl::singleModeBand(w, e);
        // The second and third markers each occur twice; arg replaces every occurrence of a
        // marker, so three arguments are enough.
        QString text = ::tr("Апертура %1 мм: одномодовый диапазон %2...%3 ГГц (H10 включается на %2, H20 — на %3).",
                            "Aperture %1 mm: single-mode band %2...%3 GHz (H10 turns on at %2, H20 at %3).")
                           .arg(g(w, 5), f(band.low, 3), f(band.high, 3));
        if (e != 1.0)
            text += ::tr(" Отсечка посчитана с учётом заполнения eps = %1.", " The cutoff accounts for the filling eps = %1.")
                        .arg(g(e, 6));
        apertureNote->setText(text);
    } else {
        apertureNote->setText(::tr("Апертура нулевая — порт не примут.", "Zero aperture — the port will be rejected."));
    }
    refreshNotes(p, w, e);
}

// Says what the task file will hold for this port, in three cases: passive, kernel formula and
// signal file. Only the last one writes sigNote, which stands on the signal page.
void PortDialog::refreshSummary(const tpl::Port &p)
{
    if (!activeButton->isChecked()) {
        summary->setText(::tr("В файл: Amp = 0; окно за концом счёта", "To file: Amp = 0; window after the end of the run"));
        return;
    }
    const tpl::Project &t = task();
    // The window depends on the run time as well as on the port, so the task is needed even for a
    // kernel pulse.
    const auto [start, end] = p.signalStart(t.runTime);
    if (!fileButton->isChecked()) {
        summary->setText(::tr("В файл: Amp = %1;  окно %2...%3 нс", "To file: Amp = %1;  window %2...%3 ns")
                             .arg(tpl::portAmplitudeText(p), g(start, 5), g(end, 5)));
        return;
    }
    // Used for both the amplitude entry and the file name below, so the two texts name the same
    // file.
    const QString base = tpl::sigFileBaseName(t, p);
    summary->setText(::tr("В файл задания: Amp = [%1];  окно %2...%3 нс", "To task file: Amp = [%1];  window %2...%3 ns")
                         .arg(base, g(start, 5), g(end, 5)));
    const tpl::SamplingPlan plan = tpl::samplingPlan(t, p);
    sigNote->setText(::tr("Рядом с заданием ляжет %1.sig: %2, шаг %3 нс (вдвое мельче шага ядра %4 нс). Пик сигнала %5.",
                          "%1.sig will be placed next to the task: %2, step %3 ns (half the kernel step %4 ns). "
                          "Signal peak %5.")
                         .arg(base, tpl::pointCountText(plan.pointCount), g(plan.sampleStep, 4),
                              g(plan.kernelStep, 4), g(p.signal.peakAmplitude(), 4)));
}

// Puts the medium's eps into the box when the check box asks for it, locks the box in that case,
// and returns the value the other read-outs should use.
double PortDialog::refreshEps()
{
    const bool medium = fromMedium->isChecked();
    if (medium) {
        // The box is connected to refresh, which is running now; without the blocker, setting the
        // value would start refresh again from inside itself.
        const QSignalBlocker quiet(eps);
        eps->setValue(task().mediumEpsAtPort(port()));
    }
    eps->setEnabled(!medium);
    // The same floor as the minimum of the spin box, which keeps the value positive for the mode
    // band computed from it.
    const double e = std::max(eps->value(), 0.001);
    // An eps of 2.5 is reported as an increment of 1.5. An eps of 1 set by hand in a medium of 2.5
    // fails the vacuum test below and is reported as an increment of 0.
    QString text = medium ? ::tr("Взята из фигуры под входом. ", "Taken from the shape under the port. ") : QString();
    // A port held at vacuum inside another medium is written with W 0, so
    // that the file keeps the choice.
    if (e == 1.0 && (medium || task().mediumEpsAtPort(port()) == 1.0))
        text += ::tr("1 — вакуум: параметр в файл не пишется вовсе.",
                     "1 — vacuum: the parameter is not written to the file at all.");
    else
        text += ::tr("В файл уйдёт добавка (eps-1) = %1. Заполнение входа меняет его волновую проводимость, а значит и "
                     "S-матрицу.",
                     "The file gets the increment (eps-1) = %1. Filling the port changes its wave admittance, and "
                     "hence the S-matrix.")
                    .arg(g(e - 1, 6));
    epsNote->setText(text);
    return e;
}

// Collects advice and warnings for the current source. One warning is enough to colour the whole
// label, as all sentences share it. The width and eps come from refresh, so the band limits here
// match those in the aperture note.
void PortDialog::refreshNotes(const tpl::Port &p, double w, double e)
{
    QStringList sentences;
    bool warning = false;
    if (!activeButton->isChecked()) {
        sentences << ::tr("Пассивный порт глушится и окном, и нулевой амплитудой.",
                          "A passive port is muted both by the window and by zero amplitude.");
    } else if (!fileButton->isChecked()) {
        const int pulseKind = pulse->currentData().toInt();
        if (pulseKind == 2) {
            sentences << ::tr("⚠ Резкое окно обрубает несущую — спектр расползётся. Для гладкого импульса возьмите "
                              "гауссову форму.",
                              "⚠ A sharp window chops the carrier — the spectrum will spread. For a smooth pulse take "
                              "the Gaussian shape.");
            warning = true;
        } else if (pulseKind == 1) {
            sentences << ::tr("Длительность задаёт огибающая, окно остаётся широким: сужать окно нельзя — оно режет "
                              "резко.",
                              "The duration is set by the envelope, the window stays wide: the window must not be "
                              "narrowed — it cuts sharply.");
        } else {
            sentences << ::tr("Несущая идёт весь счёт. Амплитуда безразмерна: единиц напряжения в языке задания нет.",
                              "The carrier runs the whole computation. The amplitude is dimensionless: the task "
                              "language has no voltage units.");
        }
    } else {
        // Zero or less means there is no frequency to recommend, and the sentence is left out.
        const double f0 = signalCenterFrequency();
        if (f0 > 0)
            sentences << ::tr("Частоту задания стоит держать на %1 ГГц — по ней ядро согласует порт. Программа "
                              "поставит её сама.",
                              "Keep the task frequency at %1 GHz — the kernel matches the port at it. The program "
                              "will set it itself.")
                             .arg(f(f0, 4));
        const tpl::SignalBand band = tpl::signalBand(p.signal);
        // The cutoffs are those of H10 and H20, so the check applies to wave type 0 alone, and it
        // needs a real width and a known band.
        if (band.valid && w > 0 && p.waveType == 0) {
            const tpl::ModeBand modes = tpl::singleModeBand(w, e);
            // The upper end is tested first and only one warning is given. With modes from 15 to
            // 30 GHz, a band of 12 to 40 gets the H20 warning, and a band of 12 to 20 gets the H10
            // one.
            if (band.high > modes.high) {
                sentences << ::tr("⚠ Полоса уходит выше отсечки H20: там в апертуре не одна мода, и матрица "
                                  "рассеяния по одной моде неверна.",
                                  "⚠ The band goes above the H20 cutoff: there is more than one mode in the "
                                  "aperture, and the single-mode scattering matrix is wrong.");
                warning = true;
            } else if (band.low < modes.low) {
                sentences << ::tr("⚠ Низ полосы ниже отсечки H10: эти частоты в вход не пойдут.",
                                  "⚠ The bottom of the band is below the H10 cutoff: these frequencies will not "
                                  "enter the port.");
                warning = true;
            }
        }
        const double T = task().runTime;
        // The end of the signal on the time axis, start included, and not its length: a 6 ns burst
        // that starts at 5 ns ends at 11 and is cut by a 10 ns run.
        const double end = p.signal.timeSpan().second;
        if (end > T) {
            sentences << ::tr("⚠ Сигнал длиннее счёта (%1 нс против %2 нс) — хвост обрежется.",
                              "⚠ The signal is longer than the run (%1 ns vs %2 ns) — the tail will be cut off.")
                             .arg(g(end, 4), g(T, 4));
            warning = true;
        }
        // Reached without a sentence only if there was no frequency to recommend and no warning,
        // so the label is not left blank.
        if (sentences.isEmpty())
            sentences << ::tr("Файл напишет программа: править его руками не нужно.",
                              "The program writes the file: no need to edit it by hand.");
    }
    notes->setText(sentences.join(QLatin1Char(' ')));
    notes->setStyleSheet(warning ? QStringLiteral("color:#e3b341;") : QStringLiteral("color:#6c7d97;"));
}
