// The sampled profiles: at evenly spaced axial positions (slices) the smallest and the largest
// distance from the axis over all pieces that cover the slice.
#pragma once

#include <vector>

struct ProfileGrid {
    std::vector<double> x;     // slice positions x_i = a + i * step
    std::vector<double> rmin;  // minimal distance at x_i (squared while the grid is built)
    std::vector<double> rmax;  // maximal distance at x_i (squared while the grid is built)
};
