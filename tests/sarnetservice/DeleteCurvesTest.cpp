// The curve guard of the handlers: every curve still in the array when the guard
// ends is deleted, on a return and on an error, and the array is left empty.
#include "DeleteCurves.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "IwLine.h"

namespace {

IwCurve* NewLine(IwContext& context, double y) {
    IwLine* line = nullptr;
    IwLine::CreateLineSegment(context, 3, IwVector3d(0, y, 0), IwVector3d(1, y, 0), line);
    return line;
}

TEST(DeleteCurves, DeletesTheCurvesAndEmptiesTheArrayOnEveryExit) {
    for (const bool byError : {false, true}) {
        SCOPED_TRACE(byError ? "error" : "return");
        IwContext context;
        IwTA<IwCurve*> curves;
        try {
            const Orvant::DeleteCurves guard(&curves);
            for (int i = 0; i < 20; ++i)  // past the first capacity of 16
                curves.Add(NewLine(context, i));
            curves.Add(nullptr);  // null entries are passed over
            EXPECT_EQ(context.GetLiveObjectCount(), 20u);
            if (byError) throw std::runtime_error("on the way out");
        } catch (const std::runtime_error&) {}
        EXPECT_EQ(context.GetLiveObjectCount(), 0u);
        EXPECT_EQ(curves.GetSize(), 0u);
        EXPECT_EQ(curves.GetCapacity(), 0u);  // storage released
        curves.Add(NewLine(context, 0));      // the array itself lives on
        delete curves[0];
    }
}

TEST(DeleteCurves, AGuardOverNoArrayDoesNothing) {
    IwContext context;
    IwCurve* kept = NewLine(context, 0);
    {
        const Orvant::DeleteCurves guard;
        const Orvant::DeleteCurves alsoNone(nullptr);
    }
    EXPECT_EQ(context.GetLiveObjectCount(), 1u);
    delete kept;
}

}  // namespace
