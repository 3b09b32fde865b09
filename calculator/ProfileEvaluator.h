// The function the profile fit approximates: (minimal radius, maximal radius) at x.
#pragma once

#include "HyperbolicPieceSet.h"
#include "IntervalTree.h"
#include "Point.h"

// Answers a point query through the interval tree. Inside the solid the minimal radius is 0
// wherever some piece covers x; where no piece covers x the minimum stays kNoPieceRadius
// (inside or outside) and marks no material. Holds references: tree and set must outlive it.
class ProfileEvaluator {
  public:
    ProfileEvaluator(const IntervalTree& tree, const HyperbolicPieceSet& set) : tree_(&tree), set_(&set) {}
    Point<double, 2> operator()(double x) const;

  private:
    const IntervalTree* tree_;
    const HyperbolicPieceSet* set_;
};
