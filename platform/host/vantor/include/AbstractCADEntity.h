#pragma once

namespace Orvant {

// What every CAD entity of the host's database is, whatever its kind: the kinds of
// entity that the kernel services know.
class AbstractCADEntity {
  public:
    // Entity types. CADEntity::CreateCADEntity and Vantor::DoHandoverZOKH take them
    // as plain ints (callers pass 1 and 2 as well as these names).
    enum Type : int {
        TypeNone = 0,    // no entity: what a caller names for a missing body
        TypeBrep = 1,    // a B-rep: the kernel object is an IwBrep
        TypeCurves = 2,  // a curve array: the kernel object is an IwTA<IwCurve*>
    };

  protected:
    AbstractCADEntity() = default;
    ~AbstractCADEntity() = default;
};

}  // namespace Orvant
