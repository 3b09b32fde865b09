#pragma once
// The display mesh of a B-rep, face by face.
#include <array>
#include <vector>

#include "IwStatus.h"
#include "IwVector3d.h"

class IwBrep;
class IwFace;

// The mesh of one face: positions in world coordinates and triangles as three
// 0-based indices into them, wound counter-clockwise seen from outside the solid
// (the side the face's normal points to). Adjacent faces do not share positions.
struct IwFaceMesh {
    IwFace* face = nullptr;
    std::vector<IwVector3d> positions;
    std::vector<std::array<unsigned, 3>> triangles;
};

// Tessellates `brep` with the linear deflection `linearDeflection` (the largest
// distance between a triangle and its face, in model units) and an angular
// deflection of 0.5 radian. `faceMeshes` receives one entry per face in the
// B-rep's face order; a face that cannot be meshed has an entry without triangles.
// The B-rep and the shapes it shares are not changed (a copy is meshed, so meshes
// that a file brought along are not reused). IW_ERR_BAD_ARGUMENT for a deflection
// that is not finite or below 1e-7, IW_ERR_GENERIC when meshing fails as a whole
// (`faceMeshes` empty then).
IwStatus IwTessellateBrep(const IwBrep& brep, double linearDeflection, std::vector<IwFaceMesh>& faceMeshes);
