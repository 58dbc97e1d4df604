#include "language.h"

#include <atomic>

namespace {
// The Check reads it on a thread of its own.
std::atomic<bool> g_english{false};
}

void setEnglish(bool english)
{
    g_english = english;
}

bool isEnglish()
{
    return g_english;
}

QString tr(const char *russian, const char *english)
{
    const char *text = g_english ? english : russian;
    if (!text)
        return QString();
    return QString::fromUtf8(text);
}
