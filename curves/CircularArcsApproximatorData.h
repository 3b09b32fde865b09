#pragma once
// What the circular arcs approximator keeps while it runs: the records of its source
// curves and what its fits read of them. Only the approximator's own files include it.
#include <memory>
#include <unordered_map>
#include <vector>

#include "CircularArcsApproximator.h"
#include "CurveConstants.h"
#include "IwBSplineCurve.h"
#include "IwExtent.h"
#include "IwVector3d.h"

namespace Orvant {

// Deletes every curve of a working array and empties it.
template <class T>
void DeleteAll(IwTA<T*>& curves) {
    for (ULONG i = 0; i < curves.GetSize(); ++i) delete curves[i];
    curves.RemoveAll();
}

// The point moved into the XY plane (z = 0).
inline IwVector3d InXYPlane(const IwVector3d& p) { return IwVector3d(p.x(), p.y(), 0.0); }

struct CircularArcsApproximator::PieceData {
    const IwBSplineCurve* curve = nullptr;  // of a scratch record: whose it is
    bool samplesRead = false;
    bool polygonRead = false;
    bool samplesValid = false;
    IwVector3d samples[kDeviationSampleCount];
    IwTA<IwVector3d> polygon;
    bool boxValid = false;
    IwExtent3d box;
};

struct CircularArcsApproximator::Sources {
    Sources() = default;
    Sources(const Sources&) = delete;
    Sources& operator=(const Sources&) = delete;
    ~Sources() {
        DeleteAll(images);
        DeleteAll(knotPieces);
        DeleteAll(parts);
    }

    // Records `curve` as a source curve: it lives until the run ends, so what the fits
    // read of it may be kept.
    void Register(IwBSplineCurve* curve) { described.emplace(curve, nullptr); }

    IwTA<IwBSplineCurve*> images;      // the B-spline image of every input curve
    IwTA<IwBSplineCurve*> knotPieces;  // the images split at their knots
    IwTA<IwBSplineCurve*> parts;       // copies of the subdivided parts of pieces
    std::vector<Stretch> ofOutput;     // what each output curve stands for
    // The source curves, with what the fits read of them once it has been read.
    std::unordered_map<const IwBSplineCurve*, std::unique_ptr<PieceData>> described;
};

}  // namespace Orvant
