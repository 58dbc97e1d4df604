#include "smatrixwindow.h"

#include "checkmemo.h"
#include "kernelgrid.h"
#include "portblocks.h"
#include "tplnumbers.h"
#include "tplport.h"
#include "tplproject.h"
#include "umxexpression.h"
#include "umxincidentwave.h"
#include "umxoutputformat.h"
#include "umxportgrid.h"
#include "umxsmatrix.h"
#include "umxttoslocale.h"

#include <QByteArray>
#include <QMutex>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace tpl {

namespace {

// A longer run is not replayed: its rows would cost the Check seconds.
constexpr long long kMostRows = 1000000;
// A longer sweep is judged at its first frequencies: a pulse that misses
// the window misses it at every one, and the frequency only moves the
// phasor of a tail near the kernel's threshold.
constexpr qsizetype kMostFrequencies = 99;
// ANGLE_UNIT radian, as the writer gives it: the phase text is in radians.
constexpr double kRadiansPerAngleUnit = 1;

using Key = QByteArray;

template <class T>
void put(Key &key, const T &value)
{
    check::appendKey(key, value);
}

void put(Key &key, const char *text)
{
    key.append(text);
    key.append('\0');
}

// A column of a result file: a number as the kernel prints it there with a
// printf format, and what the file's reader takes back. A format of one
// conversion and nothing else goes through to_chars, which prints the
// digits printf prints at the same precision, many times faster; any other
// through printf itself. Numbers are printed and read in the C locale, as
// the kernel and its readers do.
class PrintedColumn
{
public:
    explicit PrintedColumn(const char *format) : m_format(format)
    {
        // %[flags][width][.precision][l]conversion and nothing else.
        const char *p = format;
        if (*p++ != '%')
            return;
        for (; *p && std::strchr(" #+-0", *p); ++p)
            m_flags = true;
        for (; *p >= '0' && *p <= '9'; ++p)
            m_width = 10 * m_width + (*p - '0');
        if (*p == '.') {
            m_precision = 0;
            for (++p; *p >= '0' && *p <= '9'; ++p)
                m_precision = 10 * m_precision + (*p - '0');
        }
        if (*p == 'l')
            ++p;
        m_conversion = *p;
        m_single = m_conversion && !p[1];
        if (m_conversion == 'e' || m_conversion == 'E')
            m_style = std::chars_format::scientific;
        else if (m_conversion == 'f' || m_conversion == 'F')
            m_style = std::chars_format::fixed;
        else if (m_conversion != 'g' && m_conversion != 'G')
            m_real = false;
    }

    const char *format() const { return m_format; }

    // The text of a real; its length.
    int print(double value, char *text, int size) const
    {
        if (m_single && m_real)
            return static_cast<int>(std::to_chars(text, text + size, value, m_style, m_precision).ptr - text);
        return std::snprintf(text, static_cast<size_t>(size), m_format, value);
    }
    // A real printed and read back with "%lg".
    double real(double value) const
    {
        char text[512];
        const int length = print(value, text, sizeof text - 1);
        double read = 0;
        if (m_single && m_real)
            std::from_chars(text, text + length, read);
        else
            read = std::strtod(text, nullptr);
        return read;
    }

