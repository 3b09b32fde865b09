#pragma once
#include <cstdint>
#include <memory>

#include "DuplicateFinderBase.h"
#include "IwCurve.h"
#include "IwTA.h"
#include "IwVector3d.h"

// The revolve duplicate finder over curve arrays (one kit array IwTA<IwCurve*> per
// entity). Signature: the number of curves; characteristic points: the start point
// of every curve in array order, then the end point of the last curve. The order of
// the curves and their directions matter only through these points.
class DuplicateFinderCurves : public DuplicateFinderBase {
  public:
    struct Object : ObjectBase {};

    struct Hashes : HashesBase {
        uint32_t curveCount = 0;
    };

    // Replaces the objects by one record per element of `curveArrays` (index k,
    // entity the k-th curve array). The finder keeps the array pointers, not the
    // outer array; the curve arrays and their curves must outlive Classify. A null
    // element, or an array that holds a null curve, stays in a class of its own.
    void SetObjects(const IwTA<IwTA<IwCurve*>*>& curveArrays);

    // The number of curves; null for an object that holds no curve array or an array
    // with a null curve.
    std::unique_ptr<HashesBase> MakeHashes(const ObjectBase& object) const override;
    // Curve counts equal. Both must have been made by MakeHashes.
    bool HashesEqual(const HashesBase& a, const HashesBase& b) const override;
    // n + 1 points for n curves: the start points, then the end of the last curve.
    // An empty array has no end point of its own; it gets the axis origin, the same
    // for every empty array and left in place by every rotation, so that empty arrays
    // form one class with rotation 0. Empty for an object without a usable array.
    IwTA<IwVector3d> GetPoints(const ObjectBase& object) const override;
    // The points of a, turned by `angle` about the axis, match those of b within the
    // tolerance; the curves themselves are not looked at.
    bool CheckRotation(const ObjectBase& a, const ObjectBase& b, const double& angle, const IwTA<IwVector3d>& pointsA,
                       const IwTA<IwVector3d>& pointsB) const override;
};
