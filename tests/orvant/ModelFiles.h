#pragma once
// Model files for the runner's tests, made in code with Open CASCADE.
#include <filesystem>
#include <vector>

#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>

namespace orvanttest {

// A straight edge from `a` to `b`.
TopoDS_Edge LineEdge(const gp_Pnt& a, const gp_Pnt& b);
// A helix about the Z axis, radius 10, pitch 5, two turns from (10, 0, 0), as one
// B-spline edge through points of it.
TopoDS_Edge HelixEdge();
// The closed polygon through `corners`, one straight edge per side.
std::vector<TopoDS_Edge> PolygonEdges(const std::vector<gp_Pnt>& corners);

// Writes the edges as a compound of edges (no faces) to a .brep file.
void WriteEdges(const std::filesystem::path& path, const std::vector<TopoDS_Edge>& edges);
// Writes a box 10 x 20 x 30 at the origin (6 faces, 12 edges) to a .brep file.
void WriteBox(const std::filesystem::path& path);

}  // namespace orvanttest
