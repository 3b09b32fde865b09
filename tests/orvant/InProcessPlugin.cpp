/*
 * Loads the plug-in on the first lookup or count and answers both from the one name map its entry
 * function filled; a failed load or a missing entry symbol leaves that map empty, so lookups give
 * null and the count is 0.
 */
#include "InProcessPlugin.h"

#include <dlfcn.h>

#include <map>

namespace orvanttest {
namespace {

// Keeps what the plug-in registers, by name.
class NameRegistry : public Orvant::Registry {
  public:
    void RegisterFunction(const Orvant::ServiceFunctionRecord* record,
                          Orvant::ServiceDispatcher dispatcher) const override {
        functions[record->name] = Orvant::RegisteredFunction{record, dispatcher};
    }
    // Mutable because the interface's RegisterFunction is const. A name registered twice keeps the
    // later entry and counts once.
    mutable std::map<std::string, Orvant::RegisteredFunction> functions;
};

const NameRegistry& Plugin() {
    // A static's initialiser runs once, even when first calls race.
    static const NameRegistry registry = [] {
        NameRegistry r;
        void* handle = dlopen(SARNET_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return r;
        using Entry = void (*)(const Orvant::Registry&);
        if (auto entry = reinterpret_cast<Entry>(dlsym(handle, "RegisterServiceFuncs"))) entry(r);
        return r;
    }();
    return registry;
}

}  // namespace

const Orvant::RegisteredFunction* FindPluginFunction(const std::string& name) {
    const auto it = Plugin().functions.find(name);
    return it == Plugin().functions.end() ? nullptr : &it->second;
}

std::size_t PluginFunctionCount() { return Plugin().functions.size(); }

}  // namespace orvanttest
