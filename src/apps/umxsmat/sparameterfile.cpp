/*
 * Extracts one scattering-matrix element over frequency from a file whose kind is found by trying
 * one reader after another. ReadSParameterFile stops at the first reader that reports at least one
 * sample; a selector clamped on the way is passed on to the next reader. The readers here turn the
 * selector into an offset within one frequency's block of numbers, gather samples locally and swap
 * them into the caller's vectors only when the whole file has been accepted. A reader that does
 * not recognise the file leaves its problem empty, so the message of the matching reader survives.
 */
#include "sparameterfile.h"

#include "filenocase.h"
#include "sparametertext.h"
#include "umxliberror.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

struct PortModeItem
{
    int port;
    int mode;
};

// Owns a file opened in text mode (CR dropped).
class TextFile
{
public:
    // A null or empty path gives an object without a file. ReadLine passes the pointer on
    // unchecked, so test the object with operator bool before reading.
    explicit TextFile(const char *path) : m_file(path && path[0] ? OpenInputFileNoCase(path, "r", nullptr) : nullptr) {}
    ~TextFile()
    {
        if (m_file)
            std::fclose(m_file);
    }
    // A copy would make two owners close the same FILE.
    TextFile(const TextFile &) = delete;
    TextFile &operator=(const TextFile &) = delete;
    explicit operator bool() const { return m_file != nullptr; }
    bool ReadLine(std::string &line) { return ReadTextLine(m_file, line); }

private:
    FILE *m_file;
};

// The samples of one element, handed over whole or not at all.
struct Samples
{
    std::vector<double> x;
    std::vector<SmtComplex> values;

    // The only way samples are appended, which keeps both vectors equally long; HandOver takes the
    // count from the frequencies alone.
    void Add(double frequency, const SmtComplex &value)
    {
        x.push_back(frequency);
        values.push_back(value);
    }
};

// Returns void so that a reader can clear the output and leave in one statement, "return
// Fail(...)".
void Fail(std::vector<SmtComplex> &values, std::vector<double> &frequencies, int &count)
{
    values.clear();
    frequencies.clear();
    count = -1;
}

// Swaps instead of copying; the caller's previous contents go away with samples. With no samples
// the count becomes 0, which ReadSParameterFile treats as a failure like -1.
void HandOver(Samples &samples, std::vector<SmtComplex> &values, std::vector<double> &frequencies, int &count)
{
    frequencies.swap(samples.x);
    values.swap(samples.values);
    count = static_cast<int>(frequencies.size());
}

void RaiseToOne(SParameterSelector &s)
{
    s.Input1 = std::max(s.Input1, 1);
    s.Mod1 = std::max(s.Mod1, 1);
    s.Input2 = std::max(s.Input2, 1);
    s.Mod2 = std::max(s.Mod2, 1);
}

// Both inputs at most ports, each mode at most the mode count of the last
// item of its port; false when a count is below 1.
bool ClampToItems(SParameterSelector &s, const std::vector<PortModeItem> &items)
{
    // The port count is taken from the last item, so the items are expected in ascending port
    // order. With (1,1), (1,2), (2,1) there are 2 ports: a selector of port 5 mode 3 becomes port
    // 2 mode 1.
    if (items.empty() || items.back().port < 1)
        return false;
    const int ports = items.back().port;
    RaiseToOne(s);
    s.Input1 = std::min(s.Input1, ports);
    s.Input2 = std::min(s.Input2, ports);
    // The input is copied after its clamping above, while the mode goes by pointer so that the
    // minimum is written back into the selector.
    for (auto [input, mode] : {std::pair<int, int *>{s.Input1, &s.Mod1}, {s.Input2, &s.Mod2}}) {
        int modes = -1;
        for (const PortModeItem &item : items)
            if (item.port == input)
                modes = item.mode;
        // Still -1 when no item names this port, as with a gap in the port numbers. The inputs
        // stay clamped in that case.
        if (modes < 1)
            return false;
        *mode = std::min(*mode, modes);
    }
    return true;
}

