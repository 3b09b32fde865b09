// The revolved solid calculator: from triangles and polylines in world coordinates and an axis
// it computes the minimal and the maximal distance of the revolved input from the axis along
// the axis, as sampled slices or as cubic pieces. The only way the service reaches it.
//
// All axial positions are parameters along the unit axis direction measured from the axis
// origin: dot(p - origin, direction). Distances are in the units of the input coordinates.
#pragma once

#include <cstdint>

#include "Point.h"

// The sampled profiles of CalculatePolylines. The pointers stay valid until the next
// successful CalculatePolylines, Reset or the calculator's destruction.
struct PolylineResult {
    std::int32_t sliceCount;  // number of slices n
    const double* x;          // n axial positions, x_i = domain start + i * step
    const double* rmin;       // n minimal distances from the axis
    const double* rmax;       // n maximal distances from the axis
};

// One profile of CalculateCurves. The pointers stay valid until the next successful
// CalculateCurves, Reset or the calculator's destruction.
struct CurveResult {
    std::int32_t pieceCount;            // number of cubic pieces m
    const Point<double, 2>* intervals;  // m axial intervals [x0, x1], in axial order
    const double (*controls)[4];        // m Bernstein control values of the cubic over each
                                        // interval, distances from the axis (>= 0)
};

// Hole filling of the axis/solid intersection (bits of SetFillHoles).
enum FillHoleFlags : std::uint32_t {
    kFillHoleStart = 1,  // extend the first stretch inside the solid back to the domain start
    kFillHoleInner = 2,  // close the inner gaps: keep only the first start and the last end
    kFillHoleEnd = 4,    // extend the last stretch forward to the domain end
};

class RevolvedSolidCalculatorInterface {
  public:
    virtual ~RevolvedSolidCalculatorInterface() {}

    // Appends pointCount points (consecutive x, y, z) and triangleCount triangles whose three
    // indices refer to the points of the same call (0 .. pointCount - 1). A call with an index
    // outside its points, a negative count with input or a null array with a positive count is
    // refused whole: nothing is appended and every calculation fails until Reset.
    virtual void AddTriangles(const double* xyz, int pointCount, const int* indexTriples, int triangleCount) = 0;
    // Appends pointCount points and the pointCount - 1 segments between consecutive points.
    virtual void AddPolyline(const double* xyz, int pointCount) = 0;
    // The axis; the direction must have unit length within 1e-6 and is stored unchanged.
    virtual void SetAxis(double ox, double oy, double oz, double dx, double dy, double dz) = 0;
    // Slice step of the grid, also the radius of the probe lines around the axis; > 0, finite.
    virtual void SetStepSize(double step) = 0;
    // Largest deviation of a cubic piece from the samples.
    virtual void SetTolerance(double tolerance) = 0;
    // Smallest piece length of the cubic profiles; > 0.
    virtual void SetMinStep(double minStep) = 0;
    // FillHoleFlags bits.
    virtual void SetFillHoles(std::uint32_t flags) = 0;
    // The sampled profiles. False (and a zeroed record) when the axis or the step is unset or
    // unusable or there is no usable input.
    virtual bool CalculatePolylines(PolylineResult* result) = 0;
    // Both profiles as cubic pieces: minProfile the minimal, maxProfile the maximal distance.
    // False (records untouched) when a parameter is unset or unusable or there is no usable
    // input. Where the input has no material, both profiles have a gap.
    virtual bool CalculateCurves(CurveResult* minProfile, CurveResult* maxProfile) = 0;
    // Back to the created state: parameters unset, no input, no results.
    virtual void Reset() = 0;
};

// A new calculator, owned by the caller and deleted through the interface.
RevolvedSolidCalculatorInterface* CreateRevolvedSolidCalculator();