    // A row that begins with this integer column and goes on with `next`
    // can be read without printing it: "%<width>d" and a plain real.
    bool startsPlainRows(const PrintedColumn &next) const
    {
        return m_single && !m_flags && m_conversion == 'd' && next.m_single && next.m_real && !next.m_flags;
    }
    // Where the column prints the step number without a blank before it,
    // the readers take its row for no data row.
    bool opensDataRow(int nT) const { return m_width > std::snprintf(nullptr, 0, "%d", nT); }
    // A printed real stands apart from the column before it only when the
    // width pads it with a blank.
    bool padded(int length) const { return length < m_width; }

private:
    const char *m_format;
    bool m_single = false;
    bool m_flags = false;
    bool m_real = true;
    char m_conversion = 0;
    int m_width = 0;
    int m_precision = 6;
    std::chars_format m_style = std::chars_format::general;
};

// The rows of a run's port-signal file that lie in the S-matrix window.
struct WindowRows
{
    std::vector<double> times;       // of the time loop, where the ports are evaluated
    std::vector<double> phasorTimes; // as the conversion estimates its phasors
};

// A row's step number and time as "%d%lg" reads them from its start.
bool readRowStart(const PrintedColumn &stepColumn, const PrintedColumn &timeColumn, int nT, double t,
                  int &readStep, double &readTime)
{
    char row[1024];
    const int used = std::snprintf(row, sizeof row, stepColumn.format(), nT);
    std::snprintf(row + used, sizeof row - used, timeColumn.format(), t);
    return IsDataRow(row) && std::sscanf(row, "%d%lg", &readStep, &readTime) == 2;
}

// Every row the run writes, in order: the step number and the time as the
// file prints them, read back as the conversion reads them, both for the
// window and for its line of step times.
std::shared_ptr<const WindowRows> replayRows(const umxsetup::sStepGrid &grid, bool hMode, double from, double to)
{
    const long long rows = umxsetup::PlannedTimeSteps(
        grid.nTmax, hMode ? umxsetup::kStepsPerCallH : umxsetup::kStepsPerCallX);
    if (rows > kMostRows)
        return nullptr;
    auto window = std::make_shared<WindowRows>();
    CTtoSLocaleScope locale;
    const PrintedColumn stepColumn(GetFormatnT());
    const PrintedColumn timeColumn(GetFormatdT());
    const bool plain = stepColumn.startsPlainRows(timeColumn);
    CStepTimeLine line;
    std::vector<int> steps;
    std::vector<double> shown;
    char text[512];
    double t = grid.tMin;
    for (long long n = 0; n < rows; ++n, t = t + grid.dT) {
        const int nT = static_cast<int>(n);
        int readStep = nT;
        double readTime = 0;
        const int length = plain ? timeColumn.print(t, text, sizeof text) : 0;
        if (plain && timeColumn.padded(length)) {
            if (!stepColumn.opensDataRow(nT))
                continue;
            std::from_chars(text, text + length, readTime);
        } else if (!readRowStart(stepColumn, timeColumn, nT, t, readStep, readTime)) {
            continue;
        }
        line.Add(readStep, readTime);
        if (!(from <= readTime && readTime <= to))
            continue;
        window->times.push_back(t);
        steps.push_back(readStep);
        shown.push_back(readTime);
    }
    const int count = static_cast<int>(shown.size());
    window->phasorTimes = StepLineTimes(line, steps.data(), shown.data(), count);
    if (window->phasorTimes.empty())
        window->phasorTimes = shown;
    return window;
}

// The rows of a grid's run in a window, as a key.
Key rowsKey(const umxsetup::sStepGrid &grid, bool hMode, double from, double to)
{
    Key key;
    put(key, grid.tMin), put(key, grid.dT), put(key, grid.nTmax), put(key, hMode), put(key, from), put(key, to);
    put(key, GetFormatnT()), put(key, GetFormatdT());
    return key;
}

// The last window replayed: a Check judges every step of a task on one
// window.
std::shared_ptr<const WindowRows> windowRows(const umxsetup::sStepGrid &grid, bool hMode, double from, double to,
                                             const Key &key)
{
    static QMutex lock;
    static Key lastKey;
    static std::shared_ptr<const WindowRows> last;
    {
        QMutexLocker locked(&lock);
        if (last && key == lastKey)
            return last;
    }
    std::shared_ptr<const WindowRows> rows = replayRows(grid, hMode, from, to);
    if (!rows)
        return rows;
    QMutexLocker locked(&lock);
    lastKey = key;
    last = rows;
    return rows;
}

// One port's incident signal, as the kernel makes it from the port block.
struct PortWave
{
    QByteArray amplitude; // the U text
    double phase = 0;     // radians, as applied
    double from = 0;      // the excitation window (s)
    double to = 0;
    // U at the window's rows, once evaluated, and the frequency it was
    // evaluated at: only a text that reads f needs it again at another.
    std::vector<double> u;
    double uFrequency = 0;
};

bool portWave(const Project &project, const Port &port, PortWave &wave)
{
    Port excited = port;
    excited.active = true;
    const std::pair<double, double> span = excited.signalStart(project.runTime);
    wave.amplitude = portAmplitudeText(excited).toLatin1();
    wave.phase = umxport::PortPhase(writtenValue(formatNumber(port.phase)), kRadiansPerAngleUnit);
    wave.from = writtenValue(formatNumber(span.first)) * kKernelSecondsPerNs;
    wave.to = writtenValue(formatNumber(span.second)) * kKernelSecondsPerNs;
    return std::isfinite(wave.phase) && !std::isnan(wave.from) && !std::isnan(wave.to);
}

// U at each window row, as the kernel's evaluator reads the text with t in
// ns and f in GHz; false where it gives no number, which stops the run.
bool evaluateAmplitudes(PortWave &wave, const std::vector<double> &times, double frequency)
{
    if (!wave.u.empty() && (wave.uFrequency == frequency || !wave.amplitude.contains('f')))
        return true;
    wave.u.assign(times.size(), 0.0);
    wave.uFrequency = frequency;
    sVariableContext context;
    InitVariableContext(&context);
    QByteArray buffer;
    bool ok = true;
    // A text without t has one value, as the kernel keeps it.
    const bool varies = wave.amplitude.contains('t');
    for (size_t i = 0; ok && i < times.size(); ++i) {
        if (!varies && i > 0) {
            wave.u[i] = wave.u[0];
            continue;
        }
        SetVariable("t", times[i] / kKernelSecondsPerNs);
        SetVariable("f", frequency / kKernelHertzPerGhz);
        buffer = wave.amplitude;
        ok = EvaluateExpression(buffer.data(), &wave.u[i]) == 0;
    }
    ClearVariableContext();
    if (!ok)
        wave.u.clear();
    return ok;
}

// A step's verdict, and whether it holds at every frequency: no excited
// input, two of them, or a phasor far above the threshold.
struct Verdict
{
    WindowWave wave = WindowWave::Unjudged;
    bool everyFrequency = false;
};

// A phasor this far above the kernel's threshold (|P|^2 of 1e-24) at one
// frequency is above it at every other: a port's envelope keeps its sign,
// and the estimate follows the envelope at any frequency.
constexpr double kClearPower = 1e-12;

Verdict judge(const WindowRows &rows, std::vector<PortWave> &waves, double frequency)
{
    const int nPoint = static_cast<int>(rows.times.size());
    const int nInput = static_cast<int>(waves.size());
    // The conversion refuses a window of five rows or fewer before it looks
    // for the excited input.
    if (nPoint <= 5)
        return {};
    // Up and Uo of every input at every row; the listening ports add only
    // zeros and are left out.
    std::vector<double> samples(static_cast<size_t>(nPoint) * nInput * 2, 0.0);
    CTtoSLocaleScope locale;
    const PrintedColumn upColumn(GetFormatdInp());
    for (int k = 0; k < nInput; ++k) {
        PortWave &wave = waves[static_cast<size_t>(k)];
        if (!evaluateAmplitudes(wave, rows.times, frequency))
            return {};
        for (int i = 0; i < nPoint; ++i) {
            const double t = rows.times[static_cast<size_t>(i)];
            const double up = umxport::IsExcitationTime(t, wave.from, wave.to)
                                  ? umxport::IncidentWave(wave.u[static_cast<size_t>(i)], wave.phase,
                                                          umxport::ExcitationAngle(t, frequency))
                                  : 0;
            samples[2 * (static_cast<size_t>(i) * nInput + k)] = upColumn.real(up);
        }
    }
    const sExcitedInput excited = FindExcitedInput(samples.data(), nPoint, nInput);
    if (excited.several)
        return {WindowWave::Found, true};
    if (excited.first < 0)
        return {WindowWave::Missing, true};
    // The conversion's FREQ is the one the file's header prints.
    const double headerFrequency = PrintedColumn("%lg").real(frequency);
    const sIncidentPhasor incident =
        IncidentPhasor(samples.data(), nPoint, nInput, excited.first, rows.phasorTimes.data(), headerFrequency);
    const SmtComplex &p = incident.phasor;
    return {incident.found ? WindowWave::Found : WindowWave::Missing,
            incident.found && p.re * p.re + p.im * p.im >= kClearPower};
}

// The verdict of one step at one frequency, kept for the next Check: the
// Check runs again on every edit, and most edits leave the steps as they
// were.
Verdict judgeStep(const umxsetup::sStepGrid &grid, bool hMode, double from, double to,
                  std::vector<PortWave> &waves, double frequency)
{
    const Key rows = rowsKey(grid, hMode, from, to);
    Key key = rows;
    put(key, frequency), put(key, GetFormatdInp());
    for (const PortWave &wave : waves)
        put(key, wave.amplitude.constData()), put(key, wave.phase), put(key, wave.from), put(key, wave.to);
    static check::Memo<Verdict> judged(4096);
    return judged.get(key, [&] {
        const std::shared_ptr<const WindowRows> window = windowRows(grid, hMode, from, to, rows);
        return window ? judge(*window, waves, frequency) : Verdict();
    });
}

} // namespace

