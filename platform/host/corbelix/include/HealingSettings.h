#pragma once
#include <cstdint>

// The host's B-rep healing settings (Grundklasse::m_HealingOps and
// Grundklasse::m_ManifoldFlags) and what Utilities::MakeManifoldBrep answers. Plain
// numbers, so that the base library needs no kernel headers.
namespace Orvant {

// Healing operations, as bits of m_HealingOps.
constexpr std::uint32_t kHealFixShape = 1u;    // repair faces, wires and edges (pcurves, gaps, tolerances)
constexpr std::uint32_t kHealSew = 2u;         // sew faces that lie within the modelling tolerance
constexpr std::uint32_t kHealMakeSolids = 4u;  // closed shells become outward solids
constexpr std::uint32_t kHealAll = kHealFixShape | kHealSew | kHealMakeSolids;
// Sewing is left out by default: the bodies the host repairs share their edges
// already, and sewing at the modelling tolerance could join edges that only lie close.
constexpr std::uint32_t kDefaultHealingOps = kHealFixShape | kHealMakeSolids;

// Manifold conditions, as bits of m_ManifoldFlags: a repaired body counts as
// manifold only when it meets every condition whose bit is set.
constexpr std::uint32_t kManifoldNoEdgeOfThreeFaces = 1u;  // no edge is used by three or more face sides
constexpr std::uint32_t kManifoldOnePiece = 2u;            // the body is one connected piece
constexpr std::uint32_t kManifoldValidShape = 4u;          // the shape analyzer finds no fault
constexpr std::uint32_t kManifoldAll = kManifoldNoEdgeOfThreeFaces | kManifoldOnePiece | kManifoldValidShape;
constexpr std::uint32_t kDefaultManifoldFlags = kManifoldAll;

// Answers of Utilities::MakeManifoldBrep.
constexpr int kManifoldRepairFailed = 0;  // not manifold after repair (or no body)
constexpr int kManifoldOpenShell = 1;     // a manifold body with a free border
constexpr int kManifoldClosedSolid = 2;   // closed manifold solids only

}  // namespace Orvant
