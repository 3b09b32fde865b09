#pragma once
#include <cstdint>

#include "IwConstants.h"

// Named constants of the B-rep feature tools. Each carries the reason for its value.

// ---------------------------------------------------------------------------------
// Revolve duplicate finder
// ---------------------------------------------------------------------------------

// Angles of the finder are radians; pi is the kit's IW_PI.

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
constexpr double kDuplicateWrapStepLimit = 64.0 * IW_TWO_PI;
