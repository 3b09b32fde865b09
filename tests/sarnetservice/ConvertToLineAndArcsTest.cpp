// "ZOKH_ConvertToLineAndArcs" and "ZOKH_ConvertToLineAndArcsRevolved" through the
// library's own dispatcher, on curve-array entities of the host's database; and the
// chain tests and the acceptance check behind them.
//
// Chains are drawn in the plane's local coordinates, moved into a frame that is not
// the world XY plane and handed to the host. Every conversion is checked both ways
// by dense sampling in world coordinates (every point of the result within
// fitTolerance of the input and every point of the input within fitTolerance of the
// result), and for kit objects left behind.
#include "ConvertToLineAndArcs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <BRepPrimAPI_MakeBox.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include "AId.h"
#include "CADEntity.h"
#include "IwAxis2Placement.h"
#include "IwBrep.h"
#include "IwCircle.h"
#include "IwLine.h"
#include "OcctBrepBridge.h"
#include "OcctCurveBridge.h"
#include "PolylineDeviation.h"
#include "SarnetConstants.h"
#include "ScriptValues.h"
#include "Unknown.h"
#include "Utilities.h"
#include "VantorConstants.h"
#include "sarnet.h"

using namespace Orvant;
using linearctest::Polyline;
using testvalues::Num;
using testvalues::Pt;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::int32_t kPlain = kFunctionConvertToLineAndArcs;
constexpr std::int32_t kRevolved = kFunctionConvertToLineAndArcsRevolved;

// Samples of the deviation check: one every kSampleStepPart * fitTolerance of arc
// length (at least kMinSamples a curve), so that the polylines stand for the curves
// to within ChordSagitta, far below the tolerance for every radius used here.
constexpr double kSampleStepPart = 0.25;
constexpr int kMinSamples = 16;
// The two-sided deviation may exceed fitTolerance by no more than this part of it:
// the measure's own chord error.
constexpr double kDeviationSlack = 1e-3;
// How closely a kit line or arc keeps exact input (end points, radii).
constexpr double kExact = 1e-7;

IwContext& Kit() { return Utilities::m_globalContext; }

// The plane of a chain: the lcs [Offset, XVec, YVec] given to the script function,
// and the kit frame that the same vectors make.
struct Plane {
    IwVector3d offset;
    IwVector3d xVec;
    IwVector3d yVec;

    IwAxis2Placement Frame() const {
        IwAxis2Placement frame;
        EXPECT_EQ(frame.SetCanonical(offset, xVec, yVec), IW_SUCCESS);
        return frame;
    }
    AllMemb Lcs() const {
        return testvalues::Arr({Pt(offset.x(), offset.y(), offset.z()), Pt(xVec.x(), xVec.y(), xVec.z()),
                                Pt(yVec.x(), yVec.y(), yVec.z())});
    }
};

// Tilted and shifted; XVec not a unit vector, YVec not normal to it.
const Plane kTilted{{3.0, -2.0, 7.0}, {1.0, 2.0, 2.0}, {-2.0, 2.5, -0.5}};
// Upright: the world plane y = 5, local Y along world Z.
const Plane kUpright{{0.0, 5.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}};
// The world frame itself: chains drawn in world coordinates.
const Plane kWorld{{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}};

// ---------------------------------------------------------------------------------
// Chains in local coordinates (made in the host's kit context, owned by the caller
// until an entity takes them).
// ---------------------------------------------------------------------------------

using Chain = std::vector<IwCurve*>;

IwCurve* Segment(const IwVector3d& a, const IwVector3d& b) {
    IwLine* line = nullptr;
    EXPECT_EQ(IwLine::CreateLineSegment(Kit(), 3, a, b, line), IW_SUCCESS);
    return line;
}
IwCurve* Segment(double x0, double y0, double x1, double y1) { return Segment({x0, y0, 0.0}, {x1, y1, 0.0}); }

// The arc about (cx, cy) of `radius` from the angle `from` to `to` (degrees, measured
// counter-clockwise from the X axis): counter-clockwise when to > from, clockwise
// otherwise.
IwCurve* Arc(double cx, double cy, double radius, double from, double to) {
    const bool ccw = to > from;
    const IwAxis2Placement placement({cx, cy, 0.0}, {1.0, 0.0, 0.0}, {0.0, ccw ? 1.0 : -1.0, 0.0});
    const IwExtent1d angles = ccw ? IwExtent1d(from, to) : IwExtent1d(-from, -to);
    auto* arc = new (Kit()) IwCircle(placement, angles, radius);
    EXPECT_TRUE(arc->IsValid());
    return arc;
}

// A cubic B-spline through the points (Open CASCADE's interpolation, as a kit curve).
IwCurve* Spline(const std::vector<IwVector3d>& points) {
    TColgp_Array1OfPnt poles(1, static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        poles(static_cast<int>(i) + 1) = gp_Pnt(points[i].x(), points[i].y(), points[i].z());
    const Handle(Geom_BSplineCurve) curve = GeomAPI_PointsToBSpline(poles, 3, 3, GeomAbs_C2, 1e-9).Curve();
    IwCurve* kit = IwCurveFromOcct(Kit(), curve, curve->FirstParameter(), curve->LastParameter());
    EXPECT_NE(kit, nullptr);
    return kit;
}

// The closed polygon through the points, one segment per side.
Chain Polygon(const std::vector<IwVector3d>& corners) {
    Chain chain;
    for (std::size_t i = 0; i < corners.size(); ++i)
        chain.push_back(Segment(corners[i], corners[(i + 1) % corners.size()]));
    return chain;
}

// `chords` chords of the circle about (cx, cy) of `radius`, from the angle `from`
// over `sweep` degrees; a full turn closes.
Chain CirclePolyline(double cx, double cy, double radius, int chords, double from = 0.0, double sweep = 360.0) {
    std::vector<IwVector3d> points;
    for (int i = 0; i <= chords; ++i) {
        const double a = (from + sweep * i / chords) * kPi / 180.0;
        points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a), 0.0);
    }
    if (sweep == 360.0) points.back() = points.front();
    Chain chain;
    for (int i = 0; i < chords; ++i)
        chain.push_back(Segment(points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>(i) + 1]));
    return chain;
}

