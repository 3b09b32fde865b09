// High-resolution stopwatch on the monotonic clock, read in ticks.
#pragma once

#include <cstdint>

// The monotonic clock in ticks, and its ticks per second.
std::int64_t ReadClockTicks();
std::int64_t ClockTicksPerSecond();

class Stopwatch {
  public:
    Stopwatch() { Start(); }
    void Start() { start_ = ReadClockTicks(); }
    // Seconds since the last Start; the tick frequency is asked on every call.
    double ElapsedSeconds() const;

  private:
    std::int64_t start_;
};
