/*
 * Sums seconds and counts per step name in one process-wide map, until WriteTimings prints the
 * totals and clears them for the next round.
 */
#include "TimingRegistry.h"

#include <fstream>
#include <string_view>

#include "CalculatorConstants.h"
#include "TraceLevel.h"

void TimingRegistry::Record(const char* name, double seconds) {
    if (name == nullptr) return;
    // The transparent comparator std::less<> lets the view search without building a std::string;
    // only a new name needs one.
    auto it = entries_.find(std::string_view(name));
    if (it == entries_.end()) it = entries_.emplace(name, TimingRecord{}).first;
    it->second.totalSeconds += seconds;
    it->second.count += 1;
}

TimingRegistry& GetTimingRegistry() {
    static TimingRegistry registry;
    return registry;
}

void RecordTiming(const char* name, double seconds) { GetTimingRegistry().Record(name, seconds); }

void WriteTimings() {
    TimingRegistry& registry = GetTimingRegistry();
    if (GetTraceLevel() >= kTraceLevelSummary) {
        std::ofstream file(kTimingsFileName, std::ios::out | std::ios::trunc);
        // The first pass finds the longest name: with names of 4 and 9 characters, the shorter
        // gets 5 spaces.
        std::size_t width = 0;
        for (const auto& entry : registry.GetEntries())
            if (entry.first.size() > width) width = entry.first.size();
        for (const auto& entry : registry.GetEntries()) {
            file << entry.first << std::string(width - entry.first.size(), ' ') << "   \t" << entry.second.totalSeconds
                 << "    (" << entry.second.count << ")" << std::endl;
        }
    }
    registry.Clear();
}
