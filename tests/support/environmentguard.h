// Sets an environment variable for a scope (a null value removes it) and
// puts back what was there, also when the test stops at a failed assertion.
#pragma once

#include <QByteArray>
#include <QtGlobal>

class EnvironmentGuard
{
public:
    EnvironmentGuard(const char *name, const QByteArray &value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, value);
    }
    ~EnvironmentGuard()
    {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;

private:
    const char *name_;
    bool had_;
    QByteArray saved_;
};
