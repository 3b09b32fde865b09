// "ZOKH_GetRotationalContour" and "ZOKH_GetRotationalContourOfEnts": the outline of
// B-reps and curves revolved about an axis, as one closed contour of kit curves in a
// plane through the axis, or the report of a gap along the axis.
#include "GetRotationalContour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "AId.h"
#include "ArrayMem.h"
#include "CADEntity.h"
#include "CopyTransformedCurves.h"
#include "CorbelixConstants.h"
#include "CurveArrayOfEntity.h"
#include "DeleteCurves.h"
#include "Grundklasse.h"
#include "IwAxis2Placement.h"
#include "IwBSplineCurve.h"
#include "IwLine.h"
#include "MemberPTR.h"
#include "NLib.h"
#include "OVGrMesh.h"
#include "OVGrObject.h"
#include "OVZeichnung.h"
#include "Punkt.h"
#include "Real.h"
#include "RevolvedSolidCalculatorInterface.h"
#include "SarnetError.h"
#include "SarnetHandlers.h"
#include "String.h"
#include "Translate.h"
#include "Utilities.h"
#include "Vantor.h"
#include "VantorConstants.h"

namespace Orvant {
namespace {

double ModelingTolerance() { return Utilities::GetModelingBrepTolerance(kQueryModelingTolerance); }

// Appends `curve` to `curves`; the array owns it once this returns. Should the array
// fail to grow, the curve is deleted and std::bad_alloc thrown.
void Append(IwTA<IwCurve*>& curves, std::unique_ptr<IwCurve> curve) {
    if (curves.Add(curve.get()) == IW_TA_FAILURE) throw std::bad_alloc();
    curve.release();
}

// A line segment from `from` to `to` in the global context, or null when the kit
// makes none (the points coincide or are not finite).
std::unique_ptr<IwCurve> LineSegment(const IwVector3d& from, const IwVector3d& to) {
    IwLine* line = nullptr;
    if (IwLine::CreateLineSegment(Utilities::m_globalContext, 3, from, to, line, nullptr) != IW_SUCCESS) return nullptr;
    return std::unique_ptr<IwCurve>(line);
}

// A copy of `curve` in the global context.
std::unique_ptr<IwCurve> CopyOf(const IwCurve& curve) {
    IwCurve* copy = nullptr;
    if (curve.Copy(Utilities::m_globalContext, copy) != IW_SUCCESS || copy == nullptr) {
        delete copy;
        SARNET_FAIL("Cannot copy a contour curve");
    }
    return std::unique_ptr<IwCurve>(copy);
}

// Sets the drawing to take updates for one Update and puts its state back after it,
// also when an error passes.
class DrawingUpdates {
  public:
    DrawingUpdates() : m_drawing(Grundklasse::GetZeichnung()) { m_drawing->SetState(true); }
    DrawingUpdates(const DrawingUpdates&) = delete;
    DrawingUpdates& operator=(const DrawingUpdates&) = delete;
    ~DrawingUpdates() { m_drawing->SetState(false); }

  private:
    OVZeichnung* m_drawing;
};

// ---------------------------------------------------------------------------------
// Input measure: what the calculation will cost and how fine it can resolve, known
// before the calculator allocates anything.

// Passes everything on to the calculator and measures the input on its way: the
// largest coordinate magnitude and the extent along the axis of the points that the
// triangles and polylines use (the calculator's domain). Calls that the calculator
// refuses whole (an index outside its points, a negative count, a null array) are
// passed on unmeasured.
class MeasuredInput final : public RevolvedSolidCalculatorInterface {
  public:
    MeasuredInput(RevolvedSolidCalculatorInterface& calculator, const IwVector3d& origin, const IwVector3d& axis)
        : m_calculator(calculator), m_origin(origin), m_axis(axis) {}

