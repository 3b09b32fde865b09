#include "IwFeatureExecutive.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <gp_Pln.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>

#include "IwBrep.h"
#include "IwEdge.h"
#include "IwEdgeuse.h"
#include "IwFace.h"
#include "IwVertex.h"
#include "KitTopologyTolerances.h"
#include "OcctBrepBridge.h"
#include "OcctLineage.h"

namespace {

bool IsRebuildType(IwRebuildBrepType type) {
    return type == IW_RB_NONE || type == IW_RB_PLANAR_CAP || type == IW_RB_EXTEND_SURFACE ||
           type == IW_RB_FROM_OTHER_BREP;
}

// A rebuild type that makes closing faces of its own (which the other side can take).
bool MakesOwnClosure(IwRebuildBrepType type) { return type == IW_RB_PLANAR_CAP || type == IW_RB_EXTEND_SURFACE; }

// The shapes that a BRepBuilderAPI_Copy made from `shape` (empty for a shape it did
// not copy, which the lineage then keeps as it is).
TopTools_ListOfShape CopiesOf(BRepBuilderAPI_Copy& copier, const TopoDS_Shape& shape) {
    try {
        return copier.Modified(shape);
    } catch (const Standard_Failure&) {
        return TopTools_ListOfShape();
    }
}

// A deep copy of `shape`, so that the body made from it shares no geometry with any
// other; `lineage` follows it.
TopoDS_Shape DeepCopy(const TopoDS_Shape& shape, OcctLineage& lineage) {
    BRepBuilderAPI_Copy copier(shape, Standard_True, Standard_False);
    lineage.Apply([&](const TopoDS_Shape& s) { return CopiesOf(copier, s); },
                  [](const TopoDS_Shape&) { return false; });
    return copier.Shape();
}

// The split of a B-rep's working shape (a deep copy) into the two sides.
struct Split {
    TopoDS_Shape shape;                     // the working shape
    std::vector<TopoDS_Face> featureFaces;  // as they sit in `shape`
    std::vector<TopoDS_Face> baseFaces;
    // Per opening: the loop edges (as in `shape`) and for each of them the base-side
    // face along it.
    struct Opening {
        std::vector<TopoDS_Edge> edges;
        std::vector<TopoDS_Face> baseFaceOf;
    };
    std::vector<Opening> openings;
};

// The face of the working shape as it sits there (orientation and location composed
// from the top), by the face's identity.
struct FaceIndex {
    TopTools_IndexedMapOfShape faces;
    explicit FaceIndex(const TopoDS_Shape& shape) { TopExp::MapShapes(shape, TopAbs_FACE, faces); }
    std::optional<TopoDS_Face> Find(const TopoDS_Shape& face) const {
        const int i = faces.FindIndex(face);
        if (i == 0) return std::nullopt;
        return TopoDS::Face(faces(i));
    }
};

// Orders `edges` into closed chains, each the wire of one closed loop; with
// `mayReverse` an edge is turned where its orientation does not continue the chain.
// False when they do not close up.
bool ChainIntoWires(const std::vector<TopoDS_Edge>& edges, bool mayReverse, std::vector<TopoDS_Wire>& wires) {
    std::vector<bool> used(edges.size(), false);
    BRep_Builder builder;
    for (size_t start = 0; start < edges.size(); ++start) {
        if (used[start]) continue;
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        used[start] = true;
        builder.Add(wire, edges[start]);
        const TopoDS_Vertex first = TopExp::FirstVertex(edges[start], Standard_True);
        TopoDS_Vertex end = TopExp::LastVertex(edges[start], Standard_True);
        while (!end.IsSame(first)) {
            std::optional<TopoDS_Edge> next;
            for (size_t i = 0; i < edges.size() && !next; ++i) {
                if (used[i]) continue;
                if (TopExp::FirstVertex(edges[i], Standard_True).IsSame(end)) {
                    next = edges[i];
                } else if (mayReverse && TopExp::LastVertex(edges[i], Standard_True).IsSame(end)) {
                    next = TopoDS::Edge(edges[i].Reversed());
                }
                if (next) used[i] = true;
            }
            if (!next) return false;
            builder.Add(wire, *next);
            end = TopExp::LastVertex(*next, Standard_True);
        }
        wire.Closed(Standard_True);
        wires.push_back(wire);
    }
    return true;
}

// Turns `cap` so that it uses its edges against the way `sideFaces` use them, which
// makes the side and its cap one consistently oriented shell.
TopoDS_Face OrientAgainst(const TopoDS_Face& cap, const std::vector<TopoDS_Face>& sideFaces) {
    for (TopExp_Explorer capEdges(cap, TopAbs_EDGE); capEdges.More(); capEdges.Next()) {
        const TopoDS_Shape& e = capEdges.Current();
        for (const TopoDS_Face& f : sideFaces)
            for (TopExp_Explorer sideEdges(f, TopAbs_EDGE); sideEdges.More(); sideEdges.Next())
                if (sideEdges.Current().IsSame(e))
                    return sideEdges.Current().Orientation() == e.Orientation() ? TopoDS::Face(cap.Reversed()) : cap;
    }
    return cap;
}

// Planar caps: one planar face per closed loop of the opening.
IwStatus PlanarCaps(const Split::Opening& opening, std::vector<TopoDS_Face>& caps) {
    std::vector<TopoDS_Wire> wires;
    if (!ChainIntoWires(opening.edges, true, wires)) return IW_ERR_GENERIC;
    for (const TopoDS_Wire& wire : wires) {
        double tolerance = kit::kLoopPlanarityTolerance;
        for (const TopoDS_Edge& e : opening.edges) tolerance = std::max(tolerance, BRep_Tool::Tolerance(e));
        BRepLib_FindSurface plane(wire, tolerance, Standard_True);
        if (!plane.Found() || plane.ToleranceReached() > tolerance) return IW_ERR_LOOP_NOT_PLANAR;
        Handle(Geom_Plane) surface = Handle(Geom_Plane)::DownCast(plane.Surface());
        if (surface.IsNull()) return IW_ERR_LOOP_NOT_PLANAR;
        if (!plane.Location().IsIdentity())
            surface = Handle(Geom_Plane)::DownCast(surface->Transformed(plane.Location().Transformation()));
        BRepBuilderAPI_MakeFace face(surface->Pln(), wire, Standard_True);
        if (!face.IsDone()) return IW_ERR_GENERIC;
        TopoDS_Face cap = face.Face();
        TopTools_ListOfShape edges;
        for (TopExp_Explorer it(cap, TopAbs_EDGE); it.More(); it.Next()) edges.Append(it.Current());
        BRepLib::BuildPCurveForEdgesOnPlane(edges, cap);
        caps.push_back(cap);
    }
    return IW_SUCCESS;
}

// True when the planes of `a` and `b` are one plane.
bool SamePlane(const Handle(Geom_Surface)& a, const TopLoc_Location& la, const Handle(Geom_Surface)& b,
               const TopLoc_Location& lb) {
    Handle(Geom_Plane) pa = Handle(Geom_Plane)::DownCast(a);
    Handle(Geom_Plane) pb = Handle(Geom_Plane)::DownCast(b);
    if (pa.IsNull() || pb.IsNull()) return false;
    const gp_Pln planeA = pa->Pln().Transformed(la.Transformation());
    const gp_Pln planeB = pb->Pln().Transformed(lb.Transformation());
    const gp_Dir na = planeA.Axis().Direction();
    const gp_Dir nb = planeB.Axis().Direction();
    return gp_Vec(na).Crossed(gp_Vec(nb)).Magnitude() <= kit::kCoplanarSine &&
           planeA.Distance(planeB.Location()) <= kit::kLoopPlanarityTolerance;
}

// Caps on the surrounding surface: for each closed loop of the opening, a face on the
// surface of the base-side faces along it, bounded by the loop and oriented as those
// faces (the extension of the base side across the opening). The base-side faces
// along one loop must share their surface (or lie in one plane).
IwStatus SurfaceCaps(const Split::Opening& opening, std::vector<TopoDS_Face>& caps) {
    // The loop edges as the base-side faces use them, relative to each face taken
    // forward, reversed: the cap runs round the opening the other way.
    std::vector<TopoDS_Edge> reversed;
    TopoDS_Face carrier;
    TopLoc_Location carrierLocation;
    Handle(Geom_Surface) carrierSurface;
    for (size_t i = 0; i < opening.edges.size(); ++i) {
        const TopoDS_Face& base = opening.baseFaceOf[i];
        TopLoc_Location location;
        Handle(Geom_Surface) surface = BRep_Tool::Surface(base, location);
        if (carrier.IsNull()) {
            carrier = base;
            carrierSurface = surface;
            carrierLocation = location;
        } else if (!(surface == carrierSurface && location == carrierLocation) &&
                   !SamePlane(surface, location, carrierSurface, carrierLocation)) {
            return IW_ERR_GENERIC;
        }
        // The edge with its orientation relative to its face taken forward.
        std::optional<TopoDS_Edge> inFace;
        for (TopExp_Explorer it(base.Oriented(TopAbs_FORWARD), TopAbs_EDGE); it.More() && !inFace; it.Next())
            if (it.Current().IsSame(opening.edges[i])) inFace = TopoDS::Edge(it.Current());
        if (!inFace) return IW_ERR_GENERIC;
        // On a plane other than the carrier's own the pcurve is made on the fly.
        reversed.push_back(TopoDS::Edge(inFace->Reversed()));
    }
    std::vector<TopoDS_Wire> wires;
    if (!ChainIntoWires(reversed, false, wires)) return IW_ERR_GENERIC;
    BRep_Builder builder;
    for (const TopoDS_Wire& wire : wires) {
        // Same surface, location and tolerance as the carrier: the pcurves that the
        // edges have on the carrier serve the cap as well.
        TopoDS_Face cap = TopoDS::Face(carrier.Oriented(TopAbs_FORWARD).EmptyCopied());
        builder.Add(cap, wire);
        cap.Orientation(carrier.Orientation());
        if (Handle(Geom_Plane)::DownCast(carrierSurface)) {
            TopTools_ListOfShape edges;
            for (TopExp_Explorer it(cap, TopAbs_EDGE); it.More(); it.Next()) edges.Append(it.Current());
            BRepLib::BuildPCurveForEdgesOnPlane(edges, cap);
        }
        caps.push_back(cap);
    }
    return IW_SUCCESS;
}

// The closing faces that `type` (IW_RB_PLANAR_CAP or IW_RB_EXTEND_SURFACE) makes for
// every opening.
IwStatus Closure(const Split& split, IwRebuildBrepType type, std::vector<TopoDS_Face>& faces) {
    for (const Split::Opening& opening : split.openings) {
        const IwStatus status = type == IW_RB_PLANAR_CAP ? PlanarCaps(opening, faces) : SurfaceCaps(opening, faces);
        if (status != IW_SUCCESS) return status;
    }
    return IW_SUCCESS;
}

// One side closed by `caps` into an outward solid, or left open without caps.
// A null shape when the result is not valid.
TopoDS_Shape Assemble(const std::vector<TopoDS_Face>& sideFaces, const std::vector<TopoDS_Face>& caps, bool close) {
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const TopoDS_Face& f : sideFaces) builder.Add(shell, f);
    TopoDS_Shape answer = shell;
    if (close) {
        for (const TopoDS_Face& cap : caps) builder.Add(shell, OrientAgainst(cap, sideFaces));
        if (!BRep_Tool::IsClosed(shell)) return TopoDS_Shape();
        shell.Closed(Standard_True);
        TopoDS_Solid solid;
        builder.MakeSolid(solid);
        builder.Add(solid, shell);
        BRepLib::OrientClosedSolid(solid);
        answer = solid;
    }
    if (!BRepCheck_Analyzer(answer).IsValid()) return TopoDS_Shape();
    return answer;
}

