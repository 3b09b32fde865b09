// Process-wide step timings: total seconds and count per step name, and their summary file.
#pragma once

#include <map>
#include <string>

struct TimingRecord {
    double totalSeconds = 0.0;
    int count = 0;
};

// Ordered map from the step name (ascending byte-wise) to its record. Not synchronised.
class TimingRegistry {
  public:
    using Entries = std::map<std::string, TimingRecord, std::less<>>;

    void Record(const char* name, double seconds);
    const Entries& GetEntries() const { return entries_; }
    void Clear() { entries_.clear(); }

  private:
    Entries entries_;
};

// The registry of the process.
TimingRegistry& GetTimingRegistry();

// Adds seconds to the entry of name (a new entry starts at {0, 0}) and 1 to its count; a null
// name does nothing.
void RecordTiming(const char* name, double seconds);

// At trace level 1 or more writes "RevolvedSolidCalculatorTimings.txt" in the working
// directory (truncating it): one line per step in name order, the names padded to one width,
// then "   \t", the total seconds (%g-like), "    (count)". Empties the registry at every level,
// also when the file cannot be written.
void WriteTimings();
