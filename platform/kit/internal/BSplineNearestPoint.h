#pragma once
// Inside the kit only: nearest points on Open CASCADE B-splines, fast enough for the
// many point-to-curve distances of the chain approximations.
#include <Geom_BSplineCurve.hxx>
#include <gp_Pnt.hxx>

// Refines, by Newton's method on (C(t) - p) . C'(t) = 0 inside the knot span
// [knot(from), knot(to)], a parameter t near the point of [lo, hi] nearest p; answers
// the best parameter met (never one farther from p than the start).
double RefineNearestParameter(const Handle(Geom_BSplineCurve) & curve, int from, int to, const gp_Pnt& p, double t,
                              double lo, double hi);

// The parameter and distance of the point of the curve over [a, b] nearest p: the
// ends, the exact foot on every straight span, and on other spans a Newton
// refinement from every local minimum of a dense sample (enough samples per span to
// separate the minima of a distance on a piece of bounded degree).
void NearestPoint(const Handle(Geom_BSplineCurve) & curve, double a, double b, const gp_Pnt& p, double& parameter,
                  double& distance);
