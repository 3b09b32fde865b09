/*
 * Passes the elapsed seconds to the registry; the nulled name_ mutes later stops.
 */
#include "ScopedTimer.h"

#include "TimingRegistry.h"

void ScopedTimer::Stop() {
    RecordTiming(name_, stopwatch_.ElapsedSeconds());
    name_ = nullptr;
}
