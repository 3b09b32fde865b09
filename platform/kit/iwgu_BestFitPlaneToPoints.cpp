// iwgu_BestFitPlaneToPoints and IwPointSet3d: point-set classification through Open
// CASCADE's GProp_PEquation, which judges the extent of the points along their
// principal axes of inertia against the tolerance.
#include <GProp_PEquation.hxx>
#include <GProp_PGProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <new>

#include "IwPointSet3d.h"
#include "KitTolerances.h"
#include "OcctVectorBridge.h"

// Sorts points into coincident, collinear, coplanar or scattered, then measures how far they stray
// from the fitted element. One pass checks and copies the points, the middle part settles the
// kind, a base point and a direction, and a last pass turns these into the largest and
// root-mean-square distance. The outputs are assigned together after all steps that can fail, so
// an error return leaves them as they were. The IwPointSet3d queries run this fit on their own
// points and keep only the type.
IwStatus iwgu_BestFitPlaneToPoints(const IwTA<IwVector3d>& points, double tolerance, IwPointSetType& type,
                                   IwVector3d& point, IwVector3d& normal, double& maxDeviation, double& rmsDeviation) {
    const ULONG n = points.GetSize();
    // NaN needs the isfinite test, since it would pass the comparison with 0. A tolerance of
    // exactly 0 is accepted.
    if (n == 0 || !std::isfinite(tolerance) || tolerance < 0.0) return IW_ERR_BAD_ARGUMENT;
    try {
        TColgp_Array1OfPnt array(1, static_cast<int>(n));
        for (ULONG i = 0; i < n; ++i) {
            const IwVector3d& p = points[i];
            if (!p.IsInitialized() || !std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
                return IW_ERR_BAD_ARGUMENT;
            // The array counts from 1: points[0] goes to index 1, points[n - 1] to index n.
            array(static_cast<int>(i + 1)) = OcctPointFromIw(p);
        }
        const GProp_PEquation equation(array, tolerance);
        IwPointSetType kind = IW_PST_SCATTERED;
        IwVector3d p;
        // Stays zero for coincident points, so `normal` is then the zero vector.
        IwVector3d d(0.0, 0.0, 0.0);
        if (equation.IsPoint()) {
            kind = IW_PST_POINT;
            p = IwVectorFromOcct(equation.Point().XYZ());
        } else if (equation.IsLinear()) {
            kind = IW_PST_LINEAR;
            const gp_Lin line = equation.Line();
            p = IwVectorFromOcct(line.Location().XYZ());
            // For collinear points `normal` carries the direction of the line, not a perpendicular
            // to it.
            d = IwVectorFromOcct(line.Direction().XYZ());
        } else if (equation.IsPlanar()) {
            kind = IW_PST_PLANAR;
            const gp_Pln plane = equation.Plane();
            p = IwVectorFromOcct(plane.Location().XYZ());
            d = IwVectorFromOcct(plane.Axis().Direction().XYZ());
        } else {
            // The least-squares plane of equal point masses: through the mean,
            // normal to the principal axis of the largest moment of inertia.
            const GProp_PGProps props(array);
            const GProp_PrincipalProps principal = props.PrincipalProperties();
            double i1 = 0.0;
            double i2 = 0.0;
            double i3 = 0.0;
            principal.Moments(i1, i2, i3);
            // On equal moments the later axis wins: 2, 5, 5 picks the third, 5, 5, 2 the second.
            const gp_Vec axis = i3 >= i1 && i3 >= i2   ? principal.ThirdAxisOfInertia()
                                : i2 >= i1 && i2 >= i3 ? principal.SecondAxisOfInertia()
                                                       : principal.FirstAxisOfInertia();
            p = IwVectorFromOcct(props.CentreOfMass().XYZ());
            d = IwVectorFromOcct(axis.XYZ());
            d.Unitize();
        }
        double largest = 0.0;
        double squares = 0.0;
        for (ULONG i = 0; i < n; ++i) {
            const IwVector3d r = points[i] - p;
            double distance = 0.0;
            // Both projections rely on d having unit length. With d = (1, 0, 0) and r = (3, 4, 0),
            // r.Dot(d) is 3: the distance to the line is 4, to the plane 3.
            if (kind == IW_PST_POINT)
                distance = r.Length();
            else if (kind == IW_PST_LINEAR)
                distance = (r - d * r.Dot(d)).Length();
            else
                distance = std::fabs(r.Dot(d));
            largest = std::max(largest, distance);
            squares += distance * distance;
        }
        type = kind;
        point = p;
        normal = d;
        maxDeviation = largest;
        // n is at least 1 here. Distances 0 and 2 give sqrt(4 / 2), about 1.41, beside a maximum
        // of 2.
        rmsDeviation = std::sqrt(squares / static_cast<double>(n));
        return IW_SUCCESS;
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    } catch (const std::bad_alloc&) {
        return IW_ERR_OUT_OF_MEMORY;
    }
}

IwPointSetType IwPointSet3d::GetPointSetType() const { return GetPointSetType(kit::kPointSetTolerance); }

IwPointSetType IwPointSet3d::GetPointSetType(double tolerance) const {
    IwPointSetType type = IW_PST_EMPTY;
    IwVector3d point;
    IwVector3d normal;
    double maxDeviation = 0.0;
    double rmsDeviation = 0.0;
    // Every failure reads as IW_PST_EMPTY: no points, a negative tolerance or a non-finite
    // coordinate alike.
    if (iwgu_BestFitPlaneToPoints(*this, tolerance, type, point, normal, maxDeviation, rmsDeviation) != IW_SUCCESS)
        return IW_PST_EMPTY;
    return type;
}