WindowWave windowIncidentWave(const Project &project, const QList<const Port *> &excited)
{
    const double from = writtenValue(formatReal(project.sMatrixFrom)) * kKernelSecondsPerNs;
    const double to = writtenValue(formatReal(project.sMatrixTo)) * kKernelSecondsPerNs;
    if (!(from < to))
        return WindowWave::Unjudged;
    std::vector<PortWave> waves(static_cast<size_t>(excited.size()));
    for (qsizetype k = 0; k < excited.size(); ++k) {
        if (!portWave(project, *excited.at(k), waves[static_cast<size_t>(k)]))
            return WindowWave::Unjudged;
    }
    WindowWave verdict = WindowWave::Unjudged;
    QList<double> seen;
    for (const double ghz : project.frequencies) {
        const double frequency = writtenFrequency(ghz) * kKernelHertzPerGhz;
        if (seen.contains(frequency))
            continue;
        if (seen.size() == kMostFrequencies)
            break;
        seen.append(frequency);
        Project single = project;
        single.frequencies = {ghz};
        const KernelStepGrid grid = kernelStepGrid(single);
        if (!grid.placesBlocks())
            continue;
        const Verdict judged = judgeStep(grid.grid, project.kernel != 1, from, to, waves, frequency);
        if (judged.wave == WindowWave::Missing || judged.everyFrequency)
            return judged.wave;
        if (judged.wave == WindowWave::Found)
            verdict = WindowWave::Found;
    }
    return verdict;
}

} // namespace tpl
