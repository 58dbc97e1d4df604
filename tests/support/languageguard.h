#pragma once

#include "language.h"

// Sets the message language for one scope.
class LanguageGuard
{
public:
    explicit LanguageGuard(bool english) : m_saved(isEnglish()) { setEnglish(english); }
    ~LanguageGuard() { setEnglish(m_saved); }

private:
    bool m_saved;
};
