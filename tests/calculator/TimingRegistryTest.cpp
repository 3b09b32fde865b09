/*
 * Times short sleeps with Stopwatch and ScopedTimer and checks what reaches the timing registry
 * and its text file. Timings gather under their name until WriteTimings empties the registry; at
 * level 1 it also writes the file, at level 0 it does not. The registry, the trace level and the
 * file outlive a single test, so the tests clear, override or delete what they depend on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ScopedTimer.h"
#include "Stopwatch.h"
#include "TimingRegistry.h"
#include "TraceLevel.h"

namespace {

// The result points into the registry's own entry, so it must not be used once Clear or
// WriteTimings has emptied the registry. An unknown name gives null.
const TimingRecord* Find(const char* name) {
    const auto& entries = GetTimingRegistry().GetEntries();
    const auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

// Sets the process's trace level for one test and restores it.
class TraceLevelOverride {
  public:
    // The old level has to be read in the initializer, before the body overwrites it.
    explicit TraceLevelOverride(int level) : saved_(GetTraceLevel()) { SetTraceLevel(level); }
    ~TraceLevelOverride() { SetTraceLevel(saved_); }

  private:
    int saved_;
};

TEST(StopwatchTest, MeasuresElapsedMonotonicTime) {
    EXPECT_GT(ClockTicksPerSecond(), 0);
    Stopwatch stopwatch;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double first = stopwatch.ElapsedSeconds();
    EXPECT_GE(first, 0.019);
    EXPECT_GE(stopwatch.ElapsedSeconds(), first);
    stopwatch.Start();
    // The first reading includes the 20 ms sleep, so a later one falls below it only if Start
    // discards the time already gathered.
    EXPECT_LT(stopwatch.ElapsedSeconds(), first);
}

TEST(TimingRegistryTest, SameNameAddsUpAndNullNameRecordsNothing) {
    GetTimingRegistry().Clear();
    RecordTiming("TestStep", 1.25);
    RecordTiming("TestStep", 0.5);
    RecordTiming(nullptr, 3.0);
    const TimingRecord* record = Find("TestStep");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->count, 2);
    EXPECT_DOUBLE_EQ(record->totalSeconds, 1.75);
    EXPECT_EQ(GetTimingRegistry().GetEntries().size(), 1u);
}

TEST(TimingRegistryTest, ScopedTimerReportsOnce) {
    GetTimingRegistry().Clear();
    {
        ScopedTimer stopped("StoppedStep");
        stopped.Stop();
        // Neither this second Stop nor the destructor may add a record, which the count of 1 below
        // confirms.
        stopped.Stop();
        ScopedTimer scoped("ScopedStep");
        ScopedTimer unnamed(nullptr);
    }
    {
        ScopedTimer again("ScopedStep");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(again.ElapsedSeconds(), 0.004);
    }
    ASSERT_NE(Find("StoppedStep"), nullptr);
    EXPECT_EQ(Find("StoppedStep")->count, 1);
    ASSERT_NE(Find("ScopedStep"), nullptr);
    EXPECT_EQ(Find("ScopedStep")->count, 2);
    EXPECT_GE(Find("ScopedStep")->totalSeconds, 0.004);
    EXPECT_EQ(GetTimingRegistry().GetEntries().size(), 2u);
}

TEST(TimingRegistryTest, WriteTimingsFormatsOneLinePerStepInNameOrder) {
    TraceLevelOverride level(1);
    std::filesystem::remove("RevolvedSolidCalculatorTimings.txt");
    GetTimingRegistry().Clear();
    // The steps are recorded in the reverse of the expected order, so the output must be sorted by
    // name. The total 2.0 + 1/3 prints with six significant digits as 2.33333, and names are
    // padded to 19 characters before the tab.
    RecordTiming("r2_Pieces", 0.125);
    RecordTiming("A_Long_Step_Name", 2.0);
    RecordTiming("A_Long_Step_Name", 1.0 / 3.0);
    WriteTimings();
    EXPECT_TRUE(GetTimingRegistry().GetEntries().empty());
    std::ifstream file("RevolvedSolidCalculatorTimings.txt");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(),
              "A_Long_Step_Name   \t2.33333    (2)\n"
              "r2_Pieces          \t0.125    (1)\n");
}

TEST(TimingRegistryTest, WriteTimingsBelowLevelOneOnlyEmptiesTheRegistry) {
    TraceLevelOverride level(0);
    std::filesystem::remove("RevolvedSolidCalculatorTimings.txt");
    RecordTiming("SomeStep", 1.0);
    WriteTimings();
    EXPECT_TRUE(GetTimingRegistry().GetEntries().empty());
    EXPECT_FALSE(std::filesystem::exists("RevolvedSolidCalculatorTimings.txt"));
}

}  // namespace
