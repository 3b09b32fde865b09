#include "IwFeatureExecutive.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <BRepAlgoAPI_BooleanOperation.hxx>
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Shape.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include "DisjointSets.h"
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

// The split of a B-rep's working shape (a deep copy) into the two sides.
struct Split {
    TopoDS_Shape shape;                     // the working shape
    std::vector<TopoDS_Face> featureFaces;  // as they sit in `shape`
    std::vector<TopoDS_Face> baseFaces;     // the other faces of the piece that the loops cut
    // The solid that the loops cut, when that piece of the working shape is one solid
    // made of exactly the faces of both sides; null otherwise (then no side closes).
    TopoDS_Shape cutSolid;
    // The pieces of the working shape (solids, shells, faces) that the loops do not
    // cut: they go whole into the base body.
    std::vector<TopoDS_Shape> untouched;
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
    if (!ChainIntoWires(opening.edges, true, wires)) return IW_ERR_SIDE_NOT_CLOSABLE;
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
        if (!face.IsDone()) return IW_ERR_SIDE_NOT_CLOSABLE;
        TopoDS_Face cap = face.Face();
        TopTools_ListOfShape edges;
        for (TopExp_Explorer it(cap, TopAbs_EDGE); it.More(); it.Next()) edges.Append(it.Current());
        BRepLib::BuildPCurveForEdgesOnPlane(edges, cap);
        caps.push_back(cap);
    }
    return IW_SUCCESS;
}

// True when the planes of `a` and `b` are one plane.
bool SamePlane(const Handle(Geom_Surface) & a, const TopLoc_Location& la, const Handle(Geom_Surface) & b,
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
            return IW_ERR_SIDE_NOT_CLOSABLE;
        }
        // The edge with its orientation relative to its face taken forward.
        std::optional<TopoDS_Edge> inFace;
        for (TopExp_Explorer it(base.Oriented(TopAbs_FORWARD), TopAbs_EDGE); it.More() && !inFace; it.Next())
            if (it.Current().IsSame(opening.edges[i])) inFace = TopoDS::Edge(it.Current());
        if (!inFace) return IW_ERR_SIDE_NOT_CLOSABLE;
        // On a plane other than the carrier's own the pcurve is made on the fly.
        reversed.push_back(TopoDS::Edge(inFace->Reversed()));
    }
    std::vector<TopoDS_Wire> wires;
    if (!ChainIntoWires(reversed, false, wires)) return IW_ERR_SIDE_NOT_CLOSABLE;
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

// The pieces of `shape`: its solids, its shells outside solids and its faces outside
// shells.
std::vector<TopoDS_Shape> Pieces(const TopoDS_Shape& shape) {
    std::vector<TopoDS_Shape> pieces;
    for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) pieces.push_back(it.Current());
    for (TopExp_Explorer it(shape, TopAbs_SHELL, TopAbs_SOLID); it.More(); it.Next()) pieces.push_back(it.Current());
    for (TopExp_Explorer it(shape, TopAbs_FACE, TopAbs_SHELL); it.More(); it.Next()) pieces.push_back(it.Current());
    return pieces;
}

// Sorts the pieces of the working shape into the one that the sides' faces make up
// (split.cutSolid when it is a solid) and the untouched ones. A piece that holds faces
// of the sides and others besides (a void shell of the cut solid, or a component that
// spans pieces) leaves no cut solid; its other faces go into the base unchanged.
void SortPieces(Split& split) {
    TopTools_MapOfShape sides;
    for (const TopoDS_Face& f : split.featureFaces) sides.Add(f);
    for (const TopoDS_Face& f : split.baseFaces) sides.Add(f);
    std::vector<TopoDS_Shape> cut;
    bool mixed = false;
    for (const TopoDS_Shape& piece : Pieces(split.shape)) {
        int inSides = 0;
        std::vector<TopoDS_Shape> others;
        for (TopExp_Explorer it(piece, TopAbs_FACE); it.More(); it.Next()) {
            if (sides.Contains(it.Current())) {
                ++inSides;
            } else {
                others.push_back(it.Current());
            }
        }
        if (inSides == 0) {
            split.untouched.push_back(piece);
            continue;
        }
        cut.push_back(piece);
        if (!others.empty()) mixed = true;
        split.untouched.insert(split.untouched.end(), others.begin(), others.end());
    }
    if (cut.size() == 1 && !mixed && cut.front().ShapeType() == TopAbs_SOLID) split.cutSolid = cut.front();
}

