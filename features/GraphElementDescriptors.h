#pragma once
#include <cstdint>
#include <vector>

class IwAObject;
class IwBrep;
class IwEdge;

namespace Orvant {

// Finding the edges of a result body that come from given edges of the input body,
// by the platform's graph element descriptors (IGraphElementDescriptorsAttribute):
// an input edge and the edges that the kit derives from it carry overlapping
// descriptor lists.

// The descriptors that the platform attached to `object`; empty for null and for an
// object without the attribute.
std::vector<std::uint64_t> GetGraphElementDescriptors(const IwAObject* object);

// The first edge of `brep` (in IwBrep::GetEdges order) that shares a descriptor with
// `edge`; null when there is none, when `edge` carries no descriptor, and for a null
// edge or B-rep.
IwEdge* FindCorrespondingEdge(const IwEdge* edge, const IwBrep* brep);

// FindCorrespondingEdge of every edge, in input order (null entries where no
// counterpart was found).
std::vector<IwEdge*> MapEdgesToBrep(const std::vector<IwEdge*>& edges, const IwBrep* brep);

}  // namespace Orvant
