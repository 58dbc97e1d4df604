/*
 * Reads the system clocks for the step timing record: a steady nanosecond count for intervals, and
 * local calendar time for date stamps.
 */
#include "umxsteptiming.h"

#include <ctime>

int64_t UmxMonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Only the difference of two readings means anything, since the clock's starting point is
    // unspecified.
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

sUmxDateTime UmxLocalDateTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    sUmxDateTime result{};
    // tm counts years from 1900 and months from 0, so tm_year 124 becomes 2024.
    result.wYear = static_cast<uint16_t>(local.tm_year + 1900);
    result.wMonth = static_cast<uint16_t>(local.tm_mon + 1);
    result.wDayOfWeek = static_cast<uint16_t>(local.tm_wday);
    result.wDay = static_cast<uint16_t>(local.tm_mday);
    result.wHour = static_cast<uint16_t>(local.tm_hour);
    result.wMinute = static_cast<uint16_t>(local.tm_min);
    result.wSecond = static_cast<uint16_t>(local.tm_sec);
    // The division truncates: 999999999 ns gives 999, never 1000.
    result.wMilliseconds = static_cast<uint16_t>(now.tv_nsec / 1000000);
    return result;
}
