// While an object of this class lives, the calling thread reads and writes
// numbers with a '.' whatever locale the program runs in: task files, .sig
// tables and result files are read and written with printf/scanf formats.
#pragma once

#include <clocale>
#include <locale.h>

class CNumericLocaleScope
{
public:
    CNumericLocaleScope()
    {
        static const locale_t s_C = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (s_C)
            m_Old = uselocale(s_C);
    }
    ~CNumericLocaleScope()
    {
        if (m_Old)
            uselocale(m_Old);
    }
    CNumericLocaleScope(const CNumericLocaleScope &) = delete;
    CNumericLocaleScope &operator=(const CNumericLocaleScope &) = delete;

private:
    locale_t m_Old = static_cast<locale_t>(nullptr);
};
