#pragma once
#include "IwTA.h"
#include "IwVector3d.h"

// One place where two curves meet within a tolerance (IwCurve::GlobalCurveIntersect):
// the parameter and the point on each curve and the distance between the points.
// Index 0 is the curve that was asked, index 1 the other curve. Or one point of a
// curve found by IwCurve::GlobalPropertyAnalysis: its parameter and point at index 0
// and the property type that found it. A plain value.
struct IwSolution {
    double parameters[2] = {0.0, 0.0};
    IwVector3d points[2];
    double distance = 0.0;
    // The property type of a property point; 0 for a meeting of two curves.
    unsigned long propertyType = 0;
};

// The solutions of one search, in the kit's growable array.
typedef IwTA<IwSolution> IwSolutionArray;