// The rectangle [x0, x0 + w] x [y0, y0 + h] with corner fillets of radius r, listed
// from the lower left fillet (the chain starts on a fillet); `gap` shortens the last
// side, so that the chain's ends lie that far apart.
Chain FilletedRectangle(double x0, double y0, double w, double h, double r, double gap = 0.0) {
    const double x1 = x0 + w;
    const double y1 = y0 + h;
    return {Arc(x0 + r, y0 + r, r, 180, 270), Segment(x0 + r, y0, x1 - r, y0),      Arc(x1 - r, y0 + r, r, 270, 360),
            Segment(x1, y0 + r, x1, y1 - r),  Arc(x1 - r, y1 - r, r, 0, 90),        Segment(x1 - r, y1, x0 + r, y1),
            Arc(x0 + r, y1 - r, r, 90, 180),  Segment(x0, y1 - r, x0, y0 + r + gap)};
}

// A turned part's half profile above the axis (closed): a bottom on the axis, a
// small fillet and a small chamfer (both to be removed at fitTolerance 0.05) and a
// concave arc of radius 3 (to be kept).
Chain TurnedProfile() {
    return {Segment(0, 0, 30, 0),    Segment(30, 0, 30, 5.98), Arc(29.98, 5.98, 0.02, 0, 90), Segment(29.98, 6, 23, 6),
            Arc(23, 9, 3, 270, 180), Segment(20, 9, 0.02, 9),  Segment(0.02, 9, 0, 8.98),     Segment(0, 8.98, 0, 0)};
}

// A smooth open wave above the axis as one B-spline.
Chain Wave() {
    std::vector<IwVector3d> points;
    for (int i = 0; i <= 40; ++i) {
        const double x = 0.25 * i;
        points.emplace_back(x, 2.0 + std::sin(x), 0.0);
    }
    return {Spline(points)};
}

// Three sides of a square above the axis whose middle corner lies `z` off the plane.
Chain LiftedU(double z) {
    return {Segment({0, 1, 0}, {5, 1, 0}), Segment({5, 1, 0}, {5, 6, z}), Segment({5, 6, z}, {0, 6, 0})};
}

// The half circle from (0, 0, 0) over (1, 0, 1) to (2, 0, 0): standing upright on
// the X axis, both ends in the plane z = 0, the top a whole radius above it.
Chain UprightHalfCircle() {
    const IwAxis2Placement placement({1.0, 0.0, 0.0}, {-1.0, 0.0, 0.0}, {0.0, 0.0, 1.0});
    return {new (Kit()) IwCircle(placement, IwExtent1d(0.0, 180.0), 1.0)};
}

// A cubic B-spline whose four control points are the one point (x, y): no length.
IwCurve* PointSpline(double x, double y) {
    std::vector<IwControlPoint> poles(4, IwControlPoint{x, y, 0.0, IwControlPoint::kNoWeight});
    const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    return new (Kit()) IwBSplineCurve(3, 3, 7, 3, poles.data(), knots, nullptr);
}

// Moves every curve of the chain from `plane`'s local coordinates into the world.
Chain ToWorld(Chain chain, const Plane& plane) {
    const IwAxis2Placement frame = plane.Frame();
    for (IwCurve* curve : chain) EXPECT_EQ(curve->Transform(frame, nullptr), IW_SUCCESS);
    return chain;
}

// ---------------------------------------------------------------------------------
// Entities, calls and results
// ---------------------------------------------------------------------------------

UnknownPTR<OVId> CurvesEntity(const Chain& curves) {
    auto* array = new (Kit()) IwTA<IwCurve*>(Kit());
    for (IwCurve* curve : curves) array->Add(curve);
    return CADEntity::CreateCADEntity(array, AbstractCADEntity::TypeCurves, nullptr);
}

const IwTA<IwCurve*>* CurvesOf(const UnknownPTR<OVId>& id) {
    const CADEntity* entity = CADEntity::GetFromId(id, false, true);
    return entity != nullptr ? dynamic_cast<const IwTA<IwCurve*>*>(entity->GetKernelEntity()) : nullptr;
}

std::int64_t NumberOf(const UnknownPTR<OVId>& id) { return id->GetOVId(); }

// The script's optional arguments; negative keepId leaves all three out.
struct Options {
    int keepId = -1;
    double minRadius = 0.0;
    double maxRadius = 0.0;
};

std::vector<AllMemb> Args(const AllMemb& curves, double fitTolerance, const AllMemb& lcs, const Options& options) {
    std::vector<AllMemb> args = {curves, Num(fitTolerance), lcs};
    if (options.keepId >= 0) {
        args.push_back(Num(options.keepId));
        args.push_back(Num(options.minRadius));
        args.push_back(Num(options.maxRadius));
    }
    return args;
}

std::string Outcome(std::int32_t function, std::vector<AllMemb> args) {
    return testvalues::Outcome(&DispatchServiceFunction, function, std::move(args));
}

