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

// Relative accuracy to which the feature executive integrates volumes: the plain
// integration is off by about 1e-3 on curved faces, far above the fit tolerance.
constexpr double kSplitVolumeAccuracy = 1e-9;

// Base and feature bodies of a split fit the input when their volumes add up to the
// input's within this fraction of the input's volume: exact closures stay within the
// integration's accuracy, a closure that strays beyond the loop is far off.
constexpr double kSplitVolumeFit = 1e-6;

// The overlaps of a split (the feature with the base and with the input, by Boolean
// common) must be all or nothing of the feature's volume within this fraction of it:
// Booleans of solids that share faces leave slivers far below it.
constexpr double kSplitOverlapFit = 1e-4;

// Merging edges and faces of one curve or surface may raise tolerances by this much
// (model units) over the largest of the input: exact merges stay far below it, a
// merged edge that no longer follows its faces (tolerance as large as the feature)
// far above.
constexpr double kMergeToleranceGrowth = 1e-4;

}  // namespace kit
