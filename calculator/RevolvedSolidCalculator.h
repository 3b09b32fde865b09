// The revolved solid calculator behind RevolvedSolidCalculatorInterface. It owns copies of
// its input and the results of its last successful calculations; every calculation recomputes
// everything from the input held at that moment. One calculation at a time per process (the
// trace log and the timing registry are process-wide).
//
// The storage of the large working arrays (pieces, edge tables, grid, interval tree) is kept
// from one calculation to the next, also across Reset, as that of the input lists is: a
// repeated calculation rebuilds their contents in memory it already holds. The results are
// double-buffered, so that a calculation never writes into the storage of the results that
// are still valid. A destroyed calculator leaves that storage to the next calculator of the
// process (one set of it is kept while no calculator holds it), so that a new calculator's
// first calculation need not touch fresh memory either.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Box.h"
#include "EdgeSet.h"
#include "HyperbolicPieceSet.h"
#include "LineHit.h"
#include "Point.h"
#include "ProfileCurves.h"
#include "ProfileGrid.h"
#include "ProfileWorkspace.h"
#include "RevolvedSolidCalculatorInterface.h"

class RevolvedSolidCalculator : public RevolvedSolidCalculatorInterface {
  public:
    RevolvedSolidCalculator();
    ~RevolvedSolidCalculator() override;
    RevolvedSolidCalculator(const RevolvedSolidCalculator&) = delete;
    RevolvedSolidCalculator& operator=(const RevolvedSolidCalculator&) = delete;

    void AddTriangles(const double* xyz, int pointCount, const int* indexTriples, int triangleCount) override;
    void AddPolyline(const double* xyz, int pointCount) override;
    void SetAxis(double ox, double oy, double oz, double dx, double dy, double dz) override;
    void SetStepSize(double value) override { step = value; }
    void SetTolerance(double value) override { tolerance = value; }
    void SetMinStep(double value) override { minStep = value; }
    void SetFillHoles(std::uint32_t flags) override { fillHoles = flags; }
    bool CalculatePolylines(PolylineResult* result) override;
    bool CalculateCurves(CurveResult* minProfile, CurveResult* maxProfile) override;
    void Reset() override;

    // Shared start of both calculations: the input checks, step r0 (frame and domain), step r1
    // (axis/solid intersection) with hole filling, and step r2 (pieces). True when the piece set
    // of this calculation stands in pieceSet; false leaves no piece set.
    bool ComputeHyperbolicPieces();
    // Step r0: the local frame of the axis and localBox of the local coordinates of the used
    // points (named by a triangle or a segment). False when a used point has a non-finite local
    // coordinate.
    bool ComputeDomainInterval();
    // The axial extent (localBox.min[2], localBox.max[2]) of the used points.
    Point<double, 2> GetDomainInterval() const;
    // Step r1: the sorted stretches [s0, e0, s1, e1, ...] of the axis inside the solid, each
    // widened by 1e-6 and merged. When the intersection cannot be decided, logs an error line at
    // every trace level and answers the whole domain.
    std::vector<double> IntersectAxisWithSolid();
    // Casts seven lines parallel to the axis (the axis and six at distance step around it)
    // through the triangles near the axis and takes the hits most of them agree on. False when
    // every probe has an odd hit count.
    bool ProbeAxisIntersections(const Point<double, 3>& lineOrigin, const Point<double, 3>& lineDirection,
                                double probeRadius, std::vector<LineHit>& hits) const;
    // The hits of one line with the candidate triangles (all triangles when null), sorted and
    // thinned to one hit per flag within 1e-6.
    std::vector<LineHit> IntersectLineWithTriangles(const Point<double, 3>& linePoint,
                                                    const Point<double, 3>& lineDirection,
                                                    const std::vector<Point<int, 3>>* candidates) const;

    // Read access for inspection.
    const std::vector<Point<double, 3>>& GetPoints() const { return points; }
    const std::vector<Point<int, 3>>& GetTriangles() const { return triangles; }
    const std::vector<std::pair<int, int>>& GetSegments() const { return segments; }
    const Point<double, 3>& GetOrigin() const { return origin; }
    const Point<double, 3>& GetDirection() const { return direction; }
    double GetStepSize() const { return step; }
    double GetTolerance() const { return tolerance; }
    double GetMinStep() const { return minStep; }
    std::uint32_t GetFillHoles() const { return fillHoles; }
    const Box<double, 3>& GetLocalBox() const { return localBox; }
    const Point<double, 3>& GetFrameU() const { return frameU; }
    const Point<double, 3>& GetFrameV() const { return frameV; }
    const HyperbolicPieceSet* GetPieceSet() const { return pieceSet.get(); }
    // True while an input call was refused (until Reset).
    bool IsInputRejected() const { return inputRejected; }

  private:
    // Refuses a call whose counts, arrays or indices are unusable, remembering the refusal.
    bool AcceptPointCount(const double* xyz, int pointCount);
    // Leaves no piece set, keeping its storage for the next one.
    void DropPieceSet();

    std::vector<Point<double, 3>> points;
    std::vector<Point<int, 3>> triangles;
    std::vector<std::pair<int, int>> segments;
    Point<double, 3> origin;
    Point<double, 3> direction;
    double step;
    double tolerance;
    double minStep;
    std::uint32_t fillHoles;
    Point<double, 3> frameU;
    Point<double, 3> frameV;
    Point<double, 3> frameW;
    Box<double, 3> localBox;
    // The piece set of the last calculation that got as far (null after a failure), and the
    // storage of a dropped one (at most one of the two is held).
    std::unique_ptr<HyperbolicPieceSet> pieceSet;
    std::unique_ptr<HyperbolicPieceSet> spareSet;
    EdgeSet edges;
    // Working storage of steps r0 and r1, kept between calculations: the marks of the used
    // points, and the coordinates of every point in the plane across the axis.
    std::vector<std::uint8_t> usedScratch;
    mutable std::vector<Point<double, 2>> planeScratch;
    ProfileWorkspace workspace;
    // The results handed out by the last successful calculation of each kind, and the storage
    // that the next one fills before the two change places.
    ProfileGrid grid;
    ProfileGrid spareGrid;
    std::pair<ProfileCurves, ProfileCurves> curves;
    std::pair<ProfileCurves, ProfileCurves> spareCurves;
    bool inputRejected = false;
};