// Volume integrated to kit::kSplitVolumeAccuracy (0 for a shape without solids).
double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, kit::kSplitVolumeAccuracy);
    return props.Mass();
}

int CountOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, type, map);
    return map.Extent();
}

// One solid, each of its shells closed, valid for Open CASCADE's analyzer.
bool IsOneClosedValidSolid(const TopoDS_Shape& shape) {
    if (shape.IsNull() || CountOf(shape, TopAbs_SOLID) != 1) return false;
    for (TopExp_Explorer it(shape, TopAbs_SHELL); it.More(); it.Next())
        if (!BRep_Tool::IsClosed(it.Current())) return false;
    return BRepCheck_Analyzer(shape).IsValid();
}

// The only solid of `shape`, or a null shape when it has none or several.
TopoDS_Shape OnlySolid(const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape solids;
    TopExp::MapShapes(shape, TopAbs_SOLID, solids);
    return solids.Extent() == 1 ? solids(1) : TopoDS_Shape();
}

// A shape of the working process with the lineage of its sub-shapes.
struct Body {
    TopoDS_Shape shape;
    OcctLineage lineage;
};

// `a` op `b` by a Boolean that leaves its arguments as they are; `lineage` (which
// should know the sub-shapes of both) follows it. IW_ERR_KERNEL_FAILURE when Open
// CASCADE reports an error.
IwStatus RunBoolean(BOPAlgo_Operation op, const TopoDS_Shape& a, const TopoDS_Shape& b, TopoDS_Shape& result,
                    OcctLineage* lineage, Handle(BRepTools_History) * history = nullptr) {
    BRepAlgoAPI_BooleanOperation boolean;
    boolean.SetOperation(op);
    TopTools_ListOfShape arguments;
    TopTools_ListOfShape tools;
    arguments.Append(a);
    tools.Append(b);
    boolean.SetArguments(arguments);
    boolean.SetTools(tools);
    boolean.SetRunParallel(Standard_False);
    boolean.SetNonDestructive(Standard_True);
    boolean.SetToFillHistory(Standard_True);
    boolean.Build();
    if (!boolean.IsDone() || boolean.HasErrors()) return IW_ERR_KERNEL_FAILURE;
    result = boolean.Shape();
    if (lineage != nullptr) lineage->Apply(boolean.History());
    if (history != nullptr) *history = boolean.History();
    return IW_SUCCESS;
}

// The volume that `a` and `b` have in common.
IwStatus CommonVolume(const TopoDS_Shape& a, const TopoDS_Shape& b, double& volume) {
    TopoDS_Shape common;
    const IwStatus status = RunBoolean(BOPAlgo_COMMON, a, b, common, nullptr);
    volume = status == IW_SUCCESS ? VolumeOf(common) : 0.0;
    return status;
}

// One side closed by `caps` into an outward solid, or left open without caps.
IwStatus Assemble(const std::vector<TopoDS_Face>& sideFaces, const std::vector<TopoDS_Face>& caps, bool close,
                  TopoDS_Shape& answer) {
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const TopoDS_Face& f : sideFaces) builder.Add(shell, f);
    answer = shell;
    if (close) {
        for (const TopoDS_Face& cap : caps) builder.Add(shell, OrientAgainst(cap, sideFaces));
        if (!BRep_Tool::IsClosed(shell)) return IW_ERR_RESULT_INVALID;
        shell.Closed(Standard_True);
        TopoDS_Solid solid;
        builder.MakeSolid(solid);
        builder.Add(solid, shell);
        BRepLib::OrientClosedSolid(solid);
        answer = solid;
    }
    return BRepCheck_Analyzer(answer).IsValid() ? IW_SUCCESS : IW_ERR_RESULT_INVALID;
}

