// Working storage of the curve calculation (step r3) that a calculator keeps from one
// calculation to the next, so that a repeated calculation reuses the memory of the previous
// one instead of allocating (and first touching) it again. Contents are rebuilt every time;
// nothing in it outlives the calculation as a result.
#pragma once

#include "IntervalTree.h"
#include "ProfileGrid.h"

struct ProfileWorkspace {
    ProfileGrid grid;   // the grid that seeds the fit
    IntervalTree tree;  // the tree that answers the fit's evaluations
};
