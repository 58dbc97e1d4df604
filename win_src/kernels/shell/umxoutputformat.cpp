/*
 * Keeps six printf formats for result numbers and accepts only texts with one conversion of the
 * right kind. A setter passes its text to a FormatSlot, which validates it, interns a copy and
 * publishes the pointer atomically; a getter just loads that pointer. Interned texts stay in place
 * while the program runs, so a getter's result remains readable after another thread sets a new
 * format.
 */
#include "umxoutputformat.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace {

constexpr size_t kMaxFormatLength = 99;

const char kDefaultnT[] = "%9d";
const char kDefaultnB[] = "%4d";
const char kDefaultReal[] = "%15.7g";
const char kEmpty[] = "";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads at most two digits; a third makes the format invalid.
bool SkipDigits(const char *&p)
{
    // No digits at all is fine, so "%d" passes; "%100d" fails at its third digit.
    int count = 0;
    while (IsDigit(*p)) {
        if (++count > 2)
            return false;
        ++p;
    }
    return true;
}

// Walks the format once, passing over plain characters and "%%"; any other '%' must open a
// complete conversion. "%5.2lf s" is a valid real format with found = 1. "%d of %d" ends with
// found = 2 and fails, since printf would read a second argument. A '*' fails for the same reason:
// it is neither a digit nor a listed conversion.
bool IsValidFormat(const char *format, const char *conversions, bool allowLong)
{
    if (!format || !*format || std::strlen(format) > kMaxFormatLength)
        return false;
    int found = 0;
    const char *p = format;
    while (*p) {
        if (*p != '%') {
            ++p;
            continue;
        }
        ++p;
        if (*p == '%') {
            ++p;
            continue;
        }
        // strchr also finds the terminating null of its set, so without the test of *p the loop
        // would run past the end of the format.
        while (*p && std::strchr(" #+-0", *p))
            ++p;
        if (!SkipDigits(p))
            return false;
        if (*p == '.') {
            ++p;
            if (!SkipDigits(p))
                return false;
        }
        // An 'l' changes nothing for a real conversion, but "%ld" would make printf read a long,
        // so integer formats refuse it.
        if (allowLong && *p == 'l')
            ++p;
        if (!*p || !std::strchr(conversions, *p))
            return false;
        ++p;
        ++found;
    }
    return found == 1;
}

// Stored formats are never freed or rewritten: a reader holding the pointer
// of an older format keeps reading a whole text.
const char *Intern(const char *text)
{
    static std::mutex lock;
    static std::set<std::string> texts;
    std::lock_guard<std::mutex> guard(lock);
    // A repeated text returns the element already there. Set nodes do not move, so the pointer
    // outlasts later inserts.
    return texts.insert(text).first->c_str();
}

struct FormatSlot
{
    std::atomic<const char *> current;
    const char *fallback;
    bool real;
    bool emptyAllowed;

    void Set(const char *format)
    {
        // An empty text always fails here, so the slot that allows it tests for it separately;
        // null falls through to the fallback.
        const bool valid = real ? IsValidRealFormat(format) : IsValidIntegerFormat(format);
        if (valid)
            current = Intern(format);
        else if (emptyAllowed && format && !*format)
            current = kEmpty;
        else
            current = fallback;
    }
};

FormatSlot g_nT{{kDefaultnT}, kDefaultnT, false, false};
FormatSlot g_nB{{kDefaultnB}, kDefaultnB, false, false};
FormatSlot g_dT{{kDefaultReal}, kDefaultReal, true, false};
FormatSlot g_dInp{{kDefaultReal}, kDefaultReal, true, false};
FormatSlot g_dOut{{kDefaultReal}, kDefaultReal, true, false};
FormatSlot g_dOutField{{kEmpty}, kEmpty, true, true};

}  // namespace

bool IsValidIntegerFormat(const char *format)
{
    return IsValidFormat(format, "diuxXo", false);
}

bool IsValidRealFormat(const char *format)
{
    return IsValidFormat(format, "eEfFgG", true);
}

const char *GetFormatnT() { return g_nT.current.load(); }
const char *GetFormatnB() { return g_nB.current.load(); }
const char *GetFormatdT() { return g_dT.current.load(); }
const char *GetFormatdInp() { return g_dInp.current.load(); }
const char *GetFormatdOut() { return g_dOut.current.load(); }
const char *GetFormatdOutField() { return g_dOutField.current.load(); }

void SetFormatnT(const char *format) { g_nT.Set(format); }
void SetFormatnB(const char *format) { g_nB.Set(format); }
void SetFormatdT(const char *format) { g_dT.Set(format); }
void SetFormatdInp(const char *format) { g_dInp.Set(format); }
void SetFormatdOut(const char *format) { g_dOut.Set(format); }
void SetFormatdOutField(const char *format) { g_dOutField.Set(format); }

void ResetOutputFormats()
{
    // Each slot changes atomically but the six do not change together: a reader may meet old and
    // default formats side by side.
    for (FormatSlot *slot : {&g_nT, &g_nB, &g_dT, &g_dInp, &g_dOut, &g_dOutField})
        slot->current = slot->fallback;
}
