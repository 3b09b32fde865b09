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

namespace kit {

// A surface normal dS/du x dS/dv shorter than this fraction of the square of the
// longer derivative counts as undefined: below it the direction is rounding noise
// (parallel derivatives, or one that vanishes at a pole or a collapsed patch edge),
// while even a parametrisation scaled 1e5 times more in one direction than in the
// other stays far above it.
constexpr double kDegenerateNormalSine = 1e-12;

// Parametric tolerance for telling whether a parameter sits on a knot of a spline
// surface, relative to the knot range: the BRep text format keeps 15 digits.
constexpr double kRelativeKnotParameterTolerance = 1e-12;

}  // namespace kit

namespace kit {

// A loop counts as planar for a planar cap when all its edges lie within this
// distance (model units) of one plane, or within the largest tolerance of its edges
// when that is larger: exact CAD geometry stays far below it, a bent loop far above.
constexpr double kLoopPlanarityTolerance = 1e-6;

// Surfaces of faces around an opening count as one plane when their normals are
// this close (sine of the angle) and they are kLoopPlanarityTolerance apart at most.
constexpr double kCoplanarSine = 1e-9;

}  // namespace kit

namespace kit {

// Model files are read in a child process (OcctReadInChild). It gets this many
// seconds, plus kReadSecondsPerMegabyte for each megabyte of the file: a damaged
// file that sends a reader round in circles is given up well within a user's
// patience, while Open CASCADE's STEP reader, the slowest of the three, reads
// about a megabyte a second on an ordinary machine.
constexpr double kReadTimeLimitSeconds = 10.0;
constexpr double kReadSecondsPerMegabyte = 5.0;

// New memory the reading child may take beyond what it inherited: 4 GiB, or 64
// bytes per byte of the file when that is more (Open CASCADE's shapes take a few
// times their text's size). A damaged count that makes a reader allocate without
// end then ends the child, not the machine. Not applied under AddressSanitizer,
// whose shadow memory leaves no room for an address-space limit.
constexpr double kReadMemoryBudgetBytes = 4.0 * 1024 * 1024 * 1024;
constexpr double kReadMemoryPerFileByte = 64.0;

}  // namespace kit
