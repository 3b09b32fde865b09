/*
 * Walks a chain of curves from long line to long line and replaces the short run between two of
 * them by a sharp corner where geometry and the acceptance check allow it. Run tests the plane
 * first; RemoveSmallFillets then flags the long lines, rotates a closed chain to begin with one
 * and owns the line in `current` until it is appended. JoinAcrossFillets proposes two new
 * segments, and where it declines, copies go out instead. The second segment becomes the next
 * `current`, so one line can be trimmed at both its corners.
 */
#include "SmallFilletRemover.h"

#include <algorithm>
#include <vector>

#include "CurveConstants.h"
#include "IwBSplineCurve.h"
#include "IwCurve.h"
#include "IwLine.h"
#include "LineLineIntersection.h"

namespace Orvant {

namespace {

IwVector3d InXYPlane(const IwVector3d& p) { return IwVector3d(p.x(), p.y(), 0.0); }

}  // namespace

SmallFilletRemover::SmallFilletRemover(IwContext& context_, double tolerance_)
    : CurveApproximationAlgo(context_, tolerance_) {}

SmallFilletRemover::~SmallFilletRemover() = default;

long SmallFilletRemover::Run(IwTA<IwCurve*>& input, IwTA<IwCurve*>& output, bool closed) {
    output.RemoveAll();
    // All curves are tested before anything else happens, so a refusal leaves the input array
    // unrotated and the output empty.
    for (ULONG i = 0; i < input.GetSize(); ++i) {
        if (!CurveInXYPlane(input[i])) return kStatusNotInXYPlane;
    }
    return RemoveSmallFillets(input, output, closed);
}

long SmallFilletRemover::RemoveSmallFillets(IwTA<IwCurve*>& input, IwTA<IwCurve*>& output, bool closed) {
    const unsigned long n = input.GetSize();

    // The long lines are the anchors; find them once (the rotation below keeps their
    // cyclic order, so the flags rotate with the curves).
    std::vector<char> longLine(n);
    for (unsigned long k = 0; k < n; ++k) longLine[k] = IsLongLine(input[k]) ? 1 : 0;

    if (closed) {
        // Starting at a long line moves the curves before it behind the last long line, where the
        // wrap-around join can reach them. Flags 0 0 1 0 1 give shift 2 and become 1 0 1 0 0.
        // Without a long line, shift equals n and nothing moves.
        const auto first = std::find(longLine.begin(), longLine.end(), 1);
        const unsigned long shift = static_cast<unsigned long>(first - longLine.begin());
        if (shift > 0 && shift < n) {
            std::rotate(input.GetData(), input.GetData() + shift, input.GetData() + n);
            std::rotate(longLine.begin(), longLine.begin() + shift, longLine.end());
        }
    }

    unsigned long i = 0;
    while (i < n && !longLine[i]) ++i;
    AppendCopies(input, 0, i, output);
    if (i == n) return kStatusSuccess;

    IwCurve* current = CopyForOutput(input[i]);
    bool wrapped = false;
    while (i < n) {
        unsigned long j = i + 1;
        while (j < n && !longLine[j]) ++j;

        IwCurve* next = nullptr;
        if (j < n) {
            next = input[j];
        } else if (closed && i != 0 && output.GetSize() > 0 && output[0] != nullptr && IsLongLine(output[0])) {
            // The corner between the last and the first long line is still open. `next` is
            // borrowed from the output, not the input, because an earlier join may already have
            // trimmed that line. With a single long line i is still 0 here, so it is not joined to
            // itself.
            next = output[0];
            wrapped = true;
        } else {
            AppendOwned(output, current);
            AppendCopies(input, i + 1, n, output);
            return kStatusSuccess;
        }

        const unsigned long runLength = j - (i + 1);
        IwCurve* newCurrent = nullptr;
        IwCurve* newNext = nullptr;
        if (runLength >= 1 && current != nullptr &&
            JoinAcrossFillets(current, next, input.GetData() + i + 1, runLength, newCurrent, newNext)) {
            // `current` is owned here and the new segment takes its place. `newNext` is carried on
            // rather than appended, since the next corner may still trim its far end.
            delete current;
            AppendOwned(output, newCurrent);
            current = newNext;
        } else {
            AppendOwned(output, current);
            AppendCopies(input, i + 1, j, output);
            current = CopyForOutput(next);
        }
        i = j;
    }

    // Only the wrap-around join ends the loop here: its result is the first long
    // line's new version, which takes the place of the old one at the front.
    if (wrapped) {
        if (current != nullptr) {
            delete output[0];
            output[0] = current;
        }
    } else {
        AppendOwned(output, current);
    }
    return kStatusSuccess;
}

bool SmallFilletRemover::IsLongLine(IwCurve* curve) {
    if (curve == nullptr || !curve->IsLine(kLongLineSamples, tolerance)) return false;
    double length = 0.0;
    if (curve->ApproximateLength(curve->GetNaturalInterval(), kLongLineLengthPoints, length) != kStatusSuccess)
        return false;
    // At least ten tolerances: with a tolerance of 0.01 the line must measure 0.1.
    return length >= tolerance / kLongLineTolerancePart;
}

bool SmallFilletRemover::JoinAcrossFillets(IwCurve* current, IwCurve* next, IwCurve** fillets,
                                           unsigned long filletCount, IwCurve*& newCurrent, IwCurve*& newNext) {
    newCurrent = nullptr;
    newNext = nullptr;

    IwVector3d a, b, c, d;
    if (current->GetEnds(a, b) != kStatusSuccess || next->GetEnds(c, d) != kStatusSuccess) return false;
    a = InXYPlane(a);
    b = InXYPlane(b);
    c = InXYPlane(c);
    d = InXYPlane(d);

    // The gap is measured between the facing line ends, not along the run. With tolerance 0.01, a
    // chamfer from B (1, 0) to C (1.005, 0.005) spans about 0.007 and passes.
    if (b.DistanceBetween(c) > tolerance) return false;

    // The first line runs from A to the corner at B, the second from D back to C.
    const LineIntersection x = LineLineIntersection(a, b, d, c, kFilletJoinParallelSine);
    if (!x.found) return false;
    if (x.s < kFilletJoinMinLineParameter || x.t < kFilletJoinMinLineParameter) return false;
    // Lines that are nearly parallel can meet far from a small gap, so the corner must also lie
    // close to both old ends. For the chamfer above, with C's line vertical, it is (1.005, 0),
    // 0.005 from each.
    if (x.point.DistanceBetween(c) > tolerance || x.point.DistanceBetween(b) > tolerance) return false;

    std::vector<IwBSplineCurve*> replaced;
    replaced.reserve(filletCount + 2);
    auto addReplaced = [&replaced](IwCurve* curve) {
        // The acceptance check takes B-spline pointers, so one curve of another class in the run,
        // or a null one, rejects the whole join.
        if (curve == nullptr || !curve->IsKindOf(IwBSplineCurve_TYPE)) return false;
        IwBSplineCurve* spline = dynamic_cast<IwBSplineCurve*>(curve);
        if (spline == nullptr) return false;
        replaced.push_back(spline);
        return true;
    };
    if (!addReplaced(current)) return false;
    for (unsigned long k = 0; k < filletCount; ++k) {
        if (!addReplaced(fillets[k])) return false;
    }
    if (!addReplaced(next)) return false;

    IwLine* first = MakeLine(a, x.point);
    IwLine* second = MakeLine(x.point, d);
    if (first == nullptr || second == nullptr) {
        delete first;
        delete second;
        return false;
    }
    IwCurve* segments[2] = {first, second};
    if (!IsAcceptableReplacement(replaced.data(), static_cast<unsigned long>(replaced.size()), segments, 2)) {
        delete first;
        delete second;
        return false;
    }
    newCurrent = first;
    newNext = second;
    return true;
}

IwCurve* SmallFilletRemover::CopyForOutput(IwCurve* curve) {
    IwCurve* copy = CopyCurve(curve);
    if (copy != nullptr || curve == nullptr) return copy;
    IwVector3d start, end;
    if (curve->GetEnds(start, end) != kStatusSuccess) return nullptr;
    return MakeLine(start, end);
}

void SmallFilletRemover::AppendCopies(IwTA<IwCurve*>& input, unsigned long from, unsigned long to,
                                      IwTA<IwCurve*>& output) {
    for (unsigned long k = from; k < to; ++k) AppendOwned(output, CopyForOutput(input[k]));
}

void SmallFilletRemover::AppendOwned(IwTA<IwCurve*>& output, IwCurve* curve) {
    if (curve == nullptr) return;
    // The curve belongs to this function once passed in, so it is deleted when the array cannot
    // take it.
    if (output.Add(curve) == IW_TA_FAILURE) delete curve;
}

}  // namespace Orvant
