// Standard Touchstone files, versions 1 and 2: the port count from the
// ".sNp" extension or [Number of Ports], the option line, the data as a
// stream of numbers per frequency in the file's own element order.
#include "sparameterfile.h"

#include "fileproblem.h"
#include "filenocase.h"
#include "sparametertext.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Beyond this a port count is a damaged file, not a network.
const int kMaxTouchstonePorts = 999;

enum class MatrixFormat { Full, Lower, Upper };
enum class Section { None, Network, Noise, Information };

// N of a name ending in ".sNp" (any case), else 0.
int PortsFromExtension(const char *path)
{
    const char *dot = std::strrchr(path, '.');
    // A dot inside a folder name does not count: "run.s2p/data" yields ".s2p/data" here and so no
    // port count.
    if (!dot || std::strpbrk(dot, "/\\"))
        return 0;
    const size_t length = std::strlen(dot);
    // The shortest name that counts is ".s2p": four characters, with at least one between the 's'
    // and the 'p'.
    if (length < 4 || std::tolower(static_cast<unsigned char>(dot[1])) != 's'
        || std::tolower(static_cast<unsigned char>(dot[length - 1])) != 'p')
        return 0;
    int ports = 0;
    for (size_t i = 2; i + 1 < length; ++i) {
        // The size test runs before the multiplication, so a long row of digits returns 0 before
        // the int can overflow.
        if (!std::isdigit(static_cast<unsigned char>(dot[i])) || ports > kMaxTouchstonePorts)
            return 0;
        ports = ports * 10 + (dot[i] - '0');
    }
    // The loop tests only the digits before the last one, so ".s1000p" leaves it with 1000 and is
    // turned down here. ".s0p" gives 0 as well, the same as no count.
    return ports <= kMaxTouchstonePorts ? ports : 0;
}

