#pragma once
#include <cstdint>

class IwBrep;

// The display meshes of the host: the graphic data that the drawing shows for B-rep
// entities, behind OVId::GetOVGrObject (corbelix/OVId.h, implemented here).
//
// - A B-rep entity's graphic object holds one mesh primitive (OVGrMesh) per face
//   that could be meshed, in the B-rep's face order: the face's tessellation with the
//   display deflection, positions in world coordinates, triangles wound
//   counter-clockwise seen from outside the solid. Adjacent faces do not share
//   positions. A B-rep that cannot be meshed at all gives no data.
// - Other entities (curve arrays) have no graphic data in this host: the drawing of
//   curves is not modelled.
// - The mesh is made by OVGrObject::Update while the drawing takes updates
//   (OVZeichnung::GetState) and kept for the entity: later graphic objects of the
//   same entity present it at once, until the entity changes (CADEntity::GetRevision)
//   or the display deflection setting changes.
//
// Meshes and the setting are process-wide (ProcessWide slots), shared by the host
// and the plug-ins it loads. One thread at a time.
namespace Orvant {

// Automatic display deflection: this fraction of the diagonal of the body's
// bounding box, so that the facets of a body that fills a screen 1000 pixels across
// deviate from it by about a pixel or less.
constexpr double kRelativeDisplayDeflection = 1e-3;
// Smallest display deflection: finer meshes of any body would be enormous and
// carry no visible detail; the modelling kit meshes down to 1e-7.
constexpr double kMinDisplayDeflection = 1e-6;
// The automatic deflection needs the body's size: a first, coarse mesh gives its
// bounding box (mesh points lie on the faces, so the box is nearly the true one). Its
// deflection is this fraction of the diagonal of the box of the body's vertices,
// or kSizingFallbackDeflection when the vertices span nothing (a torus has one).
// The angular limit of the mesher keeps curved faces round at any linear deflection.
constexpr double kSizingDeflectionFraction = 0.05;
constexpr double kSizingFallbackDeflection = 1.0;

class DisplayMeshes {
  public:
    // The host's display deflection setting (the script runner's
    // --display-deflection): the largest distance, in model units, between a display
    // mesh and its faces. 0 (the setting of a fresh process) means automatic:
    // kRelativeDisplayDeflection times the diagonal of each body's bounding box, at
    // least kMinDisplayDeflection. A value that is negative, not finite, or positive
    // but below kMinDisplayDeflection throws the host's error text (std::string by
    // value) and changes nothing. Meshes made with another setting are made anew on
    // the next update.
    static void SetDisplayDeflection(double deflection);
    static double GetDisplayDeflection();

    // The deflection that the display mesh of `brep` is made with under the current
    // setting. Automatic: meshes `brep` coarsely to find its size (the B-rep is not
    // changed); kMinDisplayDeflection for a B-rep that cannot be meshed.
    static double DeflectionFor(const IwBrep& brep);
};

}  // namespace Orvant
