// The deviation test of the circular arcs approximator: a candidate primitive stands
// for a run of pieces when every sample of either side lies within the tolerance of
// the other side.
#include <memory>

#include "AppendControlPolygon.h"
#include "CircularArcsApproximator.h"
#include "CircularArcsApproximatorData.h"
#include "DistanceToLineOrArc.h"
#include "IwBSplineCurve.h"

namespace Orvant {

const CircularArcsApproximator::PieceData& CircularArcsApproximator::Describe(IwBSplineCurve* curve, Sources& sources,
                                                                              PieceData& scratch, unsigned parts) {
    PieceData* data = &scratch;
    const auto known = sources.described.find(curve);
    if (known != sources.described.end()) {
        if (!known->second) known->second = std::make_unique<PieceData>();
        data = known->second.get();
    } else if (scratch.curve != curve) {
        scratch = PieceData();
        scratch.curve = curve;
    }

    // Only what the caller needs is read, once: the line fit needs the polygon, the
    // deviation test the samples and the box.
    const IwExtent1d interval = curve->GetNaturalInterval();
    if ((parts & kSamplesAndBox) != 0 && !data->samplesRead) {
        data->samplesRead = true;
        data->samplesValid = true;
        for (int k = 0; k < kDeviationSampleCount && data->samplesValid; ++k)
            data->samplesValid =
                curve->EvaluatePoint(interval.Evaluate(k * kDeviationSampleStep), data->samples[k]) == kStatusSuccess;
        data->box.Init();
        data->boxValid = curve->CalculateBoundingBox(interval, data->box) == kStatusSuccess;
    }
    if ((parts & kRefinedPolygon) != 0 && !data->polygonRead) {
        data->polygonRead = true;
        IwBSplineCurve* refined = CopyWithInsertedKnots(curve, static_cast<int>(kLineFitKnotsPerSpan));
        AppendControlPolygon(refined != nullptr ? refined : curve, data->polygon);
        delete refined;
    }
    return *data;
}

bool CircularArcsApproximator::AcceptsCandidate(IwBSplineCurve** run, unsigned long count, const Stretch& geometry,
                                                Sources& sources, IwCurve** candidate, unsigned long candidateCount) {
    // The two-sided deviation test of IsAcceptableReplacement against what the run
    // stands for: 17 samples of every curve on either side must lie within the
    // tolerance of some curve of the other side. The samples and boxes of the source
    // curves are read once per run; searches start where the previous sample was near.
    PieceData scratch;
    unsigned long hint = 0;
    for (IwBSplineCurve* piece : geometry) {
        const PieceData& data = Describe(piece, sources, scratch, kSamplesAndBox);
        if (!data.samplesValid) return false;
        for (const IwVector3d& sample : data.samples) {
            bool near = false;
            for (unsigned long step = 0; step < candidateCount && !near; ++step) {
                const unsigned long c = (hint + step) % candidateCount;
                if (PointNearCurve(sample, candidate[c])) {
                    near = true;
                    hint = c;
                }
            }
            if (!near) return false;
        }
    }

    const unsigned long geometryCount = static_cast<unsigned long>(geometry.size());
    hint = 0;
    for (unsigned long c = 0; c < candidateCount; ++c) {
        const IwExtent1d interval = candidate[c]->GetNaturalInterval();
        for (int k = 0; k < kDeviationSampleCount; ++k) {
            IwVector3d sample;
            if (candidate[c]->EvaluatePoint(interval.Evaluate(k * kDeviationSampleStep), sample) != kStatusSuccess)
                return false;
            bool near = false;
            for (unsigned long step = 0; step < geometryCount && !near; ++step) {
                const unsigned long g = (hint + step) % geometryCount;
                IwBSplineCurve* piece = geometry[g];
                const PieceData& data = Describe(piece, sources, scratch, kSamplesAndBox);
                if (data.boxValid && DistanceToBox(sample, data.box) > tolerance) continue;
                double distance = 0.0;
                if ((DistanceToLineOrArc(piece, sample, distance) && distance <= tolerance) ||
                    DropPointWithinTolerance(sample, piece)) {
                    near = true;
                    hint = g;
                }
            }
            if (!near) return false;
        }
    }
    return Validate(candidate, candidateCount, run, count);
}

}  // namespace Orvant
