// The turned part of the demo (examples/turned-part.brep, turned about the X axis) meshed
// as CAD tessellators mesh it: Open CASCADE's mesher at a fine linear deflection (angle 0.5
// radian, as the display meshes), face by face, so that cylinders and cones become long thin
// triangles that run along the axis and cover many slices each.
#pragma once

#include "TurnedPartMesh.h"

// The part read from `path` and meshed with `deflection`; an empty mesh when the file cannot
// be read (the reason goes to stderr).
TurnedPartMesh TessellateTurnedPart(const char* path, double deflection);
