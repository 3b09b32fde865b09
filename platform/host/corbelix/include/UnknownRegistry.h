#pragma once
#include <cstdint>
#include <string>

namespace Orvant {

// The platform's names of its types, for error texts.
class UnknownRegistry {
  public:
    // The name of the type with id `typeId` (TypeIds in CorbelixConstants.h):
    // "Real", "String", "Point", "Id", "Array", "OVId", "OVPoint3d", "OVVector3d";
    // an id the platform does not know gives "Type <id>".
    static std::string TypName(std::int32_t typeId);
};

}  // namespace Orvant