// "[Number of Ports] 2" -> "number of ports" and " 2"; false when the
// bracket is not closed.
bool SplitKeyword(std::string_view text, std::string &keyword, std::string_view &argument)
{
    // The text must start with '[', which both callers check first; the keyword is then what lies
    // between position 1 and the bracket.
    const size_t close = text.find(']');
    if (close == std::string_view::npos)
        return false;
    keyword.clear();
    // Runs of blanks shrink to one and leading ones vanish, so "[ Number  of Ports ]" compares
    // equal to "number of ports".
    for (char c : text.substr(1, close - 1)) {
        if (c == ' ' || c == '\t') {
            if (!keyword.empty() && keyword.back() != ' ')
                keyword += ' ';
        } else {
            keyword += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    while (!keyword.empty() && keyword.back() == ' ')
        keyword.pop_back();
    argument = text.substr(close + 1);
    return true;
}

// Takes exactly one whole number that is not negative: "1e3" counts as 1000, while "2.5", "-1", "2
// 3" and an empty argument fail and leave value alone.
bool ParseCount(std::string_view argument, long long &value)
{
    size_t pos = 0;
    std::string_view token, extra;
    double number = 0;
    if (!NextToken(argument, pos, token) || !ParseNumber(token, number) || NextToken(argument, pos, extra)
        || number < 0 || number != static_cast<double>(static_cast<long long>(number)) || number > 1e12)
        return false;
    value = static_cast<long long>(number);
    return true;
}

// The format must hold two %lld, as both counts are passed through varargs; text beyond 159
// characters is cut.
std::string FormatCount(const char *format, long long a, long long b)
{
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string LowerWord(std::string_view argument)
{
    std::string word(TrimBlanks(argument));
    for (char &c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// Reads the file's data and keeps the selected element of every frequency.
class TouchstoneReader
{
public:
    // Holds the selector by reference and the path as a bare pointer, so both must outlive the
    // reader. StartData writes the clamped ports straight into that selector.
    TouchstoneReader(SParameterSelector &selector, const char *path) : m_selector(selector), m_path(path) {}

    // False when this is no Touchstone file of S data this reader can take;
    // then Problem() says why once the file was known as one.
    bool Read(std::vector<double> &x, std::vector<SmtComplex> &values);
    const FileProblem &Problem() const { return m_problem; }

private:
    bool Keyword(std::string_view text);
    bool Numbers(std::string_view text);
    bool StartData();
    bool Take(double number);
    // Notes why reading stops at the current line; false.
    bool Refuse(std::string what);
    // A version 1 two-port file puts its noise block after the data: a row
    // of five numbers at a frequency not above the last one. A full row is
    // data, even at a frequency seen before.
    bool NoiseStartsAt(double frequency) const;

    SParameterSelector &m_selector;
    const char *m_path;
    // Without an option line the defaults stand: gigahertz, magnitude and angle.
    SFileOptions m_options;
    bool m_optionSeen = false;
    bool m_version2 = false;
    // A line that is not blank was handled before the current one; it bars a late [Version].
    bool m_anyLine = false;
    bool m_ended = false;
    // Once set it stays set, and Take drops every number that follows.
    bool m_inNoise = false;
    Section m_section = Section::None;
    MatrixFormat m_matrix = MatrixFormat::Full;
    // Matters only for a full two-port matrix; other layouts ignore it.
    bool m_order12 = false;
    // Named .sNp, or opened by [Version]: failures are this format's.
    bool m_known = false;
    // Counts from 1 while reading; Read sets it to 0 for problems that belong to no single line.
    int m_line = 0;
    int m_lastDataLine = 0;
    int m_lineNumbers = 0;  // numbers on the current data line
    int m_lineIndex = 0;    // of the number being taken
    FileProblem m_problem;
    // 0 means not known yet.
    long long m_ports = 0;
    // -1 means the file did not state it, and the final count check is skipped.
    long long m_frequencies = -1;
    // Impedances still owed by [Reference]; while above 0, Numbers takes tokens for these and not
    // for data.
    long long m_referencesLeft = 0;
    // The data stream.
    bool m_started = false;
    // Index of the wanted pair among the pairs stored per frequency.
    long long m_element = 0;
    long long m_blockLength = 0;
    // Index of the next number within the block: 0 is the frequency, so 0 also means that no block
    // is half read.
    long long m_position = 0;
    double m_frequency = 0;
    double m_a = 0;
    double m_b = 0;
    std::vector<double> m_x;
    std::vector<SmtComplex> m_values;
};

// Sorts each line into option line, keyword or numbers, then checks the totals once the file is
// closed. The output vectors are touched only on success. A path that is empty or cannot be opened
// returns false without a problem text.
bool TouchstoneReader::Read(std::vector<double> &x, std::vector<SmtComplex> &values)
{
    FILE *file = m_path && m_path[0] ? OpenInputFileNoCase(m_path, "r", nullptr) : nullptr;
    if (!file)
        return false;
    m_ports = PortsFromExtension(m_path);
    m_known = m_ports > 0;
    std::string line;
    bool good = true;
    while (good && !m_ended && ReadTextLine(file, line)) {
        ++m_line;
        const std::string_view text = TrimBlanks(StripComment(line));
        if (text.empty())
            continue;
        // Everything in an information block is skipped, even lines that look like data or
        // options, until [End Information] closes it.
        if (m_section == Section::Information) {
            std::string keyword;
            std::string_view argument;
            if (text[0] == '[' && SplitKeyword(text, keyword, argument) && keyword == "end information")
                m_section = Section::None;
            continue;
        }
        if (text[0] == '#') {
            // Only the first option line counts; one after the data began
            // would give the frequencies two units.
            if (!m_optionSeen) {
                std::string why;
                if (m_started)
                    good = Refuse("the option line stands after the data");
                else if (!ParseOptionLine(text, m_options, &why))
                    good = Refuse(why);
                else if (m_options.Parameter != 'S')
                    good = Refuse(std::string("the file holds ") + m_options.Parameter
                                  + "-parameters; only S-parameters are shown");
            }
            m_optionSeen = true;
        } else if (text[0] == '[') {
            good = Keyword(text);
        } else {
            good = Numbers(text);
        }
        // Set after the line was handled, so Keyword sees only whether earlier lines existed and
        // accepts [Version] as the first one.
        m_anyLine = true;
    }
    std::fclose(file);
    if (!good)
        return false;
    m_line = 0;
    if (m_referencesLeft > 0)
        return Refuse("[Reference] gives fewer impedances than there are ports");
    if (!m_started || m_x.empty())
        return Refuse("the file holds no network data");
    // A cut-off block is reported at the line where the data stopped. A two-port file that ends
    // after five numbers of a block gives "5 of 9".
    m_line = m_lastDataLine;
    if (m_position != 0)
        return Refuse(FormatCount("the last frequency is incomplete: %lld of %lld numbers", m_position,
                                  m_blockLength));
    m_line = 0;
    if (m_version2 && m_frequencies >= 0 && static_cast<long long>(m_x.size()) != m_frequencies)
        return Refuse(FormatCount("the file holds %lld frequencies, [Number of Frequencies] says %lld",
                                  static_cast<long long>(m_x.size()), m_frequencies));
    x.swap(m_x);
    values.swap(m_values);
    return true;
}

// Returns false so that callers can write "return Refuse(...)". The text is kept only for a file
// known as Touchstone by its extension or by [Version]; any other file fails without one.
bool TouchstoneReader::Refuse(std::string what)
{
    if (m_known || m_version2)
        m_problem.Set(m_line, std::move(what));
    return false;
}

// Applies one bracketed line. The gates come first: nothing but [Version] passes in a version 1
// file, and once data has begun only keywords that cannot change its layout pass.
bool TouchstoneReader::Keyword(std::string_view text)
{
    std::string keyword;
    std::string_view argument;
    if (!SplitKeyword(text, keyword, argument))
        return Refuse("the keyword " + std::string(text) + " has no closing bracket");
    const std::string shown(text.substr(0, text.find(']') + 1));
    if (keyword == "version") {
        // Keywords belong to version 2, which names itself first.
        if (m_anyLine && !m_version2)
            return Refuse("[Version] must be the first line of the file");
        m_version2 = true;
        // Drops the count taken from the extension, so a version 2 file has to state [Number of
        // Ports] itself.
        m_ports = 0;
        return true;
    }
    if (!m_version2)
        return Refuse("the keyword " + shown + " stands in a file without [Version] 2.0");
    // StartData has already fixed the block length and the element by now; a new port count or
    // matrix format would no longer match them.
    if (m_started && keyword != "noise data" && keyword != "end" && keyword != "begin information")
        return Refuse("the keyword " + shown + " stands after the network data");
    const auto badValue = [this, &shown] { return Refuse("the value of " + shown + " is not valid"); };
    if (keyword == "number of ports") {
        long long ports = 0;
        if (!ParseCount(argument, ports) || ports < 1 || ports > kMaxTouchstonePorts)
            return badValue();
        m_ports = ports;
    } else if (keyword == "two-port data order") {
        const std::string order = LowerWord(argument);
        if (order != "12_21" && order != "21_12")
            return badValue();
        m_order12 = order == "12_21";
    } else if (keyword == "number of frequencies") {
        if (!ParseCount(argument, m_frequencies))
            return badValue();
    } else if (keyword == "number of noise frequencies") {
        // The value must be valid but is not kept, because noise numbers are skipped however many
        // there are.
        long long ignored = 0;
        if (!ParseCount(argument, ignored))
            return badValue();
    } else if (keyword == "reference") {
        if (m_ports < 1)
            return Refuse("[Reference] stands before [Number of Ports]");
        // One impedance per port is due. The rest of this line is read first and later lines
        // supply what is missing, so four ports may be written as "50 75" here and "50 50" on the
        // next line.
        m_referencesLeft = m_ports;
        return Numbers(argument);
    } else if (keyword == "matrix format") {
        const std::string format = LowerWord(argument);
        if (format == "full")
            m_matrix = MatrixFormat::Full;
        else if (format == "lower")
            m_matrix = MatrixFormat::Lower;
        else if (format == "upper")
            m_matrix = MatrixFormat::Upper;
        else
            return badValue();
    } else if (keyword == "network data") {
        m_section = Section::Network;
    } else if (keyword == "noise data") {
        m_section = Section::Noise;
    } else if (keyword == "begin information") {
        m_section = Section::Information;
    } else if (keyword == "end") {
        m_ended = true;
    } else {
        // Mixed-mode files and whatever else would change what the numbers
        // mean are refused rather than misread.
        return Refuse("the keyword " + shown + " is not supported");
    }
    return true;
}

bool TouchstoneReader::Numbers(std::string_view text)
{
    size_t pos = 0;
    std::string_view token;
    m_lineNumbers = 0;
    // The row is counted before any number is taken, because NoiseStartsAt needs the full width of
    // the row while looking at its first number.
    for (size_t count = 0; NextToken(text, count, token);)
        ++m_lineNumbers;
    m_lineIndex = 0;
    for (; NextToken(text, pos, token); ++m_lineIndex) {
        double number = 0;
        if (!ParseNumber(token, number))
            return Refuse(NotANumberText(token));
        // Impedances are checked and then dropped; the S values are not converted to another
        // reference.
        if (m_referencesLeft > 0) {
            if (number <= 0)
                return Refuse("the reference impedance " + std::string(token) + " is not positive");
            --m_referencesLeft;
            continue;
        }
        if (m_version2 && m_section != Section::Network) {
            // Noise numbers are ignored, yet a token among them that is no number has already
            // stopped the reading above.
            if (m_section == Section::Noise)
                continue;
            return Refuse("numbers stand before [Network Data]");
        }
        if (!Take(number))
            return false;
    }
    return true;
}

// Settles the selector and where its element stands in each frequency.
bool TouchstoneReader::StartData()
{
    // Runs once, at the first data number, when the port count, order and matrix format are
    // settled. The check also gives std::clamp the valid range 1 to ports that it needs.
    if (m_ports < 1)
        return Refuse("the number of ports is not known");
    if (m_version2 && m_section != Section::Network)
        return Refuse("numbers stand before [Network Data]");
    SParameterSelector &s = m_selector;
    const int ports = static_cast<int>(m_ports);
    // A port the file does not have moves to the nearest one: input 5 of a two-port file becomes
    // 2.
    s.Input1 = std::clamp(s.Input1, 1, ports);
    s.Input2 = std::clamp(s.Input2, 1, ports);
    s.Mod1 = 1;
    s.Mod2 = 1;
    long long i = s.Input1 - 1, j = s.Input2 - 1;
    const long long n = m_ports;
    long long stored = n * n;
    switch (m_matrix) {
    // For S21, i is 1 and j is 0. In the order 21_12 that is pair 0 * 2 + 1 = 1, in 12_21 pair 1 *
    // 2 + 0 = 2; with three ports it is pair 1 * 3 + 0 = 3.
    case MatrixFormat::Full:
        // Version 1 and "21_12" write two ports as S11 S21 S12 S22.
        m_element = n == 2 && !m_order12 ? j * n + i : i * n + j;
        break;
    case MatrixFormat::Lower:
        // Only one triangle is stored and the matrix counts as symmetric, so S12 is read from the
        // place of S21.
        if (i < j)
            std::swap(i, j);
        // Row i starts after 1 + 2 + ... + i pairs. For S32 of three ports, i = 2 and j = 1 give 3
        // + 1 = 4, the fifth of the six stored pairs.
        m_element = i * (i + 1) / 2 + j;
        stored = n * (n + 1) / 2;
        break;
    case MatrixFormat::Upper:
        if (i > j)
            std::swap(i, j);
        // Each row is one pair shorter than the row above. For S23 of three ports, i = 1 and j = 2
        // give 3 - 0 + 1 = 4.
        m_element = i * n - i * (i - 1) / 2 + (j - i);
        stored = n * (n + 1) / 2;
        break;
    }
    // The frequency plus two numbers per pair: 9 for a full two-port matrix, 13 for a triangle of
    // three ports.
    m_blockLength = 1 + 2 * stored;
    m_started = true;
    return true;
}

// Takes the data as one stream, so where the lines break does not matter. With m_element 1, the
// numbers at positions 3 and 4 become m_a and m_b and the other values are passed over.
bool TouchstoneReader::Take(double number)
{
    if (m_inNoise)
        return true;
    if (!m_started && !StartData())
        return false;
    m_lastDataLine = m_line;
    if (m_position == 0) {
        if (NoiseStartsAt(number)) {
            m_inNoise = true;
            return true;
        }
        m_frequency = number;
    } else if (m_position == 1 + 2 * m_element) {
        m_a = number;
    } else if (m_position == 2 + 2 * m_element) {
        m_b = number;
    }
    // The last number of a block stores the frequency in hertz and the pair together, which keeps
    // both vectors equally long.
    if (++m_position == m_blockLength) {
        m_x.push_back(m_frequency * m_options.FrequencyScale);
        m_values.push_back(PairValue(m_a, m_b, m_options.Format));
        m_position = 0;
    }
    return true;
}

// Asked only where a frequency is due. With 10 GHz as the last frequency, a row of five numbers
// starting with 2 is noise, while one starting with 11 is the first part of a wrapped data block.
// The test for an empty m_x must come before back().
bool TouchstoneReader::NoiseStartsAt(double frequency) const
{
    const int kNoiseRowNumbers = 5;
    return !m_version2 && m_ports == 2 && !m_x.empty() && m_lineIndex == 0 && m_lineNumbers == kNoiseRowNumbers
           && frequency * m_options.FrequencyScale <= m_x.back();
}

}  // namespace

void ReadTouchstoneFile(SParameterSelector &selector, const char *path, std::vector<SmtComplex> &values,
                        std::vector<double> &frequencies, int &count, FileProblem *problem)
{
    // The reader clamps a copy, so a failed read leaves the caller's selector as it was.
    SParameterSelector clamped = selector;
    TouchstoneReader reader(clamped, path);
    std::vector<double> x;
    std::vector<SmtComplex> samples;
    const bool read = reader.Read(x, samples);
    if (!read && problem)
        *problem = reader.Problem();
    // Failure is told by a count of -1 with both vectors empty; the size limit keeps the count
    // within an int.
    if (!read || x.size() > static_cast<size_t>(INT32_MAX)) {
        values.clear();
        frequencies.clear();
        count = -1;
        return;
    }
    selector = clamped;
    frequencies.swap(x);
    values.swap(samples);
    count = static_cast<int>(frequencies.size());
}
