// One profile (minimal or maximal distance from the axis) as cubic pieces.
#pragma once

#include <array>
#include <vector>

#include "Point.h"

struct ProfileCurves {
    // One (x0, x1) per kept piece, ascending.
    std::vector<Point<double, 2>> intervals;
    // The Bernstein control values (P0, P1, P2, P3) of each kept piece, each at least 0.
    std::vector<std::array<double, 4>> controls;
};

static_assert(sizeof(std::array<double, 4>) == 4 * sizeof(double), "controls are handed out as double[4] groups");