// The base side extended across its openings by Open CASCADE's defeaturing of the
// feature faces; a null shape when the working shape is no single solid or the
// defeaturing leaves a feature face, warns or gives an invalid shape.
TopoDS_Shape Defeatured(const Split& split, OcctLineage& lineage) {
    TopTools_IndexedMapOfShape solids;
    TopExp::MapShapes(split.shape, TopAbs_SOLID, solids);
    if (solids.Extent() != 1) return TopoDS_Shape();
    TopTools_IndexedMapOfShape solidFaces;
    TopExp::MapShapes(solids(1), TopAbs_FACE, solidFaces);
    if (static_cast<size_t>(solidFaces.Extent()) != split.featureFaces.size() + split.baseFaces.size())
        return TopoDS_Shape();
    BRepAlgoAPI_Defeaturing defeaturing;
    defeaturing.SetShape(solids(1));
    for (const TopoDS_Face& f : split.featureFaces) defeaturing.AddFaceToRemove(f);
    defeaturing.SetRunParallel(Standard_False);
    defeaturing.SetToFillHistory(Standard_True);
    defeaturing.Build();
    if (!defeaturing.IsDone() || defeaturing.HasWarnings() || defeaturing.HasErrors()) return TopoDS_Shape();
    for (const TopoDS_Face& f : split.featureFaces)
        if (!defeaturing.IsDeleted(f)) return TopoDS_Shape();
    const TopoDS_Shape result = defeaturing.Shape();
    TopTools_IndexedMapOfShape resultSolids;
    TopExp::MapShapes(result, TopAbs_SOLID, resultSolids);
    if (resultSolids.Extent() != 1 || !BRepCheck_Analyzer(result).IsValid()) return TopoDS_Shape();
    lineage.Apply(defeaturing.History());
    TopoDS_Solid solid = TopoDS::Solid(resultSolids(1));
    BRepLib::OrientClosedSolid(solid);
    return solid;
}

}  // namespace

