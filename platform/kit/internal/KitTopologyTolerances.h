#pragma once
// Values of the kit's topology, file and mesh code, in one place (the curve code
// keeps its own in KitTolerances.h). Lengths are in model units, angles in radians.

namespace kit {

// Angular deflection of display meshes: Open CASCADE's own default, which keeps
// small round features round without many triangles on large flat faces.
constexpr double kMeshAngularDeflection = 0.5;

// A display mesh finer than this linear deflection would only add triangles below
// Open CASCADE's confusion distance (1e-7); it is refused as a bad argument.
constexpr double kMinMeshDeflection = 1e-7;

}  // namespace kit
