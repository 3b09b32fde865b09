#pragma once
// The plug-in loaded into the test process the way the host loads it, for the calls
// that a script cannot make (entities made in code, erased entities, empty arrays).
#include <cstddef>
#include <string>

#include "Registry.h"

namespace orvanttest {

// The function the plug-in registered under `name`, or null when there is none (or
// the plug-in could not be loaded). The plug-in is loaded once, with its entries
// called as the host calls them, and never unloaded.
const Orvant::RegisteredFunction* FindPluginFunction(const std::string& name);

// How many functions, by distinct name, the plug-in registered.
std::size_t PluginFunctionCount();

}  // namespace orvanttest
