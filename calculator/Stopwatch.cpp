/*
 * Divides steady_clock tick differences by the tick rate to get seconds.
 */
#include "Stopwatch.h"

#include <chrono>

std::int64_t ReadClockTicks() {
    return static_cast<std::int64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::int64_t ClockTicksPerSecond() {
    using Period = std::chrono::steady_clock::period;
    // A period of 1/1000000000 gives 1000000000; the division is exact only when num divides den.
    return static_cast<std::int64_t>(Period::den / Period::num);
}

double Stopwatch::ElapsedSeconds() const {
    return static_cast<double>(ReadClockTicks() - start_) / static_cast<double>(ClockTicksPerSecond());
}