// Dense samples of a kit curve, one about every `step` of its length.
Polyline Sample(const IwCurve& curve, double step) {
    const IwExtent1d interval = curve.GetNaturalInterval();
    double length = 0.0;
    if (curve.ApproximateLength(interval, 16, length) != IW_SUCCESS) ADD_FAILURE() << "no length";
    const int count = std::clamp(static_cast<int>(std::ceil(length / step)), kMinSamples, 200000);
    Polyline line;
    for (int k = 0; k <= count; ++k) {
        IwVector3d p;
        EXPECT_EQ(curve.EvaluatePoint(interval.Evaluate(static_cast<double>(k) / count), p), IW_SUCCESS);
        line.push_back({p.x(), p.y(), p.z()});
    }
    return line;
}

std::vector<Polyline> SampleAll(const IwTA<IwCurve*>& curves, double step) {
    std::vector<Polyline> lines;
    for (ULONG i = 0; i < curves.GetSize(); ++i) lines.push_back(Sample(*curves[i], step));
    return lines;
}

// One curve of a result, in the plane's local coordinates.
struct Piece {
    bool line = false;
    bool arc = false;
    double radius = 0.0;
    IwVector3d start;
    IwVector3d end;
    double minY = 0.0;  // lowest sampled local y
};

struct Conversion {
    std::string outcome;      // what the call came to
    UnknownPTR<OVId> result;  // the result's id (when it returned one)
    std::vector<Piece> pieces;
    double deviation = 0.0;  // two-sided, world coordinates

    int Lines() const {
        return Count([](const Piece& p) { return p.line; });
    }
    int Arcs() const {
        return Count([](const Piece& p) { return p.arc; });
    }
    int Count(bool (*kind)(const Piece&)) const {
        return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), kind));
    }
    std::string Summary() const {
        std::string text = outcome + ": " + std::to_string(Lines()) + " lines, " + std::to_string(Arcs()) +
                           " arcs, deviation " + testvalues::Number(deviation);
        for (const Piece& p : pieces)
            text += p.arc ? " A(r=" + testvalues::Number(p.radius) + ")" : p.line ? " L" : " ?";
        return text;
    }
};

// Converts the chain (local coordinates, moved into `plane`) and checks what every
// conversion must hold: an id of a curve array of lines and arcs only, within
// fitTolerance of the input both ways, and no kit object left behind but the
// handed-over curves (keepId: in place of the input's).
Conversion Convert(Chain local, const Plane& plane, double fitTolerance, std::int32_t function,
                   const Options& options = {}) {
    Conversion conversion;
    const std::size_t chainSize = local.size();
    const UnknownPTR<OVId> input = CurvesEntity(ToWorld(std::move(local), plane));
    const std::vector<Polyline> inputSamples = SampleAll(*CurvesOf(input), kSampleStepPart * fitTolerance);
    const std::size_t entities = CADEntity::Count();
    const std::size_t kitBefore = Kit().GetLiveObjectCount();
    const std::int64_t valuesBefore = Unknown::LiveObjects();
    std::int64_t resultNumber = 0;
    {
        std::vector<AllMemb> args = Args(AllMemb(input), fitTolerance, plane.Lcs(), options);
        try {
            const AllMemb answer = DispatchServiceFunction(nullptr, function, args);
            conversion.outcome = "returns " + testvalues::Describe(answer);
            AId* id = answer != nullptr ? static_cast<Members*>(answer)->GetAsAId(true) : nullptr;
            if (id != nullptr) resultNumber = NumberOf(id->GetId());
        } catch (const std::string& text) {
            ADD_FAILURE() << "conversion failed: " << text;
            return conversion;
        } catch (OVServiceException* raw) {
            const std::unique_ptr<OVServiceException> error(raw);
            ADD_FAILURE() << "conversion failed: " << error->GetMessage();
            return conversion;
        }
    }
    EXPECT_EQ(Unknown::LiveObjects(), valuesBefore);
    if (resultNumber != 0) conversion.result = UnknownPTR<OVId>(new OVId(resultNumber));
    const IwTA<IwCurve*>* output = conversion.result.IsNull() ? nullptr : CurvesOf(conversion.result);
    if (output == nullptr) {
        ADD_FAILURE() << "no curve array: " << conversion.outcome;
        return conversion;
    }

    const bool keepId = options.keepId > 0;
    EXPECT_EQ(CADEntity::Count(), entities + (keepId ? 0 : 1));
    EXPECT_EQ(NumberOf(conversion.result) == NumberOf(input), keepId);
    const std::size_t made = 1 + output->GetSize();
    const std::size_t erased = keepId ? 1 + chainSize : 0;
    EXPECT_EQ(Kit().GetLiveObjectCount() + erased, kitBefore + made) << "kit objects left behind";

    const IwAxis2Placement frame = plane.Frame();
    for (ULONG i = 0; i < output->GetSize(); ++i) {
        const IwCurve* curve = (*output)[i];
        Piece piece;
        piece.line = dynamic_cast<const IwLine*>(curve) != nullptr;
        if (const auto* arc = dynamic_cast<const IwCircle*>(curve)) {
            piece.arc = true;
            piece.radius = arc->GetRadius();
        }
        EXPECT_TRUE(piece.line || piece.arc) << "curve " << i << " is neither a line nor an arc";
        IwVector3d start;
        IwVector3d end;
        EXPECT_EQ(curve->GetEnds(start, end), IW_SUCCESS);
        frame.InvTransformPoint(start, piece.start);
        frame.InvTransformPoint(end, piece.end);
        piece.minY = std::numeric_limits<double>::infinity();
        for (const linearctest::Point3& p : Sample(*curve, kSampleStepPart * fitTolerance)) {
            IwVector3d localPoint;
            frame.InvTransformPoint({p[0], p[1], p[2]}, localPoint);
            piece.minY = std::min(piece.minY, localPoint.y());
            EXPECT_NEAR(localPoint.z(), 0.0, kExact) << "curve " << i << " leaves the plane";
        }
        conversion.pieces.push_back(piece);
    }
    conversion.deviation = linearctest::TwoSidedDeviation(
        inputSamples, SampleAll(*output, kSampleStepPart * fitTolerance), 2.0 * fitTolerance);
    EXPECT_LE(conversion.deviation, fitTolerance * (1.0 + kDeviationSlack)) << conversion.Summary();
    // The result is a chain: each curve starts where the one before ends.
    EXPECT_TRUE(IsChainConnected(*output, kExact)) << conversion.Summary();
    return conversion;
}

