#include "PlanarContourTracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "IwCurve.h"
#include "TracerFixtures.h"
#include "Utilities.h"

namespace {

using namespace tracertest;
using Orvant::PlanarContourTracer;

constexpr double kJoinTolerance = 1e-4;

void Ends(const IwCurve& curve, IwVector3d& start, IwVector3d& end)
{
    ASSERT_EQ(curve.GetEnds(start, end), IW_SUCCESS);
}

// True when the chain, walked from one of the ends of its first piece, goes from
// piece to piece through shared ends and comes back to where it began.
bool IsClosedChain(const std::vector<IwCurve*>& chain)
{
    if (chain.empty())
        return false;
    IwVector3d s0, e0;
    Ends(*chain.front(), s0, e0);
    for (const IwVector3d& begin : {s0, e0}) {
        IwVector3d at = begin;
        bool joined = true;
        for (const IwCurve* piece : chain) {
            IwVector3d s, e;
            Ends(*piece, s, e);
            if (s.DistanceBetween(at) <= kJoinTolerance) {
                at = e;
            } else if (e.DistanceBetween(at) <= kJoinTolerance) {
                at = s;
            } else {
                joined = false;
                break;
            }
        }
        if (joined && at.DistanceBetween(begin) <= kJoinTolerance)
            return true;
    }
    return false;
}

double ChainLength(const std::vector<IwCurve*>& chain)
{
    double total = 0.0;
    for (const IwCurve* piece : chain) {
        double length = 0.0;
        EXPECT_EQ(piece->ApproximateLength(piece->GetNaturalInterval(), 40, length), IW_SUCCESS);
        total += length;
    }
    return total;
}

// Samples of the chain that do not lie on the boundary of the figure's region:
// just off the piece, one side must be inside and the other outside. Samples near
// the ends of a piece (corners) are not judged.
int OffBoundarySamples(const std::vector<IwCurve*>& chain, const Figure& figure, std::string& first)
{
    constexpr double offset = 1e-3;
    int off = 0;
    for (const IwCurve* piece : chain) {
        const IwExtent1d interval = piece->GetNaturalInterval();
        for (int i = 1; i < 200; ++i) {
            const double t = interval.Evaluate(i / 200.0);
            IwVector3d r[2];
            ASSERT_EQ(piece->Evaluate(t, 1, false, r), IW_SUCCESS), off;
            IwVector3d s, e;
            Ends(*piece, s, e);
            if (r[0].DistanceBetween(s) < 10 * offset || r[0].DistanceBetween(e) < 10 * offset)
                continue;
            IwVector3d n(-r[1].y(), r[1].x(), 0.0);
            n.Unitize();
            const IwVector3d a = r[0] + n * offset;
            const IwVector3d b = r[0] - n * offset;
            if (figure.inside(a.x(), a.y()) == figure.inside(b.x(), b.y())) {
                if (off++ == 0)
                    first = "(" + std::to_string(r[0].x()) + ", " + std::to_string(r[0].y()) + ")";
            }
        }
    }
    return off;
}

void DeletePieces(const PlanarContourTracer& tracer)
{
    for (IwCurve* piece : tracer.GetCurves())
        delete piece;
}

class PlanarContourTracerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (IwCurve* c : inputs)
            delete c;
        inputs.clear();
        EXPECT_EQ(context.GetLiveObjectCount(), 0u);
    }
    IwContext context;
    std::vector<IwCurve*> inputs;
};

TEST_F(PlanarContourTracerTest, TracesTheOuterBoundaryOfEveryFigure)
{
    IwContext& global = Orvant::Utilities::m_globalContext;
    for (const FigureMaker& make : AllFigures()) {
        for (bool rotate : {false, true}) {
            for (IwCurve* c : inputs)
                delete c;
            const Figure figure = make(context);
            inputs = figure.curves;
            const std::string what = figure.name + (rotate ? " (turned)" : "");
            const size_t before = global.GetLiveObjectCount();

            PlanarContourTracer tracer(inputs, rotate);
            EXPECT_EQ(tracer.GetRotate(), rotate);
            const size_t pieces = tracer.GetCurves().size();
            EXPECT_GE(pieces, inputs.size()) << what;
            EXPECT_EQ(global.GetLiveObjectCount(), before + pieces) << what;

            const std::vector<IwCurve*> chain = tracer.TraceContour();
            ASSERT_FALSE(chain.empty()) << what;
            EXPECT_TRUE(IsClosedChain(chain)) << what;
            std::string firstOff;
            EXPECT_EQ(OffBoundarySamples(chain, figure, firstOff), 0) << what << ": first at " << firstOff;
            EXPECT_NEAR(ChainLength(chain), figure.outlineLength, 1e-6 * figure.outlineLength) << what;
            // Every piece of the chain is one of the tracer's, each at most once.
            const std::set<IwCurve*> distinct(chain.begin(), chain.end());
            EXPECT_EQ(distinct.size(), chain.size()) << what;
            for (IwCurve* piece : chain)
                EXPECT_NE(std::find(tracer.GetCurves().begin(), tracer.GetCurves().end(), piece),
                          tracer.GetCurves().end())
                    << what;

            if (!rotate) {
                // A second trace (nothing turned) walks the same chain; the kit array
                // form holds the same pointers in the same order.
                IwTA<IwCurve*> array = tracer.TraceContourArray();
                ASSERT_EQ(array.GetSize(), chain.size()) << what;
                EXPECT_FALSE(array.IsStorageLent());
                for (ULONG i = 0; i < array.GetSize(); ++i)
                    EXPECT_EQ(array[i], chain[i]) << what;
            }
            // The traces left nothing of their own alive: probes, approach segments
            // and planes are gone.
            EXPECT_EQ(global.GetLiveObjectCount(), before + pieces) << what;
            DeletePieces(tracer);
            EXPECT_EQ(global.GetLiveObjectCount(), before) << what;
        }
    }
}

