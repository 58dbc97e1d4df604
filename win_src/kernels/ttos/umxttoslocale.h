// Signal and S-matrix files are read with scanf formats: numbers carry a '.'
// whatever locale the calling program (kernel or viewer) runs in.
#pragma once

#include <clocale>
#include <locale.h>

class CTtoSLocaleScope
{
public:
    CTtoSLocaleScope()
    {
        static const locale_t s_C = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (s_C)
            m_Old = uselocale(s_C);
    }
    ~CTtoSLocaleScope()
    {
        if (m_Old)
            uselocale(m_Old);
    }
    CTtoSLocaleScope(const CTtoSLocaleScope &) = delete;
    CTtoSLocaleScope &operator=(const CTtoSLocaleScope &) = delete;

private:
    locale_t m_Old = static_cast<locale_t>(nullptr);
};
