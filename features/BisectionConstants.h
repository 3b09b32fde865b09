#pragma once
// Named values of the bisection of B-reps into base and feature bodies: the
// executor, its rebuild-type generators, its test description and the workers
// behind the three bisection script functions.
#include <cstdint>

#include "IwStatus.h"

namespace Orvant {

// The bisection's own steps answer the kit's kStatusSuccess and kStatusFailure
// (IwStatus.h); kStatusFailure is a rebuild that the program finds failed.

// Extraction mode that first splits without rebuild and then lets the subtractive
// generator choose the rebuild types; the workers always pass it.
constexpr std::int32_t kBisectionModeSubtractive = 2;

// Where every run leaves its test description, kept as the platform has always
// named it. On a system without drive letters it names a folder "c:" below the
// working directory; nothing is written unless the folder exists.
constexpr const char* kDefeatureConfigPath = "c:/temp/doBisection/DefeatureConfig.toml";
// The input B-rep of a test, written beside the description.
constexpr const char* kDefeatureBrepFileName = "brep.iwb";
// The test's name in the description; a placeholder that the person filing the
// case replaces by the issue number.
constexpr const char* kDefeatureTestName = "CAD-xxxx";

// IwBrep::WriteToFile arguments for the test B-rep: the kit's native format,
// replacing an earlier file, without a display mesh.
constexpr int kDefeatureBrepFileType = 0;
constexpr int kDefeatureBrepOverwrite = 1;
constexpr int kDefeatureBrepWithMesh = 0;
constexpr double kDefeatureBrepMeshDeflection = 0.0;

// Last argument of the IwBrep copy constructor for the working copies: a full copy.
constexpr int kBisectionCopyAll = 1;

// Tolerance of the surface-area sums that decide which side of a loop is the
// feature side; only the comparison of the two sums matters.
constexpr double kSideAreaTolerance = 1e-4;

// The subtractive generator's state machine: calls whose counter is above this make
// no further proposal.
constexpr std::uint32_t kSubtractiveLastStep = 4;

// IsLoopPlanar: points taken on every loop edge, at the fractions k / 10, k = 0..9,
// of its parameter interval (the end is the next edge's start).
constexpr int kLoopPlanaritySamplesPerEdge = 10;

// CheckBaseFaceAngles: tolerance of the planarity test of a base face (tight: the
// faces around a machined loop are exact planes or not planes at all).
constexpr double kBaseFacePlanarTolerance = 1e-12;
// A normal whose squared length is at most this has no direction.
constexpr double kBaseFaceDegenerateNormalSquared = 1e-24;
// Two base faces count as parallel below this angle between their normals
// (1e-4 degree, in radians); opposite normals count as parallel.
constexpr double kBaseFaceParallelAngle = 1.7453292519943296e-06;

}  // namespace Orvant
