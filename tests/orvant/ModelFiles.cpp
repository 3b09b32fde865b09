/*
 * Builds small edge and solid shapes in memory and saves them with BRepTools, so that another
 * process can load them as model files. The edge makers return plain edges, which WriteEdges
 * gathers into one compound; WriteBox makes its own solid. Both writers throw std::runtime_error
 * when the write fails.
 */
#include "ModelFiles.h"

#include <cmath>
#include <stdexcept>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS_Compound.hxx>

namespace orvanttest {

// Edge() throws when no edge could be made, as with two coincident points.
TopoDS_Edge LineEdge(const gp_Pnt& a, const gp_Pnt& b) { return BRepBuilderAPI_MakeEdge(a, b).Edge(); }

TopoDS_Edge HelixEdge() {
    constexpr int kPoints = 41;
    TColgp_Array1OfPnt points(1, kPoints);
    for (int i = 0; i < kPoints; ++i) {
        // Dividing by kPoints - 1 puts the last point at exactly 4 pi. For i = 10 the angle is pi
        // and the point (-10, 0, 2.5), stored at index 11 since the array starts at 1.
        const double angle = 4.0 * M_PI * i / (kPoints - 1);
        points(i + 1) = gp_Pnt(10.0 * std::cos(angle), 10.0 * std::sin(angle), 5.0 * angle / (2.0 * M_PI));
    }
    const Handle(Geom_BSplineCurve) curve = GeomAPI_PointsToBSpline(points, 3, 8, GeomAbs_C2, 1e-6).Curve();
    return BRepBuilderAPI_MakeEdge(curve).Edge();
}

std::vector<TopoDS_Edge> PolygonEdges(const std::vector<gp_Pnt>& corners) {
    std::vector<TopoDS_Edge> edges;
    // The modulo closes the polygon: of four corners, i = 3 joins corners[3] to corners[0]. No
    // corners give no edges.
    for (std::size_t i = 0; i < corners.size(); ++i)
        edges.push_back(LineEdge(corners[i], corners[(i + 1) % corners.size()]));
    return edges;
}

void WriteEdges(const std::filesystem::path& path, const std::vector<TopoDS_Edge>& edges) {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Edge& edge : edges) builder.Add(compound, edge);
    if (!BRepTools::Write(compound, path.string().c_str())) throw std::runtime_error("cannot write " + path.string());
}

void WriteBox(const std::filesystem::path& path) {
    if (!BRepTools::Write(BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape(), path.string().c_str()))
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace orvanttest