bool HasEndAt(const Conversion& conversion, const IwVector3d& point) {
    return std::any_of(conversion.pieces.begin(), conversion.pieces.end(), [&](const Piece& p) {
        return (p.start - point).Length() <= kExact || (p.end - point).Length() <= kExact;
    });
}

UnknownPTR<OVId> BoxEntity() {
    IwBrep* brep = OcctBrepBridge::BrepFromShape(Kit(), BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape());
    EXPECT_NE(brep, nullptr);
    return CADEntity::CreateCADEntity(brep, AbstractCADEntity::TypeBrep, nullptr);
}

// ---------------------------------------------------------------------------------
// Refusals
// ---------------------------------------------------------------------------------

// Every refusal with its message, before anything changes: no kit object or script
// value left behind, the input entity as it was.
TEST(ConvertToLineAndArcs, RefusesBadInputWithItsMessage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto lcsOf = [](const AllMemb& a, const AllMemb& b, const AllMemb& c) { return testvalues::Arr({a, b, c}); };
    // Lines in the world plane z = 4 along X, so that their lengths are exact.
    const Plane z4{{0.0, 0.0, 4.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}};
    const auto worldLine = [](double length) { return Chain{Segment({1.0, 2.0, 4.0}, {1.0 + length, 2.0, 4.0})}; };
    struct Row {
        const char* what;
        std::int32_t function;
        std::function<UnknownPTR<OVId>()> entity;
        double fitTolerance;
        AllMemb lcs;
        std::string outcome;
    };
    const auto curves = [](std::function<Chain()> chain, const Plane& plane) {
        return [chain, plane] { return CurvesEntity(ToWorld(chain(), plane)); };
    };
    const auto square = curves([] { return Polygon({{0, 1, 0}, {4, 1, 0}, {4, 5, 0}, {0, 5, 0}}); }, kTilted);
    const std::string badAxes = "service: Bad pair of X and Y axes given [sarnet]";
    std::vector<Row> rows = {
        {"lcs that is no array, before the entity is looked up", kPlain, BoxEntity, 0.1, Num(1),
         "error: Uninitialized MemberPTR"},
        {"parallel axes", kPlain, square, 0.1, lcsOf(Pt(0, 0, 0), Pt(1, 1, 0), Pt(-2, -2, 0)), badAxes},
        {"zero X axis", kRevolved, square, 0.1, lcsOf(Pt(0, 0, 0), Pt(0, 0, 0), Pt(0, 1, 0)), badAxes},
        {"zero Y axis", kPlain, square, 0.1, lcsOf(Pt(0, 0, 0), Pt(1, 0, 0), Pt(0, 0, 0)), badAxes},
        {"a coordinate that is no number", kPlain, square, 0.1, lcsOf(Pt(nan, 0, 0), Pt(1, 0, 0), Pt(0, 1, 0)),
         badAxes},
        {"bad axes are found before the entity", kPlain, BoxEntity, 0.1, lcsOf(Pt(0, 0, 0), Pt(1, 0, 0), Pt(2, 0, 0)),
         badAxes},
        {"a B-rep", kPlain, BoxEntity, 0.1, kTilted.Lcs(), "service: Not a curves array [sarnet]"},
        {"a B-rep, revolved", kRevolved, BoxEntity, 0.1, kTilted.Lcs(), "service: Not a curves array [sarnet]"},
        {"no entity", kPlain, [] { return UnknownPTR<OVId>(new OVId(987654321)); }, 0.1, kTilted.Lcs(),
         "service: Not a curves array [sarnet]"},
        {"one line exactly fitTolerance long", kPlain, curves([&] { return worldLine(0.25); }, kWorld), 0.25, z4.Lcs(),
         "service: Single short line smaller than fitTolerance is not allowed. [sarnet]"},
        {"one line exactly fitTolerance long, revolved", kRevolved, curves([&] { return worldLine(0.25); }, kWorld),
         0.25, z4.Lcs(), "service: Single short line smaller than fitTolerance is not allowed. [sarnet]"},
        {"one line shorter than fitTolerance, in a plane it does not lie in", kPlain,
         curves([&] { return worldLine(0.1); }, kWorld), 0.25, kUpright.Lcs(),
         "service: Single short line smaller than fitTolerance is not allowed. [sarnet]"},
        {"an end 0.011 off the plane at fitTolerance 0.1", kPlain, curves([] { return LiftedU(0.011); }, kTilted), 0.1,
         kTilted.Lcs(), "service: Input curves are not in plane [sarnet]"},
        {"the same, revolved", kRevolved, curves([] { return LiftedU(-0.011); }, kTilted), 0.1, kTilted.Lcs(),
         "service: Input curves are not in plane [sarnet]"},
        {"a chain in another plane", kPlain, square, 0.1, kUpright.Lcs(),
         "service: Input curves are not in plane [sarnet]"},
        {"a half circle that leaves the plane between ends in it", kPlain, curves(UprightHalfCircle, kWorld), 0.01,
         kWorld.Lcs(), "service: Input curves are not in plane [sarnet]"},
        {"the same, revolved", kRevolved, curves(UprightHalfCircle, kWorld), 0.01, kWorld.Lcs(),
         "service: Input curves are not in plane [sarnet]"},
        {"revolved: a profile below the axis", kRevolved,
         curves(
             [] {
                 return Polygon({{0, -5, 0}, {4, -5, 0}, {4, -1, 0}, {0, -1, 0}});
             },
             kTilted),
         0.01, kTilted.Lcs(), "service: Revolved profile reaches below the X axis of the plane [sarnet]"},
        {"revolved: a circle across the axis", kRevolved, curves([] { return Chain{Arc(1, 0.5, 2, 0, 360)}; }, kTilted),
         0.01, kTilted.Lcs(), "service: Revolved profile reaches below the X axis of the plane [sarnet]"},
        {"revolved: an open chain that dips 1e-6 below the axis", kRevolved,
         curves(
             [] {
                 return Chain{Segment(0, 0, 2, -1e-6), Segment(2, -1e-6, 4, 3)};
             },
             kWorld),
         0.01, kWorld.Lcs(), "service: Revolved profile reaches below the X axis of the plane [sarnet]"},
        {"a lone B-spline of no length", kPlain, curves([] { return Chain{PointSpline(2, 3)}; }, kTilted), 0.01,
         kTilted.Lcs(), "service: Input curves have no length [sarnet]"},
        {"the same, revolved", kRevolved, curves([] { return Chain{PointSpline(2, 3)}; }, kTilted), 0.01, kTilted.Lcs(),
         "service: Input curves have no length [sarnet]"},
        {"two B-splines of no length", kPlain,
         curves(
             [] {
                 return Chain{PointSpline(2, 3), PointSpline(2, 3)};
             },
             kTilted),
         0.01, kTilted.Lcs(), "service: Input curves have no length [sarnet]"},
        {"fitTolerance 0", kPlain, square, 0.0, kTilted.Lcs(),
         "service: fitTolerance must be a positive number [sarnet]"},
        {"negative fitTolerance", kRevolved, square, -0.1, kTilted.Lcs(),
         "service: fitTolerance must be a positive number [sarnet]"},
        {"fitTolerance NaN", kPlain, square, nan, kTilted.Lcs(),
         "service: fitTolerance must be a positive number [sarnet]"},
        {"infinite fitTolerance", kPlain, square, std::numeric_limits<double>::infinity(), kTilted.Lcs(),
         "service: fitTolerance must be a positive number [sarnet]"},
    };
    // Below a 1e-12 part of the chain's size (the square reaches 5 in its plane) no
    // fit can be shown to hold: refused at once, whatever else the chain is.
    const std::string tooSmall =
        "service: fitTolerance is below what double precision resolves at the size of the curves [sarnet]";
    for (const double tolerance : {4.9e-324, 1e-320, 1e-300, 1e-15, 4.9e-12}) {
        rows.push_back({"a fitTolerance far below the resolution", kPlain, square, tolerance, kTilted.Lcs(), tooSmall});
        rows.push_back({"the same, revolved", kRevolved, square, tolerance, kTilted.Lcs(), tooSmall});
    }
    rows.push_back({"a fitTolerance below the resolution of a chain far from the origin", kPlain,
                    curves(
                        [] {
                            return Polygon({{1e6, 1, 0}, {1e6 + 4, 1, 0}, {1e6 + 4, 5, 0}, {1e6, 5, 0}});
                        },
                        kTilted),
                    1e-7, kTilted.Lcs(), tooSmall});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what + std::string(" at ") + std::to_string(row.fitTolerance));
        const UnknownPTR<OVId> entity = row.entity();
        const IwTA<IwCurve*>* before = CurvesOf(entity);
        std::vector<const IwCurve*> curvesBefore;
        std::vector<Polyline> samplesBefore;
        if (before != nullptr) {
            curvesBefore.assign(before->GetData(), before->GetData() + before->GetSize());
            samplesBefore = SampleAll(*before, 0.05);
        }
        const std::size_t entities = CADEntity::Count();
        const std::size_t kitBefore = Kit().GetLiveObjectCount();
        const std::int64_t valuesBefore = Unknown::LiveObjects();

        EXPECT_EQ(Outcome(row.function, Args(AllMemb(entity), row.fitTolerance, row.lcs, {})), row.outcome);

        EXPECT_EQ(Kit().GetLiveObjectCount(), kitBefore);
        EXPECT_EQ(Unknown::LiveObjects(), valuesBefore);
        EXPECT_EQ(CADEntity::Count(), entities);
        if (before != nullptr) {
            ASSERT_EQ(CurvesOf(entity), before);
            EXPECT_EQ(std::vector<const IwCurve*>(before->GetData(), before->GetData() + before->GetSize()),
                      curvesBefore);
            EXPECT_EQ(linearctest::TwoSidedDeviation(samplesBefore, SampleAll(*before, 0.05), 0.1), 0.0);
        }
    }
}