// The number of the last item with this port and mode, or -1.
int ItemIndex(const std::vector<PortModeItem> &items, int port, int mode)
{
    int index = -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].port == port && items[i].mode == mode)
            index = static_cast<int>(i);
    return index;
}

// Clamps the selector to the items and finds the items of its row and
// column; false when either is missing.
bool SelectItems(SParameterSelector &s, const std::vector<PortModeItem> &items, int &row, int &column)
{
    // Clamping must come first: the look-ups below need the final port and mode. A pair can still
    // be missing afterwards, for example mode 1 of a port that lists only mode 2.
    if (!ClampToItems(s, items))
        return false;
    row = ItemIndex(items, s.Input1, s.Mod1);
    column = ItemIndex(items, s.Input2, s.Mod2);
    return row >= 0 && column >= 0;
}

// Blanks before the '#' are accepted, as ParseOptionLine trims them too.
bool IsOptionLine(const std::string &line)
{
    const std::string_view text = TrimBlanks(line);
    return !text.empty() && text[0] == '#';
}

// Leaves value untouched when no number follows, so callers set their own fallback. Leading white
// space is skipped and reading stops at the first character that does not fit: "2 M1" gives 2.
bool ReadIntAfter(const char *text, int &value)
{
    return std::sscanf(text, "%d", &value) == 1;
}

void Note(FileProblem *problem, int line, std::string what)
{
    if (problem)
        problem->Set(line, std::move(what));
}

// Called after clamping, so the text names the clamped ports and modes and not those first asked
// for.
std::string MissingItemText(const SParameterSelector &s)
{
    return FormatText("the file has no port %d mode %d or no port %d mode %d", s.Input1, s.Mod1, s.Input2, s.Mod2);
}

}  // namespace

void ReadSParameterFile(SParameterSelector &selector, const char *path, std::vector<SmtComplex> &values,
                        std::vector<double> &frequencies, int &count, FileProblem *problem)
{
    using Reader = void (*)(SParameterSelector &, const char *, std::vector<SmtComplex> &, std::vector<double> &,
                            int &, FileProblem *);
    count = -1;
    FileProblem first;
    // Each reader gets a fresh problem, and the earliest one filled in is kept; later readers
    // cannot overwrite it.
    for (Reader reader : {ReadSMatrixColumn, ReadPortMapTable, ReadWavePortTable, ReadTouchstoneFile}) {
        FileProblem own;
        reader(selector, path, values, frequencies, count, &own);
        if (count >= 1)
            return;
        if (!first.Found())
            first = own;
    }
    // Some readers return early with only the count set, so the caller's old samples are cleared
    // here for all of them.
    Fail(values, frequencies, count);
    if (!problem)
        return;
    // A file that cannot be read at all says so before any format does.
    *problem = UnreadableFileProblem(path);
    if (!problem->Found())
        *problem = first;
    // Still empty when no reader recognised the file or the recognising one gave no reason.
    if (!problem->Found())
        problem->Set(0, "the file holds no S-parameters of a kind this viewer reads "
                        "(S-matrix, port map, WavePort table, Touchstone)");
}

// ---------------------------------------------------------------- S-matrix file

