#pragma once

// What a number field makes of the text typed into it, key by key: a
// number it holds, a text on its way to one, or a text it refuses.

#include <QStringView>

#include <optional>

namespace numberfield {

// What a field holds: its range and the decimals it keeps.
struct Limits
{
    double min = 0;
    double max = 0;
    int decimals = 0;
};

enum class Reading {
    Number,     // a whole number within the limits
    Unfinished, // more keys may make it one; as it stands the field cannot hold it
    Refused,    // no key typed after it can make it one
};

// Why a text is not a number the field holds.
enum class Flaw {
    None,
    NotANumber, // a character no number has, or a number's parts out of order
    Separator,  // a thousands separator where no thousands end
    Decimals,   // more decimals than the field keeps
    Range,      // beyond the field's range
};

struct TypedNumber
{
    Reading reading = Reading::Unfinished;
    Flaw flaw = Flaw::NotANumber;
    double value = 0; // of a Number
};

// Reads the text of a field (without its suffix and surrounding blanks):
// an optional sign, digits with blanks between thousands (1 000), a decimal
// part after a point or a comma, an exponent (5e-1, 4E0). The comma is a
// decimal mark whatever the language and locale: the fields show no
// thousands separators, and a comma dropped as one made 0,5 five. A
// number's decimals are those of its exact value, so 1e-3 keeps three and
// 1.50e1 none. A value beyond the range is refused when more digits can
// only take it further out (2000 or 1e30 against 1000, -5 against 0), and
// unfinished when they may bring it in (0 against 0.001). A field that keeps
// no decimals holds whole numbers, written without a decimal mark: a text
// with one is unfinished when the mark is last and refused when anything
// follows it (2, and 2,5 are no number of such a field, nor is 1,000).
TypedNumber readTypedNumber(QStringView text, const Limits &limits);

// The number a whole text stands for, read as a field reads it (blanks
// around it ignored, any decimals, no range), or nothing for a text that is
// not one or a value no double holds. For texts that hold a number or
// something else (a formula, a table cell).
std::optional<double> readNumber(QStringView text);

} // namespace numberfield
