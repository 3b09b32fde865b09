/*
 * Checks where registered service functions end up: the base Registry appends them to a table
 * shared by the process, while a derived class that overrides RegisterFunction receives them
 * itself. As that table outlives a single test, the tests measure against its size at their start.
 * The last test covers the keyed objects of ProcessWide.
 */
#include "Registry.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <vector>

#include "AllMemb.h"
#include "ProcessWide.h"

using namespace Orvant;

namespace {

// Only the address of this function is used here; no test calls it.
AllMemb Dispatcher(void*, std::int32_t, std::vector<AllMemb>&) { return AllMemb(); }

const ServiceFunctionRecord kRecords[2] = {
    {"first", 1, 0, "a_r", "", -1, 0, nullptr, "help"},
    {"second", -2, 1, "a_r,|b_r", "r", 17, 18, nullptr, "help"},
};

class RecordingRegistry : public Registry {
  public:
    void RegisterFunction(const ServiceFunctionRecord* record, ServiceDispatcher dispatcher) const override {
        received.push_back({record, dispatcher});
    }
    // Mutable because RegisterFunction is const in the base class and the override has to append.
    mutable std::vector<RegisteredFunction> received;
};

}  // namespace

TEST(Registry, DefaultRegistryAppendsToTheProcessTableInOrderKeepingRepeats) {
    const std::size_t before = Registry::DefaultRegistrations().size();
    const Registry registry;
    registry.RegisterFunction(&kRecords[0], &Dispatcher);
    registry.RegisterFunction(&kRecords[1], &Dispatcher);
    registry.RegisterFunction(&kRecords[0], &Dispatcher);

    const std::vector<RegisteredFunction> table = Registry::DefaultRegistrations();
    ASSERT_EQ(table.size(), before + 3);
    // Entries are compared by address: the table refers to the caller's records, so a record must
    // live as long as its entry.
    EXPECT_EQ(table[before].record, &kRecords[0]);
    EXPECT_EQ(table[before + 1].record, &kRecords[1]);
    EXPECT_EQ(table[before + 2].record, &kRecords[0]);
    EXPECT_EQ(table[before + 1].dispatcher, &Dispatcher);
    EXPECT_EQ(sizeof(Registry), sizeof(void*));  // nothing but the virtual table
}

TEST(Registry, DerivedRegistryKeepsRegistrationsToItself) {
    const std::size_t before = Registry::DefaultRegistrations().size();
    RecordingRegistry recording;
    // The call goes through a base reference, so it reaches the override by virtual dispatch.
    const Registry& registry = recording;
    registry.RegisterFunction(&kRecords[1], &Dispatcher);
    ASSERT_EQ(recording.received.size(), 1u);
    EXPECT_EQ(recording.received[0].record->name, std::string("second"));
    EXPECT_EQ(Registry::DefaultRegistrations().size(), before);
}

// The lookup by dlsym sees only symbols the process exports, so it also depends on how the
// executable is linked.
TEST(ProcessWide, OneObjectPerKeyAndTheTableIsExported) {
    int& a = ProcessWide<int>("test.a");
    int& again = ProcessWide<int>("test.a");
    int& b = ProcessWide<int>("test.b");
    EXPECT_EQ(&a, &again);
    EXPECT_NE(&a, &b);
    // Plug-ins loaded into this executable find its table.
    EXPECT_NE(dlsym(RTLD_DEFAULT, "OrvantProcessSlots"), nullptr);
}
