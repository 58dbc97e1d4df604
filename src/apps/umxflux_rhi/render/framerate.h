#pragma once

// Frames per second over windows of at least a second.

#include <cstdint>

namespace umxflux {

struct FrameRate {
    double fps = 0; // 0 until the first window has closed
    int frames = 0;
    std::int64_t windowStartMs = 0;

    void start(std::int64_t nowMs)
    {
        frames = 0;
        windowStartMs = nowMs;
    }

    void count(std::int64_t nowMs)
    {
        ++frames;
        const std::int64_t elapsed = nowMs - windowStartMs;
        if (elapsed >= 1000) {
            fps = double(frames) * 1000.0 / double(elapsed);
            start(nowMs);
        }
    }
};

} // namespace umxflux
