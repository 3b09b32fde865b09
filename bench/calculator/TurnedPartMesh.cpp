/*
 * Builds a closed triangle mesh by revolving a fixed polygon about the z axis. The requested count
 * is turned into sectors and profile segments, the polygon is subdivided to suit, and each
 * resulting point becomes a ring of vertices. Neighbouring rings are joined by quads of two
 * triangles, and a volume check then settles the winding of the whole mesh.
 */
#include "TurnedPartMesh.h"

#include <algorithm>
#include <cmath>

namespace {

// A profile corner; r stays above 0 in the table, so no ring collapses to a point.
struct ProfilePoint {
    double z;
    double r;
};

// Counter-clockwise in the (z, r) half-plane: outside from left to right, then back along the
// bore.
const ProfilePoint kProfile[] = {
    {0, 10},  {0, 30},  {20, 30}, {20, 25}, {25, 25},  {25, 30},  {45, 30}, {70, 40},
    {80, 40}, {80, 35}, {84, 35}, {84, 40}, {100, 40}, {100, 15}, {60, 15}, {60, 10},
};
constexpr int kProfileCount = sizeof(kProfile) / sizeof(kProfile[0]);

}  // namespace

TurnedPartMesh MakeTurnedPartMesh(int triangleCount) {
    // Sectors and profile segments chosen for roughly square quads: the profile's perimeter is
    // cut into pieces about as long as the arc of one sector at the mean radius.
    double perimeter = 0.0;
    for (int i = 0; i < kProfileCount; ++i) {
        const ProfilePoint& a = kProfile[i];
        const ProfilePoint& b = kProfile[(i + 1) % kProfileCount];
        perimeter += std::hypot(b.z - a.z, b.r - a.r);
    }
    constexpr double kMeanRadius = 25.0;
    const double quads = triangleCount / 2.0;
    const double circumference = 2.0 * M_PI * kMeanRadius;
    // Solves sectors * segments = quads with equal side lengths. For 10000 triangles and a
    // perimeter of about 271.9 this gives 54 sectors and 93 wanted segments.
    const int sectors = std::max(8, static_cast<int>(std::lround(std::sqrt(quads * circumference / perimeter))));
    const int segmentsWanted = std::max(kProfileCount, static_cast<int>(std::lround(quads / sectors)));

    // The subdivided profile.
    std::vector<ProfilePoint> profile;
    for (int i = 0; i < kProfileCount; ++i) {
        const ProfilePoint& a = kProfile[i];
        const ProfilePoint& b = kProfile[(i + 1) % kProfileCount];
        const double length = std::hypot(b.z - a.z, b.r - a.r);
        // Rounding per edge, with at least one part each, lets the total drift: 93 wanted segments
        // become 95, hence 10260 triangles.
        const int parts = std::max(1, static_cast<int>(std::lround(segmentsWanted * length / perimeter)));
        // Stops before the edge's end, which the next edge adds as its start; no point is doubled.
        for (int k = 0; k < parts; ++k) {
            const double t = static_cast<double>(k) / parts;
            profile.push_back({a.z + t * (b.z - a.z), a.r + t * (b.r - a.r)});
        }
    }

    TurnedPartMesh mesh;
    const int m = static_cast<int>(profile.size());
    mesh.xyz.reserve(3 * static_cast<std::size_t>(m) * sectors);
    for (int i = 0; i < m; ++i) {
        for (int s = 0; s < sectors; ++s) {
            const double angle = 2.0 * M_PI * s / sectors;
            mesh.xyz.push_back(profile[i].r * std::cos(angle));
            mesh.xyz.push_back(profile[i].r * std::sin(angle));
            mesh.xyz.push_back(profile[i].z);
        }
    }
    mesh.indices.reserve(6 * static_cast<std::size_t>(m) * sectors);
    for (int i = 0; i < m; ++i) {
        const int j = (i + 1) % m;
        for (int s = 0; s < sectors; ++s) {
            // Wrapping to sector 0 reuses the first vertices, so the seam stays closed.
            const int t = (s + 1) % sectors;
            const int a = i * sectors + s, b = i * sectors + t, c = j * sectors + t, d = j * sectors + s;
            mesh.indices.insert(mesh.indices.end(), {a, d, c, a, c, b});
        }
    }
    // Outward winding: the signed volume must come out positive.
    double volume = 0.0;
    const auto point = [&](int k) { return &mesh.xyz[3 * static_cast<std::size_t>(k)]; };
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const double* p = point(mesh.indices[t]);
        const double* q = point(mesh.indices[t + 1]);
        const double* w = point(mesh.indices[t + 2]);
        // Adds six times the signed volume of the tetrahedron from the origin; only the sign of
        // the sum matters.
        volume += p[0] * (q[1] * w[2] - q[2] * w[1]) - p[1] * (q[0] * w[2] - q[2] * w[0]) +
                  p[2] * (q[0] * w[1] - q[1] * w[0]);
    }
    // One swap for all triangles suffices because every quad is wound the same way.
    if (volume < 0.0)
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    return mesh;
}
