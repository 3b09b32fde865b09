/*
 * Turns type ids into the names shown in error texts.
 */
#include "UnknownRegistry.h"

#include "CorbelixConstants.h"

namespace Orvant {

std::string UnknownRegistry::TypName(std::int32_t typeId) {
    switch (typeId) {
        case TypeIds::kReal:
            return "Real";
        case TypeIds::kString:
            return "String";
        // The name shown can differ from the class name: Punkt appears as "Point" and AId as "Id".
        case TypeIds::kPoint:
            return "Point";
        case TypeIds::kId:
            return "Id";
        case TypeIds::kArray:
            return "Array";
        case TypeIds::kOVId:
            return "OVId";
        case TypeIds::kOVPoint3d:
            return "OVPoint3d";
        case TypeIds::kOVVector3d:
            return "OVVector3d";
        // An id without a case still gets a usable text: 104 becomes "Type 104".
        default:
            return "Type " + std::to_string(typeId);
    }
}

}  // namespace Orvant
