/*
 * Turns a port's waveform into the text of a .sig file and reads such files back. On the way out,
 * portNeedsSigFile picks the ports, samplingPlan fixes start, step and count, writeSigFile puts
 * comment lines, a service line and the optional #FREQ line before the samples, and
 * writeTaskSigFiles adds CR LF and encodes to CP1251. On the way back three independent readers
 * each take one part of the text: the waveform's parameters, the tones or the table of points. The
 * keys written by serviceLine and those read by parseSigServiceLine must stay in step, since the
 * parameters are restored from them alone.
 */
#include "sigfile.h"

#include "cp1251.h"
#include "language.h"
#include "tplnumbers.h"
#include "waveform.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tpl {

namespace {

const char kServiceMarker[] = "@UXDR-SIG";

// Lines of a .sig file as they are built; a line break inside a name or a
// formula must not open a new line, or the kernel could take it for a sample.
class SigLines
{
public:
    void add(QString line)
    {
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_text += line;
        m_text += QLatin1Char('\n');
    }
    void add(const char *russian, const char *english) { add(::tr(russian, english)); }
    QString &text() { return m_text; }

private:
    QString m_text;
};

// 17 significant digits are enough to bring a finite double back exactly, so parameters survive
// writing and reading unchanged.
QString g17(double value)
{
    return cFormat(value, 'g', 17);
}

QString serviceLine(const Signal &s)
{
    QStringList items = {
        QStringLiteral("kind=%1").arg(s.kind),
        QStringLiteral("amp=%1").arg(g17(s.amp)),
        QStringLiteral("start=%1").arg(g17(s.start)),
        QStringLiteral("dur=%1").arg(g17(s.dur)),
        QStringLiteral("f1=%1").arg(g17(s.f1)),
        QStringLiteral("f2=%1").arg(g17(s.f2)),
        QStringLiteral("tones=%1").arg(s.tones),
        QStringLiteral("periods=%1").arg(s.periods),
        QStringLiteral("width=%1").arg(g17(s.width)),
        QStringLiteral("rise=%1").arg(g17(s.rise)),
        QStringLiteral("fall=%1").arg(g17(s.fall)),
    };
    // The expression goes last and only for kind 10; with the other kinds it is not recorded.
    if (s.kind == 10)
        items.append(QStringLiteral("expr=") + s.expr);
    // Both values go in through one arg call, so a %1 inside the expression is not taken for a
    // placeholder.
    return QStringLiteral("! %1 %2").arg(QLatin1String(kServiceMarker), items.join(QStringLiteral("; ")));
}

// Splits at runs of CR and LF, dropping empty parts.
QList<QStringView> splitLines(const QString &text)
{
    // The views point into text, which must outlive the list. Counting i up to size() closes the
    // last line when no line break ends it.
    QList<QStringView> lines;
    const QStringView all(text);
    qsizetype begin = 0;
    for (qsizetype i = 0; i <= all.size(); ++i) {
        if (i == all.size() || all.at(i) == QLatin1Char('\r') || all.at(i) == QLatin1Char('\n')) {
            if (i > begin)
                lines.append(all.mid(begin, i - begin));
            begin = i + 1;
        }
    }
    return lines;
}

// A comma separates fields here, so numbers need a point: "1,5" splits into 1 and 5.
bool isFieldSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char(',')
            || c == QLatin1Char(';');
}

// Splits at runs of blanks, tabs, commas and semicolons, dropping empty
// parts; stops after `limit` parts.
QList<QStringView> splitFields(QStringView line, qsizetype limit = -1)
{
    QList<QStringView> fields;
    qsizetype begin = 0;
    // The default limit of -1 never equals a size, so the whole line is split; with limit 2, "1 2
    // 3" gives 1 and 2 and the rest is not looked at.
    for (qsizetype i = 0; i <= line.size() && fields.size() != limit; ++i) {
        if (i == line.size() || isFieldSeparator(line.at(i))) {
            if (i > begin)
                fields.append(line.mid(begin, i - begin));
            begin = i + 1;
        }
    }
    return fields;
}

int readInt(const QString &value)
{
    bool ok = false;
    const int v = value.toInt(&ok, 10);
    return ok ? v : 0;
}