void ReadSMatrixColumn(SParameterSelector &s, const char *path, std::vector<SmtComplex> &values,
                       std::vector<double> &frequencies, int &count, FileProblem *problem)
{
    count = -1;
    SmtFileData data;
    if (!path || ReadSMatrixFile(path, data) != 0) {
        // Only a file that starts with this signature is reported as damaged; any other is left to
        // the next readers without a message.
        if (path && FileBeginsWith(path, "SMT"))
            Note(problem, 0, "the S-matrix file is damaged or cut short");
        return;
    }
    // Done only after the file has loaded, so a file of another kind leaves the selector as it
    // was.
    RaiseToOne(s);
    if (data.FrequencyCount() == 0 || data.layouts.empty()) {
        Note(problem, 0, "the S-matrix file holds no frequency");
        return Fail(values, frequencies, count);
    }
    // Capped at the first frequency's ports even when later ones have more.
    const int ports = data.layouts[0].Ports();
    // With 0 ports the minimum pulls the input from 1 down to 0, which the check below catches.
    // Modes are not capped here; one too high shows up as no qualifying frequency.
    s.Input1 = std::min(s.Input1, ports);
    s.Input2 = std::min(s.Input2, ports);
    if (s.Input1 < 1 || s.Input2 < 1) {
        Note(problem, 0, "the S-matrix file holds no port");
        return Fail(values, frequencies, count);
    }

    Samples samples;
    int qualifying = 0;
    for (int k = 0; k < data.FrequencyCount(); ++k) {
        const SmtPortLayout &layout = data.layouts[static_cast<size_t>(k)];
        // The layout may differ from frequency to frequency. The port count is tested first
        // because n is indexed by port, from 1, and must not be read beyond Ports().
        if (layout.Ports() < std::max(s.Input1, s.Input2) || layout.n[s.Input1] < s.Mod1
            || layout.n[s.Input2] < s.Mod2)
            continue;
        // Counted before the value is looked at, so an element that exists but was not computed is
        // not reported as a missing port or mode.
        ++qualifying;
        long long before1 = 0, before2 = 0, all = 0;
        for (int p = 1; p <= layout.Ports(); ++p) {
            if (p < s.Input1)
                before1 += layout.n[p];
            if (p < s.Input2)
                before2 += layout.n[p];
            all += layout.n[p];
        }
        // Rows and columns run through all modes of port 1, then port 2 and so on. With 2 modes on
        // port 1 and 1 on port 2, row port 2 mode 1 is 2 + 1 - 1 = 2, column port 1 mode 2 is 0 +
        // 2 - 1 = 1, and the position is 2 * 3 + 1 = 7.
        const long long row = before1 + s.Mod1 - 1;
        const long long column = before2 + s.Mod2 - 1;
        const long long position = row * all + column;
        const std::vector<SmtComplex> &matrix = data.matrices[static_cast<size_t>(k)];
        const long long stored = static_cast<long long>(layout.Dimension()) * layout.Dimension();
        // An element beyond the stored matrix, or one no run has computed
        // yet, has no value: the frequency is left out of the curve.
        if (position < 0 || position >= stored || position >= static_cast<long long>(matrix.size()))
            continue;
        // The marker in either part is enough to drop the sample; drawn as a value it would
        // distort the curve.
        const SmtComplex &value = matrix[static_cast<size_t>(position)];
        if (value.re == kSmtNotComputed || value.im == kSmtNotComputed)
            continue;
        samples.Add(data.frequencies.dFreq[static_cast<size_t>(k)], value);
    }
    if (qualifying == 0) {
        Note(problem, 0, MissingItemText(s));
        return Fail(values, frequencies, count);
    }
    HandOver(samples, values, frequencies, count);
}

// ---------------------------------------------------------------- port-map text

int ParsePortMapLine(const char *line, int &port, int &mode)
{
    // Both searches start at the beginning of the line, so an 'M' standing before the arrow is the
    // one used. "-> P2 M1" gives port 2 mode 1.
    const char *arrow = std::strstr(line, "-> P");
    const char *m = std::strchr(line, 'M');
    if (!arrow || !m)
        return 0;
    if (!ReadIntAfter(arrow + 4, port))
        port = 0;
    if (!ReadIntAfter(m + 1, mode))
        mode = 0;
    return 1;
}

