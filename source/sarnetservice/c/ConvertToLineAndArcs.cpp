// "ZOKH_ConvertToLineAndArcs" and "ZOKH_ConvertToLineAndArcsRevolved": a planar chain
// of curves replaced by line segments and circular arcs within the fit tolerance,
// worked out in the chain's local frame by the small fillet remover and the circular
// arcs approximator.
#include "ConvertToLineAndArcs.h"

#include <cmath>
#include <memory>

#include "AId.h"
#include "CADEntity.h"
#include "CircularArcsApproximator.h"
#include "CopyTransformedCurves.h"
#include "CurveArrayOfEntity.h"
#include "CurveConstants.h"
#include "CurvesInUpperHalfPlane.h"
#include "DeleteCurves.h"
#include "IwAxis2Placement.h"
#include "IwCircle.h"
#include "MemberPTR.h"
#include "MinFitTolerance.h"
#include "Punkt.h"
#include "ReplacementValidator.h"
#include "SarnetError.h"
#include "SarnetHandlers.h"
#include "SmallFilletRemover.h"
#include "Utilities.h"
#include "Vantor.h"
#include "VantorConstants.h"

namespace Orvant {
namespace {

// The ends of `curve`; false for a null curve or one whose ends the kit cannot give.
bool EndsOf(const IwCurve* curve, IwVector3d& start, IwVector3d& end) {
    return curve != nullptr && curve->GetEnds(start, end) == IW_SUCCESS;
}

// A working curve array of the handler: the array object in its unique owner, its
// curves watched by a DeleteCurves guard. On the way out the guard deletes the curves
// first, then the owner the array (members are destroyed in reverse order).
class WorkingCurves {
  public:
    explicit WorkingCurves(IwTA<IwCurve*>* curves) : m_array(curves), m_guard(curves) {}
    IwTA<IwCurve*>& operator*() const { return *m_array; }

