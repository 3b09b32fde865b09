#pragma once
#include <cstdint>

// Named constants of the B-rep feature tools. Each carries the reason for its value.

// ---------------------------------------------------------------------------------
// Revolve duplicate finder
// ---------------------------------------------------------------------------------

// pi and 2 pi in double precision; angles of the finder are radians.
constexpr double kDuplicatePi = 3.14159265358979323846264338327950288;
constexpr double kDuplicateTwoPi = 6.28318530717958647692528676655900577;

// Start state of the union-find's root-choice generator: a fixed seed, so that the
// same input yields the same classes and rotations on every run.
constexpr uint32_t kDuplicateUnionSeed = 0x5EADBEF0u;  // 1588444912

// Park-Miller minimal standard generator: state := state * 48271 mod (2^31 - 1).
constexpr uint64_t kParkMillerMultiplier = 48271u;
constexpr uint64_t kParkMillerModulus = 2147483647u;

// Stands for "no value yet" in distance searches: larger than any squared distance
// or radius of real geometry, and the start of the running maximum radius is its
// negative.
constexpr double kDuplicateHugeValue = 1e100;

// An angle from atan2 of this magnitude or more is not a real angle and counts as 0.
constexpr double kDuplicateAngleLimit = 1e100;

// Beyond this magnitude an angle is reduced with one remainder operation before the
// step-wise wrapping into [-pi, pi], which would otherwise take very many steps (or
// never end, for an infinite value).
constexpr double kDuplicateWrapStepLimit = 64.0 * kDuplicateTwoPi;
