#pragma once
#include <map>
#include <string>

#include "Registry.h"

namespace orvant {

// The runner's own registry: keeps every function record a plug-in registers, by
// its name (a later record of the same name replaces an earlier one). Records with
// a null name or a null dispatcher are left out.
class RecordingRegistry : public Orvant::Registry {
  public:
    void RegisterFunction(const Orvant::ServiceFunctionRecord* record,
                          Orvant::ServiceDispatcher dispatcher) const override;

    // The registration of `name`, or null.
    const Orvant::RegisteredFunction* Find(const std::string& name) const;
    // Any registration (the first by name), or null when there is none.
    const Orvant::RegisteredFunction* Any() const;
    std::size_t Size() const { return m_functions.size(); }

  private:
    mutable std::map<std::string, Orvant::RegisteredFunction> m_functions;
};

}  // namespace orvant