  private:
    std::unique_ptr<IwTA<IwCurve*>> m_array;
    DeleteCurves m_guard;
};

// A new, empty curve array in the host's global kit context.
IwTA<IwCurve*>* NewCurveArray() { return new (Utilities::m_globalContext) IwTA<IwCurve*>(Utilities::m_globalContext); }

const char* const kToleranceTooSmallMessage =
    "fitTolerance is below what double precision resolves at the size of the curves";

}  // namespace

bool ArcAcceptanceCheck(IwCurve** replacement, unsigned long replacementCount, IwBSplineCurve** /*replaced*/,
                        unsigned long /*replacedCount*/, double minRadius, double maxRadius, bool revolved) {
    for (unsigned long i = 0; i < replacementCount; ++i) {
        const auto* arc = dynamic_cast<const IwCircle*>(replacement[i]);
        if (arc == nullptr) continue;
        const double radius = arc->GetRadius();
        if (minRadius > 0.0 && radius < minRadius) return false;
        if (maxRadius > 0.0 && radius > maxRadius) return false;
    }
    if (revolved) return CurvesInUpperHalfPlane(replacement, replacementCount);
    return true;
}

bool IsSingleShortLine(const IwTA<IwCurve*>& curves, double fitTolerance) {
    if (curves.GetSize() != 1) return false;
    const IwCurve* curve = curves[0];
    if (!Utilities::CurveIsLine(curve, 0.0)) return false;
    IwVector3d start;
    IwVector3d end;
    if (!EndsOf(curve, start, end)) return false;
    return (end - start).Length() <= fitTolerance;
}

bool ChainGapFree(const IwTA<IwCurve*>& curves, double tolerance, std::uint32_t from, std::uint32_t to) {
    const ULONG n = curves.GetSize();
    for (std::uint32_t i = from; i < to; ++i) {
        IwVector3d ignored;
        IwVector3d end;
        IwVector3d start;
        if (!EndsOf(curves[i % n], ignored, end) || !EndsOf(curves[(i + 1) % n], start, ignored)) return false;
        if (!((end - start).Length() <= tolerance)) return false;
    }
    return true;
}

bool IsChainClosed(const IwTA<IwCurve*>& curves, double tolerance) {
    const ULONG n = curves.GetSize();
    if (n == 0) return true;
    return ChainGapFree(curves, tolerance, static_cast<std::uint32_t>(n - 1), static_cast<std::uint32_t>(n));
}

bool IsChainConnected(const IwTA<IwCurve*>& curves, double tolerance) {
    const ULONG n = curves.GetSize();
    if (n == 0) return true;
    return ChainGapFree(curves, tolerance, 0, static_cast<std::uint32_t>(n - 1));
}

void ConvertToLineAndArcsZOKH(AllMemb& result, UnknownPTR<OVId> curves, double fitTolerance, MemberPTR<ArrayMem> lcs,
                              bool keepId, bool revolved, double minRadius, double maxRadius) {
    // Offset, XVec and YVec; an lcs that holds no array throws the handle's text here.
    double frameVectors[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) frameVectors[i][j] = (*lcs->GetMember(i)->GetAsPoint(false))[j];
    const IwVector3d offset(frameVectors[0][0], frameVectors[0][1], frameVectors[0][2]);
    const IwVector3d xVec(frameVectors[1][0], frameVectors[1][1], frameVectors[1][2]);
    const IwVector3d yVec(frameVectors[2][0], frameVectors[2][1], frameVectors[2][2]);

    // The local frame carries the chain's plane coordinates into the world; its
    // inverse carries the chain into the plane, where it must lie at z = 0.
    IwAxis2Placement frame;
    if (frame.SetCanonical(offset, xVec, yVec) != IW_SUCCESS) SARNET_FAIL("Bad pair of X and Y axes given");
    IwAxis2Placement inverse;
    frame.Invert(inverse);

    const IwTA<IwCurve*>& input = CurveArrayOfEntity(curves);

    if (IsSingleShortLine(input, fitTolerance))
        SARNET_FAIL("Single short line smaller than fitTolerance is not allowed.");
    // No fit is within a tolerance of 0 or less: the subdivision of a curve would
    // never end. A tolerance that is no number cannot be met either.
    if (!(fitTolerance > 0.0) || !std::isfinite(fitTolerance)) SARNET_FAIL(kFitToleranceNotPositive);

    // The entity's own curves stay as they are: all work is done on copies.
    const WorkingCurves localCopies(CopyTransformedCurves(Utilities::m_globalContext, input, inverse));
    // Below this floor no fit can be shown to hold: the subdivision of a curve would
    // run without end or exhaust memory.
    if (fitTolerance < MinFitTolerance(*localCopies)) SARNET_FAIL(kToleranceTooSmallMessage);
    // A revolution profile keeps y >= 0. Input below the axis cannot be met by any
    // fit the acceptance check admits, so it is refused rather than cut into
    // slivers that only the small-box rule would let through.
    if (revolved && !CurvesInUpperHalfPlane(const_cast<IwCurve**>((*localCopies).GetData()), (*localCopies).GetSize()))
        SARNET_FAIL("Revolved profile reaches below the X axis of the plane");
    const bool closed =
        revolved || IsChainClosed(*localCopies, Utilities::GetModelingBrepTolerance(kQueryModelingTolerance));
    const double epsilon = fitTolerance / kLineArcEpsilonDivisor;

    // Both passes see the bounds through these references at every call.
    const ReplacementValidator check = [&minRadius, &maxRadius, &revolved](
                                           IwCurve** replacement, unsigned long replacementCount,
                                           IwBSplineCurve** replaced, unsigned long replacedCount) {
        return ArcAcceptanceCheck(replacement, replacementCount, replaced, replacedCount, minRadius, maxRadius,
                                  revolved);
    };

    const WorkingCurves filletOutput(NewCurveArray());
    {
        SmallFilletRemover remover(Utilities::m_globalContext, fitTolerance);
        remover.SetValidator(check);
        remover.SetEpsilon(epsilon);
        const long status = remover.Run(*localCopies, *filletOutput, closed);
        if (status == kStatusNotInXYPlane) SARNET_FAIL("Input curves are not in plane");
        if (status != kStatusSuccess) SARNET_FAIL("Failed to remove small fillets from curves");
    }

    CircularArcsApproximator approximator(Utilities::m_globalContext, fitTolerance);
    approximator.SetValidator(check);
    approximator.SetEpsilon(epsilon);
    const WorkingCurves arcOutput(NewCurveArray());
    const long status = approximator.Run(*filletOutput, *arcOutput, closed);
    if (status == kStatusNotInXYPlane) SARNET_FAIL("Input curves are not in plane");
    if (status == kStatusToleranceTooSmall) SARNET_FAIL(kToleranceTooSmallMessage);
    if (status != kStatusSuccess) SARNET_FAIL("Failed to approximate curves array with lines and arcs");
    // Curves without length (points) leave no line or arc: an input of nothing else
    // has nothing to convert, and an empty array would lose it without a word.
    if ((*arcOutput).GetSize() == 0 && input.GetSize() > 0) SARNET_FAIL("Input curves have no length");

    IwTA<IwCurve*>* world = CopyTransformedCurves(Utilities::m_globalContext, *arcOutput, frame);

    // An empty handle makes a new entity; the input's id makes the host erase the old
    // curve array and give its id to the new curves.
    MemberPTR<AId> target;
    if (keepId) target = new AId(curves, "");
    const UnknownPTR<OVId> converted = Vantor::DoHandoverZOKH(target, world, AbstractCADEntity::TypeCurves, false);
    result = AllMemb(new AId(converted, ""));
}

}  // namespace Orvant
