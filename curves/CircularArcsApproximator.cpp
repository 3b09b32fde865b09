#include "CircularArcsApproximator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AppendControlPolygon.h"
#include "CurveConstants.h"
#include "FitArcThroughPoints.h"
#include "IwBSplineCurve.h"
#include "IwCircle.h"
#include "IwCurve.h"
#include "IwLine.h"
#include "NLib.h"
#include "SplitAtKnots.h"

namespace Orvant {

namespace {

// Deletes every curve of a working array and empties it.
template <class T>
void DeleteAll(IwTA<T*>& curves)
{
    for (ULONG i = 0; i < curves.GetSize(); ++i) delete curves[i];
    curves.RemoveAll();
}

IwVector3d InXYPlane(const IwVector3d& p)
{
    return IwVector3d(p.x(), p.y(), 0.0);
}

// The unit tangent of `curve` at t in the XY plane; (0, 0, 1) where it has none.
IwVector3d TangentInXYPlane(IwCurve* curve, double t)
{
    IwVector3d results[2];
    if (curve->Evaluate(t, 1, false, results, true) != kStatusSuccess) return IwVector3d(0.0, 0.0, 1.0);
    IwVector3d tangent(results[1].x(), results[1].y(), 0.0);
    const double squared = tangent.LengthSquared();
    if (squared < kZeroSquaredLength) return IwVector3d(0.0, 0.0, 1.0);
    if (std::fabs(squared - 1.0) > kZeroSquaredLength) tangent = tangent / std::sqrt(squared);
    return tangent;
}

}  // namespace

CircularArcsApproximator::CircularArcsApproximator(IwContext& context_, double tolerance_)
    : CurveApproximationAlgo(context_, tolerance_)
{
}

CircularArcsApproximator::~CircularArcsApproximator() = default;

long CircularArcsApproximator::Run(const IwTA<IwCurve*>& input, IwTA<IwCurve*>& output, bool closed)
{
    output.RemoveAll();
    for (ULONG i = 0; i < input.GetSize(); ++i) {
        if (!EndsInXYPlane(input[i])) return kStatusNotInXYPlane;
    }

    const long status = ApproximateChain(input, output);
    if (status != kStatusSuccess) return status;

    // The seam of a closed chain: the last and the first primitive as one.
    if (closed && output.GetSize() >= 2) {
        IwBSplineCurve* last = dynamic_cast<IwBSplineCurve*>(output.GetLast());
        IwBSplineCurve* first = dynamic_cast<IwBSplineCurve*>(output[0]);
        if (last != nullptr && first != nullptr) {
            IwBSplineCurve* seam[2] = {last, first};
            IwTA<IwCurve*> merged;
            if (FitLineOrArc(seam, 2, merged)) {
                output[0] = merged[0];
                output.RemoveAt(output.GetSize() - 1);
                delete last;
                delete first;
            }
        }
    }
    return kStatusSuccess;
}

long CircularArcsApproximator::ApproximateChain(const IwTA<IwCurve*>& input, IwTA<IwCurve*>& output)
{
    IwTA<IwBSplineCurve*> images;
    IwTA<IwBSplineCurve*> knotPieces;
    auto finish = [&](long status) {
        DeleteAll(images);
        DeleteAll(knotPieces);
        return status;
    };

    long status = ConvertToBSplines(input, images);
    if (status != kStatusSuccess) return finish(status);
    status = SplitAllAtKnots(images, knotPieces);
    if (status != kStatusSuccess) return finish(status);

    // One input curve is walked by its knot pieces, a chain by its curves.
    status = MergeRuns(input.GetSize() == 1 ? knotPieces : images, output, true);
    if (status != kStatusSuccess) return finish(status);

    ULONG previousCount = output.GetSize();
    for (int pass = 0; pass < kMaxFurtherPasses; ++pass) {
        IwTA<IwBSplineCurve*> previous;
        for (ULONG i = 0; i < output.GetSize(); ++i) {
            IwBSplineCurve* spline = dynamic_cast<IwBSplineCurve*>(output[i]);
            if (spline == nullptr) break;
            previous.Add(spline);
        }
        // Every primitive is a B-spline; should one not be, the result stands as it is.
        if (previous.GetSize() != output.GetSize()) break;
        output.RemoveAll();
        status = MergeRuns(previous, output, false);
        DeleteAll(previous);
        if (status != kStatusSuccess) return finish(status);
        if (output.GetSize() >= previousCount) break;
        previousCount = output.GetSize();
    }
    return finish(kStatusSuccess);
}

long CircularArcsApproximator::ConvertToBSplines(const IwTA<IwCurve*>& input, IwTA<IwBSplineCurve*>& out)
{
    out.RemoveAll();
    for (ULONG i = 0; i < input.GetSize(); ++i) {
        const IwExtent1d interval = input[i]->GetNaturalInterval();
        IwTA<double> parameters;
        parameters.Add(interval.GetMin());
        parameters.Add(interval.GetMax());
        double maxError = -1.0;
        IwBSplineCurve* image = nullptr;
        const long status = input[i]->ApproximateCurve(context, parameters, tolerance, maxError, image);
        if (status != kStatusSuccess) {
            delete image;
            return status;
        }
        if (image == nullptr) return kStatusFailure;
        if (out.Add(image) == IW_TA_FAILURE) {
            delete image;
            return IW_ERR_OUT_OF_MEMORY;
        }
    }
    return kStatusSuccess;
}

long CircularArcsApproximator::SplitAllAtKnots(const IwTA<IwBSplineCurve*>& in, IwTA<IwBSplineCurve*>& out)
{
    out.RemoveAll();
    for (ULONG i = 0; i < in.GetSize(); ++i) {
        const long status = SplitAtKnots(in[i], out);
        if (status != kStatusSuccess) return status;
    }
    return kStatusSuccess;
}

long CircularArcsApproximator::MergeRuns(const IwTA<IwBSplineCurve*>& pieces, IwTA<IwCurve*>& output,
                                         bool firstPass)
{
    const unsigned long n = pieces.GetSize();
    IwBSplineCurve** all = const_cast<IwBSplineCurve**>(pieces.GetData());
    unsigned long i = 0;
    while (i < n) {
        const unsigned long remaining = n - i;
        IwBSplineCurve** run = all + i;

        if (firstPass && !TryFit(run, 1)) {
            IwCurve* copy = nullptr;
            const long status = run[0]->Copy(context, copy);
            if (status != kStatusSuccess) return status;
            IwBSplineCurve* piece = dynamic_cast<IwBSplineCurve*>(copy);
            if (piece == nullptr) {
                delete copy;
                return kStatusFailure;
            }
            ApproximateBySubdivision(piece, output);
            delete piece;
            ++i;
            continue;
        }

        // Doubling, then halving between the longest run that fitted and the
        // shortest that did not.
        unsigned long good = 1;
        unsigned long bad = 0;
        unsigned long attempt = 0;
        do {
            attempt = std::min(2 * good, remaining);
            if (!TryFit(run, attempt)) {
                bad = attempt;
                break;
            }
            good = attempt;
        } while (attempt < remaining);
        if (bad != 0) {
            while (bad - good > 1) {
                const unsigned long mid = (good + bad) / 2;
                if (TryFit(run, mid))
                    good = mid;
                else
                    bad = mid;
            }
        }

        if (!FitLineOrArc(run, good, output)) AppendUnchangedCopies(run, good, output);
        i += good;
    }
    return kStatusSuccess;
}

bool CircularArcsApproximator::TryFit(IwBSplineCurve** run, unsigned long count)
{
    IwTA<IwCurve*> trial;
    const bool fits = FitLineOrArc(run, count, trial);
    DeleteAll(trial);
    return fits;
}

bool CircularArcsApproximator::FitLineOrArc(IwBSplineCurve** run, unsigned long count, IwTA<IwCurve*>& output)
{
    return FitLine(run, count, output) || FitArc(run, count, output);
}

bool CircularArcsApproximator::FitLine(IwBSplineCurve** run, unsigned long count, IwTA<IwCurve*>& output)
{
    if (count == 0) return false;
    IwTA<IwVector3d> points;
    for (unsigned long k = 0; k < count; ++k) {
        IwBSplineCurve* refined = CopyWithInsertedKnots(run[k], static_cast<int>(kLineFitKnotsPerSpan));
        AppendControlPolygon(refined != nullptr ? refined : run[k], points);
        delete refined;
    }
    if (points.GetSize() == 0) return false;

    const IwVector3d start = InXYPlane(points[0]);
    const IwVector3d end = InXYPlane(points.GetLast());

    IwExtent3d box;
    box.Init();
    for (ULONG k = 0; k < points.GetSize(); ++k) box.AddPoint3d(points[k]);
    const double largest = std::max({box.XLength(), box.YLength(), box.ZLength()});
    // A run inside a box smaller than the tolerance is its chord, whatever the
    // validator thinks; ends too close for a segment leave it to the other fits.
    if (largest < tolerance) return AppendLine(output, start, end);

    IwVector3d u = end - start;
    const double squared = u.LengthSquared();
    if (squared < kZeroSquaredLength)
        u = IwVector3d(1.0, 0.0, 0.0);
    else if (std::fabs(squared - 1.0) > kZeroSquaredLength)
        u = u / std::sqrt(squared);

    const double chord = (end - start).Length();
    for (ULONG k = 0; k < points.GetSize(); ++k) {
        const IwVector3d d = points[k] - start;
        const double along = d.Dot(u);
        const double across = u.Cross(d).z();
        if (across < -tolerance || across > tolerance || along < -tolerance || along > chord + tolerance)
            return false;
    }

    IwLine* line = MakeLine(start, end);
    if (line == nullptr) return false;
    IwCurve* segment[1] = {line};
    if (!Validate(segment, 1, run, count) || output.Add(line) == IW_TA_FAILURE) {
        delete line;
        return false;
    }
    return true;
}

bool CircularArcsApproximator::FitArc(IwBSplineCurve** run, unsigned long count, IwTA<IwCurve*>& output)
{
    if (!allowArcs || count == 0) return false;

    IwVector3d s, ignored, e;
    if (run[0]->GetEnds(s, ignored) != kStatusSuccess || run[count - 1]->GetEnds(ignored, e) != kStatusSuccess)
        return false;

    // Try A: the middle of the first piece.
    IwVector3d m;
    if (run[0]->EvaluatePoint(run[0]->GetNaturalInterval().GetMid(), m) == kStatusSuccess &&
        FitArcThrough3Points(s, m, e, run, count, output))
        return true;
    if (count == 1) return false;

    // Try B: the start of the middle piece.
    if (run[count / 2]->GetEnds(m, ignored) == kStatusSuccess && FitArcThrough3Points(s, m, e, run, count, output))
        return true;

    // Try C: the middle of the run by length.
    std::vector<double> lengths(count + 1, 0.0);
    for (unsigned long j = 0; j < count; ++j) {
        double length = 0.0;
        if (run[j]->ApproximateLength(run[j]->GetNaturalInterval(), kArcMiddleLengthPoints, length) !=
            kStatusSuccess)
            return false;
        lengths[j + 1] = lengths[j] + length;
    }
    const double half = lengths[count] * 0.5;
    unsigned long k = 0;
    while (k + 1 < count && half > lengths[k + 1]) ++k;
    const double span = lengths[k + 1] - lengths[k];
    const double fraction = span > 0.0 ? (half - lengths[k]) / span : 0.0;
    if (run[k]->EvaluatePoint(run[k]->GetNaturalInterval().Evaluate(fraction), m) != kStatusSuccess) return false;
    return FitArcThrough3Points(s, m, e, run, count, output);
}

bool CircularArcsApproximator::FitArcThrough3Points(IwVector3d p1, IwVector3d p2, IwVector3d p3,
                                                    IwBSplineCurve** run, unsigned long count,
                                                    IwTA<IwCurve*>& output)
{
    p1 = InXYPlane(p1);
    p2 = InXYPlane(p2);
    p3 = InXYPlane(p3);
    IwVector3d centre, xAxis, yAxis;
    IwExtent1d angles;
    double radius = 0.0;
    if (FitArcThroughPoints(p1, p2, p3, centre, xAxis, yAxis, angles, radius, 3, 0) != kStatusSuccess)
        return false;

    IwAxis2Placement placement;
    placement.SetCanonical(centre, xAxis, yAxis);  // the circle fit gives an orthonormal pair
    IwCircle* arc = MakeArc(placement, radius, angles.GetMin(), angles.GetMax());
    if (arc == nullptr) return false;

    IwCurve* candidate[1] = {arc};
    if (!IsAcceptableReplacement(run, count, candidate, 1) || output.Add(arc) == IW_TA_FAILURE) {
        delete arc;
        return false;
    }
    return true;
}

void CircularArcsApproximator::ApproximateBySubdivision(IwBSplineCurve* piece, IwTA<IwCurve*>& output)
{
    IwBSplineCurve* single[1] = {piece};
    if (FitLine(single, 1, output)) return;
    if (TryBiarc(piece, output)) return;

    // A piece inside a box smaller than the tolerance that still got no segment has
    // ends too close for one: it is a point, and halving it would never end. It is
    // kept as it is.
    IwTA<IwVector3d> polygon;
    AppendControlPolygon(piece, polygon);
    IwExtent3d box;
    box.Init();
    for (ULONG k = 0; k < polygon.GetSize(); ++k) box.AddPoint3d(polygon[k]);
    if (polygon.GetSize() > 0 && std::max({box.XLength(), box.YLength(), box.ZLength()}) < tolerance) {
        AppendUnchangedCopies(single, 1, output);
        return;
    }

    const IwExtent1d interval = piece->GetNaturalInterval();
    IwCurve* after = nullptr;
    if (piece->CreateBySplitCurve(context, interval.GetMid(), after) == kStatusSuccess) {
        IwBSplineCurve* second = dynamic_cast<IwBSplineCurve*>(after);
        ApproximateBySubdivision(piece, output);
        IwVector3d start, end;
        if (second != nullptr)
            ApproximateBySubdivision(second, output);
        else if (after->GetEnds(start, end) == kStatusSuccess)
            AppendLine(output, start, end);
        delete after;
        return;
    }
    delete after;

    // The piece cannot be halved: its chord, whatever the deviation; when even that
    // cannot be made, the piece itself.
    IwVector3d start, end;
    if (piece->GetEnds(start, end) == kStatusSuccess && AppendLine(output, start, end)) return;
    AppendUnchangedCopies(single, 1, output);
}

bool CircularArcsApproximator::TryBiarc(IwBSplineCurve* piece, IwTA<IwCurve*>& output)
{
    if (!allowArcs) return false;
    const std::pair<IwCurve*, IwCurve*> arcs = BuildBiarc(piece);
    if (arcs.first == nullptr || arcs.second == nullptr) return false;

    IwBSplineCurve* replaced[1] = {piece};
    IwCurve* replacement[2] = {arcs.first, arcs.second};
    if (!IsAcceptableReplacement(replaced, 1, replacement, 2) || !output.ReserveSpace(output.GetSize() + 2)) {
        delete arcs.first;
        delete arcs.second;
        return false;
    }
    output.Add(arcs.first);
    output.Add(arcs.second);
    return true;
}

std::pair<IwCurve*, IwCurve*> CircularArcsApproximator::BuildBiarc(IwBSplineCurve* piece)
{
    const std::pair<IwCurve*, IwCurve*> none(nullptr, nullptr);
    const IwExtent1d interval = piece->GetNaturalInterval();
    IwVector3d p0, p1;
    if (piece->GetEnds(p0, p1) != kStatusSuccess) return none;
    p0 = InXYPlane(p0);
    p1 = InXYPlane(p1);
    const IwVector3d t0 = TangentInXYPlane(piece, interval.GetMin());
    const IwVector3d t1 = TangentInXYPlane(piece, interval.GetMax());

    IwControlPoint controlPoints[kBiarcControlPointCount];
    int lastIndex = -1;
    if (N_FitArcToEndPtsAndTangents(p0, t0, p1, t1, controlPoints, lastIndex) != 0 ||
        lastIndex != kBiarcLastControlPointIndex)
        return none;

    static constexpr double kKnots[kBiarcLastKnotIndex + 1] = {0.0, 0.0, 0.0, 0.5, 0.5, 1.0, 1.0, 1.0};
    IwBSplineCurve* biarc = new (context)
        IwBSplineCurve(3, kBiarcLastControlPointIndex, kBiarcLastKnotIndex, kBiarcDegree, controlPoints, kKnots,
                       nullptr);
    IwCurve* secondHalf = nullptr;
    if (!biarc->IsValid() || biarc->CreateBySplitCurve(context, kBiarcJoinParameter, secondHalf) != kStatusSuccess) {
        delete biarc;
        delete secondHalf;
        return none;
    }

    IwCurve* halves[2] = {biarc, secondHalf};
    IwCurve* arcs[2] = {nullptr, nullptr};
    for (int h = 0; h < 2; ++h) {
        IwAxis2Placement placement;
        double radius = 0.0;
        double startDegrees = 0.0;
        double endDegrees = 0.0;
        if (halves[h] != nullptr &&
            halves[h]->IsArc(kBiarcArcTestSamples, tolerance, placement, radius, startDegrees, endDegrees))
            arcs[h] = MakeArc(placement, radius, startDegrees, endDegrees);
    }
    delete biarc;
    delete secondHalf;
    if (arcs[0] == nullptr || arcs[1] == nullptr) {
        delete arcs[0];
        delete arcs[1];
        return none;
    }
    return {arcs[0], arcs[1]};
}

void CircularArcsApproximator::AppendUnchangedCopies(IwBSplineCurve** run, unsigned long count,
                                                     IwTA<IwCurve*>& output)
{
    for (unsigned long k = 0; k < count; ++k) {
        IwCurve* copy = CopyCurve(run[k]);
        if (copy != nullptr && output.Add(copy) == IW_TA_FAILURE) delete copy;
    }
}

}  // namespace Orvant
