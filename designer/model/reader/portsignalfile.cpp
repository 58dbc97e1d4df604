/*
 * Turns a bracketed file name in a port's amplitude field into the port's signal. The name is
 * taken out of the brackets, looked up next to the task and read whole; then the first line that
 * parses as a service line gives the signal, and without one the samples become a table. Problems
 * are listed as warnings under the caller's line number, and the return value tells whether the
 * port was changed.
 */
#include "portsignalfile.h"

#include "checktext.h"
#include "language.h"
#include "macroexpansion.h"
#include "readercontext.h"
#include "sigfile.h"
#include "textfiles.h"
#include "tplproject.h"
#include "waveform.h"

namespace tpl {

namespace {

void warn(const ReaderContext &context, int line, const char *russian, const char *english,
          const QStringList &args = {})
{
    addLineWarning(context.messages, line, check::fill(tr(russian, english), args));
}

} // namespace

bool restorePortSignal(const ReaderContext &context, int line, const QString &text, Port &port)
{
    const QString t = text.trimmed();
    // A field without a leading bracket is an ordinary amplitude, so this leaves without a
    // warning; the other refusals below each give one.
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0) {
        warn(context, line,
             "в имени файла сигнала «%1» нет закрывающей скобки — ядро такой файл не примет; вход "
             "оставлен без сигнала",
             "the signal file name '%1' has no closing bracket - the kernel will not accept such a "
             "file; the port is left without a signal",
             {t});
        return false;
    }
    // For "[pulse.sig]" the bracket closes at index 10, so nine characters from index 1 give
    // "pulse.sig". What follows the closing bracket is not looked at.
    const QString name = t.mid(1, close - 1).trimmed();
    if (name.isEmpty()) {
        warn(context, line, "имя файла сигнала пусто", "the signal file name is empty");
        return false;
    }
    // A dot anywhere counts as an extension: "pulse" is looked up as "pulse.sig", while "run.2" is
    // looked up as it stands.
    const bool hasDot = name.contains(QLatin1Char('.'));
    const QString fileName = hasDot ? name : name + QStringLiteral(".sig");
    // With no folder there is nowhere to look, and the empty path is reported below as a file not
    // found.
    const QString path = context.folder.isEmpty() ? QString() : fileNextToTask(context.folder, fileName);
    QString fileText;
    QString error;
    if (path.isEmpty()) {
        warn(context, line,
             "файл падающей волны «%1» рядом с заданием не найден — форма сигнала потеряна, вход "
             "переведён на непрерывный сигнал. Положите файл рядом и откройте задание заново",
             "incident-wave file '%1' was not found next to the task - the signal waveform is "
             "lost, the port is switched to a continuous signal. Put the file next to the task "
             "and open the task again",
             {fileName});
        return false;
    }
    if (!readTextFile(path, &fileText, &error)) {
        warn(context, line,
             "файл падающей волны «%1» не прочитан (%2) — форма сигнала потеряна, вход переведён "
             "на непрерывный сигнал",
             "incident-wave file '%1' could not be read (%2) - the signal waveform is lost, the "
             "port is switched to a continuous signal",
             {fileName, error});
        return false;
    }
    // The port is changed from here on, after the last return of false; a new refusal belongs
    // above this line to keep the port untouched on failure.
    port.signalSource = 1;
    // Cut at the last dot, so "run.2.sig" gives the name "run.2".
    port.sigName = hasDot ? name.left(name.lastIndexOf(QLatin1Char('.'))) : name;

    for (const QString &fileLine : fileText.split(QLatin1Char('\n'))) {
        Signal signal;
        QString damaged;
        if (parseSigServiceLine(fileLine, &signal, &damaged)) {
            // Kind 11 is the table: its samples and tones are read from the whole file, not from
            // the service line.
            if (signal.kind == 11) {
                signal.table = readSigTable(fileText);
                signal.freqTones = readSigFreqLine(fileText);
            }
            port.signal = signal;
            return true;
        }
        // A damaged service line is not the waveform; say why before the
        // samples are taken instead.
        if (!damaged.isEmpty())
            addLineWarning(context.messages, line, damaged);
    }

    Signal table;
    table.kind = 11;
    table.table = readSigTable(fileText);
    table.freqTones = readSigFreqLine(fileText);
    port.signal = table;
    const int tones = int(table.freqTones.size());
    // This warns and cuts nothing: the signal stored above keeps the full list of tones.
    if (tones > kMaxTones) {
        warn(context, line,
             "в файле «%1» строка #FREQ называет %2, а пакет берёт не больше %3: обработаются "
             "первые %3, остальные %4 будут отброшены",
             "in file '%1' the #FREQ line names %2, but the package takes at most %3: the first %3 "
             "will be processed, the remaining %4 will be discarded",
             {fileName, toneCountText(tones), QString::number(kMaxTones),
              QString::number(tones - kMaxTones)});
    }
    const int points = int(table.table.size());
    // Too few points is a warning as well; the port keeps the short table and the result is still
    // true.
    if (points < 2) {
        warn(context, line, "в файле «%1» меньше двух точек — ядро его не примет",
             "file '%1' has fewer than two points - the kernel will not accept it", {fileName});
    } else {
        warn(context, line,
             "файл «%1» сделан не этой программой: форма взята таблицей из %2 точек — так ничего "
             "не потеряется",
             "file '%1' was not made by this program: the waveform is taken as a table of %2 "
             "points - this way nothing is lost",
             {fileName, QString::number(points)});
    }
    return true;
}

} // namespace tpl
