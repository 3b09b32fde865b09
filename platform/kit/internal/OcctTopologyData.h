#pragma once
// The Open CASCADE side of the kit's topology objects: what each object keeps of the
// shape it was made from, so that the graph can be turned back into a shape
// (OcctBrepBridge). Only the kit's own sources include this header.
#include <Geom_Surface.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

// The shape a B-rep was made from, shared by its copies (never changed in place).
struct IwBrepOcct {
    TopoDS_Shape source;
    // False while the graph still describes `source` exactly (no face removed, no
    // loop deleted): the shape of the B-rep is then `source` itself.
    bool edited = false;
};

struct IwFaceOcct {
    // The face as it sits in the source shape: orientation and location composed
    // along the path from the shape down to the face.
    TopoDS_Face face;
    // Where the face came from, for regrouping it after edits: the index of its
    // solid and of its shell in the source shape (TopExp::MapShapes order), or -1.
    int solidIndex = -1;
    int shellIndex = -1;
};

struct IwLoopOcct {
    // The wire exactly as the face's TShape stores it (relative to the face taken
    // forward and without location), so that it can be put into a rebuilt face.
    TopoDS_Wire rawWire;
};

struct IwEdgeOcct {
    // The edge in world placement, oriented forward (its curve's direction).
    TopoDS_Edge edge;
};

struct IwVertexOcct {
    TopoDS_Vertex vertex;
};

struct IwSurfaceOcct {
    // The surface in world coordinates (the face's location applied).
    Handle(Geom_Surface) surface;
};
