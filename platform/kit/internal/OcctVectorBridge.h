#pragma once
// The plain conversions of points and vectors between the kit (IwVector3d) and Open
// CASCADE: the same three coordinates, unchecked (a coordinate that is not finite
// goes over as it is). Only the kit's own sources include this header.
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#include <gp_XYZ.hxx>

#include "IwVector3d.h"

inline IwVector3d IwVectorFromOcct(const gp_XYZ& v) { return IwVector3d(v.X(), v.Y(), v.Z()); }
inline IwVector3d IwVectorFromOcct(const gp_Pnt& p) { return IwVectorFromOcct(p.XYZ()); }
inline IwVector3d IwVectorFromOcct(const gp_Vec& v) { return IwVectorFromOcct(v.XYZ()); }
inline IwVector3d IwVectorFromOcct(const gp_Dir& d) { return IwVectorFromOcct(d.XYZ()); }

inline gp_Pnt OcctPointFromIw(const IwVector3d& p) { return gp_Pnt(p.x(), p.y(), p.z()); }
inline gp_Vec OcctVectorFromIw(const IwVector3d& v) { return gp_Vec(v.x(), v.y(), v.z()); }
// Open CASCADE scales the direction to unit length and raises
// Standard_ConstructionError for a zero vector.
inline gp_Dir OcctDirectionFromIw(const IwVector3d& d) { return gp_Dir(d.x(), d.y(), d.z()); }
