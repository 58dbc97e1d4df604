#pragma once

// A test's hold on the calculation threads of the kernel window: each run
// that reaches one moment of its step waits there until its run stops or the
// hold ends, so runs can be caught, or let go together, at that moment.

#include "umxrunoptions.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// Holds every calculation thread that reaches one moment of its step until
// its run stops or the hold ends.
class MomentHold
{
public:
    static MomentHold &instance()
    {
        static MomentHold hold;
        return hold;
    }

    void hold(UmxRunMoment moment)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_moment = moment;
        m_active = true;
        m_arrived = 0;
        SetRunMomentHook(&MomentHold::reach);
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_active = false;
        }
        m_changed.notify_all();
        SetRunMomentHook(nullptr);
    }
    int arrived()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_arrived;
    }

private:
    static void reach(UmxRunMoment moment, const std::function<bool()> &running)
    {
        MomentHold &self = instance();
        std::unique_lock<std::mutex> lock(self.m_lock);
        if (!self.m_active || moment != self.m_moment)
            return;
        ++self.m_arrived;
        while (self.m_active && running())
            self.m_changed.wait_for(lock, std::chrono::milliseconds(5));
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    UmxRunMoment m_moment = UmxRunMoment::SetUp;
    bool m_active = false;
    int m_arrived = 0;
};
