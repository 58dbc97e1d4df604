#pragma once

#include "language.h"

#include <QLocale>

// Sets the message language for one scope.
class LanguageGuard
{
public:
    explicit LanguageGuard(bool english) : m_saved(isEnglish()) { setEnglish(english); }
    ~LanguageGuard() { setEnglish(m_saved); }

private:
    bool m_saved;
};

// Sets the user's locale (QLocale's default) for one scope.
class LocaleGuard
{
public:
    explicit LocaleGuard(const QLocale &locale) : m_saved(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};
