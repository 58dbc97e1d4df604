/*
 * Manages malloc'd dialog texts through a reference to the owning pointer, and holds a clamping
 * number conversion and a message output that the dialogs share.
 */
#include "kerneldialogtext.h"

#include "ddx.h"
#include "messagehook.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void ReplaceOwnedText(char *&owned, const char *text)
{
    const char *source = text ? text : "";
    const std::size_t length = std::strlen(source);
    char *copy = static_cast<char *>(std::malloc(length + 1));
    // Out of memory keeps the old text. It is freed only after the copy, so text may point into
    // owned.
    if (!copy)
        return;
    std::memcpy(copy, source, length + 1);
    std::free(owned);
    owned = copy;
}

void FreeOwnedText(char *&owned)
{
    std::free(owned);
    owned = nullptr;
}

void ExchangeOwnedText(CDataExchange *pDX, int nIDC, char *&owned)
{
    char *before = owned;
    DDX_Text(pDX, nIDC, owned);
    // An unchanged pointer is still in use and must not be freed.
    if (owned != before)
        std::free(before);
}

int TruncToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    // Converting a double outside the int range is undefined, so 3e9 is clamped to INT_MAX first.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

void ShowKernelMessage(const char *text)
{
    if (UmxMessageHookFn hook = UmxMessageHook.load()) {
        hook(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text ? text : "");
}
