// Pieces shared by the readers of S-parameter text files: lines, numbers in
// the C locale whatever the GUI's locale, the option line of the Touchstone
// format and the three ways a value pair is written.
#pragma once

#include "umxsmatrixfile.h"

#include <cstdio>
#include <string>
#include <string_view>

// One line without its line end; false at the end of the file.
bool ReadTextLine(FILE *file, std::string &line);

// The whole token is one number in a "%lg" form (1e9, 1.0E+09, -.5, +2).
bool ParseNumber(std::string_view token, double &value);

// The next token separated by blanks or tabs, from pos on; false when there
// is none.
bool NextToken(std::string_view text, size_t &pos, std::string_view &token);

// The text before the first '!'.
std::string_view StripComment(std::string_view line);

// The text without leading and trailing blanks and tabs.
std::string_view TrimBlanks(std::string_view text);

enum class SValueFormat { RealImaginary, MagnitudeAngle, DecibelAngle };

struct SFileOptions
{
    double FrequencyScale = 1e9;  // to hertz
    char Parameter = 'S';
    SValueFormat Format = SValueFormat::MagnitudeAngle;
    double Reference = 50;
};

// "# <Hz|kHz|MHz|GHz> <S|Y|Z|H|G> <DB|MA|RI> R <n>" with its '#': any case,
// fields optional and in any order; what is missing keeps its value in
// options. False on a field that is none of these, with why in *why.
bool ParseOptionLine(std::string_view line, SFileOptions &options, std::string *why = nullptr);

// The problem text of a token that should have been a number.
std::string NotANumberText(std::string_view token);

// Magnitude and phase in degrees as (re, im), with the viewers' pi.
SmtComplex PolarDegrees(double magnitude, double degrees);

// A written pair as (re, im).
SmtComplex PairValue(double a, double b, SValueFormat format);
