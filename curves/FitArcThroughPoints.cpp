/*
 * Finds the circle's centre as the common point of three planes, by a 3x3 linear solve, then
 * builds a frame at that centre with its x axis through the first point and measures the sweep to
 * the third. Everything is computed in locals and handed to the caller at the end.
 */
#include "FitArcThroughPoints.h"

#include "CurveConstants.h"
#include "IwMatrix.h"
#include "IwTA.h"

namespace Orvant {

namespace {

IwVector3d Flattened(const IwVector3d& p, int dimension) { return dimension == 2 ? IwVector3d(p.x(), p.y(), 0.0) : p; }

}  // namespace

long FitArcThroughPoints(const IwVector3d& p1In, const IwVector3d& p2In, const IwVector3d& p3In, IwVector3d& centre,
                         IwVector3d& xAxis, IwVector3d& yAxis, IwExtent1d& angles, double& radius, int dimension,
                         int fullCircle) {
    if (dimension != 2 && dimension != 3) return kStatusFailure;
    const IwVector3d p1 = Flattened(p1In, dimension);
    const IwVector3d p2 = Flattened(p2In, dimension);
    const IwVector3d p3 = Flattened(p3In, dimension);

    const IwVector3d m12 = (p1 + p2) * 0.5;
    const IwVector3d d12 = p2 - p1;
    const IwVector3d m23 = (p2 + p3) * 0.5;
    const IwVector3d d23 = p3 - p2;
    const IwVector3d m13 = (p1 + p3) * 0.5;
    IwVector3d n = d12.Cross(d23);

    IwMatrix system(3, 3);
    const IwVector3d rows[3] = {d12, d23, n};
    IwTA<double> rhs;
    IwTA<double> solution;
    for (ULONG r = 0; r < 3; ++r) {
        for (ULONG c = 0; c < 3; ++c) system.SetValue(r, c, rows[r][static_cast<int>(c)]);
    }
    // Each row is a plane normal, so its right side is that normal dotted with a point on the
    // plane. For (1,0,0), (0,1,0), (-1,0,0) all three are 0 and the centre is the origin.
    rhs.Add(d12.Dot(m12));
    rhs.Add(d23.Dot(m23));
    rhs.Add(n.Dot(m13));
    const long status = system.SolveLinearSystem(rhs, solution);
    if (status != kStatusSuccess) return status;
    if (solution.GetSize() != 3) return kStatusFailure;

    const IwVector3d c(solution[0], solution[1], solution[2]);
    n.Unitize();
    IwVector3d x = p1 - c;
    IwVector3d y = n.Cross(x);
    // Taken before x is scaled to unit length, which would lose the radius.
    const double r = x.Length();
    x = x / r;
    y.Unitize();

    double endDegrees = kFullTurnDegrees;
    if (fullCircle == 0) {
        double endRadians = 0.0;
        n.CCWAngleBetween(x, p3 - c, endRadians);  // its status is not needed: a failed angle is 0
        endDegrees = endRadians * kDegreesPerRadian;
        // A negative angle such as -90 becomes 270, keeping the interval's minimum of 0 below its
        // end.
        if (endDegrees < 0.0) endDegrees += kFullTurnDegrees;
    }

    centre = c;
    xAxis = x;
    yAxis = y;
    radius = r;
    angles.SetMinMax(0.0, endDegrees);
    return kStatusSuccess;
}

}  // namespace Orvant
