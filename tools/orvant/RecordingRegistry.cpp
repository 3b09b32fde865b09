/*
 * Stores registrations in a map ordered by name and hands out pointers into it.
 */
#include "RecordingRegistry.h"

namespace orvant {

void RecordingRegistry::RegisterFunction(const Orvant::ServiceFunctionRecord* record,
                                         Orvant::ServiceDispatcher dispatcher) const {
    if (record == nullptr || record->name == nullptr || dispatcher == nullptr) return;
    m_functions[record->name] = Orvant::RegisteredFunction{record, dispatcher};
}

const Orvant::RegisteredFunction* RecordingRegistry::Find(const std::string& name) const {
    // Map nodes do not move, so the pointer survives later registrations; registering the same
    // name again changes what it points to.
    const auto it = m_functions.find(name);
    return it == m_functions.end() ? nullptr : &it->second;
}

const Orvant::RegisteredFunction* RecordingRegistry::Any() const {
    return m_functions.empty() ? nullptr : &m_functions.begin()->second;
}

}  // namespace orvant
