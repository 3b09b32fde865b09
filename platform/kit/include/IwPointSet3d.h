#pragma once
#include "IwStatus.h"
#include "IwTA.h"
#include "IwVector3d.h"

// How a set of points is spread, within a tolerance (an extent: the points of a
// planar set lie in a slab of that thickness).
enum IwPointSetType {
    IW_PST_EMPTY = 1,      // no points
    IW_PST_POINT = 2,      // all in one spot
    IW_PST_LINEAR = 3,     // on one line
    IW_PST_PLANAR = 4,     // on one plane
    IW_PST_SCATTERED = 5,  // on no plane
};

// A kit array of points that can tell its spread.
class IwPointSet3d : public IwTA<IwVector3d> {
  public:
    IwPointSet3d() = default;
    // Over `size` points of caller storage holding `capacity` points; the storage is
    // lent (the caller keeps it and must keep it alive while the set uses it).
    IwPointSet3d(ULONG size, IwVector3d* points, ULONG capacity) : IwTA<IwVector3d>(size, points, capacity, 0) {}

    // The spread of the points within `tolerance` (>= 0), or within the kit's
    // default of 1e-6 without one; IW_PST_EMPTY for no points (and for input that
    // iwgu_BestFitPlaneToPoints refuses, which classifies nothing).
    IwPointSetType GetPointSetType() const;
    IwPointSetType GetPointSetType(double tolerance) const;
};

// Classifies `points` (as IwPointSet3d does) and fits the element of that type:
// - IW_PST_POINT: `point` is the points' mean, `normal` (0, 0, 0);
// - IW_PST_LINEAR: `point` a point of the mean line, `normal` its unit direction;
// - IW_PST_PLANAR: `point` a point of the mean plane, `normal` its unit normal;
// - IW_PST_SCATTERED: the least-squares plane all the same (`point` the mean,
//   `normal` its unit normal).
// maxDeviation and rmsDeviation receive the largest and the root-mean-square
// distance of the points from that point, line or plane. IW_ERR_BAD_ARGUMENT for no
// points, an unset point or a coordinate that is not finite, or a tolerance that is
// negative or not finite.
IwStatus iwgu_BestFitPlaneToPoints(const IwTA<IwVector3d>& points, double tolerance, IwPointSetType& type,
                                   IwVector3d& point, IwVector3d& normal, double& maxDeviation, double& rmsDeviation);
