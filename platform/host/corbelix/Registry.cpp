/*
 * Collects service function registrations in one process-wide table. RegisterFunction appends in
 * call order and keeps duplicates; reading and writing take the same mutex.
 */
#include "Registry.h"

#include <mutex>

#include "ProcessWide.h"

namespace Orvant {
namespace {

struct DefaultRegistryTable {
    std::mutex mutex;
    std::vector<RegisteredFunction> entries;
};

DefaultRegistryTable& Table() {
    static DefaultRegistryTable& table = ProcessWide<DefaultRegistryTable>("corbelix.default-registry.v1");
    return table;
}

}  // namespace

Registry::~Registry() = default;

void Registry::RegisterFunction(const ServiceFunctionRecord* record, ServiceDispatcher dispatcher) const {
    DefaultRegistryTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.entries.push_back(RegisteredFunction{record, dispatcher});
}

// Returns a copy made under the lock, so the caller can walk the list while other threads
// register.
std::vector<RegisteredFunction> Registry::DefaultRegistrations() {
    DefaultRegistryTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.entries;
}

}  // namespace Orvant
