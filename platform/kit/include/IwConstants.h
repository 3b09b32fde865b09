#pragma once
// Mathematical constants of the kit, used by the kit and by every library above it.

// pi and 2 pi in double precision (angles in radians).
constexpr double IW_PI = 3.14159265358979323846;
constexpr double IW_TWO_PI = 2.0 * IW_PI;
