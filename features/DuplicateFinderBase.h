#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "IwAxis2Placement.h"
#include "IwObject.h"
#include "IwTA.h"
#include "IwVector3d.h"

// Sorts a list of kit objects into classes of objects that are equal up to a
// rotation about one axis, and gives every object the angle that turns it onto the
// representative ("head") of its class.
//
// Use: construct a concrete finder (DuplicateFinderBrep or DuplicateFinderCurves),
// hand it the objects with its SetObjects, set m_axis and m_tolerance, call Classify,
// read m_colors and m_rotations. The finder keeps pointers to the kit objects, never
// owns them, and neither reports nor throws anything of its own.
//
// Results after Classify, one entry per object in input order:
// - m_colors[k]: the input index of the head of k's class (a head has its own index);
// - m_rotations[k]: the angle in radians, within [-pi, pi], that turns object k about
//   the axis onto its head (0 for a head and for an object without partner).
//
// The rotation axis is the line through m_axis's origin along its z axis; angles
// turn counter-clockwise seen against that z axis (right-hand rule).
class DuplicateFinderBase {
  public:
    // One input object: its position in the input and the kit object itself.
    struct ObjectBase {
        virtual ~ObjectBase() = default;
        int32_t index = -1;
        IwObject* entity = nullptr;
    };

    // The topological signature of an object: objects with unequal signatures are
    // never compared geometrically. The concrete finders add the counts they compare.
    struct HashesBase {
        virtual ~HashesBase() = default;
    };

    // Axis through (0,0,0) along z; empty objects and results; tolerance 0.
    DuplicateFinderBase();
    // Virtual, so that the owner may destroy a concrete finder through this base.
    virtual ~DuplicateFinderBase();
    DuplicateFinderBase(const DuplicateFinderBase&) = delete;
    DuplicateFinderBase& operator=(const DuplicateFinderBase&) = delete;

    // The signature of `object`, or null when it has none (no kit object, or one of
    // the wrong kind or with missing parts): such an object stays in a class of its
    // own.
    virtual std::unique_ptr<HashesBase> MakeHashes(const ObjectBase& object) const = 0;
    // True when two signatures (both made by this finder) are equal.
    virtual bool HashesEqual(const HashesBase& a, const HashesBase& b) const = 0;
    // The characteristic points of `object` in model coordinates.
    virtual IwTA<IwVector3d> GetPoints(const ObjectBase& object) const = 0;
    // True when `pointsA` (the points of a), turned by `angle` about the axis, match
    // `pointsB` (the points of b) within m_tolerance.
    virtual bool CheckRotation(const ObjectBase& a, const ObjectBase& b, const double& angle,
                               const IwTA<IwVector3d>& pointsA, const IwTA<IwVector3d>& pointsB) const = 0;

    // Computes m_hashes, m_points, m_colors and m_rotations from m_objects, m_axis and
    // m_tolerance. Deterministic: the same input gives the same result on every run.
    // A second call recomputes everything.
    void Classify();

    // Looks for an angle that turns a onto b: candidate angles come from the points of
    // each set farthest from the axis (within m_tolerance of the largest radius),
    // paired on radius and height within m_tolerance; the first that passes
    // CheckRotation is stored in `angle` (within [-pi, pi]) and the answer is true.
    // False (angle untouched) for point sets of different sizes or when no candidate
    // passes.
    bool FindRotation(const ObjectBase& a, const ObjectBase& b, const IwTA<IwVector3d>& pointsA,
                      const IwTA<IwVector3d>& pointsB, double& angle) const;

    // Set by the caller before Classify. m_tolerance is a length.
    IwAxis2Placement m_axis;
    double m_tolerance = 0.0;

    std::vector<std::unique_ptr<HashesBase>> m_hashes;   // one per object after Classify
    std::vector<std::unique_ptr<ObjectBase>> m_objects;  // in input order
    // One per object; filled only for objects that share their signature with another.
    std::vector<IwTA<IwVector3d>> m_points;
    std::vector<int> m_colors;
    std::vector<double> m_rotations;

  protected:
    // The body of CheckRotation that both concrete finders share: each point of
    // `pointsA` turned by `angle` about the axis, matched against `pointsB` with
    // MatchPointSets.
    bool RotatedPointsMatch(double angle, const IwTA<IwVector3d>& pointsA, const IwTA<IwVector3d>& pointsB) const;
};
