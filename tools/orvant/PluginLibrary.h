#pragma once
#include <string>

#include "RecordingRegistry.h"

namespace orvant {

// A service plug-in loaded as the platform loads it: dlopen (its loading registers
// its functions with the platform's default registry), then RegisterMainCategories
// with a category array of the runner's and RegisterServiceFuncs with the runner's
// own registry. The library stays loaded until the process ends, so that the kit
// objects it made can be freed with its code still in place.
class PluginLibrary {
  public:
    // Loads the plug-in at `path`. Failure (the library cannot be loaded, an entry is
    // missing, a registration entry throws) answers false with `errorText` set.
    bool Load(const std::string& path, std::string& errorText);

    const RecordingRegistry& GetRegistry() const { return m_registry; }
    // Number of category records the plug-in appended.
    int GetCategoryCount() const { return m_categoryCount; }

    // Calls the plug-in's OV_CleanUp; nothing when it is not loaded.
    void CleanUp() const;

  private:
    void* m_handle = nullptr;
    void (*m_cleanUp)() = nullptr;
    RecordingRegistry m_registry;
    int m_categoryCount = 0;
};

}  // namespace orvant
