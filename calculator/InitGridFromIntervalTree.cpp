/*
 * Builds the tree once, then queries it slice by slice, appending one value to each of the grid's
 * three arrays so that they stay aligned.
 */
#include "InitGridFromIntervalTree.h"

#include "CalculatorConstants.h"
#include "IntervalTree.h"
#include "IsAxisPointInside.h"
#include "ScopedTimer.h"

void InitGridFromIntervalTree(const HyperbolicPieceSet& set, double step, ProfileGrid& grid) {
    const double a = set.domainStart;
    const double b = set.domainEnd;
    IntervalTree tree;
    {
        ScopedTimer timer(kTimerInitIntervalTree);
        tree.SetDomain(a, b);
        tree.Build(set.pieces);
        timer.Stop();
    }
    ScopedTimer timer(kTimerProcessPieces);
    for (int i = 0;; ++i) {
        // Computed from i, not by repeated addition, so rounding errors do not pile up; a = 0, b =
        // 1, step = 0.4 gives 0, 0.4, 0.8.
        const double x = static_cast<double>(i) * step + a;
        if (x > b) break;
        const Point<double, 2> q = tree.Query(x);
        grid.x.push_back(x);
        grid.rmin.push_back(IsAxisPointInside(set, x) ? 0.0 : q[0]);
        grid.rmax.push_back(q[1]);
    }
    timer.Stop();
}