IwFeatureExecutive::IwFeatureExecutive(IwContext& context, IwBrep* brep) : m_context(context), m_brep(brep) {}

IwFeatureExecutive::~IwFeatureExecutive() = default;

IwFeature* IwFeatureExecutive::AddFeature(IwFace* face, const IwTA<IwEdge*>& loopEdges, IwRebuildBrepType baseType,
                                          IwRebuildBrepType featureType) {
    if (m_brep == nullptr || face == nullptr || face->GetBrep() != m_brep || !m_features.empty()) return nullptr;
    if (!IsRebuildType(baseType) || !IsRebuildType(featureType) || loopEdges.GetSize() == 0) return nullptr;
    IwTA<IwFace*> faces;
    IwTA<IwEdge*> edges;
    if (m_brep->GetFaces(faces) != IW_SUCCESS || m_brep->GetEdges(edges) != IW_SUCCESS) return nullptr;
    ULONG index = 0;
    if (!faces.FindElement(face, index)) return nullptr;
    const std::unordered_set<const IwEdge*> brepEdges(edges.GetData(), edges.GetData() + edges.GetSize());
    IwTA<IwEdge*> loop;
    std::unordered_set<const IwEdge*> seen;
    // Ends of loop edges per vertex: a closed loop meets every vertex an even number
    // of times (a closed edge meets its one vertex twice).
    std::unordered_map<const IwVertex*, int> ends;
    for (ULONG i = 0; i < loopEdges.GetSize(); ++i) {
        IwEdge* e = loopEdges[i];
        if (e == nullptr || brepEdges.count(e) == 0) return nullptr;
        if (!seen.insert(e).second) continue;
        if (loop.Add(e) == IW_TA_FAILURE) return nullptr;
        ++ends[e->GetVertex()];
        ++ends[e->GetOtherVertex()];
    }
    for (const auto& entry : ends)
        if (entry.first != nullptr && entry.second % 2 != 0) return nullptr;
    m_features.emplace_back(new IwFeature(face, loop, baseType, featureType));
    return m_features.back().get();
}

