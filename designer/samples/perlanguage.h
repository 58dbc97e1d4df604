// The library's tables exist once per interface language: each is made on
// its first request while that language is current, with that language's
// texts, and kept unchanged until the program exits.
#pragma once

#include "language.h"

namespace tpl::samples {

template <auto Make>
const auto &perLanguage()
{
    using Table = decltype(Make());
    if (isEnglish()) {
        static const Table english = Make();
        return english;
    }
    static const Table russian = Make();
    return russian;
}

} // namespace tpl::samples