// A whole field read as a real in the C locale. Plain ASCII fields, which is
// every sample line, skip QLocale's parser: it dominates reading 400000 lines.
double readRealField(QStringView field, bool *ok)
{
    field = field.trimmed();
    char buf[128] = {};
    qsizetype n = 0;
    for (QChar c : field) {
        // A field with a non-ASCII character or more than 128 characters goes to the general
        // parser instead of overrunning buf.
        if (c.unicode() > 0x7f || n == qsizetype(sizeof buf))
            return field.toDouble(ok);
        buf[n++] = char(c.unicode());
    }
    const char *begin = buf;
    // std::from_chars refuses a leading plus, so one is skipped. With "+-5" it stays in place, and
    // the field is refused.
    if (n > 1 && buf[0] == '+' && buf[1] != '-' && buf[1] != '+')
        ++begin;
    double value = 0.0;
    // The number must fill the whole field: 1.5ns leaves ns over and counts as unreadable, and so
    // does a value too large for a double.
    const auto res = std::from_chars(begin, buf + n, value);
    *ok = n > 0 && res.ec == std::errc() && res.ptr == buf + n;
    return *ok ? value : 0.0;
}

double readReal(const QString &value)
{
    bool ok = false;
    const double v = readRealField(value, &ok);
    return ok ? v : 0.0;
}

// Right-aligns the number in `width` characters at `out`; returns the end.
char *putPadded(char *out, const char *begin, const char *end, int width)
{
    // A number wider than width gets no padding and is written whole, as printf does.
    for (int pad = width - int(end - begin); pad > 0; --pad)
        *out++ = ' ';
    while (begin != end)
        *out++ = *begin++;
    return out;
}

// One sample line, printf "%16.9f  %18.9e"; C locale whatever LC_NUMERIC
// says, and no allocation per sample on the way to 400000 of them.
void appendSampleLine(QByteArray &out, double t, double a)
{
    // The longest fixed form of a double takes 320 characters: a sign, 309 digits, the point and 9
    // decimals. The line buffer must hold that, two blanks, the padded second number and the line
    // break.
    char number[350];
    char line[800];
    auto res = std::to_chars(number, number + sizeof number, t, std::chars_format::fixed, 9);
    char *p = putPadded(line, number, res.ptr, 16);
    *p++ = ' ';
    *p++ = ' ';
    res = std::to_chars(number, number + sizeof number, a, std::chars_format::scientific, 9);
    p = putPadded(p, number, res.ptr, 18);
    *p++ = '\n';
    out.append(line, p - line);
}

// LF -> CR LF in one pass; QString::replace moves the tail once per chunk
// of matches, which is slow on a file of 400000 lines.
QString withCrLf(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.count(QLatin1Char('\n')));
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            out += QLatin1Char('\r');
        out += c;
    }
    return out;
}

} // namespace

bool Project::portNeedsSigFile(const Port &port) const
{
    // Signal source 1 alone is not enough: the port must also be active or be listed among the
    // excited ports.
    return port.signalSource == 1 && (port.active || excitedPorts.contains(port.id));
}

bool Project::hasSignalFiles() const
{
    return std::any_of(ports.cbegin(), ports.cend(),
                       [this](const Port &port) { return portNeedsSigFile(port); });
}

SignalBand Project::fileSignalBand() const
{
    SignalBand all;
    for (const Port &port : ports) {
        if (!portNeedsSigFile(port))
            continue;
        const SignalBand band = signalBand(port.signal);
        if (!band.valid)
            continue;
        // The first valid band replaces all as a whole, since the default low and high must not
        // enter the minimum and maximum. Bands 2...4 and 3...9 give 2...9; with no valid band the
        // result keeps its default state.
        if (!all.valid) {
            all = band;
        } else {
            all.low = std::min(all.low, band.low);
            all.high = std::max(all.high, band.high);
        }
    }
    return all;
}

QString sigFileBaseName(const Project &project, const Port &port)
{
    // A name set on the port wins; otherwise project horn and port number 2 give horn_in2, and an
    // unnamed project gives task_in2.
    if (!port.sigName.isEmpty())
        return port.sigName;
    const QString task = project.name.isEmpty() ? QStringLiteral("task") : project.name;
    return QStringLiteral("%1_in%2").arg(task, QString::number(project.portNumber(port.id)));
}

