#include "BrepElementIdAdministration.h"

#include "EntityDatabase.h"
#include "IwTopology.h"

namespace Orvant {

BrepElementIdAdministration& BrepElementIdAdministration::GetInstance() {
    // No state of its own: the ids live in the process-wide entity database.
    static BrepElementIdAdministration instance;
    return instance;
}

IwAObject* BrepElementIdAdministration::GetAttributedElement(std::uint32_t id) const {
    return EntityDatabase::Instance().FindElement(id);
}

IwTopology* BrepElementIdAdministration::GetElement(std::uint32_t id) const {
    return dynamic_cast<IwTopology*>(GetAttributedElement(id));
}

std::int32_t BrepElementIdAdministration::GetElementId(const IwAObject* element) const {
    return EntityDatabase::Instance().ElementIdOf(element);
}

}  // namespace Orvant