// ---------------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------------

// Only one straight line not longer than fitTolerance is refused: a line just
// longer, two short lines and one short arc are converted.
TEST(ConvertToLineAndArcs, OnlyASingleShortLineIsRefused) {
    const double tol = 0.25;
    struct Row {
        const char* what;
        std::function<Chain()> chain;
        std::int32_t function;
        int lines;
        int arcs;
    };
    const std::vector<Row> rows = {
        {"one line slightly longer than fitTolerance", [&] { return Chain{Segment(1, 2, 1 + tol * 1.001, 2)}; }, kPlain,
         1, 0},
        {"the same, revolved", [&] { return Chain{Segment(1, 2, 1 + tol * 1.001, 2)}; }, kRevolved, 1, 0},
        {"two short lines in a row",
         [&] {
             return Chain{Segment(1, 2, 1 + 0.6 * tol, 2), Segment(1 + 0.6 * tol, 2, 1 + 1.2 * tol, 2)};
         },
         kPlain, 1, 0},
        {"two short lines shorter than fitTolerance together",
         [&] {
             return Chain{Segment(1, 2, 1 + 0.3 * tol, 2), Segment(1 + 0.3 * tol, 2, 1 + 0.3 * tol, 2.1)};
         },
         kPlain, 1, 0},
        {"one short arc", [&] { return Chain{Arc(0, 0, 0.1, 0, 120)}; }, kPlain, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Conversion c = Convert(row.chain(), kTilted, tol, row.function);
        EXPECT_EQ(c.Lines(), row.lines) << c.Summary();
        EXPECT_EQ(c.Arcs(), row.arcs) << c.Summary();
    }
}

// Chains of every kind become lines and arcs within the tolerance, in either
// variant, with about as few primitives as the shape needs.
TEST(ConvertToLineAndArcs, ConvertsChainsToLinesAndArcsWithinTolerance) {
    struct Row {
        const char* what;
        std::function<Chain()> chain;
        double fitTolerance;
        std::int32_t function;
        int minLines, maxLines;
        int minArcs, maxArcs;
    };
    const std::vector<Row> rows = {
        {"turned profile: fillet and chamfer sharpened, arc kept", TurnedProfile, 0.05, kPlain, 5, 5, 1, 1},
        {"turned profile, revolved", TurnedProfile, 0.05, kRevolved, 5, 5, 1, 1},
        // A full circle is no arc of the kit's: an arc of nearly a turn and a chord.
        {"closed 500-chord polyline of a circle", [] { return CirclePolyline(0, 20, 10, 500); }, 0.01, kPlain, 0, 1, 1,
         3},
        {"the same, revolved", [] { return CirclePolyline(0, 20, 10, 500); }, 0.01, kRevolved, 0, 1, 1, 3},
        {"open 200-chord polyline of a half circle", [] { return CirclePolyline(0, 0, 10, 200, 0, 180); }, 0.01, kPlain,
         0, 0, 1, 2},
        {"closed chain of four quarter circles",
         [] {
             return Chain{Arc(0, 9, 5, 0, 90), Arc(0, 9, 5, 90, 180), Arc(0, 9, 5, 180, 270), Arc(0, 9, 5, 270, 360)};
         },
         0.01, kPlain, 0, 0, 2, 2},
        {"smooth B-spline wave", Wave, 0.01, kPlain, 0, 30, 1, 30},
        {"the wave, revolved", Wave, 0.01, kRevolved, 0, 30, 1, 30},
        {"square",
         [] {
             return Polygon({{0, 1, 0}, {4, 1, 0}, {4, 5, 0}, {0, 5, 0}});
         },
         0.1, kPlain, 4, 4, 0, 0},
        {"a corner 0.009 off the plane at fitTolerance 0.1", [] { return LiftedU(0.009); }, 0.1, kPlain, 3, 3, 0, 0},
        {"the same, revolved", [] { return LiftedU(-0.009); }, 0.1, kRevolved, 3, 3, 0, 0},
    };
    for (const Row& row : rows) {
        for (const Plane* plane : {&kTilted, &kUpright}) {
            SCOPED_TRACE(std::string(row.what) + (plane == &kTilted ? ", tilted plane" : ", upright plane"));
            const Conversion c = Convert(row.chain(), *plane, row.fitTolerance, row.function);
            EXPECT_GE(c.Lines(), row.minLines) << c.Summary();
            EXPECT_LE(c.Lines(), row.maxLines) << c.Summary();
            EXPECT_GE(c.Arcs(), row.minArcs) << c.Summary();
            EXPECT_LE(c.Arcs(), row.maxArcs) << c.Summary();
        }
    }
}

// The fillet pass sharpens the corner across the seam only when the chain counts
// as closed: for the revolved variant always, for the plain one only when the last
// curve ends within the modelling tolerance of where the first begins.
TEST(ConvertToLineAndArcs, ClosedWhenRevolvedOrWhenTheEndsMeet) {
    const double tol = 0.05;
    const IwVector3d seamCorner(1.0, 1.0, 0.0);  // the sharp corner of the lower left fillet
    const double modelling = Utilities::GetModelingBrepTolerance(kQueryModelingTolerance);
    struct Row {
        const char* what;
        double gap;
        std::int32_t function;
        bool sharpSeam;
    };
    const std::vector<Row> rows = {
        {"ends meet", 0.0, kPlain, true},
        {"ends apart by half the modelling tolerance", 0.5 * modelling, kPlain, true},
        {"ends apart by twice the modelling tolerance", 2.0 * modelling, kPlain, false},
        {"ends apart by 0.01", 0.01, kPlain, false},
        {"ends apart by 0.01, revolved", 0.01, kRevolved, true},
        {"ends meet, revolved", 0.0, kRevolved, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Conversion c = Convert(FilletedRectangle(1, 1, 20, 10, 0.02, row.gap), kTilted, tol, row.function);
        EXPECT_EQ(HasEndAt(c, seamCorner), row.sharpSeam) << c.Summary();
        // The other three corners are sharpened in every case.
        for (const IwVector3d& corner : {IwVector3d(21, 1, 0), IwVector3d(21, 11, 0), IwVector3d(1, 11, 0)})
            EXPECT_TRUE(HasEndAt(c, corner)) << c.Summary();
        if (row.sharpSeam) {
            EXPECT_EQ(c.pieces.size(), 4u) << c.Summary();
        }
    }
}

// Arcs keep to the radius bounds; without bounds the input's own arc is found.
TEST(ConvertToLineAndArcs, ArcsKeepToTheRadiusBounds) {
    const double tol = 0.01;
    const auto chain = [] {
        return Chain{Segment(-10, 1, 0, 1), Arc(0, 5.9, 4.9, 270, 360), Segment(4.9, 5.9, 4.9, 15)};
    };
    struct Row {
        const char* what;
        double minRadius;
        double maxRadius;
        bool exactArc;  // the input's arc of radius 4.9 comes back whole
    };
    const std::vector<Row> rows = {
        {"no bounds", 0.0, 0.0, true},
        {"bounds that admit 4.9", 4.8, 5.0, true},
        {"negative bounds are not applied", -1.0, -1.0, true},
        {"minimum radius 5", 5.0, 0.0, false},
        {"maximum radius 4.8", 0.0, 4.8, false},
    };
    for (const std::int32_t function : {kPlain, kRevolved}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (function == kRevolved ? ", revolved" : ""));
            const Conversion c = Convert(chain(), kTilted, tol, function, {0, row.minRadius, row.maxRadius});
            bool exact = false;
            for (const Piece& p : c.pieces) {
                if (!p.arc) continue;
                if (row.minRadius > 0.0) {
                    EXPECT_GE(p.radius, row.minRadius) << c.Summary();
                }
                if (row.maxRadius > 0.0) {
                    EXPECT_LE(p.radius, row.maxRadius) << c.Summary();
                }
                exact = exact ||
                        (std::fabs(p.radius - 4.9) <= kExact && (p.start - IwVector3d(0, 1, 0)).Length() <= kExact &&
                         (p.end - IwVector3d(4.9, 5.9, 0)).Length() <= kExact);
            }
            EXPECT_EQ(exact, row.exactArc) << c.Summary();
            if (row.exactArc) {
                EXPECT_EQ(c.pieces.size(), 3u) << c.Summary();
            }
        }
    }
}