// The cut solid extended across its openings by Open CASCADE's defeaturing of the
// feature faces; a null shape when the defeaturing leaves a feature face, warns or
// gives no single valid solid.
TopoDS_Shape Defeatured(const Split& split, OcctLineage& lineage) {
    BRepAlgoAPI_Defeaturing defeaturing;
    defeaturing.SetShape(split.cutSolid);
    for (const TopoDS_Face& f : split.featureFaces) defeaturing.AddFaceToRemove(f);
    defeaturing.SetRunParallel(Standard_False);
    defeaturing.SetToFillHistory(Standard_True);
    defeaturing.Build();
    if (!defeaturing.IsDone() || defeaturing.HasWarnings() || defeaturing.HasErrors()) return TopoDS_Shape();
    for (const TopoDS_Face& f : split.featureFaces)
        if (!defeaturing.IsDeleted(f)) return TopoDS_Shape();
    TopoDS_Shape solid = OnlySolid(defeaturing.Shape());
    if (solid.IsNull()) return TopoDS_Shape();
    lineage.Apply(defeaturing.History());
    if (!IsOneClosedValidSolid(solid)) {
        // A surface extended all round (a torus or sphere closed across both seams)
        // can come out as a face whose seam wire is oriented the wrong way; Open
        // CASCADE's shape healing mends that, and the checks that follow decide.
        ShapeFix_Shape fix(solid);
        fix.Perform();
        solid = OnlySolid(fix.Shape());
        if (solid.IsNull() || !IsOneClosedValidSolid(solid)) return TopoDS_Shape();
        lineage.Apply(fix.Context()->History());
    }
    TopoDS_Solid oriented = TopoDS::Solid(solid);
    BRepLib::OrientClosedSolid(oriented);
    return oriented;
}

// Both sides of the cut solid closed alike: `base` the closed base side, `feature`
// the closed feature side; `pocket` true when the feature is material taken away
// (base volume - feature volume = the input's), false for material added (a boss).
struct ClosedPair {
    Body base;
    Body feature;
    bool pocket = true;
};

// The sides closed by planar caps on the loops; both take the very same caps.
IwStatus PlanarPair(const Split& split, const OcctLineage& lineage, double inputVolume, ClosedPair& pair) {
    std::vector<TopoDS_Face> caps;
    IwStatus status = Closure(split, IW_RB_PLANAR_CAP, caps);
    if (status == IW_SUCCESS) status = Assemble(split.baseFaces, caps, true, pair.base.shape);
    if (status == IW_SUCCESS) status = Assemble(split.featureFaces, caps, true, pair.feature.shape);
    if (status != IW_SUCCESS) return status;
    pair.base.lineage = lineage;
    pair.feature.lineage = lineage;
    pair.pocket = VolumeOf(pair.base.shape) > inputVolume;
    return IW_SUCCESS;
}

