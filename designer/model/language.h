#pragma once

#include <QString>

// Process-wide language of the designer's messages: false = Russian.
void setEnglish(bool english);
bool isEnglish();

// Picks the text of the current language; both are UTF-8 literals.
// Inside QObject classes call it as ::tr, or QObject::tr hides it.
QString tr(const char *russian, const char *english);
