// Which noun form a count takes, one rule for every program's texts.
#pragma once

// 0 the form for one, 1 for a few (Russian only), 2 for many. English: one
// for 1 and -1. Russian by the last digits: many for 11 to 14, else one for
// 1, a few for 2 to 4, many otherwise.
int PluralForm(long long n, bool russian);
