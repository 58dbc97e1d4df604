/*
 * Finds where a field of task text ends, strips blanks from a field and narrows a double to an int
 * without overflow; the functions share no state.
 */
#include "umxtaskfield.h"

#include <climits>

bool FindTaskField(const char *text, size_t &length)
{
    constexpr size_t kExamined = 30000;
    int round = 0, square = 0, curly = 0;
    for (size_t i = 0; i < kExamined && text[i]; ++i) {
        switch (text[i]) {
        case '(': ++round; break;
        case ')': --round; break;
        case '[': ++square; break;
        case ']': --square; break;
        case '{': ++curly; break;
        case '}': --curly; break;
        case ';':
            // In "f(a;b);" the ';' inside the parentheses is passed over and length becomes 6.
            // When no ';' qualifies, length keeps the caller's value.
            if (round == 0 && square == 0 && curly == 0) {
                length = i;
                return true;
            }
            break;
        default: break;
        }
    }
    return false;
}

std::string RemoveFieldBlanks(const std::string &field)
{
    std::string out;
    out.reserve(field.size());
    for (char c : field)
        if (c != ' ' && c != '\t' && c != '\n')
            out.push_back(c);
    return out;
}

int TruncateToInt(double value)
{
    // Only NaN differs from itself. It goes first because both range tests are false for it and
    // the cast would be undefined.
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}
