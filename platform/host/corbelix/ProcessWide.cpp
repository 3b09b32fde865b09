#include "ProcessWide.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

namespace {

struct SlotTable {
    std::mutex mutex;
    std::map<std::string, void*> slots;
};

}  // namespace

// The executable's table is the process's. Exported from executables by the link
// option in CMakeLists.txt; hidden in plug-ins by their export list.
extern "C" __attribute__((visibility("default"))) void* OrvantProcessSlots() {
    static SlotTable* const table = new SlotTable();  // never destroyed: see ProcessWide.h
    return table;
}

namespace Orvant {
namespace {

SlotTable& Table() {
    static SlotTable* const table = [] {
        using TableFunction = void* (*)();
        if (void* symbol = dlsym(RTLD_DEFAULT, "OrvantProcessSlots"))
            return static_cast<SlotTable*>(reinterpret_cast<TableFunction>(symbol)());
        return static_cast<SlotTable*>(OrvantProcessSlots());
    }();
    return *table;
}

}  // namespace

void* ProcessWideSlot(const char* key, void* (*create)()) {
    SlotTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    void*& slot = table.slots[key];
    if (slot == nullptr) slot = create();
    return slot;
}

}  // namespace Orvant