    void AddTriangles(const double* xyz, int pointCount, const int* indexTriples, int triangleCount) override {
        const bool arrays = triangleCount == 0 || (xyz != nullptr && indexTriples != nullptr);
        if (pointCount >= 0 && triangleCount >= 0 && arrays) {
            const int* end = indexTriples + 3 * static_cast<std::size_t>(triangleCount);
            if (std::all_of(indexTriples, end, [pointCount](int i) { return i >= 0 && i < pointCount; }))
                for (const int* i = indexTriples; i != end; ++i) Measure(xyz + 3 * static_cast<std::size_t>(*i));
        }
        m_calculator.AddTriangles(xyz, pointCount, indexTriples, triangleCount);
    }
    void AddPolyline(const double* xyz, int pointCount) override {
        if (xyz != nullptr && pointCount >= 2)
            for (int i = 0; i < pointCount; ++i) Measure(xyz + 3 * static_cast<std::size_t>(i));
        m_calculator.AddPolyline(xyz, pointCount);
    }
    void SetAxis(double ox, double oy, double oz, double dx, double dy, double dz) override {
        m_calculator.SetAxis(ox, oy, oz, dx, dy, dz);
    }
    void SetStepSize(double step) override { m_calculator.SetStepSize(step); }
    void SetTolerance(double tolerance) override { m_calculator.SetTolerance(tolerance); }
    void SetMinStep(double minStep) override { m_calculator.SetMinStep(minStep); }
    void SetFillHoles(std::uint32_t flags) override { m_calculator.SetFillHoles(flags); }
    bool CalculatePolylines(PolylineResult* result) override { return m_calculator.CalculatePolylines(result); }
    bool CalculateCurves(CurveResult* minProfile, CurveResult* maxProfile) override {
        return m_calculator.CalculateCurves(minProfile, maxProfile);
    }
    void Reset() override { m_calculator.Reset(); }

    // The largest |coordinate| of the measured points and of the axis origin.
    double Magnitude() const {
        return std::max({m_magnitude, std::abs(m_origin.x()), std::abs(m_origin.y()), std::abs(m_origin.z())});
    }
    // The axial extent of the measured points; 0 before any (or with a non-finite one,
    // which the calculator refuses itself).
    double AxialLength() const { return m_finite && m_low <= m_high ? m_high - m_low : 0.0; }

  private:
    void Measure(const double* p) {
        const IwVector3d point(p[0], p[1], p[2]);
        const double axial = (point - m_origin).Dot(m_axis);
        if (!std::isfinite(axial)) {
            m_finite = false;
            return;
        }
        m_magnitude = std::max({m_magnitude, std::abs(p[0]), std::abs(p[1]), std::abs(p[2])});
        m_low = std::min(m_low, axial);
        m_high = std::max(m_high, axial);
    }