// The sides closed on the surrounding surfaces. The base comes first: defeaturing of
// the cut solid, or where that fails, faces on the one surface around each loop.
// The feature is then derived from it, so that the two fit by construction: for a
// pocket the closed base less the input, for a boss the input less the closed base.
// A derived feature must be one solid whose faces from the input are all faces of
// the feature side: a closure that strayed from the loop (a surface extended beyond
// it) would bring base-side faces in, and is IW_ERR_BODIES_DO_NOT_FIT.
IwStatus ExtendPair(const Split& split, const OcctLineage& lineage, double inputVolume, ClosedPair& pair) {
    pair.base.lineage = lineage;
    pair.base.shape = Defeatured(split, pair.base.lineage);
    if (pair.base.shape.IsNull()) {
        pair.base.lineage = lineage;
        std::vector<TopoDS_Face> caps;
        IwStatus status = Closure(split, IW_RB_EXTEND_SURFACE, caps);
        if (status == IW_SUCCESS) status = Assemble(split.baseFaces, caps, true, pair.base.shape);
        if (status != IW_SUCCESS) return status == IW_ERR_RESULT_INVALID ? IW_ERR_SIDE_NOT_CLOSABLE : status;
    }
    pair.pocket = VolumeOf(pair.base.shape) > inputVolume;
    pair.feature.lineage = pair.base.lineage;
    pair.feature.lineage.Merge(lineage);
    TopoDS_Shape derived;
    Handle(BRepTools_History) history;
    const IwStatus status =
        pair.pocket
            ? RunBoolean(BOPAlgo_CUT, pair.base.shape, split.cutSolid, derived, &pair.feature.lineage, &history)
            : RunBoolean(BOPAlgo_CUT, split.cutSolid, pair.base.shape, derived, &pair.feature.lineage, &history);
    if (status != IW_SUCCESS) return status;
    pair.feature.shape = OnlySolid(derived);
    if (pair.feature.shape.IsNull()) return IW_ERR_BODIES_DO_NOT_FIT;
    TopTools_IndexedMapOfShape featureFaces;
    TopExp::MapShapes(pair.feature.shape, TopAbs_FACE, featureFaces);
    for (const TopoDS_Face& f : split.baseFaces) {
        if (featureFaces.Contains(f)) return IW_ERR_BODIES_DO_NOT_FIT;
        for (TopTools_ListOfShape::Iterator image(history->Modified(f)); image.More(); image.Next())
            if (featureFaces.Contains(image.Value())) return IW_ERR_BODIES_DO_NOT_FIT;
    }
    return IW_SUCCESS;
}

// The base closed by the feature's closing faces of `pair`, reversed, as faces of
// their own: for a pocket the input joined with the feature, for a boss the input
// less the feature.
IwStatus Rejoined(const Split& split, const OcctLineage& lineage, const ClosedPair& pair, Body& base) {
    base.lineage = lineage;
    base.lineage.Merge(pair.feature.lineage);
    TopoDS_Shape joined;
    const IwStatus status =
        RunBoolean(pair.pocket ? BOPAlgo_FUSE : BOPAlgo_CUT, split.cutSolid, pair.feature.shape, joined, &base.lineage);
    if (status != IW_SUCCESS) return status;
    base.shape = OnlySolid(joined);
    return base.shape.IsNull() ? IW_ERR_BODIES_DO_NOT_FIT : IW_SUCCESS;
}

