#include "CircularArcsApproximator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "AppendControlPolygon.h"
#include "CircularArcsApproximatorData.h"
#include "CurveConstants.h"
#include "DistanceToLineOrArc.h"
#include "FitArcThroughPoints.h"
#include "IwBSplineCurve.h"
#include "IwCircle.h"
#include "IwCurve.h"
#include "IwLine.h"
#include "MinFitTolerance.h"
#include "NLib.h"
#include "SplitAtKnots.h"

namespace Orvant {
namespace {

// Appends `more` to `stretch`, leaving out a curve that is already its last (the two
// arcs of a biarc stand for the same part).
void Extend(std::vector<IwBSplineCurve*>& stretch, const std::vector<IwBSplineCurve*>& more) {
    for (IwBSplineCurve* curve : more) {
        if (stretch.empty() || stretch.back() != curve) stretch.push_back(curve);
    }
}

}  // namespace

CircularArcsApproximator::CircularArcsApproximator(IwContext& context_, double tolerance_)
    : CurveApproximationAlgo(context_, tolerance_) {}

CircularArcsApproximator::~CircularArcsApproximator() = default;

long CircularArcsApproximator::Run(const IwTA<IwCurve*>& input, IwTA<IwCurve*>& output, bool closed) {
    output.RemoveAll();
    for (ULONG i = 0; i < input.GetSize(); ++i) {
        if (!CurveInXYPlane(input[i])) return kStatusNotInXYPlane;
    }
    // Below this floor no fit can be shown to hold and the subdivision would not end.
    if (!(tolerance > 0.0) || tolerance < MinFitTolerance(input)) return kStatusToleranceTooSmall;

    Sources sources;
    const long status = ApproximateChain(input, output, sources);
    if (status != kStatusSuccess) return status;

    // The seam of a closed chain: the last and the first primitive as one.
    if (closed && output.GetSize() >= 2 && sources.ofOutput.size() == output.GetSize()) {
        IwBSplineCurve* last = dynamic_cast<IwBSplineCurve*>(output.GetLast());
        IwBSplineCurve* first = dynamic_cast<IwBSplineCurve*>(output[0]);
        if (last != nullptr && first != nullptr) {
            IwBSplineCurve* seam[2] = {last, first};
            Stretch geometry = sources.ofOutput.back();
            Extend(geometry, sources.ofOutput.front());
            IwTA<IwCurve*> merged;
            if (FitLineOrArc(seam, 2, geometry, sources, merged)) {
                output[0] = merged[0];
                output.RemoveAt(output.GetSize() - 1);
                delete last;
                delete first;
            }
        }
    }
    return kStatusSuccess;
}

long CircularArcsApproximator::ApproximateChain(const IwTA<IwCurve*>& input, IwTA<IwCurve*>& output, Sources& sources) {
    long status = ConvertToBSplines(input, sources.images);
    if (status != kStatusSuccess) return status;
    status = SplitAllAtKnots(sources.images, sources.knotPieces);
    if (status != kStatusSuccess) return status;
    for (ULONG i = 0; i < sources.images.GetSize(); ++i) sources.Register(sources.images[i]);
    for (ULONG i = 0; i < sources.knotPieces.GetSize(); ++i) sources.Register(sources.knotPieces[i]);

    // One input curve is walked by its knot pieces, a chain by its curves.
    status = MergeRuns(input.GetSize() == 1 ? sources.knotPieces : sources.images, nullptr, output, sources.ofOutput,
                       true, sources);
    if (status != kStatusSuccess) return status;

    ULONG previousCount = output.GetSize();
    for (int pass = 0; pass < kMaxFurtherPasses; ++pass) {
        IwTA<IwBSplineCurve*> previous;
        for (ULONG i = 0; i < output.GetSize(); ++i) {
            IwBSplineCurve* spline = dynamic_cast<IwBSplineCurve*>(output[i]);
            if (spline == nullptr) break;
            previous.Add(spline);
        }
        // Every primitive is a B-spline; should one not be, the result stands as it is.
        if (previous.GetSize() != output.GetSize() || sources.ofOutput.size() != output.GetSize()) break;
        std::vector<Stretch> previousStretches;
        previousStretches.swap(sources.ofOutput);
        output.RemoveAll();
        status = MergeRuns(previous, &previousStretches, output, sources.ofOutput, false, sources);
        DeleteAll(previous);
        if (status != kStatusSuccess) return status;
        if (output.GetSize() >= previousCount) break;
        previousCount = output.GetSize();
    }
    return kStatusSuccess;
}

long CircularArcsApproximator::ConvertToBSplines(const IwTA<IwCurve*>& input, IwTA<IwBSplineCurve*>& out) {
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

long CircularArcsApproximator::SplitAllAtKnots(const IwTA<IwBSplineCurve*>& in, IwTA<IwBSplineCurve*>& out) {
    out.RemoveAll();
    for (ULONG i = 0; i < in.GetSize(); ++i) {
        const long status = SplitAtKnots(in[i], out);
        if (status != kStatusSuccess) return status;
    }
    return kStatusSuccess;
}

long CircularArcsApproximator::MergeRuns(const IwTA<IwBSplineCurve*>& pieces, const std::vector<Stretch>* stretches,
                                         IwTA<IwCurve*>& output, std::vector<Stretch>& outStretches, bool firstPass,
                                         Sources& sources) {
    const unsigned long n = pieces.GetSize();
    IwBSplineCurve** all = const_cast<IwBSplineCurve**>(pieces.GetData());
    auto geometryOf = [&](unsigned long first, unsigned long count) {
        Stretch geometry;
        for (unsigned long k = first; k < first + count; ++k) {
            if (stretches == nullptr)
                geometry.push_back(all[k]);
            else
                Extend(geometry, (*stretches)[k]);
        }
        return geometry;
    };

    unsigned long i = 0;
    while (i < n) {
        const unsigned long remaining = n - i;
        IwBSplineCurve** run = all + i;

        if (firstPass && !TryFit(run, 1, geometryOf(i, 1), sources)) {
            IwCurve* copy = nullptr;
            const long status = run[0]->Copy(context, copy);
            if (status != kStatusSuccess) return status;
            IwBSplineCurve* piece = dynamic_cast<IwBSplineCurve*>(copy);
            if (piece == nullptr) {
                delete copy;
                return kStatusFailure;
            }
            ApproximateBySubdivision(piece, output, outStretches, sources, 0);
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
            if (!TryFit(run, attempt, geometryOf(i, attempt), sources)) {
                bad = attempt;
                break;
            }
            good = attempt;
        } while (attempt < remaining);
        if (bad != 0) {
            while (bad - good > 1) {
                const unsigned long mid = (good + bad) / 2;
                if (TryFit(run, mid, geometryOf(i, mid), sources))
                    good = mid;
                else
                    bad = mid;
            }
        }

        Stretch geometry = geometryOf(i, good);
        if (FitLineOrArc(run, good, geometry, sources, output)) {
            outStretches.push_back(std::move(geometry));
        } else {
            for (unsigned long k = 0; k < good; ++k) {
                if (AppendUnchangedCopy(run[k], output)) outStretches.push_back(geometryOf(i + k, 1));
            }
        }
        i += good;
    }
    return kStatusSuccess;
}

bool CircularArcsApproximator::TryFit(IwBSplineCurve** run, unsigned long count, const Stretch& geometry,
                                      Sources& sources) {
    IwTA<IwCurve*> trial;
    const bool fits = FitLineOrArc(run, count, geometry, sources, trial);
    DeleteAll(trial);
    return fits;
}

bool CircularArcsApproximator::FitLineOrArc(IwBSplineCurve** run, unsigned long count, const Stretch& geometry,
                                            Sources& sources, IwTA<IwCurve*>& output) {
    return FitLine(run, count, geometry, sources, output) || FitArc(run, count, geometry, sources, output);
}

bool CircularArcsApproximator::FitLine(IwBSplineCurve** run, unsigned long count, const Stretch& geometry,
                                       Sources& sources, IwTA<IwCurve*>& output) {
    // Without what the run stands for (a part whose copy failed) nothing can be
    // shown to fit.
    if (count == 0 || geometry.empty()) return false;

    // The ends come from the run, so that the segment meets its neighbours; the
    // points it must stay near come from what the run stands for.
    IwTA<IwVector3d> ends;
    AppendControlPolygon(run[0], ends);
    if (count > 1 || ends.GetSize() == 0) AppendControlPolygon(run[count - 1], ends);
    if (ends.GetSize() == 0) return false;
    const IwVector3d start = InXYPlane(ends[0]);
    const IwVector3d end = InXYPlane(ends.GetLast());

    // The points come from the refined control polygons of what the run stands for.
    // Refining costs more than the rest of the fit, and knot insertion only moves
    // control points into the convex hull of the old ones: the pieces' own polygons
    // are tried first, and wherever they already settle the answer it is the one the
    // refined polygons give (a box below the tolerance stays below it; a band that
    // holds them holds the refined ones). Only where they do not, or where the
    // validator refuses and the small-box rule of the refined polygons might still
    // apply, are the refined polygons read.
    PieceData scratch;
    const auto polygonOf = [&](IwBSplineCurve* piece, bool refined, IwTA<IwVector3d>& own) -> const IwTA<IwVector3d>& {
        if (refined) return Describe(piece, sources, scratch, kRefinedPolygon).polygon;
        own.RemoveAll();
        AppendControlPolygon(piece, own);
        return own;
    };
    const auto largestSide = [&](bool refined) {
        IwExtent3d box;
        box.Init();
        box.AddPoint3d(start);
        box.AddPoint3d(end);
        IwTA<IwVector3d> own;
        for (IwBSplineCurve* piece : geometry) {
            const IwTA<IwVector3d>& polygon = polygonOf(piece, refined, own);
            for (ULONG k = 0; k < polygon.GetSize(); ++k) box.AddPoint3d(polygon[k]);
        }
        return std::max({box.XLength(), box.YLength(), box.ZLength()});
    };

    IwVector3d u = end - start;
    const double squared = u.LengthSquared();
    if (squared < kZeroSquaredLength)
        u = IwVector3d(1.0, 0.0, 0.0);
    else if (std::fabs(squared - 1.0) > kZeroSquaredLength)
        u = u / std::sqrt(squared);
    const double chord = (end - start).Length();
    const auto inBand = [&](bool refined) {
        IwTA<IwVector3d> own;
        for (IwBSplineCurve* piece : geometry) {
            const IwTA<IwVector3d>& polygon = polygonOf(piece, refined, own);
            for (ULONG k = 0; k < polygon.GetSize(); ++k) {
                const IwVector3d d = polygon[k] - start;
                const double along = d.Dot(u);
                const double across = u.Cross(d).z();
                if (across < -tolerance || across > tolerance || along < -tolerance || along > chord + tolerance)
                    return false;
            }
        }
        return true;
    };

    // A run inside a box smaller than the tolerance is its chord, whatever the
    // validator thinks; ends too close for a segment leave it to the other fits.
    if (largestSide(false) < tolerance) return AppendLine(output, start, end);
    const bool ownInBand = inBand(false);
    bool refinedRead = false;
    if (!ownInBand) {
        refinedRead = true;
        if (largestSide(true) < tolerance) return AppendLine(output, start, end);
        if (!inBand(true)) return false;
    }

    IwLine* line = MakeLine(start, end);
    if (line == nullptr) return false;
    IwCurve* segment[1] = {line};
    if (!Validate(segment, 1, run, count)) {
        delete line;
        return !refinedRead && largestSide(true) < tolerance && AppendLine(output, start, end);
    }
    if (output.Add(line) == IW_TA_FAILURE) {
        delete line;
        return false;
    }
    return true;
}

bool CircularArcsApproximator::FitArc(IwBSplineCurve** run, unsigned long count, const Stretch& geometry,
                                      Sources& sources, IwTA<IwCurve*>& output) {
    if (!allowArcs || count == 0) return false;

    IwVector3d s, ignored, e;
    if (run[0]->GetEnds(s, ignored) != kStatusSuccess || run[count - 1]->GetEnds(ignored, e) != kStatusSuccess)
        return false;

    // Try A: the middle of the first piece.
    IwVector3d m;
    if (run[0]->EvaluatePoint(run[0]->GetNaturalInterval().GetMid(), m) == kStatusSuccess &&
        FitArcThrough3Points(s, m, e, run, count, geometry, sources, output))
        return true;
    if (count == 1) return false;

    // Try B: the start of the middle piece.
    if (run[count / 2]->GetEnds(m, ignored) == kStatusSuccess &&
        FitArcThrough3Points(s, m, e, run, count, geometry, sources, output))
        return true;

    // Try C: the middle of the run by length.
    std::vector<double> lengths(count + 1, 0.0);
    for (unsigned long j = 0; j < count; ++j) {
        double length = 0.0;
        if (run[j]->ApproximateLength(run[j]->GetNaturalInterval(), kArcMiddleLengthPoints, length) != kStatusSuccess)
            return false;
        lengths[j + 1] = lengths[j] + length;
    }
    const double half = lengths[count] * 0.5;
    unsigned long k = 0;
    while (k + 1 < count && half > lengths[k + 1]) ++k;
    const double span = lengths[k + 1] - lengths[k];
    const double fraction = span > 0.0 ? (half - lengths[k]) / span : 0.0;
    if (run[k]->EvaluatePoint(run[k]->GetNaturalInterval().Evaluate(fraction), m) != kStatusSuccess) return false;
    return FitArcThrough3Points(s, m, e, run, count, geometry, sources, output);
}

bool CircularArcsApproximator::FitArcThrough3Points(IwVector3d p1, IwVector3d p2, IwVector3d p3, IwBSplineCurve** run,
                                                    unsigned long count, const Stretch& geometry, Sources& sources,
                                                    IwTA<IwCurve*>& output) {
    p1 = InXYPlane(p1);
    p2 = InXYPlane(p2);
    p3 = InXYPlane(p3);
    IwVector3d centre, xAxis, yAxis;
    IwExtent1d angles;
    double radius = 0.0;
    if (FitArcThroughPoints(p1, p2, p3, centre, xAxis, yAxis, angles, radius, kSpaceDimension, kArcNotFullCircle) !=
        kStatusSuccess)
        return false;

    IwAxis2Placement placement;
    placement.SetCanonical(centre, xAxis, yAxis);  // the circle fit gives an orthonormal pair
    IwCircle* arc = MakeArc(placement, radius, angles.GetMin(), angles.GetMax());
    if (arc == nullptr) return false;

    IwCurve* candidate[1] = {arc};
    if (!AcceptsCandidate(run, count, geometry, sources, candidate, 1) || output.Add(arc) == IW_TA_FAILURE) {
        delete arc;
        return false;
    }
    return true;
}

void CircularArcsApproximator::ApproximateBySubdivision(IwBSplineCurve* piece, IwTA<IwCurve*>& output,
                                                        std::vector<Stretch>& outStretches, Sources& sources,
                                                        int depth) {
    // What the curves made here stand for: this part of the piece, kept as a copy
    // (the piece itself is trimmed further or deleted by the caller). Without a copy
    // the stretch is empty, which later passes never merge.
    auto partStretch = [&]() {
        IwBSplineCurve* part = dynamic_cast<IwBSplineCurve*>(CopyCurve(piece));
        if (part == nullptr || sources.parts.Add(part) == IW_TA_FAILURE) {
            delete part;
            return Stretch();
        }
        sources.Register(part);
        return Stretch{part};
    };
    IwBSplineCurve* single[1] = {piece};
    const Stretch itself{piece};

    if (FitLine(single, 1, itself, sources, output)) {
        outStretches.push_back(partStretch());
        return;
    }
    if (TryBiarc(piece, output)) {
        const Stretch stretch = partStretch();
        outStretches.push_back(stretch);
        outStretches.push_back(stretch);
        return;
    }

    // A piece inside a box smaller than the tolerance that still got no segment has
    // ends too close for one: it is a point, and halving it would never end. It is
    // left out: its neighbours meet within the tolerance across it, and a curve that
    // is neither a line nor an arc must not reach the output.
    IwTA<IwVector3d> polygon;
    AppendControlPolygon(piece, polygon);
    IwExtent3d box;
    box.Init();
    for (ULONG k = 0; k < polygon.GetSize(); ++k) box.AddPoint3d(polygon[k]);
    if (polygon.GetSize() > 0 && std::max({box.XLength(), box.YLength(), box.ZLength()}) < tolerance) return;

    // Above the tolerance floor the halves fit a segment once their box is smaller
    // than the tolerance, some forty halvings down from the size of the curves; the
    // depth bound only guards against a parametrisation that does not shrink the
    // halves with their intervals.
    const IwExtent1d interval = piece->GetNaturalInterval();
    IwCurve* after = nullptr;
    if (depth < kMaxSubdivisionDepth &&
        piece->CreateBySplitCurve(context, interval.GetMid(), after) == kStatusSuccess) {
        IwBSplineCurve* second = dynamic_cast<IwBSplineCurve*>(after);
        ApproximateBySubdivision(piece, output, outStretches, sources, depth + 1);
        if (second != nullptr) ApproximateBySubdivision(second, output, outStretches, sources, depth + 1);
        delete after;
        return;
    }
    delete after;

    // The piece cannot be halved: its chord, whatever the deviation; when even that
    // cannot be made (ends that coincide), nothing.
    IwVector3d start, end;
    if (piece->GetEnds(start, end) == kStatusSuccess && AppendLine(output, start, end))
        outStretches.push_back(partStretch());
}

bool CircularArcsApproximator::AppendUnchangedCopy(IwBSplineCurve* piece, IwTA<IwCurve*>& output) {
    IwCurve* copy = CopyCurve(piece);
    if (copy == nullptr) return false;
    if (output.Add(copy) == IW_TA_FAILURE) {
        delete copy;
        return false;
    }
    return true;
}

}  // namespace Orvant
