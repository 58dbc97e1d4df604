/*
 * Turns the kernel's status texts into the progress of one run and the words that show it. begin
 * resets the record for a range of steps, parse then reads the pane texts into the step, the stage
 * and the time step counts, and runningText makes a percentage or a preparation phrase of them.
 * The highest percentage reached is kept, so the shown figure doesn't fall back within a run, and
 * finish uses it to decide how the run ended.
 */
#include "umxprogress.h"

#include "umxi18n.h"

#include <algorithm>

namespace {

// Text that is no number, or one too large for an int, gives 0.
int decimalOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

// The step a pane-0 text names ("Start step 3", "Step:3;..."), else 0.
int namedStep(const QString &text)
{
    static const QString prefixes[] = {QStringLiteral("Start step "), QStringLiteral("Step:")};
    for (const QString &prefix : prefixes) {
        if (!text.startsWith(prefix))
            continue;
        const QString rest = text.mid(prefix.size());
        qsizetype digits = 0;
        while (digits < rest.size() && rest.at(digits).isDigit())
            ++digits;
        return digits > 0 ? decimalOrZero(rest.left(digits)) : 0;
    }
    return 0;
}

} // namespace

// Raises the first step to at least 1 and the last to at least the first, so a range is never
// empty: begin(0, 0, ...) covers step 1 alone.
void UmxProgress::begin(int first, int last, bool allSteps, bool byUser)
{
    firstStep = std::max(1, first);
    step = firstStep;
    userStarted = byUser;
    lastStep = std::max(firstStep, last);
    stage = 0;
    nTmax = 0;
    nT = 0;
    highestPercent = -1;
    wholeTask = allSteps;
    end = kRunning;
}

// Belongs after begin, which would clear these counts again. Without a positive total the record
// stays as it was.
void UmxProgress::resume(int stoppedT, int stepTmax)
{
    if (stepTmax <= 0)
        return;
    nTmax = stepTmax;
    nT = std::max(0, stoppedT);
    stage = 5;
}

// The first verdict stands until begin sets kRunning again. Failure outranks warnings, and a run
// not reported as completed still counts as done once it has reached 99 percent.
UmxProgress::End UmxProgress::finish(bool failed, bool warned, bool completed)
{
    if (end != kRunning)
        return end;
    if (failed)
        end = kDoneWithErrors;
    else if (!completed && highestPercent <= 98)
        end = kNoEnd;
    else
        end = warned ? kDoneWithWarnings : kDone;
    return end;
}

void UmxProgress::parse(int pane, const QString &text)
{
    if (pane == 1) {
        if (text.startsWith(QStringLiteral("nTmax "))) {
            nTmax = decimalOrZero(text.mid(6));
            nT = 0;
            stage = 4;
        } else if (text.startsWith(QStringLiteral("nT:"))) {
            // Keeps what precedes the first semicolon and the first bracket: "nT:300(x);y" gives
            // 300.
            nT = decimalOrZero(text.mid(3).section(QLatin1Char(';'), 0, 0).section(QLatin1Char('('), 0, 0));
            stage = 5;
        } else if (text.startsWith(QStringLiteral("nX:")) || text.startsWith(QStringLiteral("nNumNode"))) {
            stage = 3;
        }
    } else if (pane == 0) {
        const int named = namedStep(text);
        // The counts belong to the previous step, so a new step clears them; a repeated name keeps
        // them.
        if (named > 0 && named != step) {
            step = named;
            nT = 0;
            nTmax = 0;
        }
        if (text.contains(QStringLiteral("prepr"), Qt::CaseInsensitive))
            stage = 2;
        else if (text.startsWith(QStringLiteral("Read"), Qt::CaseInsensitive))
            stage = 1;
        // The time loop has begun: its first count comes 100 time steps on.
        else if (text.startsWith(QStringLiteral("Run Step ")))
            stage = 5;
    }
}

int UmxProgress::laterSteps(int cur) const
{
    // Follows a current step beyond the planned last: with steps 2 to 5 the result is 3, but at
    // step 7 it is 5.
    return std::max(0, std::max(cur, lastStep) - firstStep);
}

void UmxProgress::track(int cur)
{
    if (!calculating())
        return;
    const int n = laterSteps(cur);
    // A zero total gives NaN or infinity here rather than a crash; the next line turns NaN into 0
    // and infinity into 1.
    double f = static_cast<double>(nT) / nTmax;
    f = f > 0 ? std::min(f, 1.0) : 0.0;
    const int d = std::max(0, std::min(cur - firstStep, n));
    // Each step weighs the same. At step 2 of 1 to 4 with 500 of 1000 time steps, d is 1, f is 0.5
    // and n is 3, so 1.5 / 4 gives 37.5, cut to 37.
    const double p = (d + f) / (n + 1) * 100.0;
    const int percent = p > 100 ? 100 : (p > 0 ? static_cast<int>(p) : 0);
    highestPercent = std::max(highestPercent, percent);
}

QString UmxProgress::stepPrefix(int cur) const
{
    if (laterSteps(cur) == 0)
        return QString();
    return umxi18n::tr("Шаг %1 из %2 · ", "Step %1 of %2 · ").arg(cur).arg(std::max(cur, lastStep));
}

QString UmxProgress::runningText(int cur)
{
    // Must come first: it lifts highestPercent from the -1 set by begin before the text uses it.
    track(cur);
    const QString prefix = stepPrefix(cur);
    if (calculating())
        return prefix + umxi18n::tr("Расчёт %1%", "Calculation %1%").arg(highestPercent);
    QString word;
    switch (stage) {
    case 1: word = umxi18n::tr("задание", "the task"); break;
    case 2: word = umxi18n::tr("препроцессор", "preprocessor"); break;
    case 3: word = umxi18n::tr("блоки", "blocks"); break;
    case 4: word = umxi18n::tr("сетка", "grid"); break;
    default: word = umxi18n::tr("запуск", "starting"); break;
    }
    return prefix + umxi18n::tr("Подготовка: %1", "Preparing: %1").arg(word);
}