// Whether the closed base side `base` and closed feature `feature` of the cut solid
// fit the input: for a pocket V(base) - V(feature) = V(input) with the feature
// inside the base and outside the input, for a boss V(base) + V(feature) = V(input)
// with the feature inside the input and outside the base.
IwStatus CheckFit(const Split& split, double inputVolume, const TopoDS_Shape& base, const TopoDS_Shape& feature) {
    if (!IsOneClosedValidSolid(base) || !IsOneClosedValidSolid(feature)) return IW_ERR_RESULT_INVALID;
    const double baseVolume = VolumeOf(base);
    const double featureVolume = VolumeOf(feature);
    if (!(featureVolume > 0.0) || !(baseVolume > 0.0)) return IW_ERR_BODIES_DO_NOT_FIT;
    const bool pocket = baseVolume > inputVolume;
    const double sum = pocket ? baseVolume - featureVolume : baseVolume + featureVolume;
    if (!(std::abs(sum - inputVolume) <= kit::kSplitVolumeFit * inputVolume)) return IW_ERR_BODIES_DO_NOT_FIT;
    double withBase = 0.0;
    double withInput = 0.0;
    IwStatus status = CommonVolume(feature, base, withBase);
    if (status == IW_SUCCESS) status = CommonVolume(feature, split.cutSolid, withInput);
    if (status != IW_SUCCESS) return status;
    const double inside = pocket ? withBase : withInput;
    const double outside = pocket ? withInput : withBase;
    const double slack = kit::kSplitOverlapFit * featureVolume;
    if (!(std::abs(inside - featureVolume) <= slack) || !(outside <= slack)) return IW_ERR_BODIES_DO_NOT_FIT;
    // A pocket's closure must not reach into the other solids, which go whole into
    // the base: a hole that another solid fills (a bushing pressed into it) does not
    // come off, as the base would hold two solids in one place.
    if (pocket)
        for (const TopoDS_Shape& piece : split.untouched) {
            if (piece.ShapeType() != TopAbs_SOLID) continue;
            double overlap = 0.0;
            status = CommonVolume(feature, piece, overlap);
            if (status != IW_SUCCESS) return status;
            if (!(overlap <= slack)) return IW_ERR_BODIES_DO_NOT_FIT;
        }
    return IW_SUCCESS;
}