// A chain that comes down to the axis: the plain variant may fit arcs that dip below
// the local X axis within the tolerance, the revolved variant keeps y >= 0.
TEST(ConvertToLineAndArcs, RevolvedKeepsTheProfileAboveTheAxis) {
    const double tol = 0.01;
    // Chords of a circle that reaches 0.004 below the axis; the lowest chord ends
    // 3 degrees either side of the bottom, above the axis (every vertex y >= 0).
    const auto chain = [] { return CirclePolyline(0, 4.996, 5, 20, 213, 120); };
    const Chain probe = chain();
    IwVector3d lowest;
    double lowestY = 1e300;
    for (IwCurve* curve : probe) {
        IwVector3d start, end;
        curve->GetEnds(start, end);
        lowestY = std::min({lowestY, start.y(), end.y()});
        delete curve;
    }
    ASSERT_GT(lowestY, 0.0);

    const auto lowestOf = [](const Conversion& c) {
        double y = 1e300;
        for (const Piece& p : c.pieces) y = std::min(y, p.minY);
        return y;
    };
    const Conversion plain = Convert(chain(), kTilted, tol, kPlain);
    EXPECT_LT(lowestOf(plain), -0.002) << plain.Summary();
    const Conversion revolved = Convert(chain(), kTilted, tol, kRevolved);
    EXPECT_GE(lowestOf(revolved), -1e-9) << revolved.Summary();
    EXPECT_GE(revolved.Arcs(), 1) << revolved.Summary();
}

