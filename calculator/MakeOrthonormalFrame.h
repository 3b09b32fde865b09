// Right-handed orthonormal frame around a direction.
#pragma once

#include "Point.h"

// Builds u and v so that (u, v, w) is a right-handed orthonormal frame; w is expected to be a
// unit vector and is not changed. u is the longest of the cross products of the unit axes x, y,
// z with w (the earlier axis wins a tie), normalised; v = Cross(w, u), not normalised again.
// The same w always gives the same frame.
void MakeOrthonormalFrame(Point<double, 3>& u, Point<double, 3>& v, const Point<double, 3>& w);
