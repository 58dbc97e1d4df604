/*
 * Russian goes by the last two digits, then the last: 21 gives 0, 112 gives 2.
 */
#include "pluralform.h"

int PluralForm(long long n, bool russian)
{
    const long long m = n < 0 ? -n : n;
    if (!russian)
        return m == 1 ? 0 : 2;
    const long long tens = m % 100;
    const long long units = m % 10;
    if (tens >= 11 && tens <= 14)
        return 2;
    return units == 1 ? 0 : units >= 2 && units <= 4 ? 1 : 2;
}
