#pragma once
// Helpers shared by the revolve duplicate finder tests: an independent rotation about
// a line (not the kit's) and the check that each reported rotation turns its object
// onto the head of its class.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "DuplicateFinderBase.h"
#include "MatchPointSets.h"

namespace duplicate_test {

constexpr double kPi = 3.14159265358979323846;

// `p` turned by `angle` about the line through `origin` along `direction`,
// counter-clockwise by the right-hand rule (Rodrigues' formula, written out here so
// that the tests do not rely on the kit's own rotation).
inline IwVector3d Turn(const IwVector3d& p, double angle, const IwVector3d& origin = {0, 0, 0},
                       const IwVector3d& direction = {0, 0, 1}) {
    const double len =
        std::sqrt(direction.x() * direction.x() + direction.y() * direction.y() + direction.z() * direction.z());
    const double kx = direction.x() / len, ky = direction.y() / len, kz = direction.z() / len;
    const double vx = p.x() - origin.x(), vy = p.y() - origin.y(), vz = p.z() - origin.z();
    const double c = std::cos(angle), s = std::sin(angle);
    const double dot = kx * vx + ky * vy + kz * vz;
    const double cx = ky * vz - kz * vy, cy = kz * vx - kx * vz, cz = kx * vy - ky * vx;
    return {origin.x() + vx * c + cx * s + kx * dot * (1 - c), origin.y() + vy * c + cy * s + ky * dot * (1 - c),
            origin.z() + vz * c + cz * s + kz * dot * (1 - c)};
}

inline std::vector<IwVector3d> Turn(const std::vector<IwVector3d>& points, double angle,
                                    const IwVector3d& origin = {0, 0, 0}, const IwVector3d& direction = {0, 0, 1}) {
    std::vector<IwVector3d> result;
    for (const IwVector3d& p : points) result.push_back(Turn(p, angle, origin, direction));
    return result;
}

inline IwTA<IwVector3d> ToTA(const std::vector<IwVector3d>& points) {
    IwTA<IwVector3d> result;
    for (const IwVector3d& p : points) result.Add(p);
    return result;
}

// The difference a - b brought into (-pi, pi].
inline double AngleDifference(double a, double b) { return std::remainder(a - b, 2.0 * kPi); }

// Checks the shape of the result and that every rotation, applied to the object's
// points (given here in input order) about the axis, reproduces the head's points.
inline void ExpectRotationsTurnOntoHeads(const DuplicateFinderBase& finder,
                                         const std::vector<std::vector<IwVector3d>>& points, const IwVector3d& origin,
                                         const IwVector3d& direction, double tolerance, const std::string& label) {
    const std::size_t n = points.size();
    ASSERT_EQ(finder.m_colors.size(), n) << label;
    ASSERT_EQ(finder.m_rotations.size(), n) << label;
    for (std::size_t k = 0; k < n; ++k) {
        const int head = finder.m_colors[k];
        ASSERT_GE(head, 0) << label;
        ASSERT_LT(static_cast<std::size_t>(head), n) << label;
        EXPECT_EQ(finder.m_colors[static_cast<std::size_t>(head)], head) << label << " head of " << k;
        EXPECT_EQ(finder.m_rotations[static_cast<std::size_t>(head)], 0.0) << label;
        const double rotation = finder.m_rotations[k];
        EXPECT_LE(rotation, kPi) << label << " object " << k;
        EXPECT_GE(rotation, -kPi) << label << " object " << k;
        EXPECT_TRUE(MatchPointSets(ToTA(Turn(points[k], rotation, origin, direction)),
                                   ToTA(points[static_cast<std::size_t>(head)]), tolerance))
            << label << " object " << k << " turned by " << rotation << " onto " << head;
    }
}

}  // namespace duplicate_test
