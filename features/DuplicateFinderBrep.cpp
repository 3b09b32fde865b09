/*
 * Feeds B-reps into the duplicate search of the base class. SetObjects builds the records;
 * Classify then asks for the signatures, for the vertex points of objects whose signatures agree,
 * and for a verdict on each candidate angle. Two B-reps thus share a class on the strength of
 * three counts and their vertex positions; edge curves and face surfaces are not compared.
 */
#include "DuplicateFinderBrep.h"

#include "IwVertex.h"

namespace {

// A null entity and one of another kind both leave the cast as null, so callers need a single test
// for either.
const IwBrep* BrepOf(const DuplicateFinderBase::ObjectBase& object) {
    return dynamic_cast<const IwBrep*>(object.entity);
}

}  // namespace

// Results of an earlier Classify stay in place and describe the old objects until Classify runs
// again.
void DuplicateFinderBrep::SetObjects(const IwTA<IwBrep*>& breps) {
    m_objects.clear();
    m_objects.reserve(breps.GetSize());
    for (ULONG k = 0; k < breps.GetSize(); ++k) {
        auto record = std::make_unique<Object>();
        record->index = static_cast<int32_t>(k);
        record->entity = breps[k];
        m_objects.push_back(std::move(record));
    }
}

std::unique_ptr<DuplicateFinderBase::HashesBase> DuplicateFinderBrep::MakeHashes(const ObjectBase& object) const {
    const IwBrep* brep = BrepOf(object);
    if (brep == nullptr) return nullptr;
    auto hashes = std::make_unique<Hashes>();
    hashes->vertexCount = static_cast<uint32_t>(brep->GetNumVertices());
    hashes->edgeCount = static_cast<uint32_t>(brep->GetNumEdges());
    hashes->faceCount = static_cast<uint32_t>(brep->GetNumFaces());
    return hashes;
}

bool DuplicateFinderBrep::HashesEqual(const HashesBase& a, const HashesBase& b) const {
    // The casts are unchecked. Classify skips null signatures before it compares, so both
    // references are bound to real objects.
    const auto& ha = static_cast<const Hashes&>(a);
    const auto& hb = static_cast<const Hashes&>(b);
    return ha.faceCount == hb.faceCount && ha.edgeCount == hb.edgeCount && ha.vertexCount == hb.vertexCount;
}

IwTA<IwVector3d> DuplicateFinderBrep::GetPoints(const ObjectBase& object) const {
    IwTA<IwVector3d> points;
    const IwBrep* brep = BrepOf(object);
    if (brep == nullptr) return points;
    IwTA<IwVertex*> vertices;
    brep->GetVertices(vertices, nullptr);
    for (ULONG k = 0; k < vertices.GetSize(); ++k)
        if (vertices[k] != nullptr) points.Add(vertices[k]->GetPoint());
    return points;
}

bool DuplicateFinderBrep::CheckRotation(const ObjectBase&, const ObjectBase&, const double& angle,
                                        const IwTA<IwVector3d>& pointsA, const IwTA<IwVector3d>& pointsB) const {
    return RotatedPointsMatch(angle, pointsA, pointsB);
}
