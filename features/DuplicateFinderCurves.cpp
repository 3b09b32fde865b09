/*
 * Reduces each curve array to a curve count and a list of end points, from which the base class
 * pairs arrays and tests candidate angles. The signature and the points go through the same check
 * of the array, so an array without a signature yields no points either. The shape of a curve
 * between its ends is not compared.
 */
#include "DuplicateFinderCurves.h"

namespace {

// The curve array of `object`, or null when it holds none or one with a null curve.
const IwTA<IwCurve*>* CurvesOf(const DuplicateFinderBase::ObjectBase& object) {
    const auto* curves = dynamic_cast<const IwTA<IwCurve*>*>(object.entity);
    if (curves == nullptr) return nullptr;
    // GetPoints calls into each curve without a test of its own and relies on this scan.
    for (ULONG k = 0; k < curves->GetSize(); ++k)
        if ((*curves)[k] == nullptr) return nullptr;
    return curves;
}

}  // namespace

void DuplicateFinderCurves::SetObjects(const IwTA<IwTA<IwCurve*>*>& curveArrays) {
    m_objects.clear();
    m_objects.reserve(curveArrays.GetSize());
    for (ULONG k = 0; k < curveArrays.GetSize(); ++k) {
        auto record = std::make_unique<Object>();
        record->index = static_cast<int32_t>(k);
        record->entity = curveArrays[k];
        m_objects.push_back(std::move(record));
    }
}

std::unique_ptr<DuplicateFinderBase::HashesBase> DuplicateFinderCurves::MakeHashes(const ObjectBase& object) const {
    const IwTA<IwCurve*>* curves = CurvesOf(object);
    if (curves == nullptr) return nullptr;
    auto hashes = std::make_unique<Hashes>();
    hashes->curveCount = static_cast<uint32_t>(curves->GetSize());
    return hashes;
}

bool DuplicateFinderCurves::HashesEqual(const HashesBase& a, const HashesBase& b) const {
    return static_cast<const Hashes&>(a).curveCount == static_cast<const Hashes&>(b).curveCount;
}

IwTA<IwVector3d> DuplicateFinderCurves::GetPoints(const ObjectBase& object) const {
    IwTA<IwVector3d> points;
    const IwTA<IwCurve*>* curves = CurvesOf(object);
    if (curves == nullptr) return points;
    IwVector3d start = m_axis.GetOrigin();
    IwVector3d end = m_axis.GetOrigin();
    // Each pass overwrites `end`, so only the last one survives: curves A, B, C give start A,
    // start B, start C, end C.
    for (ULONG k = 0; k < curves->GetSize(); ++k) {
        (*curves)[k]->GetEnds(start, end, nullptr, nullptr);
        points.Add(start);
    }
    // Runs for an empty array too, where `end` is still the axis origin. Without that one point
    // FindRotation would have no pair to try and empty arrays could not match.
    points.Add(end);
    return points;
}

bool DuplicateFinderCurves::CheckRotation(const ObjectBase&, const ObjectBase&, const double& angle,
                                          const IwTA<IwVector3d>& pointsA, const IwTA<IwVector3d>& pointsB) const {
    return RotatedPointsMatch(angle, pointsA, pointsB);
}