// KeepId false: a new entity, the input unchanged; true: the input's id holds the
// new curves and the old ones are gone (Convert checks the kit's count).
TEST(ConvertToLineAndArcs, KeepIdGivesTheInputsIdToTheNewCurves) {
    for (const int keepId : {0, 1}) {
        SCOPED_TRACE(keepId ? "keepId" : "new entity");
        const UnknownPTR<OVId> input = CurvesEntity(ToWorld(CirclePolyline(0, 20, 10, 60), kTilted));
        const IwTA<IwCurve*>* array = CurvesOf(input);
        const std::vector<Polyline> before = SampleAll(*array, 0.01);
        std::vector<AllMemb> args = Args(AllMemb(input), 0.05, kTilted.Lcs(), {keepId, 0.0, 0.0});
        const AllMemb answer = DispatchServiceFunction(nullptr, kPlain, args);
        AId* id = static_cast<Members*>(answer)->GetAsAId(false);
        const IwTA<IwCurve*>* converted = CurvesOf(id->GetId());
        ASSERT_NE(converted, nullptr);
        EXPECT_LT(converted->GetSize(), 60u);
        if (keepId) {
            EXPECT_EQ(NumberOf(id->GetId()), NumberOf(input));
            EXPECT_EQ(CurvesOf(input), converted);
        } else {
            EXPECT_NE(NumberOf(id->GetId()), NumberOf(input));
            ASSERT_EQ(CurvesOf(input), array);
            EXPECT_EQ(array->GetSize(), 60u);
            EXPECT_EQ(linearctest::TwoSidedDeviation(before, SampleAll(*array, 0.01), 0.1), 0.0);
        }
        EXPECT_LE(linearctest::TwoSidedDeviation(before, SampleAll(*converted, 0.01), 0.1),
                  0.05 * (1.0 + kDeviationSlack));
    }
    // Through the checks of Convert: the counts of entities and kit objects.
    for (const int keepId : {0, 1}) {
        SCOPED_TRACE(keepId ? "keepId, counted" : "new entity, counted");
        Convert(CirclePolyline(0, 20, 10, 60), kTilted, 0.05, kRevolved, {keepId, 0.0, 0.0});
    }
}

// ---------------------------------------------------------------------------------
// The pieces of the handler
// ---------------------------------------------------------------------------------

struct OwnedChain {
    explicit OwnedChain(const Chain& curves) {
        for (IwCurve* curve : curves) array.Add(curve);
    }
    ~OwnedChain() {
        for (ULONG i = 0; i < array.GetSize(); ++i) delete array[i];
    }
    IwTA<IwCurve*> array;
};

