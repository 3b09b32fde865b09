// Generated meshes of a turned part for the calculator benchmark: a revolved profile with a
// bore, two grooves, a cone and a stepped bore, tessellated to a requested triangle count.
#pragma once

#include <array>
#include <vector>

struct TurnedPartMesh {
    std::vector<double> xyz;                       // consecutive x, y, z
    std::vector<int> indices;                      // index triples, outward-wound
    std::array<double, 3> axis = {0.0, 0.0, 1.0};  // the part's axis through the origin
    int PointCount() const { return static_cast<int>(xyz.size() / 3); }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// About triangleCount triangles (exactly 2 * profile segments * sectors) of the part revolved
// about the z axis: length 100 along z, radii 10 to 40. The mesh is closed and shares its
// vertices (about half as many points as triangles).
TurnedPartMesh MakeTurnedPartMesh(int triangleCount);