    RevolvedSolidCalculatorInterface& m_calculator;
    IwVector3d m_origin;
    IwVector3d m_axis;
    double m_magnitude = 0.0;
    double m_low = std::numeric_limits<double>::infinity();
    double m_high = -std::numeric_limits<double>::infinity();
    bool m_finite = true;
};

// Refuses, before the calculation, a fit tolerance finer than double precision
// resolves at the input's coordinates, and a step whose grid would take more than
// kContourMaxWorkingBytes. A step that is not positive and finite is left to the
// calculator, which refuses it.
void CheckResolution(const MeasuredInput& input, double stepSize, double fitTolerance) {
    // Each message fits the buffer: a few words and at most four numbers of %g's width.
    char message[320];
    const double finest = input.Magnitude() * kContourToleranceRelativeResolution;
    if (fitTolerance < finest) {
        std::snprintf(message, sizeof message,
                      "fitTolerance = %g is finer than double precision resolves at coordinates up to %g from the "
                      "origin; it must be at least %g",
                      fitTolerance, input.Magnitude(), finest);
        SARNET_FAIL(message);
    }
    if (!(stepSize > 0.0) || !std::isfinite(stepSize)) return;
    const double slices = std::floor(input.AxialLength() / stepSize) + 1.0;
    const double megabytes = slices * kContourBytesPerSlice / (1024.0 * 1024.0);
    const double allowed = kContourMaxWorkingBytes / (1024.0 * 1024.0);
    if (megabytes > allowed) {
        std::snprintf(message, sizeof message,
                      "stepSize = %g is too small: %.3g slices along the axis would need about %.0f MB, more than "
                      "the %.0f MB that a contour may use",
                      stepSize, slices, megabytes, allowed);
        SARNET_FAIL(message);
    }
}

// ---------------------------------------------------------------------------------
// Entity input: each entity's mesh or curves fed to the calculator.

enum class EntityInput {
    kNotRead,  // neither a B-rep nor a curve array
    kNone,     // read, but its reader delivered nothing
    kFed,      // its reader delivered input
};

EntityInput FeedEntity(const UnknownPTR<OVId>& id, RevolvedSolidCalculatorInterface* calculator, double fitTolerance) {
    const CADEntity* entity = CADEntity::GetFromId(id, false, true);
    // An id that names no entity is the script's mistake: say so rather than answer
    // VOID as if the entity had nothing to revolve.
    if (entity == nullptr) SARNET_FAIL("Entity not found");
    bool fed = false;
    switch (entity->GetEntityType()) {
        case AbstractCADEntity::TypeBrep:
            fed = AddEntityMeshToCalculator(id, calculator);
            break;
        case AbstractCADEntity::TypeCurves:
            fed = AddCurvesToCalculator(id, calculator, fitTolerance);
            break;
        default:
            return EntityInput::kNotRead;
    }
    return fed ? EntityInput::kFed : EntityInput::kNone;
}

// Feeds one entity id or an array of them. True when the calculation has input: the
// single entity, or at least one of the array's, delivered some.
bool FeedEntities(const AllMemb& entities, RevolvedSolidCalculatorInterface* calculator, double fitTolerance) {
    Members* value = entities.operator->();
    if (AId* single = value->GetAsAId(true))
        return FeedEntity(single->GetId(), calculator, fitTolerance) == EntityInput::kFed;
    ArrayMem* array = value->GetAsArray(false);
    bool delivered = false;
    for (std::int32_t i = 0; i < array->NofElements(); ++i) {
        const UnknownPTR<OVId> id = array->GetMember(i)->GetAsAId(false)->GetId();
        if (FeedEntity(id, calculator, fitTolerance) == EntityInput::kFed) delivered = true;
    }
    return delivered;
}

// ---------------------------------------------------------------------------------
// Profiles: the calculator's pieces turned into curves, holes on the axis filled.

// The first gap along the axis larger than the gap tolerance.
struct AxialGap {
    double start = 0.0;  // end of the piece before it
    double end = 0.0;    // start of the piece after it
};

// One fill mark per piece: the pieces to drop onto the axis.
std::vector<bool> FillMarks(const CurveResult& profile, std::int32_t fillHole) {
    const auto count = static_cast<std::size_t>(std::max(profile.pieceCount, 0));
    std::vector<bool> marks(count, false);
    if (fillHole == 0) return marks;
    std::int64_t first = -1;
    std::int64_t last = -1;
    for (std::size_t i = 0; i < count; ++i) {
        const double tol = ModelingTolerance();
        const double* r = profile.controls[i];
        if (r[0] <= tol && r[1] <= tol && r[2] <= tol && r[3] <= tol) {
            if (first < 0) first = static_cast<std::int64_t>(i);
            last = static_cast<std::int64_t>(i);
        }
    }
    if (first < 0) return marks;
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::int64_t>(i);
        const std::uint32_t bit = index < first ? kFillHoleStart : index > last ? kFillHoleEnd : kFillHoleInner;
        marks[i] = (static_cast<std::uint32_t>(fillHole) & bit) != 0;
    }
    return marks;
}

// The cubic Bezier curve of one piece over [a, b] with control values r: the graph of
// the piece's distance function in local coordinates (x along the axis, y the
// distance, z 0), over the parameter range [0, 1].
std::unique_ptr<IwCurve> PieceCurve(double a, double b, const double (&r)[4]) {
    IwControlPoint controlPoints[4];
    for (int j = 0; j < 4; ++j) controlPoints[j] = N_CPtFromWxWyWz(a + (j * (b - a)) / 3, r[j], 0.0, kContourNoWeight);
    static const double kBezierKnots[kPieceCurveLastKnot + 1] = {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0};
    return std::unique_ptr<IwCurve>(new (Utilities::m_globalContext) IwBSplineCurve(
        kPieceCurveDimension, kPieceCurveLastControlPoint, kPieceCurveLastKnot, kPieceCurveDegree, controlPoints,
        kBezierKnots, nullptr));
}

// Turns the pieces of `profile` into curves appended to `curves`, with a joining line
// segment before a piece whose interval does not meet the previous one and whose
// start lies farther than tol from the previous curve's end. False, with `gap` set,
// at the first axial gap larger than gapTolerance; the curves made until then stay in
// `curves` (whose guard frees them).
bool BuildProfile(const CurveResult& profile, const std::vector<bool>& fillMarks, double tol, double gapTolerance,
                  IwTA<IwCurve*>& curves, AxialGap& gap) {
    for (std::int32_t i = 0; i < profile.pieceCount; ++i) {
        const double a = profile.intervals[i][0];
        const double b = profile.intervals[i][1];
        const bool fill = fillMarks[static_cast<std::size_t>(i)];
        double r[4];
        for (int j = 0; j < 4; ++j) r[j] = fill ? 0.0 : profile.controls[i][j];
        std::unique_ptr<IwCurve> piece = PieceCurve(a, b, r);

        if (i > 0) {
            const double previousEnd = profile.intervals[i - 1][1];
            if (a != previousEnd) {
                const double g = a - previousEnd;
                if (g > gapTolerance) {
                    gap.start = previousEnd;
                    gap.end = a;
                    return false;
                }
                const IwVector3d from = GetCurveEndPoint(curves.GetLast(), true);
                const IwVector3d to = GetCurveEndPoint(piece.get(), false);
                if (from.DistanceBetween(to) > tol)
                    if (std::unique_ptr<IwCurve> join = LineSegment(from, to)) Append(curves, std::move(join));
            }
        }
        Append(curves, std::move(piece));
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Results.

// The one closed loop: the external profile from the axial start to the
// end, across at the end, the internal profile back, across at the start. Closing
// segments only where the profiles' ends lie farther than tol apart.
void MergeProfiles(const IwTA<IwCurve*>& external, const IwTA<IwCurve*>& internal, double tol, IwTA<IwCurve*>& merged) {
    for (ULONG i = 0; i < external.GetSize(); ++i) Append(merged, CopyOf(*external[i]));

    const IwVector3d externalEnd = GetCurveEndPoint(external.GetLast(), true);
    const IwVector3d internalEnd = GetCurveEndPoint(internal.GetLast(), true);
    if (externalEnd.DistanceBetween(internalEnd) > tol)
        if (std::unique_ptr<IwCurve> across = LineSegment(externalEnd, internalEnd)) Append(merged, std::move(across));

    for (ULONG i = internal.GetSize(); i-- > 0;) {
        std::unique_ptr<IwCurve> copy = CopyOf(*internal[i]);
        IwExtent1d interval = copy->GetNaturalInterval();
        copy->ReverseParameterization(interval, interval);
        Append(merged, std::move(copy));
    }

    const IwVector3d internalStart = GetCurveEndPoint(internal[0], false);
    const IwVector3d externalStart = GetCurveEndPoint(external[0], false);
    if (internalStart.DistanceBetween(externalStart) > tol)
        if (std::unique_ptr<IwCurve> across = LineSegment(internalStart, externalStart))
            Append(merged, std::move(across));
}

// The gap report: [message, position (world), size].
AllMemb GapReport(const IwAxis2Placement& frame, const AxialGap& gap, double gapTolerance) {
    const double size = gap.end - gap.start;
    const double middle = (gap.start + gap.end) / 2;
    const IwVector3d position = frame.GetOrigin() + frame.GetXAxis() * middle;
    const std::string message = FormatGapMessage(_Tr(kGapMessageTemplate), position, size, gapTolerance);

    const MemberPTR<ArrayMem> report(new ArrayMem(""));
    report->InsertMember(new String("", message));
    report->InsertMember(new Punkt(position.x(), position.y(), position.z()));
    report->InsertMember(new Real(size));
    return report;
}

// True when `pattern` holds exactly five conversions, each of a double
// (f, F, e, E, g, G, a, A with no length or with l), with no '*' width or precision;
// "%%" is text.
bool HasFiveDoubleConversions(const std::string& pattern) {
    int conversions = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        ++i;
        if (i < pattern.size() && pattern[i] == '%') continue;
        while (i < pattern.size() && std::string("-+ #0'").find(pattern[i]) != std::string::npos) ++i;
        while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') ++i;
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') ++i;
        }
        if (i < pattern.size() && pattern[i] == 'l') ++i;
        if (i >= pattern.size() || std::string("fFeEgGaA").find(pattern[i]) == std::string::npos) return false;
        ++conversions;
    }
    return conversions == 5;
}

}  // namespace