TEST(ConvertToLineAndArcs, ChainTestsCompareEndsWithinTheTolerance) {
    struct Row {
        const char* what;
        std::function<Chain()> chain;
        double tolerance;
        bool closed;
        bool connected;
    };
    const std::vector<Row> rows = {
        {"empty", [] { return Chain{}; }, 0.0, true, true},
        {"closed square",
         [] {
             return Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
         },
         0.0, true, true},
        {"one open line", [] { return Chain{Segment(0, 0, 1, 0)}; }, 0.5, false, true},
        {"one full circle", [] { return Chain{Arc(0, 0, 1, 0, 360)}; }, 1e-9, true, true},
        {"open L",
         [] {
             return Chain{Segment(0, 0, 1, 0), Segment(1, 0, 1, 1)};
         },
         1e-3, false, true},
        {"closing gap 0.01, tolerance 0.01",
         [] {
             return Chain{Segment(0, 0, 1, 0), Segment(1, 0, 0, 0.01)};
         },
         0.01, true, true},
        {"closing gap 0.01, tolerance 0.009",
         [] {
             return Chain{Segment(0, 0, 1, 0), Segment(1, 0, 0, 0.01)};
         },
         0.009, false, true},
        {"inner gap 0.1",
         [] {
             return Chain{Segment(0, 0, 1, 0), Segment(1, 0.1, 0, 0)};
         },
         0.05, true, false},
        {"inner gap in 3D",
         [] {
             return Chain{Segment(0, 0, 1, 0), Segment({1, 0, 0.1}, {0, 0, 0})};
         },
         0.05, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const OwnedChain chain(row.chain());
        EXPECT_EQ(IsChainClosed(chain.array, row.tolerance), row.closed);
        EXPECT_EQ(IsChainConnected(chain.array, row.tolerance), row.connected);
        const auto n = static_cast<std::uint32_t>(chain.array.GetSize());
        EXPECT_TRUE(ChainGapFree(chain.array, row.tolerance, n, n));      // from >= to
        EXPECT_TRUE(ChainGapFree(chain.array, row.tolerance, n + 1, n));  // from > to
    }
    // A null curve is a gap.
    IwTA<IwCurve*> withNull;
    withNull.Add(nullptr);
    EXPECT_FALSE(IsChainClosed(withNull, 1.0));
}

TEST(ConvertToLineAndArcs, SingleShortLineIsOneStraightCurveNoLongerThanTheTolerance) {
    struct Row {
        const char* what;
        std::function<Chain()> chain;
        bool shortLine;
    };
    const std::vector<Row> rows = {
        {"line of the tolerance's length", [] { return Chain{Segment(0, 0, 0.5, 0)}; }, true},
        {"shorter line", [] { return Chain{Segment(0, 0, 0.1, 0.1)}; }, true},
        {"longer line", [] { return Chain{Segment(0, 0, 0.5000001, 0)}; }, false},
        {"straight B-spline",
         [] {
             return Chain{Spline({{0, 0, 0}, {0.1, 0.05, 0}, {0.2, 0.1, 0}, {0.3, 0.15, 0}, {0.4, 0.2, 0}})};
         },
         true},
        {"short arc", [] { return Chain{Arc(0, 0, 0.1, 0, 90)}; }, false},
        {"two short lines",
         [] {
             return Chain{Segment(0, 0, 0.1, 0), Segment(0.1, 0, 0.2, 0)};
         },
         false},
        {"nothing", [] { return Chain{}; }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const OwnedChain chain(row.chain());
        EXPECT_EQ(IsSingleShortLine(chain.array, 0.5), row.shortLine);
    }
}

TEST(ConvertToLineAndArcs, AcceptanceCheckTestsArcRadiiAndTheHalfPlane) {
    struct Row {
        const char* what;
        std::function<Chain()> candidate;
        double minRadius;
        double maxRadius;
        bool revolved;
        bool accepted;
    };
    const auto arcAndLine = [] { return Chain{Segment(-1, 5, 0, 5), Arc(0, 0.1, 4.9, 90, 0)}; };
    const std::vector<Row> rows = {
        {"no bounds", arcAndLine, 0.0, 0.0, false, true},
        {"minimum 5 refuses radius 4.9", arcAndLine, 5.0, 0.0, false, false},
        {"minimum 4.9 admits radius 4.9", arcAndLine, 4.9, 0.0, false, true},
        {"maximum 4.8 refuses radius 4.9", arcAndLine, 0.0, 4.8, false, false},
        {"maximum 5 admits radius 4.9", arcAndLine, 0.0, 5.0, false, true},
        {"lines have no radius", [] { return Chain{Segment(0, 1, 100, 1)}; }, 5.0, 4.0, false, true},
        {"revolved: above the axis", arcAndLine, 0.0, 0.0, true, true},
        {"revolved: an arc reaching 1e-6 below the axis", [] { return Chain{Arc(0, 4.9 - 1e-6, 4.9, 180, 360)}; }, 0.0,
         0.0, true, false},
        {"revolved: a line touching the axis", [] { return Chain{Segment(0, 0, 5, 3)}; }, 0.0, 0.0, true, true},
        {"revolved: a line crossing the axis", [] { return Chain{Segment(0, -1e-6, 5, 3)}; }, 0.0, 0.0, true, false},
        {"plain: below the axis is fine", [] { return Chain{Segment(0, -5, 5, -3)}; }, 0.0, 0.0, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OwnedChain candidate(row.candidate());
        EXPECT_EQ(ArcAcceptanceCheck(candidate.array.GetData(), candidate.array.GetSize(), nullptr, 0, row.minRadius,
                                     row.maxRadius, row.revolved),
                  row.accepted);
    }
}

}  // namespace