// Works in two passes over one open file: lines up to the end marker give the port map and
// options, then the numbers are read as one stream in which a frequency may span several lines.
void ReadPortMapTable(SParameterSelector &s, const char *path, std::vector<SmtComplex> &values,
                      std::vector<double> &frequencies, int &count, FileProblem *problem)
{
    count = -1;
    TextFile file(path);
    if (!file)
        return;
    std::vector<PortModeItem> items;
    bool mapEnded = false;
    bool optionSeen = false;
    bool optionValid = true;
    // Without an option line: GHz and real and imaginary parts.
    SFileOptions options;
    options.Format = SValueFormat::RealImaginary;
    std::string line;
    std::string optionProblem;
    int lineNumber = 0;
    int optionLine = 0;
    while (file.ReadLine(line)) {
        ++lineNumber;
        // Compares the first 20 characters, the length of the marker, so further text on the line
        // does no harm.
        if (line.compare(0, 20, "!END EXCITATION_MAPS") == 0) {
            mapEnded = true;
            break;
        }
        if (IsOptionLine(line)) {
            // The first option line decides; later ones are skipped, here and among the numbers.
            if (!optionSeen) {
                optionValid = ParseOptionLine(line, options, &optionProblem);
                optionLine = lineNumber;
            }
            optionSeen = true;
            continue;
        }
        PortModeItem item{0, 0};
        if (ParsePortMapLine(line.c_str(), item.port, item.mode))
            items.push_back(item);
    }
    int index1 = -1, index2 = -1;
    if (!SelectItems(s, items, index1, index2) || !mapEnded || !optionValid || options.Parameter != 'S') {
        // A file with a port map is one of this kind.
        if (items.empty() && !mapEnded)
            return Fail(values, frequencies, count);
        // A missing end marker is named first, since a map cut short can also be why an item is
        // missing.
        if (!mapEnded)
            Note(problem, 0, "the port map has no \"!END EXCITATION_MAPS\" line");
        else if (!optionValid)
            Note(problem, optionLine, optionProblem);
        else if (options.Parameter != 'S')
            Note(problem, optionLine,
                 std::string("the file holds ") + options.Parameter + "-parameters; only S-parameters are shown");
        else
            Note(problem, 0, MissingItemText(s));
        return Fail(values, frequencies, count);
    }

    // Two items are written in Touchstone's order S11 S21 S12 S22; more are
    // row-major, which is Touchstone's order there too.
    const long long n = static_cast<long long>(items.size());
    // With two items, row 1 and column 0 give pair 0 * 2 + 1 = 1, the second pair of the row. Its
    // parts stand at positions 3 and 4, after the frequency and the first pair.
    const long long pair = n == 2 ? index2 * n + index1 : index1 * n + index2;
    // One frequency plus two numbers per element: 9 for two items, 19 for three.
    const long long rowLength = 1 + 2 * n * n;
    Samples samples;
    long long position = 0;
    double frequency = 0, a = 0, b = 0;
    bool ended = false;
    int lastRowLine = 0;
    while (!ended && file.ReadLine(line)) {
        ++lineNumber;
        if (IsOptionLine(line))
            continue;
        // A '!' comment may stand anywhere in the numbers.
        const std::string_view text = StripComment(line);
        size_t pos = 0;
        std::string_view token;
        while (NextToken(text, pos, token)) {
            double number = 0;
            // The first token that is no number ends the data without an error of its own;
            // position then tells whether it cut a row short.
            if (!ParseNumber(token, number)) {
                ended = true;
                break;
            }
            lastRowLine = lineNumber;
            if (position == 0)
                frequency = number;
            else if (position == 1 + 2 * pair)
                a = number;
            else if (position == 2 + 2 * pair)
                b = number;
            // Position wraps only after a complete row, so a nonzero value after the loop means an
            // unfinished one.
            if (++position == rowLength) {
                samples.Add(frequency * options.FrequencyScale, PairValue(a, b, options.Format));
                position = 0;
            }
        }
    }
    // A partial last row fails the whole file.
    if (position != 0 || samples.x.empty()) {
        if (position != 0)
            Note(problem, lastRowLine,
                 FormatText("the last frequency is incomplete: %lld of %lld numbers", position, rowLength));
        else
            Note(problem, 0, "the file holds no network data");
        return Fail(values, frequencies, count);
    }
    HandOver(samples, values, frequencies, count);
}