// ---------------------------------------------------------------------------------

IwVector3d GetCurveEndPoint(const IwCurve* curve, bool end) {
    IwVector3d start;
    IwVector3d finish;
    if (curve == nullptr || curve->GetEnds(start, finish, nullptr, nullptr) != IW_SUCCESS) return IwVector3d();
    return end ? finish : start;
}

std::string FormatGapMessage(const std::string& pattern, const IwVector3d& position, double gapSize,
                             double gapTolerance) {
    const std::string& usable = HasFiveDoubleConversions(pattern) ? pattern : std::string(kGapMessageTemplate);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int length =
        std::snprintf(nullptr, 0, usable.c_str(), position.x(), position.y(), position.z(), gapSize, gapTolerance);
    if (length <= 0) return std::string();
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), usable.c_str(), position.x(), position.y(), position.z(), gapSize,
                  gapTolerance);
#pragma GCC diagnostic pop
    return std::string(text.data(), static_cast<std::size_t>(length));
}

bool AddEntityMeshToCalculator(UnknownPTR<OVId> entity, RevolvedSolidCalculatorInterface* calculator) {
    const UnknownPTR<OVGrObject> graphic = entity->GetOVGrObject(false, false);
    if (!Grundklasse::GetZeichnung()->GetState()) {
        const DrawingUpdates updates;
        graphic->Update();
    } else {
        graphic->Update();
    }
    if (!graphic->HasData()) return false;

    for (OVGraphicPrimitive* primitive : graphic->GetGraphicInfo()->GetPrimitives()) {
        if (primitive == nullptr || primitive->GetType() != GraphicTypes::kMesh) continue;
        const auto* mesh = dynamic_cast<const OVGrMesh*>(primitive);
        if (mesh == nullptr) continue;
        std::vector<double> coordinates;
        std::vector<int> indices;
        const std::int32_t positionCount = mesh->GetNofPositions();
        coordinates.reserve(3 * static_cast<std::size_t>(std::max(positionCount, 0)));
        for (std::int32_t i = 0; i < positionCount; ++i)
            if (const double* xyz = mesh->GetPositionAt(i)) coordinates.insert(coordinates.end(), xyz, xyz + 3);
        std::int32_t cursor = 0;
        const std::int32_t faceCount = mesh->GetNumberOfFaces();
        for (std::int32_t f = 0; f < faceCount; ++f) {
            const std::int32_t* face = mesh->GetNextFace(cursor);
            if (face == nullptr) break;
            indices.insert(indices.end(), face + 1, face + 1 + face[0]);
        }
        if (!coordinates.empty() && !indices.empty())
            calculator->AddTriangles(coordinates.data(), static_cast<int>(coordinates.size() / 3), indices.data(),
                                     static_cast<int>(indices.size() / 3));
    }
    return true;
}

