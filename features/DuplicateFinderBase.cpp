#include "DuplicateFinderBase.h"

#include <cmath>
#include <cstddef>

#include "FeatureConstants.h"
#include "MatchPointSets.h"
#include "RotationUnionFind.h"

namespace {

// `angle` brought into [-pi, pi] by whole turns; pi and -pi themselves stay. Very
// large values are first reduced in one step; a value that is not finite cannot be
// wrapped and is answered as it is (the finder never makes one from finite input).
double WrapToPi(double angle) {
    if (!std::isfinite(angle)) return angle;
    if (std::fabs(angle) > kDuplicateWrapStepLimit) angle = std::remainder(angle, IW_TWO_PI);
    while (angle > IW_PI) angle -= IW_TWO_PI;
    while (angle < -IW_PI) angle += IW_TWO_PI;
    return angle;
}

// A point in the axis frame: height along the axis, distance from it, and angle
// about it.
struct FarPoint {
    double z;
    double r;
    double angle;
};

}  // namespace

DuplicateFinderBase::DuplicateFinderBase()
    : m_axis(IwVector3d(0.0, 0.0, 0.0), IwVector3d(1.0, 0.0, 0.0), IwVector3d(0.0, 1.0, 0.0)) {}

DuplicateFinderBase::~DuplicateFinderBase() = default;

void DuplicateFinderBase::Classify() {
    const std::size_t n = m_objects.size();

    m_hashes.clear();
    m_hashes.reserve(n);
    for (const std::unique_ptr<ObjectBase>& object : m_objects)
        m_hashes.push_back(object ? MakeHashes(*object) : nullptr);

    // Candidate partners: objects with equal signatures; each list ascends.
    std::vector<std::vector<int>> candidates(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (!m_hashes[i]) continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (!m_hashes[j] || !HashesEqual(*m_hashes[i], *m_hashes[j])) continue;
            candidates[i].push_back(static_cast<int>(j));
            candidates[j].push_back(static_cast<int>(i));
        }
    }

    m_points.assign(n, IwTA<IwVector3d>());
    for (std::size_t i = 0; i < n; ++i)
        if (!candidates[i].empty()) m_points[i] = GetPoints(*m_objects[i]);

    RotationUnionFind classes;
    classes.Reset(static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) {
        for (const int j : candidates[i]) {
            const std::size_t uj = static_cast<std::size_t>(j);
            int ri = classes.Find(static_cast<int>(i));
            int rj = classes.Find(j);
            if (ri == rj) continue;
            double angle = 0.0;
            if (!FindRotation(*m_objects[i], *m_objects[uj], m_points[i], m_points[uj], angle)) continue;
            ri = classes.Find(static_cast<int>(i));
            rj = classes.Find(j);
            if (ri == rj) continue;
            // Turning root ri onto rj: back from ri to i, i onto j, j onto rj.
            const double d = angle - classes.offset[i] + classes.offset[uj];
            const std::size_t uri = static_cast<std::size_t>(ri);
            const std::size_t urj = static_cast<std::size_t>(rj);
            if (classes.Advance() % 2u == 1u) {
                classes.parent[uri] = rj;
                classes.offset[uri] = d;
            } else {
                classes.parent[urj] = ri;
                classes.offset[urj] = -d;
            }
        }
    }
    for (std::size_t k = 0; k < n; ++k)
        if (classes.parent[k] != static_cast<int>(k)) classes.Find(static_cast<int>(k));

    m_colors = classes.parent;
    m_rotations = classes.offset;
    for (double& rotation : m_rotations) rotation = WrapToPi(rotation);
}

bool DuplicateFinderBase::FindRotation(const ObjectBase& a, const ObjectBase& b, const IwTA<IwVector3d>& pointsA,
                                       const IwTA<IwVector3d>& pointsB, double& angle) const {
    if (pointsA.GetSize() != pointsB.GetSize()) return false;

    // The points farthest from the axis: those within the tolerance below the last
    // radius that exceeded the running maximum by more than the tolerance.
    const auto farthest = [this](const IwTA<IwVector3d>& points) {
        std::vector<FarPoint> list;
        double maximum = -kDuplicateHugeValue;
        for (ULONG k = 0; k < points.GetSize(); ++k) {
            IwVector3d local;
            m_axis.InvTransformPoint(points[k], local);
            const double r = iw_sqrt(local.x() * local.x() + local.y() * local.y());
            double t = std::atan2(local.y(), local.x());
            if (!std::isnormal(t) || std::fabs(t) >= kDuplicateAngleLimit) t = 0.0;
            if (r > maximum + m_tolerance) {
                maximum = r;
                list.clear();
            }
            if (r >= maximum - m_tolerance) list.push_back({local.z(), r, t});
        }
        return list;
    };
    const std::vector<FarPoint> farA = farthest(pointsA);
    const std::vector<FarPoint> farB = farthest(pointsB);

    for (const FarPoint& p : farA) {
        for (const FarPoint& q : farB) {
            if (!(std::fabs(p.r - q.r) <= m_tolerance && std::fabs(p.z - q.z) <= m_tolerance)) continue;
            const double delta = WrapToPi(q.angle - p.angle);
            if (CheckRotation(a, b, delta, pointsA, pointsB)) {
                angle = delta;
                return true;
            }
        }
    }
    return false;
}

bool DuplicateFinderBase::RotatedPointsMatch(double angle, const IwTA<IwVector3d>& pointsA,
                                             const IwTA<IwVector3d>& pointsB) const {
    const IwVector3d origin = m_axis.GetOrigin();
    const IwVector3d direction = m_axis.GetZAxis();
    IwTA<IwVector3d> rotated(pointsA);
    for (ULONG k = 0; k < rotated.GetSize(); ++k) rotated[k] = rotated[k].RotatePtAboutLine(origin, direction, angle);
    return MatchPointSets(rotated, pointsB, m_tolerance);
}