// The base body: the cut piece's base side as `base` has it, and every untouched
// piece whole.
TopoDS_Shape WithUntouched(const Split& split, const TopoDS_Shape& base) {
    if (split.untouched.empty()) return base;
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    builder.Add(all, base);
    for (const TopoDS_Shape& piece : split.untouched) builder.Add(all, piece);
    return all;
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

namespace {

// The faces reachable from `start` through edges that are not in `barrier`.
// features/ has a face flood fill too, but it sits above the kit, which cannot use it.
std::unordered_set<const IwFace*> Reachable(const IwFace* start, const std::unordered_set<const IwEdge*>& barrier) {
    std::unordered_set<const IwFace*> reached{start};
    std::vector<const IwFace*> pending{start};
    IwTA<IwEdge*> faceEdges;
    IwTA<IwFace*> edgeFaces;
    while (!pending.empty()) {
        const IwFace* f = pending.back();
        pending.pop_back();
        f->GetEdges(faceEdges);
        for (ULONG i = 0; i < faceEdges.GetSize(); ++i) {
            if (barrier.count(faceEdges[i]) != 0) continue;
            faceEdges[i]->GetFaces(edgeFaces);
            for (ULONG k = 0; k < edgeFaces.GetSize(); ++k)
                if (reached.insert(edgeFaces[k]).second) pending.push_back(edgeFaces[k]);
        }
    }
    return reached;
}

}  // namespace

IwStatus IwFeatureExecutive::DoDefeature(IwBrep*& result, IwTA<IwBrep*>& featureBodies) {
    result = nullptr;
    if (m_brep == nullptr || m_features.empty()) return IW_ERR_BAD_ARGUMENT;
    const IwFeature& feature = *m_features.front();
    const IwRebuildBrepType baseType = feature.GetBaseType();
    const IwRebuildBrepType featureType = feature.GetFeatureType();
    if ((baseType == IW_RB_FROM_OTHER_BREP && !MakesOwnClosure(featureType)) ||
        (featureType == IW_RB_FROM_OTHER_BREP && !MakesOwnClosure(baseType)))
        return IW_ERR_BAD_ARGUMENT;

    // The sides, on the kit's graph, within the connected shell of the feature's face:
    // the feature side holds the faces reachable from it without crossing a loop edge,
    // the base side the other faces of that shell.
    const IwTA<IwEdge*>& loop = feature.GetLoopEdges();
    const std::unordered_set<const IwEdge*> loopSet(loop.GetData(), loop.GetData() + loop.GetSize());
    const std::unordered_set<const IwFace*> featureSide = Reachable(feature.GetFace(), loopSet);
    const std::unordered_set<const IwFace*> shell = Reachable(feature.GetFace(), {});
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
        if (source.IsNull()) return IW_ERR_KERNEL_FAILURE;
        IwTA<IwFace*> faces;
        m_brep->GetFaces(faces);
        if (faceShapes.size() != faces.GetSize()) return IW_ERR_KERNEL_FAILURE;
        OcctLineage lineage;
        lineage.SeedFrom(*m_brep, &faceShapes);

        const OcctShapeCopy copy(source);
        lineage.Apply(copy);
        Split split;
        split.shape = copy.Shape();
        const FaceIndex index(split.shape);
        auto copiedFace = [&](const TopoDS_Face& original) -> std::optional<TopoDS_Face> {
            const TopTools_ListOfShape copies = copy.CopiesOf(original);
            return copies.IsEmpty() ? std::nullopt : index.Find(copies.First());
        };
        auto copiedEdge = [&](const IwEdge& e) -> std::optional<TopoDS_Edge> {
            const TopTools_ListOfShape copies = copy.CopiesOf(OcctBrepBridge::EdgeOf(e));
            if (copies.IsEmpty()) return std::nullopt;
            return TopoDS::Edge(copies.First());
        };
        std::unordered_map<const IwFace*, TopoDS_Face> faceInCopy;
        for (ULONG i = 0; i < faces.GetSize(); ++i) {
            const std::optional<TopoDS_Face> f = copiedFace(faceShapes[i]);
            if (!f) return IW_ERR_KERNEL_FAILURE;
            faceInCopy[faces[i]] = *f;
            if (featureSide.count(faces[i]) != 0) {
                split.featureFaces.push_back(*f);
            } else if (shell.count(faces[i]) != 0) {
                split.baseFaces.push_back(*f);
            }
        }
        SortPieces(split);

        // Openings: the connected sets of loop edges.
        std::unordered_map<const IwVertex*, size_t> vertexSet;
        DisjointSets connected(loop.GetSize());
        for (ULONG i = 0; i < loop.GetSize(); ++i)
            for (const IwVertex* v : {loop[i]->GetVertex(), loop[i]->GetOtherVertex()}) {
                if (v == nullptr) continue;
                const auto known = vertexSet.emplace(v, i);
                if (!known.second) connected.Join(i, known.first->second);
            }
        std::unordered_map<size_t, size_t> openingOf;
        for (ULONG i = 0; i < loop.GetSize(); ++i) {
            const size_t root = connected.Find(i);
            if (openingOf.emplace(root, split.openings.size()).second) split.openings.emplace_back();
            Split::Opening& opening = split.openings[openingOf[root]];
            const std::optional<TopoDS_Edge> e = copiedEdge(*loop[i]);
            if (!e) return IW_ERR_KERNEL_FAILURE;
            opening.edges.push_back(*e);
            opening.baseFaceOf.push_back(faceInCopy.at(baseFaceOf.at(loop[i])));
        }

        // The closure each side is made with: its own type, or the other side's type
        // whose closing faces it takes.
        const IwRebuildBrepType baseClosure = baseType == IW_RB_FROM_OTHER_BREP ? featureType : baseType;
        const IwRebuildBrepType featureClosure = featureType == IW_RB_FROM_OTHER_BREP ? baseType : featureType;
        if ((baseClosure != IW_RB_NONE || featureClosure != IW_RB_NONE) && split.cutSolid.IsNull())
            return IW_ERR_SIDE_NOT_CLOSABLE;
        const double inputVolume = split.cutSolid.IsNull() ? 0.0 : VolumeOf(split.cutSolid);
        // Both sides closed by one type, made on demand; every closed side is taken
        // from them, and a side left open is still checked through its closed twin.
        std::optional<ClosedPair> planar;
        std::optional<ClosedPair> extended;
        auto pairOf = [&](IwRebuildBrepType type, const ClosedPair*& pair) -> IwStatus {
            std::optional<ClosedPair>& slot = type == IW_RB_PLANAR_CAP ? planar : extended;
            if (!slot) {
                ClosedPair made;
                const IwStatus status = type == IW_RB_PLANAR_CAP ? PlanarPair(split, lineage, inputVolume, made)
                                                                 : ExtendPair(split, lineage, inputVolume, made);
                if (status != IW_SUCCESS) return status;
                slot = std::move(made);
            }
            pair = &*slot;
            return IW_SUCCESS;
        };

        Body baseBody;
        Body featureBody;
        const ClosedPair* pair = nullptr;
        if (baseClosure == IW_RB_NONE) {
            const IwStatus status = Assemble(split.baseFaces, {}, false, baseBody.shape);
            if (status != IW_SUCCESS) return status;
            baseBody.lineage = lineage;
        } else {
            const IwStatus status = pairOf(baseClosure, pair);
            if (status != IW_SUCCESS) return status;
            if (baseType == IW_RB_FROM_OTHER_BREP && baseClosure == IW_RB_EXTEND_SURFACE) {
                const IwStatus joined = Rejoined(split, lineage, *pair, baseBody);
                if (joined != IW_SUCCESS) return joined;
            } else {
                baseBody = pair->base;
            }
        }
        if (featureClosure == IW_RB_NONE) {
            const IwStatus status = Assemble(split.featureFaces, {}, false, featureBody.shape);
            if (status != IW_SUCCESS) return status;
            featureBody.lineage = lineage;
        } else {
            const IwStatus status = pairOf(featureClosure, pair);
            if (status != IW_SUCCESS) return status;
            featureBody = pair->feature;
        }
        // The fit, on the closed sides or, for a side left open, on its closed twin.
        if (baseClosure != IW_RB_NONE || featureClosure != IW_RB_NONE) {
            const ClosedPair* twin = nullptr;
            const IwStatus status = pairOf(baseClosure != IW_RB_NONE ? baseClosure : featureClosure, twin);
            if (status != IW_SUCCESS) return status;
            const TopoDS_Shape& base = baseClosure != IW_RB_NONE ? baseBody.shape : twin->base.shape;
            const TopoDS_Shape& closedFeature = featureClosure != IW_RB_NONE ? featureBody.shape : twin->feature.shape;
            const IwStatus fit = CheckFit(split, inputVolume, base, closedFeature);
            if (fit != IW_SUCCESS) return fit;
        }
        const TopoDS_Shape baseShape = WithUntouched(split, baseBody.shape);
        if (!BRepCheck_Analyzer(baseShape).IsValid() || !BRepCheck_Analyzer(featureBody.shape).IsValid())
            return IW_ERR_RESULT_INVALID;

        // Independent bodies: each gets geometry of its own.
        const TopoDS_Shape baseCopy = baseBody.lineage.CopyFollowing(baseShape);
        const TopoDS_Shape featureCopy = featureBody.lineage.CopyFollowing(featureBody.shape);
        std::unique_ptr<IwBrep> base(OcctBrepBridge::BrepFromShape(m_context, baseCopy));
        std::unique_ptr<IwBrep> featureBrep(OcctBrepBridge::BrepFromShape(m_context, featureCopy));
        if (base == nullptr || featureBrep == nullptr) return IW_ERR_KERNEL_FAILURE;
        baseBody.lineage.CarryTo(*base);
        featureBody.lineage.CarryTo(*featureBrep);
        if (featureBodies.Add(featureBrep.get()) == IW_TA_FAILURE) return IW_ERR_OUT_OF_MEMORY;
        featureBrep.release();
        result = base.release();
    } catch (const Standard_Failure&) {
        return IW_ERR_KERNEL_FAILURE;
    } catch (const std::exception&) {
        return IW_ERR_KERNEL_FAILURE;
    }
    return IW_SUCCESS;
}
