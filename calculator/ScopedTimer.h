// Adds the time of one step to the process-wide timing registry under the step's name.
#pragma once

#include "Stopwatch.h"

class ScopedTimer {
  public:
    // name: a constant zero-terminated text that outlives the timer (a string literal); not
    // owned. A null name records nothing.
    explicit ScopedTimer(const char* name) : name_(name) {}
    ~ScopedTimer() { Stop(); }
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;

    // Records the seconds so far under the name, once: later calls, and the destructor after a
    // call, record nothing more.
    void Stop();
    // Seconds since the timer started.
    double ElapsedSeconds() const { return stopwatch_.ElapsedSeconds(); }

  private:
    Stopwatch stopwatch_;
    const char* name_;
};
