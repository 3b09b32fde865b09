#pragma once
#include <cstdint>
#include <memory>

#include "DuplicateFinderBase.h"
#include "IwBrep.h"
#include "IwTA.h"
#include "IwVector3d.h"

// The revolve duplicate finder over B-reps. Signature: the vertex, edge and face
// counts; characteristic points: the points of the vertices in the B-rep's vertex
// order. Two B-reps with different counts are never in one class, even when they
// are congruent.
class DuplicateFinderBrep : public DuplicateFinderBase {
  public:
    struct Object : ObjectBase {};

    struct Hashes : HashesBase {
        uint32_t vertexCount = 0;
        uint32_t edgeCount = 0;
        uint32_t faceCount = 0;
    };

    // Replaces the objects by one record per element of `breps` (index k, entity the
    // k-th B-rep). The finder keeps the pointers, not the array; the B-reps must
    // outlive Classify. A null element stays in a class of its own.
    void SetObjects(const IwTA<IwBrep*>& breps);

    // The three counts; null for an object that holds no B-rep.
    std::unique_ptr<HashesBase> MakeHashes(const ObjectBase& object) const override;
    // Vertex, edge and face counts all equal. Both must have been made by MakeHashes.
    bool HashesEqual(const HashesBase& a, const HashesBase& b) const override;
    // The vertex points in vertex order; empty for an object that holds no B-rep.
    IwTA<IwVector3d> GetPoints(const ObjectBase& object) const override;
    // The points of a, turned by `angle` about the axis, match those of b within the
    // tolerance; the B-reps themselves are not looked at.
    bool CheckRotation(const ObjectBase& a, const ObjectBase& b, const double& angle, const IwTA<IwVector3d>& pointsA,
                       const IwTA<IwVector3d>& pointsB) const override;
};
