/*
 * Loads a plug-in and collects what it registers. Load opens the library, looks up three entries
 * and runs the two registration calls, turning failures into a text and false. CleanUp calls the
 * third entry, which is stored before registration starts, so it also works after a registration
 * that failed.
 */
#include "PluginLibrary.h"

#include <dlfcn.h>

#include <exception>
#include <memory>

#include "ArrayMem.h"
#include "MemberPTR.h"
#include "OVServiceException.h"

namespace orvant {
namespace {

using RegisterMainCategoriesEntry = void (*)(Orvant::ArrayMem*);
using RegisterServiceFuncsEntry = void (*)(const Orvant::Registry&);
using CleanUpEntry = void (*)();

// dlsym answers null for an unknown name, so the result must be checked before it is called.
template <class F>
F Entry(void* handle, const char* name) {
    return reinterpret_cast<F>(dlsym(handle, name));
}

}  // namespace

bool PluginLibrary::Load(const std::string& path, std::string& errorText) {
    // RTLD_NOW makes unresolved functions fail here rather than in the middle of a script;
    // RTLD_LOCAL keeps the plug-in's symbols out of the lookup of libraries loaded later.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        const char* reason = dlerror();
        errorText = "cannot load the plug-in \"" + path + "\": " + (reason != nullptr ? reason : "unknown reason");
        return false;
    }
    const auto registerCategories = Entry<RegisterMainCategoriesEntry>(m_handle, "RegisterMainCategories");
    const auto registerFunctions = Entry<RegisterServiceFuncsEntry>(m_handle, "RegisterServiceFuncs");
    m_cleanUp = Entry<CleanUpEntry>(m_handle, "OV_CleanUp");
    if (registerCategories == nullptr || registerFunctions == nullptr || m_cleanUp == nullptr) {
        errorText = "\"" + path +
                    "\" is no service plug-in (RegisterMainCategories, RegisterServiceFuncs or "
                    "OV_CleanUp is missing)";
        return false;
    }
    try {
        const Orvant::MemberPTR<Orvant::ArrayMem> categories(new Orvant::ArrayMem(""));
        registerCategories(categories.operator->());
        m_categoryCount = categories->NofElements();
        // Functions registered before an exception stay in m_registry, so a false answer does not
        // mean an empty registry.
        registerFunctions(m_registry);
    } catch (Orvant::OVServiceException* exception) {
        // The exception arrives as a pointer and is deleted here; a null one adds no message.
        const std::unique_ptr<Orvant::OVServiceException> owned(exception);
        errorText = "the plug-in's registration failed: " + (owned ? owned->GetMessage() : std::string());
        return false;
    } catch (const std::string& text) {
        errorText = "the plug-in's registration failed: " + text;
        return false;
    } catch (const std::exception& exception) {
        errorText = std::string("the plug-in's registration failed: ") + exception.what();
        return false;
    } catch (...) {
        errorText = "the plug-in's registration failed";
        return false;
    }
    return true;
}

void PluginLibrary::CleanUp() const {
    if (m_cleanUp != nullptr) m_cleanUp();
}

}  // namespace orvant
