#pragma once

#include <QString>

namespace tpl {

// printf-style text of a double ('f', 'e' or 'g' with a precision), always
// with the C locale's decimal point whatever locale the process runs in.
QString cFormat(double value, char conversion, int precision);

// Task-language numbers never carry an exponent.
QString expandExponent(const QString &number);
QString formatNumber(double value);
// Always carries a decimal point ("3.0").
QString formatReal(double value);
// One decimal for multiples of 0.1, else up to nine decimals.
QString formatTenths(double value);

} // namespace tpl
