#pragma once
#include "IwStatus.h"
#include "IwTA.h"

class IwBrep;
class IwEdge;

// Repair steps of IwHealBrep, as bits.
// Fixes what Open CASCADE's shape healing finds wrong in faces, wires and edges
// (ShapeFix_Shape: missing or bad pcurves, wrong wire order or orientation, small
// gaps, tolerances); runs only when the shape analyzer (BRepCheck_Analyzer) finds a
// fault, so that a sound body is left as it is.
constexpr unsigned int IW_HEAL_FIX_SHAPE = 1u;
// Sews faces whose edges lie within the tolerance of each other into shells
// (BRepBuilderAPI_Sewing), which joins loose faces and closes small gaps.
constexpr unsigned int IW_HEAL_SEW = 2u;
// Turns every closed shell into a solid oriented outward (positive volume), and
// orients the faces of open shells consistently.
constexpr unsigned int IW_HEAL_MAKE_SOLIDS = 4u;
// No step: the report of the B-rep as it is, which stays unchanged.
constexpr unsigned int IW_HEAL_REPORT_ONLY = 0u;

// What IwHealBrep found after its repair.
struct IwHealReport {
    // Open CASCADE's shape analyzer finds no fault (BRepCheck_Analyzer).
    bool valid = false;
    // Every piece is a closed solid (no open shell, no loose face).
    bool closed = false;
    // Connected pieces (solids, shells, loose faces).
    ULONG pieces = 0;
    // Edges used by three or more face sides.
    ULONG nonManifoldEdges = 0;
    // Edges used by one face side only (the border of open shells).
    ULONG freeEdges = 0;
};

// Repairs `brep` in place with the steps in `operations` (IW_HEAL_* bits; 0 only
// reports) at the length `tolerance` (> 0: the largest gap that sewing closes), then
// fills `report`. When a step changed the shape, the B-rep is rebuilt in place as
// IwBrep::RemoveTopologicalEdgesAndVertices does (new elements, travelling attributes
// carried); otherwise it is left as it is. `nonManifoldEdges`, when given, receives
// the edges of the repaired B-rep that are used by three or more face sides.
// IW_SUCCESS when the steps ran (whatever the report says); IW_ERR_BAD_ARGUMENT for
// a tolerance that is not positive or unknown bits; IW_ERR_GENERIC, changing
// nothing, when Open CASCADE fails or an exception is raised on the way.
IwStatus IwHealBrep(IwBrep& brep, unsigned int operations, double tolerance, IwHealReport& report,
                    IwTA<IwEdge*>* nonManifoldEdges = nullptr);
