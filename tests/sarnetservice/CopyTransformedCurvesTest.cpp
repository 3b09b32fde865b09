// The frame copy of the handlers: new copies in the caller's context, carried from
// local into world coordinates by a placement (and back by its inverse).
#include "CopyTransformedCurves.h"

#include <gtest/gtest.h>

#include <memory>

#include "DeleteCurves.h"
#include "IwBSplineCurve.h"
#include "IwCircle.h"
#include "IwLine.h"

namespace {

// Frees a returned array together with its curves. The inner block ends the guard first, while the
// array still exists; deleting the array before that would leave the guard working on freed
// memory. A null array passes through both steps, so a failed null check in a test still unwinds
// properly.
struct Owned {
    IwTA<IwCurve*>* array;
    ~Owned() {
        { const Orvant::DeleteCurves guard(array); }
        delete array;
    }
};

TEST(CopyTransformedCurves, CopiesEveryCurveIntoTheContextAndCarriesItIntoTheFrame) {
    IwContext source;
    IwContext target;
    IwTA<IwCurve*> curves;
    // Declared after both contexts and the array, so it ends before them and the source curves are
    // deleted while their context is still alive.
    const Orvant::DeleteCurves guard(&curves);
    IwLine* line = nullptr;
    IwLine::CreateLineSegment(source, 3, IwVector3d(1, 2, 0), IwVector3d(4, 6, 0), line);
    curves.Add(line);
    const IwControlPoint points[4] = {{0, 1, 0, IwControlPoint::kNoWeight},
                                      {1, 3, 0, IwControlPoint::kNoWeight},
                                      {2, 3, 0, IwControlPoint::kNoWeight},
                                      {3, 1, 0, IwControlPoint::kNoWeight}};
    // Four points of a cubic need 4 + 3 + 1 = 8 knots. The fourfold end knots make the curve start
    // at (0, 1, 0) and end at (3, 1, 0).
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    curves.Add(new (source) IwBSplineCurve(3, 3, 7, 3, points, knots));
    curves.Add(new (source) IwCircle(IwAxis2Placement(), IwExtent1d(0, 90), 2.0));
    curves.Add(nullptr);

    // Local x along world Z, local y along world X, at (1, 2, 3).
    IwAxis2Placement frame;
    // Local z is Z cross X, the world Y, so local (x, y, z) lands on (1 + y, 2 + z, 3 + x): the
    // line's end (4, 6, 0) goes to (7, 2, 7).
    ASSERT_EQ(frame.SetCanonical(IwVector3d(1, 2, 3), IwVector3d(0, 0, 1), IwVector3d(1, 0, 0)), IW_SUCCESS);
    const Owned world{Orvant::CopyTransformedCurves(target, curves, frame)};
    ASSERT_NE(world.array, nullptr);
    EXPECT_EQ(world.array->GetContext(), &target);
    ASSERT_EQ(world.array->GetSize(), 4u);
    EXPECT_EQ((*world.array)[3], nullptr);       // a null entry stays null
    EXPECT_EQ(target.GetLiveObjectCount(), 4u);  // the array and three copies
    EXPECT_EQ(source.GetLiveObjectCount(), 3u);  // the originals are untouched
    for (ULONG i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const IwCurve* copy = (*world.array)[i];
        ASSERT_NE(copy, curves[i]);
        EXPECT_EQ(copy->GetContext(), &target);
        EXPECT_EQ(copy->IsKindOf(IwLine_TYPE), curves[i]->IsKindOf(IwLine_TYPE));
        EXPECT_EQ(copy->IsKindOf(IwCircle_TYPE), curves[i]->IsKindOf(IwCircle_TYPE));
        const IwExtent1d interval = curves[i]->GetNaturalInterval();
        // Five parameters with both ends included; on the arc these are 0, 22.5, 45, 67.5 and 90.
        for (int k = 0; k <= 4; ++k) {
            const double t = interval.Evaluate(k / 4.0);
            IwVector3d local, moved, expected;
            curves[i]->EvaluatePoint(t, local);
            copy->EvaluatePoint(t, moved);
            frame.TransformPoint(local, expected);
            EXPECT_LT(moved.DistanceBetween(expected), 1e-12);
            // The same map written out by hand, so a mistake shared by the copy and TransformPoint
            // would still show.
            EXPECT_LT(moved.DistanceBetween(IwVector3d(1 + local.y(), 2 + local.z(), 3 + local.x())), 1e-12);
        }
    }

    // The inverse placement carries the world copies back.
    IwAxis2Placement inverse;
    frame.Invert(inverse);
    // Holds the same curve pointers as the world array and has no guard of its own; a second guard
    // would delete those curves twice.
    IwTA<IwCurve*> worldCurves(*world.array);
    worldCurves.SetSize(3);
    const Owned back{Orvant::CopyTransformedCurves(target, worldCurves, inverse)};
    for (ULONG i = 0; i < 3; ++i) {
        IwVector3d original, returned;
        curves[i]->EvaluatePoint(curves[i]->GetNaturalInterval().GetMid(), original);
        (*back.array)[i]->EvaluatePoint(curves[i]->GetNaturalInterval().GetMid(), returned);
        EXPECT_LT(original.DistanceBetween(returned), 1e-12) << i;
    }
}

TEST(CopyTransformedCurves, AnEmptyArrayGivesAnEmptyNewArray) {
    IwContext context;
    const IwTA<IwCurve*> none;
    const Owned copies{Orvant::CopyTransformedCurves(context, none, IwAxis2Placement())};
    ASSERT_NE(copies.array, nullptr);
    EXPECT_EQ(copies.array->GetSize(), 0u);
    // The one live object is the array itself, created in the context passed in.
    EXPECT_EQ(context.GetLiveObjectCount(), 1u);
}

}  // namespace