IwStatus IwFeatureExecutive::RestoreFeatures() {
    m_features.clear();
    return IW_SUCCESS;
}

IwStatus IwFeatureExecutive::DoDefeature(IwBrep*& result, IwTA<IwBrep*>& featureBodies) {
    result = nullptr;
    if (m_brep == nullptr || m_features.empty()) return IW_ERR_BAD_ARGUMENT;
    const IwFeature& feature = *m_features.front();
    const IwRebuildBrepType baseType = feature.GetBaseType();
    const IwRebuildBrepType featureType = feature.GetFeatureType();
    if ((baseType == IW_RB_FROM_OTHER_BREP && !MakesOwnClosure(featureType)) ||
        (featureType == IW_RB_FROM_OTHER_BREP && !MakesOwnClosure(baseType)))
        return IW_ERR_BAD_ARGUMENT;

    // The sides, on the kit's graph: faces reachable from the feature's face without
    // crossing a loop edge.
    const IwTA<IwEdge*>& loop = feature.GetLoopEdges();
    const std::unordered_set<const IwEdge*> loopSet(loop.GetData(), loop.GetData() + loop.GetSize());
    std::unordered_set<const IwFace*> featureSide{feature.GetFace()};
    std::vector<const IwFace*> pending{feature.GetFace()};
    IwTA<IwEdge*> faceEdges;
    IwTA<IwFace*> edgeFaces;
    while (!pending.empty()) {
        const IwFace* f = pending.back();
        pending.pop_back();
        f->GetEdges(faceEdges);
        for (ULONG i = 0; i < faceEdges.GetSize(); ++i) {
            if (loopSet.count(faceEdges[i]) != 0) continue;
            faceEdges[i]->GetFaces(edgeFaces);
            for (ULONG k = 0; k < edgeFaces.GetSize(); ++k)
                if (featureSide.insert(edgeFaces[k]).second) pending.push_back(edgeFaces[k]);
        }
    }
    // Every loop edge must have a face on each side; remember the base-side one.
    std::unordered_map<const IwEdge*, const IwFace*> baseFaceOf;
    IwTA<IwEdgeuse*> uses;
    for (ULONG i = 0; i < loop.GetSize(); ++i) {
        loop[i]->GetEdgeuses(uses);
        bool onFeature = false;
        const IwFace* onBase = nullptr;
        for (ULONG k = 0; k < uses.GetSize(); ++k) {
            const IwFace* f = uses[k]->GetFace();
            if (featureSide.count(f) != 0) {
                onFeature = true;
            } else if (onBase == nullptr) {
                onBase = f;
            }
        }
        if (!onFeature || onBase == nullptr) return IW_ERR_LOOP_NOT_SEPARATING;
        baseFaceOf[loop[i]] = onBase;
    }

    try {
        // The working shape: a deep copy, so that nothing of the B-rep's own shapes
        // (which its copies share) is touched.
        std::vector<TopoDS_Face> faceShapes;
        const TopoDS_Shape source = OcctBrepBridge::ShapeFromBrep(*m_brep, &faceShapes);
        if (source.IsNull()) return IW_ERR_GENERIC;
        IwTA<IwFace*> faces;
        m_brep->GetFaces(faces);
        if (faceShapes.size() != faces.GetSize()) return IW_ERR_GENERIC;
        OcctLineage lineage;
        lineage.SeedFrom(*m_brep, &faceShapes);

        BRepBuilderAPI_Copy copier(source, Standard_True, Standard_False);
        lineage.Apply([&](const TopoDS_Shape& s) { return CopiesOf(copier, s); },
                      [](const TopoDS_Shape&) { return false; });
        Split split;
        split.shape = copier.Shape();
        const FaceIndex index(split.shape);
        auto copiedFace = [&](const TopoDS_Face& original) -> std::optional<TopoDS_Face> {
            const TopTools_ListOfShape copies = CopiesOf(copier, original);
            return copies.IsEmpty() ? std::nullopt : index.Find(copies.First());
        };
        auto copiedEdge = [&](const IwEdge& e) -> std::optional<TopoDS_Edge> {
            const TopTools_ListOfShape copies = CopiesOf(copier, OcctBrepBridge::EdgeOf(e));
            if (copies.IsEmpty()) return std::nullopt;
            return TopoDS::Edge(copies.First());
        };
        std::unordered_map<const IwFace*, TopoDS_Face> faceInCopy;
        for (ULONG i = 0; i < faces.GetSize(); ++i) {
            const std::optional<TopoDS_Face> f = copiedFace(faceShapes[i]);
            if (!f) return IW_ERR_GENERIC;
            faceInCopy[faces[i]] = *f;
            (featureSide.count(faces[i]) != 0 ? split.featureFaces : split.baseFaces).push_back(*f);
        }

        // Openings: the connected sets of loop edges.
        std::unordered_map<const IwVertex*, size_t> vertexSet;
        std::vector<size_t> parent(loop.GetSize());
        std::iota(parent.begin(), parent.end(), size_t{0});
        std::function<size_t(size_t)> find = [&](size_t x) { return parent[x] == x ? x : parent[x] = find(parent[x]); };
        for (ULONG i = 0; i < loop.GetSize(); ++i)
            for (const IwVertex* v : {loop[i]->GetVertex(), loop[i]->GetOtherVertex()}) {
                if (v == nullptr) continue;
                const auto known = vertexSet.emplace(v, i);
                if (!known.second) parent[find(i)] = find(known.first->second);
            }
        std::unordered_map<size_t, size_t> openingOf;
        for (ULONG i = 0; i < loop.GetSize(); ++i) {
            const size_t root = find(i);
            if (openingOf.emplace(root, split.openings.size()).second) split.openings.emplace_back();
            Split::Opening& opening = split.openings[openingOf[root]];
            const std::optional<TopoDS_Edge> e = copiedEdge(*loop[i]);
            if (!e) return IW_ERR_GENERIC;
            opening.edges.push_back(*e);
            opening.baseFaceOf.push_back(faceInCopy.at(baseFaceOf.at(loop[i])));
        }

        // Each side closed by its own type, or by the type of the other side whose
        // closing faces it takes (the cap orientation is fitted to the side).
        const IwRebuildBrepType baseClosureType = baseType == IW_RB_FROM_OTHER_BREP ? featureType : baseType;
        const IwRebuildBrepType featureClosureType = featureType == IW_RB_FROM_OTHER_BREP ? baseType : featureType;
        OcctLineage baseLineage = lineage;
        TopoDS_Shape baseShape;
        if (baseType == IW_RB_EXTEND_SURFACE) baseShape = Defeatured(split, baseLineage);
        if (baseShape.IsNull()) {
            std::vector<TopoDS_Face> closure;
            if (baseType != IW_RB_NONE) {
                const IwStatus status = Closure(split, baseClosureType, closure);
                if (status != IW_SUCCESS) return status;
            }
            baseShape = Assemble(split.baseFaces, closure, baseType != IW_RB_NONE);
        }
        std::vector<TopoDS_Face> featureClosure;
        if (featureType != IW_RB_NONE) {
            const IwStatus status = Closure(split, featureClosureType, featureClosure);
            if (status != IW_SUCCESS) return status;
        }
        const TopoDS_Shape featureShape = Assemble(split.featureFaces, featureClosure, featureType != IW_RB_NONE);
        if (baseShape.IsNull() || featureShape.IsNull()) return IW_ERR_GENERIC;

        // Independent bodies: each gets geometry of its own.
        OcctLineage featureLineage = lineage;
        const TopoDS_Shape baseBody = DeepCopy(baseShape, baseLineage);
        const TopoDS_Shape featureBody = DeepCopy(featureShape, featureLineage);
        std::unique_ptr<IwBrep> base(OcctBrepBridge::BrepFromShape(m_context, baseBody));
        std::unique_ptr<IwBrep> featureBrep(OcctBrepBridge::BrepFromShape(m_context, featureBody));
        if (base == nullptr || featureBrep == nullptr) return IW_ERR_GENERIC;
        baseLineage.CarryTo(*base);
        featureLineage.CarryTo(*featureBrep);
        if (featureBodies.Add(featureBrep.get()) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
        featureBrep.release();
        result = base.release();
    } catch (const Standard_Failure&) {
        return IW_ERR_GENERIC;
    }
    return IW_SUCCESS;
}
