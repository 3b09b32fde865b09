#pragma once
// Plain records of the bisection executor.
#include <cstdint>
#include <utility>
#include <vector>

#include "IwRebuildBrepType.h"

class IwBrep;

namespace Orvant {

// The rebuild types of one recorded attempt, one entry per loop of the run.
struct AttemptRecord {
    std::vector<IwRebuildBrepType> bases;
    std::vector<IwRebuildBrepType> features;
};

// Positions of a face and of loop edges in the input body's IwBrep::GetFaces and
// IwBrep::GetEdges order. faceIndex -1 (all bits set) when the face is not found; an
// edge that is not found has the edge count as position, one past the last.
struct ElementIndices {
    std::int32_t faceIndex = -1;
    std::vector<std::uint32_t> edgeIndices;
};

// The same for several loops; faceIndex is that of the last loop.
struct LoopElementIndices {
    std::int32_t faceIndex = 0;
    std::vector<std::vector<std::uint32_t>> loopEdgeIndices;
};

// One side of a split: its body (null when the side yielded none) and a status:
// success, the bisection's own failure, or a kit status passed through.
struct SideResult {
    IwBrep* brep = nullptr;
    std::int32_t status = 0;
};

struct BisectionOutcome {
    SideResult base;
    SideResult feature;
};

// What the executor's entries answer: the base body, then the feature body.
using BrepPair = std::pair<IwBrep*, IwBrep*>;

}  // namespace Orvant