SamplingPlan samplingPlan(const Project &project, const Port &port)
{
    SamplingPlan plan;
    plan.kernelStep = kernelTimeStep(project.delta);
    plan.sampleStep = plan.kernelStep / 2;
    const auto [begin, end] = port.signal.timeSpan();
    // Samples start no earlier than 0; written this way, the comparison also turns a NaN begin
    // into 0.
    plan.start = begin > 0.0 ? begin : 0.0;
    plan.end = end;
    if (plan.end > project.runTime) {
        plan.end = project.runTime;
        plan.clipped = true;
    }
    // Written so that NaN anywhere also gives an empty plan.
    if (!(plan.start < plan.end) || !(plan.sampleStep > 0.0))
        return plan;
    // The sample at the start itself adds the 1: from 0 to 1 with step 0.3 the quotient 3.33 gives
    // 3 + 1 = 4 samples, at 0, 0.3, 0.6 and 0.9.
    const double n = std::floor((plan.end - plan.start) / plan.sampleStep) + 1;
    // The limit is tested while n is still a double; an infinite or huge n would not fit the int
    // below. The coarser step divides the span into one interval fewer than there are samples, so
    // the last one falls on the end: a limit of 5 over a span of 1 would give steps of 0.25.
    if (!(n <= kMaxSigSamples)) {
        plan.pointCount = kMaxSigSamples;
        plan.coarsened = true;
        plan.sampleStep = (plan.end - plan.start) / (kMaxSigSamples - 1);
    } else {
        plan.pointCount = int(n);
    }
    return plan;
}

