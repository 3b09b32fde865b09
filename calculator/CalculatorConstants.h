// Named constants of the revolved solid calculator, each with the reason for its value.
#pragma once

#include <climits>
#include <cmath>
#include <cstddef>

// No material: the squared radius that a slice or a query starts from outside the solid; a
// minimum that is still this value after all pieces were seen means that no piece covers the
// position. It is the largest float divided by ten, far above any real squared distance.
constexpr double kNoPieceRadiusSquared = 3.4028234663852886e37;
// Its square root (about 5.83337249486546e18), computed once at start-up.
inline const double kNoPieceRadius = std::sqrt(kNoPieceRadiusSquared);
// A radius at or above this fraction of kNoPieceRadius means "no material".
constexpr double kNoMaterialRadiusFactor = 0.9;

// Empty box: every min component starts here and every max component at its negation, so
// that the first added point sets both (coordinates are far below 1e15).
constexpr double kEmptyBoxExtent = 1e15;

// Geometric epsilon of the pieces (segment and triangle pieces) and of the ray casting:
// lengths, normals and cosines below it count as degenerate.
constexpr double kPieceEpsilon = 1e-6;
constexpr double kRayEpsilon = 1e-6;
// Each stretch of the axis inside the solid is widened by this on both sides, so that a
// slice exactly at an entry or exit still counts as inside, and near stretches merge.
constexpr double kAxisIntervalWidening = 1e-6;
// Hits of one flag closer than this along a probe line are one hit (shared edges, corners).
constexpr double kHitThinningDistance = 1e-6;
// Start of the "last kept hit" of the thinning: one tenth of the largest double, negated,
// below every real parameter and still safe to subtract from.
constexpr double kHitThinningStart = -1.7976931348623158e307;
// Seven probe lines: the axis itself and six around it at the distance of one step.
constexpr int kProbeRingCount = 6;
constexpr int kProbeCount = 1 + kProbeRingCount;
constexpr double kFullTurn = 6.283185307179586;
// Two probes agree when their hits lie within this many steps of each other.
constexpr double kProbeAgreementSteps = 10.0;
// The axis direction must be of unit length within this (the calculator does not normalise).
constexpr double kDirectionLengthTolerance = 1e-6;
// Room reserved for pieces: about 1.5 edges and at most one piece per triangle, plus segments.
constexpr double kPieceReserveFactor = 2.5;

// Interval tree: at most 21 levels (2^20 cells on the deepest), which bounds memory and query
// cost for very short or degenerate pieces.
constexpr int kMaxTreeLevel = 20;
constexpr int kLengthHistogramSize = kMaxTreeLevel + 1;
// The expected scan count of a query may exceed the ideal by at most this factor.
constexpr double kTreeWorkIncrease = 1.3;

// Profile fit. Snap distances of the sample cache, as fractions of the spacing in use:
// curvature estimates reuse samples within 0.1 h, inner fit samples within 0.3 s.
constexpr double kCurvatureSnapFactor = 0.1;
constexpr double kFitSnapFactor = 0.3;
// Breakpoints closer than this fraction of the initial step to the previous one, or to the
// domain end, are dropped.
constexpr double kBreakpointSpacingFactor = 0.3;
// Breakpoint refinement: the step shrinks tenfold per pass, 19 positions (k = -9..9) are
// scanned, and a kink sharpens by about ten per pass: a candidate must grow by more than
// sqrt(10) to survive.
constexpr double kRefinementDivisor = 10.0;
constexpr int kRefinementHalfWidth = 9;
constexpr double kRefinementSharpening = 3.1622776601683795;
// A fit uses nine samples: both ends and seven inner ones, the interval cut in eighths.
constexpr int kFitSampleCount = 9;
constexpr double kFitSampleSpacing = 0.125;
// The minimal step must be resolvable at the magnitude of the axial positions: below this
// fraction of the largest |position|, x + minStep / 2 can round back to x and the piece growth
// would no longer advance (and the nine fit samples would collapse).
constexpr double kMinStepRelativeResolution = 0x1p-40;
// The grid indexes its slices with a 32-bit int.
constexpr double kMaxSliceCount = static_cast<double>(INT_MAX);

// No-material marker of the projections: -max(1, 1000 * tolerance), far below every fitted
// value; the piece filter drops pieces with a control value at or below 0.9 of it.
constexpr double kNoMaterialMinimum = 1.0;
constexpr double kNoMaterialToleranceScale = 1000.0;
constexpr double kNoMaterialThresholdFactor = 0.9;

// Trace log.
constexpr std::size_t kLogBufferSize = 65536;
constexpr int kTraceLevelUnread = INT_MIN;
constexpr int kTraceLevelUnset = -1;
constexpr int kTraceLevelSummary = 1;
constexpr int kTraceLevelProgress = 3;
constexpr int kTraceLevelHistogram = 4;
constexpr const char* kTraceLevelVariable = "QEL_TRACE_LEVEL";
constexpr const char* kLogFileName = "RevolvedSolidCalculatorLog.txt";
constexpr const char* kTimingsFileName = "RevolvedSolidCalculatorTimings.txt";

// Step names of the timing registry.
constexpr const char* kTimerCalculateCurves = "RevolvedSolidCalculateCurves";
constexpr const char* kTimerCalculatePolylines = "RevolvedSolidCalculatePolylines";
constexpr const char* kTimerDomain = "r0_DomainIntervalComputation";
constexpr const char* kTimerAxisIntersection = "r1_AxisSolidIntersection";
constexpr const char* kTimerPieces = "r2_ConstructHyperbolicPieces";
constexpr const char* kTimerProfileCurves = "r3_ProfileCalculateCurves";
constexpr const char* kTimerProfileGrid = "r3_ProfileCalculateGrid";
constexpr const char* kTimerGrid = "CalculateGrid";
constexpr const char* kTimerInitGrid = "r3a_InitGrid";
constexpr const char* kTimerInitIntervalTree = "r3a_InitIntervalTree";
constexpr const char* kTimerProcessPieces = "r3b_ProcessPieces";
constexpr const char* kTimerDistanceSqrt = "r3c_DistanceSqrt";