bool AddCurvesToCalculator(UnknownPTR<OVId> entity, RevolvedSolidCalculatorInterface* calculator, double fitTolerance) {
    const IwTA<IwCurve*>& curves = CurveArrayOfEntity(entity);

    bool fed = false;
    for (ULONG i = 0; i < curves.GetSize(); ++i) {
        const IwCurve* curve = curves[i];
        if (curve == nullptr) SARNET_FAIL("null curve");
        IwVector3d start;
        IwVector3d end;
        const bool line = curve->IsLine(kContourLineTestSamplesPerSpan, fitTolerance, start, end);
        const IwExtent1d interval = curve->GetNaturalInterval();
        IwTA<IwVector3d> points;
        const IwStatus status =
            curve->Tessellate(interval, fitTolerance, 0.0, line ? kContourMinPointsOfLine : kContourMinPointsOfCurve,
                              nullptr, &points, nullptr);
        if (status != IW_SUCCESS || points.GetSize() == 0) continue;
        std::vector<double> coordinates;
        coordinates.reserve(3 * static_cast<std::size_t>(points.GetSize()));
        for (ULONG k = 0; k < points.GetSize(); ++k)
            coordinates.insert(coordinates.end(), {points[k].x(), points[k].y(), points[k].z()});
        calculator->AddPolyline(coordinates.data(), static_cast<int>(points.GetSize()));
        fed = true;
    }
    return fed;
}

