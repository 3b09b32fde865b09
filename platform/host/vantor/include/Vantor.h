#pragma once
#include "AId.h"
#include "MemberPTR.h"
#include "OVId.h"
#include "UnknownPTR.h"

class IwObject;

namespace Orvant {

// Kernel services for plug-ins: hand-over of new kernel objects to the host's
// database.
class Vantor {
  public:
    // Gives `kernelObject` (of entity `type`: 2 a curve array, 1 a B-rep) to the
    // host's database and answers the id of the entity that owns it from then on.
    // - `id` empty: a new entity is made (CADEntity::CreateCADEntity).
    // - `id` holding the id of an existing entity of the same type: the host erases
    //   the entity's old kernel object (a curve array with its curves, but none of the
    //   curves that the new array holds too) and the new one takes over the id.
    // The database takes the object over in every case: on a failure (an id that
    // names no entity or one of another type, an object that does not fit the type)
    // it is freed and the host's error text is thrown (std::string by value); an
    // object that another entity owns already is refused but left alone. An `id`
    // that holds no AId throws "Uninitialized MemberPTR" (translated). `display`
    // asks the host to show the entity at once; display data is made on request, so
    // it changes nothing here.
    static UnknownPTR<OVId> DoHandoverZOKH(const MemberPTR<AId>& id, IwObject* kernelObject, int type, bool display);
};

}  // namespace Orvant