QString writeSigFile(const Project &project, const Port &port)
{
    const Signal &s = port.signal;
    const SamplingPlan plan = samplingPlan(project, port);
    const SignalBand band = signalBand(s);
    const QList<double> tones = signalTones(s);
    // Built once and handed to valueAt for each sample, so an expression is not compiled again per
    // point.
    const Formula formula = signalFormula(s);

    SigLines out;
    out.add(::tr("! Файл падающей волны для порта «%1» задания %2.tpl",
                 "! Incident-wave file for port \"%1\" of task %2.tpl")
                    .arg(port.name, project.name));
    out.add("! Порождён UMX Draft. Править руками не нужно: форма и её",
            "! Produced by UMX Draft. No need to edit it by hand: the waveform and its");
    out.add("! параметры записаны ниже служебной строкой, и программа читает",
            "! parameters are recorded below in a service line, and the program reads");
    out.add("! файл обратно по ней.", "! the file back from it.");
    out.add(QStringLiteral("!"));
    out.add(::tr("! Форма: %1 — %2", "! Waveform: %1 -- %2")
                    .arg(signalKindName(s.kind), signalSummary(s)));
    out.add("! Амплитуда безразмерна: единиц напряжения в языке задания нет.",
            "! The amplitude is dimensionless: the task language has no voltage units.");
    if (s.kind == 0) {
        const QString amp = formatNumber(s.amp);
        out.add(::tr("! Каждый тон идёт с полной амплитудой %1, поэтому пик суммы",
                     "! Each tone has the full amplitude %1, so the peak of the sum")
                        .arg(amp));
        out.add(::tr("! доходит до %1. Так сделано нарочно: возбуждение каждой частоты",
                     "! reaches %1. This is intentional: the excitation of each frequency")
                        .arg(formatNumber(s.peakAmplitude())));
        out.add(::tr("! получается таким же, как у одночастотного расчёта с Amp = %1.",
                     "! is the same as in a single-frequency run with Amp = %1.")
                        .arg(amp));
    }
    out.add(QStringLiteral("!"));
    out.add("! Две колонки: время в TIME_UNIT задания (нс) и безразмерное a(t).",
            "! Two columns: time in the task's TIME_UNIT (ns) and dimensionless a(t).");
    out.add("! Строки с «!» и «#» ядро считает комментариями.",
            "! The kernel treats lines starting with \"!\" and \"#\" as comments.");
    out.add(::tr("! Шаг записи %1 нс — вдвое мельче шага ядра %2 нс (DELTA/(c*sqrt(2))).",
                 "! Sample step %1 ns -- half the kernel step %2 ns (DELTA/(c*sqrt(2))).")
                    .arg(cFormat(plan.sampleStep, 'g', 6), cFormat(plan.kernelStep, 'g', 6)));
    out.add("! Между точками ядро интерполирует линейно.",
            "! Between points the kernel interpolates linearly.");
    if (plan.coarsened) {
        out.add(::tr("! ВНИМАНИЕ: шаг укрупнён до %1 нс, чтобы файл не распух: точек и так %2.",
                     "! WARNING: the step is coarsened to %1 ns so that the file does not "
                     "swell: there are already %2 points.")
                        .arg(cFormat(plan.sampleStep, 'g', 6), QString::number(plan.pointCount)));
    }
    out.add(QStringLiteral("!"));
    out.add(serviceLine(s));
    out.add(QStringLiteral("!"));
    if (!tones.isEmpty()) {
        out.add("! Строка #FREQ называет тоны, которые лежат в сигнале (в FREQ_UNIT).",
                "! The #FREQ line names the tones contained in the signal (in FREQ_UNIT).");
        out.add("! Она обязательна для многотона: искать тоны потом по спектру",
                "! It is mandatory for a multitone: searching for tones later in the spectrum");
        out.add("! НЕточно — соседние линии смещают пики друг друга.",
                "! is INACCURATE -- neighbouring lines shift each other's peaks.");
        const int n = int(tones.size());
        if (n > kMaxTones) {
            out.add(::tr("! ВНИМАНИЕ: тонов в сигнале %1, а пакет берёт не больше %2. "
                         "Записаны первые %2,",
                         "! WARNING: the signal has %1 tones, but the package takes at most %2. "
                         "The first %2 are written,")
                            .arg(QString::number(n), QString::number(kMaxTones)));
            out.add(::tr("! остальные %1 в сигнале остаются, но не обрабатываются.",
                         "! the remaining %1 stay in the signal but are not processed.")
                            .arg(n - kMaxTones));
        }
        QStringList written;
        for (int i = 0; i < std::min(n, kMaxTones); ++i)
            written.append(formatNumber(tones.at(i)));
        out.add(QStringLiteral("#FREQ ") + written.join(QLatin1Char(' ')));
    } else if (band.valid) {
        out.add(::tr("! Спектр гладкий, поэтому строки #FREQ здесь нет: полосу %1...%2 ГГц",
                     "! The spectrum is smooth, so there is no #FREQ line here: "
                     "post-processing finds the band %1...%2 GHz")
                        .arg(cFormat(band.low, 'g', 4), cFormat(band.high, 'g', 4)));
        out.add("! постобработка находит сама.", "! by itself.");
    }
    out.add(QStringLiteral("! t[ns]                a"));

    QByteArray samples;
    // A usual line is 16 + 2 + 18 + 1 = 37 bytes; wider numbers only make the array grow.
    samples.reserve(qsizetype(plan.pointCount) * 37);
    for (int i = 0; i < plan.pointCount; ++i) {
        // The last sample belongs on the end; rounding must not push it past
        // the end, where the waveform is already zero.
        const double t = std::min(i * plan.sampleStep + plan.start, plan.end);
        appendSampleLine(samples, t, s.valueAt(&formula, t));
    }
    QString &text = out.text();
    text.reserve(text.size() + samples.size());
    // appendSampleLine writes ASCII only, so reading the bytes as Latin-1 changes nothing.
    text.append(QLatin1String(samples));
    return text;
}

QMap<QString, QByteArray> writeTaskSigFiles(const Project &project, bool *lossy)
{
    QMap<QString, QByteArray> files;
    for (const Port &port : project.ports) {
        if (!project.portNeedsSigFile(port))
            continue;
        const QString text = withCrLf(writeSigFile(project, port));
        bool portLossy = false;
        // Files are keyed by name: ports with the same base name share one entry, which holds the
        // text of the later port.
        files.insert(sigFileBaseName(project, port) + QStringLiteral(".sig"),
                     toCp1251(text, &portLossy));
        // The flag is only set here, never cleared, so the caller must pass it in as false; one
        // affected port is enough.
        if (lossy && portLossy)
            *lossy = true;
    }
    return files;
}

