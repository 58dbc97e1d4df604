#pragma once

#include <QString>

namespace tpl {

// printf "%.<digits>g" in the C locale: the designer runs under the user's
// LC_NUMERIC, which may want a decimal comma.
QString formatG(double value, int digits);

// Appends one sample line "%16.9f  %18.9e\n" (C locale) to out.
void appendSampleLine(QByteArray &out, double t, double a);

} // namespace tpl