void GetRotationalContourZOKH(AllMemb& result, AllMemb entities, UnknownPTR<OVPoint3d> origin,
                              UnknownPTR<OVVector3d> direction, UnknownPTR<OVVector3d> secondVector, double stepSize,
                              double fitTolerance, double gapTolerance, std::int32_t fillHole) {
    result = AllMemb();
    if (!(fitTolerance > 0.0) || !std::isfinite(fitTolerance)) SARNET_FAIL(kFitToleranceNotPositive);

    // The contour frame: x along the axis, y away from it towards secondVector.
    const IwVector3d axisDirection(direction->GetX(), direction->GetY(), direction->GetZ());
    const IwVector3d planeVector(secondVector->GetX(), secondVector->GetY(), secondVector->GetZ());
    const IwVector3d axisOrigin(origin->GetX(), origin->GetY(), origin->GetZ());
    IwAxis2Placement frame;
    if (frame.SetCanonical(axisOrigin, axisDirection, planeVector) != IW_SUCCESS)
        SARNET_FAIL("Bad pair of X and Y axes given");

    const std::unique_ptr<RevolvedSolidCalculatorInterface> calculator(CreateRevolvedSolidCalculator());
    MeasuredInput input(*calculator, frame.GetOrigin(), frame.GetXAxis());
    if (!FeedEntities(entities, &input, fitTolerance)) return;  // VOID: nothing to revolve
    CheckResolution(input, stepSize, fitTolerance);

    const IwVector3d& frameOrigin = frame.GetOrigin();
    const IwVector3d& frameAxis = frame.GetXAxis();
    calculator->SetAxis(frameOrigin.x(), frameOrigin.y(), frameOrigin.z(), frameAxis.x(), frameAxis.y(), frameAxis.z());
    calculator->SetStepSize(stepSize);
    calculator->SetTolerance(fitTolerance);
    const double tol = ModelingTolerance();
    calculator->SetMinStep(kContourMinStepFactor * tol);
    const double gapToleranceInForce = std::max(kContourGapToleranceFactor * tol, gapTolerance);
    CurveResult internalProfile{};
    CurveResult externalProfile{};
    if (!calculator->CalculateCurves(&internalProfile, &externalProfile))
        SARNET_FAIL("RevolvedSolidCalculator returned error");

    IwTA<IwCurve*> internalCurves;
    IwTA<IwCurve*> externalCurves;
    const DeleteCurves internalGuard(&internalCurves);
    const DeleteCurves externalGuard(&externalCurves);
    AxialGap gap;
    if (!BuildProfile(internalProfile, FillMarks(internalProfile, fillHole), tol, gapToleranceInForce, internalCurves,
                      gap) ||
        !BuildProfile(externalProfile, FillMarks(externalProfile, 0), tol, gapToleranceInForce, externalCurves, gap)) {
        result = GapReport(frame, gap, gapToleranceInForce);
        return;
    }
    if (externalCurves.GetSize() == 0) SARNET_FAIL("No curves in external profile");
    if (internalCurves.GetSize() == 0) SARNET_FAIL("No curves in internal profile");

    IwTA<IwCurve*> merged;
    const DeleteCurves mergedGuard(&merged);
    MergeProfiles(externalCurves, internalCurves, tol, merged);

    IwTA<IwCurve*>* world = CopyTransformedCurves(Utilities::m_globalContext, merged, frame);
    const UnknownPTR<OVId> contour =
        Vantor::DoHandoverZOKH(MemberPTR<AId>(), world, AbstractCADEntity::TypeCurves, false);
    result = AllMemb(contour);
}

}  // namespace Orvant
