/*
 * Splits text files into lines, tokens and numbers and turns number pairs into complex samples. A
 * line from ReadTextLine is cut by NextToken, whose tokens ParseNumber converts; ParseOptionLine
 * uses the same steps to find the unit and format, and PairValue applies that format. Tokens and
 * trimmed texts are views into the caller's line and become invalid once it changes. Nothing is
 * kept between calls, as the position within a line belongs to the caller.
 */
#include "sparametertext.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

// The viewers' degree conversions use this value, not full-precision pi.
const double kViewerPi = 3.141592653589;
// Size of the stack buffer in ReadTextLine, not a limit on the line: longer lines are put together
// from several chunks.
const int kLineChunk = 1 << 16;

// '\r' counts as blank, so one left at a line's end does not stick to the last number.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool EqualNoCase(std::string_view a, const char *b)
{
    const size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    // The casts matter because toupper is undefined for negative char values.
    for (size_t i = 0; i < length; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool ReadTextLine(FILE *file, std::string &line)
{
    line.clear();
    char chunk[kLineChunk];
    bool any = false;
    while (std::fgets(chunk, sizeof chunk, file)) {
        any = true;
        const size_t length = std::strlen(chunk);
        if (length > 0 && chunk[length - 1] == '\n') {
            line.append(chunk, length - 1);
            return true;
        }
        line.append(chunk, length);
    }
    // A last line without a newline still counts. False means nothing was read, so an empty line
    // is told apart from the end of the file.
    return any;
}

bool ParseNumber(std::string_view token, double &value)
{
    const char *s = token.data();
    const char *end = s + token.size();
    // from_chars takes no leading '+', so one is removed here. The checks around it refuse "+",
    // "++5" and "+-5".
    if (s != end && *s == '+') {
        ++s;
        if (s != end && *s == '-')
            return false;
    }
    if (s == end || *s == '+')
        return false;
    const std::from_chars_result result = std::from_chars(s, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // As strtod gives them: infinities and zeros.
        const std::string text(s, end);
        char *stop = nullptr;
        value = std::strtod(text.c_str(), &stop);
        return stop == text.c_str() + text.size();
    }
    // The whole token must be used up: "1.5x" is refused although value has then been set to 1.5,
    // so rely on the result and not on value.
    return result.ec == std::errc() && result.ptr == end;
}

// On "  1.5\t2" from 0 it gives "1.5" and leaves pos at 5, then "2" with pos at 7. At the end it
// returns false and leaves token unchanged.
bool NextToken(std::string_view text, size_t &pos, std::string_view &token)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    if (pos >= text.size())
        return false;
    const size_t start = pos;
    while (pos < text.size() && !IsBlank(text[pos]))
        ++pos;
    token = text.substr(start, pos - start);
    return true;
}

std::string_view StripComment(std::string_view line)
{
    const size_t bang = line.find('!');
    return bang == std::string_view::npos ? line : line.substr(0, bang);
}

std::string_view TrimBlanks(std::string_view text)
{
    size_t start = 0, end = text.size();
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

std::string NotANumberText(std::string_view token)
{
    return "\"" + std::string(token) + "\" is not a number";
}

// Fields may come in any order, and those not named keep what options held, so the caller sets the
// defaults beforehand. "# MHz S DB R 50" gives scale 1e6, 'S', DecibelAngle and reference 50.
// After a refusal the fields already read stay changed.
bool ParseOptionLine(std::string_view line, SFileOptions &options, std::string *why)
{
    line = TrimBlanks(StripComment(line));
    const auto refuse = [why](std::string text) {
        if (why)
            *why = std::move(text);
        return false;
    };
    if (line.empty() || line[0] != '#')
        return refuse("no option line");
    // Starts right behind the '#', so "#GHz" works without a blank.
    size_t pos = 1;
    std::string_view token;
    static const struct
    {
        const char *name;
        double scale;
    } kUnits[] = {{"HZ", 1}, {"KHZ", 1e3}, {"MHZ", 1e6}, {"GHZ", 1e9}};
    static const struct
    {
        const char *name;
        SValueFormat format;
    } kFormats[] = {{"RI", SValueFormat::RealImaginary},
                    {"MA", SValueFormat::MagnitudeAngle},
                    {"DB", SValueFormat::DecibelAngle}};
    while (NextToken(line, pos, token)) {
        bool known = false;
        for (const auto &unit : kUnits)
            if (EqualNoCase(token, unit.name)) {
                options.FrequencyScale = unit.scale;
                known = true;
            }
        for (const auto &format : kFormats)
            if (EqualNoCase(token, format.name)) {
                options.Format = format.format;
                known = true;
            }
        for (const char *parameter : {"S", "Y", "Z", "H", "G"})
            if (EqualNoCase(token, parameter)) {
                // Stores the table's capital letter, so "s" also passes a comparison with 'S'.
                options.Parameter = parameter[0];
                known = true;
            }
        if (EqualNoCase(token, "R")) {
            std::string_view number;
            // R takes the next token as its value. That token is never empty and is a view into
            // line, which is why its first character and its offset in line can be used below.
            if (!NextToken(line, pos, number))
                return refuse("the option line gives no reference impedance after R");
            // Some tools write a complex impedance, "R (50+50j)"; values
            // normalised to it are no S-parameters this viewer shows.
            if (number[0] == '(')
                return refuse("complex reference impedance " + std::string(line.substr(number.data() - line.data()))
                              + " is not supported");
            if (!ParseNumber(number, options.Reference))
                return refuse("reference impedance " + NotANumberText(number));
            known = true;
        }
        if (!known)
            return refuse("the option line field \"" + std::string(token) + "\" is not known");
    }
    return true;
}

SmtComplex PolarDegrees(double magnitude, double degrees)
{
    const double phi = degrees / 180 * kViewerPi;
    return SmtComplex{magnitude * std::cos(phi), magnitude * std::sin(phi)};
}

SmtComplex PairValue(double a, double b, SValueFormat format)
{
    switch (format) {
    case SValueFormat::RealImaginary:
        return SmtComplex{a, b};
    case SValueFormat::MagnitudeAngle:
        return PolarDegrees(a, b);
    case SValueFormat::DecibelAngle:
        // Decibels of an amplitude, hence 20: -20 dB becomes magnitude 0.1.
        return PolarDegrees(std::pow(10.0, a / 20), b);
    }
    return SmtComplex{};
}