TEST_F(PlanarContourTracerTest, InputOrderAndDirectionDoNotChangeTheOutline)
{
    for (const FigureMaker& make : AllFigures()) {
        for (IwCurve* c : inputs)
            delete c;
        const Figure figure = make(context);
        inputs = figure.curves;
        // Reversed list, every curve reversed in place.
        std::vector<IwCurve*> reversed(inputs.rbegin(), inputs.rend());
        for (IwCurve* c : reversed) {
            IwExtent1d interval = c->GetNaturalInterval();
            ASSERT_EQ(c->ReverseParameterization(interval, interval), IW_SUCCESS);
        }
        PlanarContourTracer tracer(reversed, false);
        const std::vector<IwCurve*> chain = tracer.TraceContour();
        EXPECT_TRUE(IsClosedChain(chain)) << figure.name;
        std::string firstOff;
        EXPECT_EQ(OffBoundarySamples(chain, figure, firstOff), 0) << figure.name << ": first at " << firstOff;
        EXPECT_NEAR(ChainLength(chain), figure.outlineLength, 1e-6 * figure.outlineLength) << figure.name;
        DeletePieces(tracer);
    }
}

}  // namespace

namespace {

TEST_F(PlanarContourTracerTest, TurnedTraceTurnsOnlyItsChainBack)
{
    // A square with an island: the island's pieces are no part of the chain.
    inputs = Polygon(context, Rectangle(0, 0, 3, 3));
    for (IwCurve* side : Polygon(context, Rectangle(1, 1, 2, 2)))
        inputs.push_back(side);
    PlanarContourTracer tracer(inputs, true);
    const std::vector<IwCurve*>& pieces = tracer.GetCurves();
    ASSERT_EQ(pieces.size(), 8u);
    // Turned at construction: the outer square now spans x in [-3, 0].
    IwVector3d s, e;
    Ends(*pieces[0], s, e);
    EXPECT_LT(s.DistanceBetween(P(0, 0)), 1e-12);
    EXPECT_LT(e.DistanceBetween(P(0, 3)), 1e-12);
    const std::vector<IwCurve*> chain = tracer.TraceContour();
    ASSERT_EQ(chain.size(), 4u);
    for (IwCurve* piece : chain) {
        Ends(*piece, s, e);
        for (const IwVector3d& p : {s, e})
            EXPECT_TRUE(p.x() > -1e-12 && p.y() > -1e-12) << "back in place: " << p.x() << ", " << p.y();
    }
    for (size_t i = 4; i < 8; ++i) {
        EXPECT_EQ(std::find(chain.begin(), chain.end(), pieces[i]), chain.end());
        Ends(*pieces[i], s, e);
        EXPECT_LT(s.x(), -0.5) << "the island stays turned";
    }
    DeletePieces(tracer);
}

TEST_F(PlanarContourTracerTest, FiguresWithoutAStartOrWithoutAClosedOutline)
{
    IwContext& global = Orvant::Utilities::m_globalContext;
    const size_t before = global.GetLiveObjectCount();
    {
        PlanarContourTracer empty(std::vector<IwCurve*>{}, false);
        EXPECT_TRUE(empty.GetCurves().empty());
        EXPECT_TRUE(empty.TraceContour().empty());
        EXPECT_EQ(empty.TraceContourArray().GetSize(), 0u);
        PlanarContourTracer nulls(std::vector<IwCurve*>{nullptr, nullptr}, true);
        EXPECT_TRUE(nulls.TraceContour().empty());
    }
    EXPECT_EQ(global.GetLiveObjectCount(), before);

    struct Row {
        std::string name;
        std::vector<IwCurve*> curves;
        size_t chainSize;  // 0: no start
        bool closed;
    };
    std::vector<Row> rows = {
        // A horizontal line against +X: the only probe (the figure has no height)
        // runs back along it. A vertical line: no probe of positive length.
        {"flat line running back", {Line(context, P(3, 1), P(0, 1))}, 0, false},
        {"upright line", {Line(context, P(0, 0), P(0, 3))}, 0, false},
        // An open U: the walk bridges from the free end of one side to the nearest
        // piece and ends open when no piece is left.
        {"open U", {Line(context, P(0, 1), P(0, 0)), Line(context, P(0, 0), P(2, 0)), Line(context, P(2, 0), P(2, 1))},
         3, false},
        // One closed piece; two pieces closing on each other.
        {"one closed piece", {Arc(context, P(0, 0), 1.0, 45, 405)}, 1, true},
        {"two arcs", {Arc(context, P(0, 0), 1.0, 0, 180), Arc(context, P(0, 0), 1.0, 180, 360)}, 2, true},
    };
    for (Row& row : rows) {
        for (IwCurve* c : row.curves)
            inputs.push_back(c);
        IwTA<IwCurve*> array;
        for (IwCurve* c : row.curves)
            array.Add(c);
        PlanarContourTracer tracer(array, false);
        const std::vector<IwCurve*> chain = tracer.TraceContour();
        EXPECT_EQ(chain.size(), row.chainSize) << row.name;
        EXPECT_EQ(IsClosedChain(chain), row.closed) << row.name;
        const std::set<IwCurve*> distinct(chain.begin(), chain.end());
        EXPECT_EQ(distinct.size(), chain.size()) << row.name;
        DeletePieces(tracer);
        EXPECT_EQ(global.GetLiveObjectCount(), before) << row.name;
    }
}

}  // namespace