// ---------------------------------------------------------------- WavePort table

int ParseWavePortName(const char *text, int &port, int &mode)
{
    static const char kPort[] = "WavePort";
    static const char kMode[] = "):Mode(";
    const char *portText = std::strstr(text, kPort);
    // The marker is searched from the same place, not from the "WavePort".
    const char *modeText = std::strstr(text, kMode);
    if (!portText || !modeText)
        return 0;
    // sizeof counts the terminating zero, hence the - 1.
    if (!ReadIntAfter(portText + sizeof kPort - 1, port))
        port = 0;
    const char *after = modeText + sizeof kMode - 1;
    if (!ReadIntAfter(after, mode))
        mode = 0;
    // The count ends just behind "):Mode(", so it is above 0 on success and the caller's loop
    // always advances. "WavePort2):Mode(1)" gives port 2, mode 1 and 16; the next search starts at
    // "1)".
    return static_cast<int>(after - text);
}

void ReadWavePortTable(SParameterSelector &s, const char *path, std::vector<SmtComplex> &values,
                       std::vector<double> &frequencies, int &count, FileProblem *problem)
{
    count = -1;
    TextFile file(path);
    if (!file)
        return;
    std::string header;
    std::vector<PortModeItem> items;
    if (file.ReadLine(header)) {
        const char *p = header.c_str();
        PortModeItem item{0, 0};
        while (const int used = ParseWavePortName(p, item.port, item.mode)) {
            items.push_back(item);
            p += used;
        }
    }
    int index1 = -1, index2 = -1;
    std::string line;
    // A header with port items makes the file one of this kind.
    if (!SelectItems(s, items, index1, index2)) {
        if (!items.empty())
            Note(problem, 1, MissingItemText(s));
        return Fail(values, frequencies, count);
    }
    // The second line must exist, but its content is not used.
    if (!file.ReadLine(line)) {
        Note(problem, 2, "the second line is missing");
        return Fail(values, frequencies, count);
    }

    // Row-major even for two items, unlike the port map: row 1, column 0 is pair 2, the third
    // after the frequency.
    const long long pair = static_cast<long long>(index1) * static_cast<long long>(items.size()) + index2;
    Samples samples;
    int lineNumber = 2;
    while (file.ReadLine(line)) {
        ++lineNumber;
        // Blank lines (a trailing one above all) are no rows.
        if (TrimBlanks(line).empty())
            continue;
        size_t pos = 0;
        std::string_view token;
        double frequency = 0;
        // The line is not blank, so a token is found and can be quoted in the message. An
        // unreadable frequency fails the whole file, while an unreadable pair drops just its row.
        if (!NextToken(line, pos, token) || !ParseNumber(token, frequency)) {
            Note(problem, lineNumber, NotANumberText(token));
            return Fail(values, frequencies, count);
        }
        // Pairs up to the selected one; one that cannot be read leaves this
        // frequency out. Whatever follows on the line is skipped.
        bool readable = true;
        double magnitude = 0, phase = 0;
        // Each pass overwrites magnitude and phase, leaving those of the selected pair. The pairs
        // before it must be readable too.
        for (long long k = 0; k <= pair && readable; ++k) {
            std::string_view first, second;
            readable = NextToken(line, pos, first) && ParseNumber(first, magnitude) && NextToken(line, pos, second)
                       && ParseNumber(second, phase);
        }
        if (readable)
            samples.Add(frequency, PolarDegrees(magnitude, phase));
    }
    if (samples.x.empty()) {
        Note(problem, 0, "the file holds no network data");
        return Fail(values, frequencies, count);
    }
    HandOver(samples, values, frequencies, count);
}