bool parseSigServiceLine(const QString &line, Signal *out, QString *error)
{
    const qsizetype marker = line.indexOf(QLatin1String(kServiceMarker));
    if (marker < 0 || !out)
        return false;
    const QString items = line.mid(marker + qsizetype(sizeof kServiceMarker) - 1);
    // Values are gathered in a separate Signal and assigned to *out at the end, so a refused line
    // leaves the caller's signal as it was. Keys may come in any order, unknown ones are skipped,
    // missing ones keep their defaults, and of a repeated key the later value counts.
    Signal parsed;
    bool recognised = false;
    for (const QString &part : items.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the first = splits key from value, so the expression may contain more of them.
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == u"kind") {
            const int kind = readInt(value);
            // Without a kind from 0 to 11 the line does not count as recognised, whatever else it
            // holds.
            if (kind >= 0 && kind <= 11) {
                parsed.kind = kind;
                recognised = true;
            }
        } else if (key == u"amp") {
            parsed.amp = readReal(value);
        } else if (key == u"start") {
            parsed.start = readReal(value);
        } else if (key == u"dur") {
            parsed.dur = readReal(value);
        } else if (key == u"f1") {
            parsed.f1 = readReal(value);
        } else if (key == u"f2") {
            parsed.f2 = readReal(value);
        } else if (key == u"tones") {
            parsed.tones = readInt(value);
            // Read as a real too, so a count past the int range is refused
            // rather than taken as 0.
            bool real = false;
            if (value.toDouble(&real) > kMaxServiceLineTones && real) {
                if (error) {
                    *error = ::tr("служебная строка файла сигнала повреждена: tones=%1, а тонов "
                                  "бывает не больше %2; форма сигнала из неё не взята",
                                  "the service line of the signal file is damaged: tones=%1, but "
                                  "a comb has at most %2 tones; the waveform is not taken from it")
                                 .arg(value, QString::number(kMaxServiceLineTones));
                }
                return false;
            }
        } else if (key == u"periods") {
            parsed.periods = readInt(value);
        } else if (key == u"width") {
            parsed.width = readReal(value);
        } else if (key == u"rise") {
            parsed.rise = readReal(value);
        } else if (key == u"fall") {
            parsed.fall = readReal(value);
        } else if (key == u"expr") {
            parsed.expr = value;
        }
    }
    if (!recognised)
        return false;
    *out = parsed;
    return true;
}

QList<double> readSigFreqLine(const QString &text)
{
    QList<double> tones;
    for (QStringView line : splitLines(text)) {
        if (!line.startsWith(u"#FREQ"))
            continue;
        // A later #FREQ line replaces the tones of an earlier one, even when it is empty.
        tones.clear();
        for (QStringView field : splitFields(line.mid(5))) {
            bool ok = false;
            const double f = readRealField(field, &ok);
            // Reading stops at the first field that is no number and keeps those before it: "#FREQ
            // 1 2 x 3" gives 1 and 2.
            if (!ok)
                break;
            tones.append(f);
        }
    }
    return tones;
}

QList<QPointF> readSigTable(const QString &text, QList<int> *badLines)
{
    QList<QPointF> points;
    if (badLines)
        badLines->clear();
    // splitLines drops empty lines and would lose the count, so the text is walked here and lines
    // are numbered from 1.
    const QStringView all(text);
    int number = 1;
    qsizetype begin = 0;
    for (qsizetype i = 0; i <= all.size(); ++i) {
        const bool lf = i < all.size() && all.at(i) == QLatin1Char('\n');
        const bool cr = i < all.size() && all.at(i) == QLatin1Char('\r');
        if (i < all.size() && !lf && !cr)
            continue;
        const QStringView line = all.mid(begin, i - begin).trimmed();
        const int lineNumber = number;
        begin = i + 1;
        // CR LF ends one line, as a lone CR or LF does.
        if (lf || (cr && !(i + 1 < all.size() && all.at(i + 1) == QLatin1Char('\n'))))
            ++number;
        if (line.isEmpty() || line.startsWith(u'!') || line.startsWith(u'#'))
            continue;
        // Columns after the second are ignored; a line with fewer than two lands in badLines.
        const QList<QStringView> fields = splitFields(line, 2);
        bool okT = false;
        bool okA = false;
        double t = 0.0;
        double a = 0.0;
        if (fields.size() == 2) {
            t = readRealField(fields.at(0), &okT);
            a = readRealField(fields.at(1), &okA);
        }
        // Points keep the order of the file and are not sorted by time; without badLines an
        // unreadable line is dropped silently.
        if (okT && okA)
            points.append(QPointF(t, a));
        else if (badLines)
            badLines->append(lineNumber);
    }
    return points;
}

} // namespace tpl
