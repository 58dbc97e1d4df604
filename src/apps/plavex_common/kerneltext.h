// A kernel text as the window shows it, in the interface's language.
#pragma once

#include <QString>

// The kit's dictionary translates the text; a quantity in parentheses that a
// template inserted with its unit, as the run texts name a step's frequency
// ("1 (10 GHz)"), has its unit translated too.
QString translateKernelText(const QString &text);
