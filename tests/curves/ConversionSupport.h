#pragma once
// Running the chain algorithms in the tests: the output's make-up and its two-sided
// dense deviation from the input.
#include <gtest/gtest.h>

#include <string>

#include "ChainDeviation.h"
#include "CurveFixtures.h"
#include "IwCircle.h"
#include "IwLine.h"

namespace curvetest {

struct MakeUp {
    int lines = 0;
    int arcs = 0;
    int others = 0;
};

inline MakeUp CountPrimitives(const IwTA<IwCurve*>& curves) {
    MakeUp m;
    for (ULONG i = 0; i < curves.GetSize(); ++i) {
        if (curves[i]->IsKindOf(IwLine_TYPE))
            ++m.lines;
        else if (curves[i]->IsKindOf(IwCircle_TYPE))
            ++m.arcs;
        else
            ++m.others;
    }
    return m;
}

// Consecutive curves meet (within `gap`); closed: the last meets the first too.
inline bool IsConnected(const IwTA<IwCurve*>& curves, double gap, bool closed) {
    const ULONG n = curves.GetSize();
    for (ULONG i = 0; i < n; ++i) {
        if (i + 1 == n && !closed) break;
        IwVector3d s0, e0, s1, e1;
        curves[i]->GetEnds(s0, e0);
        curves[(i + 1) % n]->GetEnds(s1, e1);
        if ((e0 - s1).Length() > gap) return false;
    }
    return true;
}

// Every point of each side lies within `tolerance` of the other (up to the
// measurement's own rounding).
inline void ExpectWithinTolerance(const IwTA<IwCurve*>& input, const IwTA<IwCurve*>& output, double tolerance,
                                  const std::string& label) {
    const Deviation d = ChainDeviation(input, output, tolerance);
    const double allowed = tolerance * (1.0 + 1e-9);
    EXPECT_LE(d.outputFromInput, allowed)
        << label << ": output point off the input by " << d.outputFromInput / tolerance << " tolerances";
    EXPECT_LE(d.inputFromOutput, allowed)
        << label << ": input point off the output by " << d.inputFromOutput / tolerance << " tolerances";
}

}  // namespace curvetest
