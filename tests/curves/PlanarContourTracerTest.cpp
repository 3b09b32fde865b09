#include "PlanarContourTracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "IwAxis2Placement.h"
#include "IwCurve.h"
#include "TracerFixtures.h"
#include "Utilities.h"

namespace {

using namespace tracertest;
using Orvant::PlanarContourTracer;

constexpr double kJoinTolerance = 1e-4;

void Ends(const IwCurve& curve, IwVector3d& start, IwVector3d& end) {
    ASSERT_EQ(curve.GetEnds(start, end), IW_SUCCESS);
}

// True when the chain, walked from one of the ends of its first piece, goes from
// piece to piece through shared ends and comes back to where it began.
bool IsClosedChain(const std::vector<IwCurve*>& chain) {
    if (chain.empty()) return false;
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
        if (joined && at.DistanceBetween(begin) <= kJoinTolerance) return true;
    }
    return false;
}

double ChainLength(const std::vector<IwCurve*>& chain) {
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
int OffBoundarySamples(const std::vector<IwCurve*>& chain, const Figure& figure, std::string& first) {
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
            if (r[0].DistanceBetween(s) < 10 * offset || r[0].DistanceBetween(e) < 10 * offset) continue;
            IwVector3d n(-r[1].y(), r[1].x(), 0.0);
            n.Unitize();
            const IwVector3d a = r[0] + n * offset;
            const IwVector3d b = r[0] - n * offset;
            if (figure.inside(a.x(), a.y()) == figure.inside(b.x(), b.y())) {
                if (off++ == 0) first = "(" + std::to_string(r[0].x()) + ", " + std::to_string(r[0].y()) + ")";
            }
        }
    }
    return off;
}

void DeletePieces(const PlanarContourTracer& tracer) {
    for (IwCurve* piece : tracer.GetCurves()) delete piece;
}

class PlanarContourTracerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (IwCurve* c : inputs) delete c;
        inputs.clear();
        EXPECT_EQ(context.GetLiveObjectCount(), 0u);
    }
    IwContext context;
    std::vector<IwCurve*> inputs;
};

TEST_F(PlanarContourTracerTest, TracesTheOuterBoundaryOfEveryFigure) {
    IwContext& global = Orvant::Utilities::m_globalContext;
    for (const FigureMaker& make : AllFigures()) {
        for (bool rotate : {false, true}) {
            for (IwCurve* c : inputs) delete c;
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
                for (ULONG i = 0; i < array.GetSize(); ++i) EXPECT_EQ(array[i], chain[i]) << what;
            }
            // The traces left nothing of their own alive: probes, approach segments
            // and planes are gone.
            EXPECT_EQ(global.GetLiveObjectCount(), before + pieces) << what;
            DeletePieces(tracer);
            EXPECT_EQ(global.GetLiveObjectCount(), before) << what;
        }
    }
}

TEST_F(PlanarContourTracerTest, InputOrderAndDirectionDoNotChangeTheOutline) {
    for (const FigureMaker& make : AllFigures()) {
        for (IwCurve* c : inputs) delete c;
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

TEST_F(PlanarContourTracerTest, TurnedTraceTurnsOnlyItsChainBack) {
    // A square with an island: the island's pieces are no part of the chain.
    inputs = Polygon(context, Rectangle(0, 0, 3, 3));
    for (IwCurve* side : Polygon(context, Rectangle(1, 1, 2, 2))) inputs.push_back(side);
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

TEST_F(PlanarContourTracerTest, FiguresWithoutAStartOrWithoutAClosedOutline) {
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
        {"open U",
         {Line(context, P(0, 1), P(0, 0)), Line(context, P(0, 0), P(2, 0)), Line(context, P(2, 0), P(2, 1))},
         3,
         false},
        // One closed piece; two pieces closing on each other.
        {"one closed piece", {Arc(context, P(0, 0), 1.0, 45, 405)}, 1, true},
        {"two arcs", {Arc(context, P(0, 0), 1.0, 0, 180), Arc(context, P(0, 0), 1.0, 180, 360)}, 2, true},
    };
    for (Row& row : rows) {
        for (IwCurve* c : row.curves) inputs.push_back(c);
        IwTA<IwCurve*> array;
        for (IwCurve* c : row.curves) array.Add(c);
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

// ---------------------------------------------------------------------------------
// Every figure, clean or as drawn, in 100 random rigid placements (every other one
// mirrored, some traced turned): the chain is closed, and its length and the area
// it encloses are the figure's exact values.
// ---------------------------------------------------------------------------------

namespace {

std::vector<FigureMaker> PlacedFigures() {
    std::vector<FigureMaker> figures = AllFigures();
    for (const FigureMaker& make : DrawnFigures()) figures.push_back(make);
    return figures;
}

// A rigid motion of the plane: p -> R(angle) (mirror ? (x, -y) : (x, y)) + shift.
struct Placement {
    double angle;
    IwVector3d shift;
    bool mirror;

    void Apply(const std::vector<IwCurve*>& curves) const {
        const IwAxis2Placement frame(shift, P(std::cos(angle), std::sin(angle)), P(-std::sin(angle), std::cos(angle)));
        const IwVector3d scale(1.0, mirror ? -1.0 : 1.0, 1.0);
        for (IwCurve* curve : curves) ASSERT_EQ(curve->Transform(frame, &scale), IW_SUCCESS);
    }
};

// The chain walked piece by piece, each piece in the direction that starts where the
// one before ended: whether every junction and the closing one are within
// `tolerance`, the length of the pieces and the area of the loop (Green's theorem
// along every piece, by composite Gauss-Legendre quadrature, and along the straight
// jumps across gaps between pieces).
struct ChainMeasure {
    bool closed = false;
    double length = 0.0;
    double area = 0.0;
};

ChainMeasure Measure(const std::vector<IwCurve*>& chain, double tolerance) {
    ChainMeasure m;
    if (chain.empty()) return m;
    std::vector<std::pair<IwVector3d, IwVector3d>> ends;
    for (const IwCurve* piece : chain) {
        IwVector3d s, e;
        EXPECT_EQ(piece->GetEnds(s, e), IW_SUCCESS);
        ends.push_back({s, e});
    }
    // The first piece runs towards the piece after it (a single piece: either way).
    std::vector<bool> forward(chain.size(), true);
    if (chain.size() > 1) {
        const auto nearest = [&](const IwVector3d& p) {
            return std::min(p.DistanceBetween(ends[1].first), p.DistanceBetween(ends[1].second));
        };
        forward[0] = nearest(ends[0].second) <= nearest(ends[0].first);
    }
    IwVector3d at = forward[0] ? ends[0].second : ends[0].first;
    const IwVector3d begin = forward[0] ? ends[0].first : ends[0].second;
    m.closed = true;
    double twice = 0.0;
    for (size_t i = 1; i < chain.size(); ++i) {
        forward[i] = ends[i].first.DistanceBetween(at) <= ends[i].second.DistanceBetween(at);
        const IwVector3d from = forward[i] ? ends[i].first : ends[i].second;
        m.closed = m.closed && from.DistanceBetween(at) <= tolerance;
        twice += at.x() * from.y() - from.x() * at.y();
        at = forward[i] ? ends[i].second : ends[i].first;
    }
    m.closed = m.closed && at.DistanceBetween(begin) <= tolerance;
    twice += at.x() * begin.y() - begin.x() * at.y();

    for (size_t i = 0; i < chain.size(); ++i) {
        // Span by span: the integrand is smooth within a knot span, not across one.
        const IwExtent1d interval = chain[i]->GetNaturalInterval();
        IwTA<double> knots;
        EXPECT_EQ(chain[i]->GetKnots(knots), IW_SUCCESS);
        std::vector<double> cuts;
        for (ULONG j = 0; j + 1 < knots.GetSize(); ++j)
            for (int part = 0; part < 16; ++part) cuts.push_back(knots[j] + (knots[j + 1] - knots[j]) * part / 16.0);
        cuts.push_back(interval.GetMax());
        double integral = 0.0;
        for (size_t c = 0; c + 1 < cuts.size(); ++c) {
            const double a = cuts[c];
            const double b = cuts[c + 1];
            for (int k = 0; k < 8; ++k) {
                IwVector3d r[2];
                EXPECT_EQ(chain[i]->Evaluate(0.5 * (a + b) + 0.5 * (b - a) * kGaussNodes[k], 1, false, r), IW_SUCCESS);
                integral += 0.5 * (b - a) * kGaussWeights[k] * (r[0].x() * r[1].y() - r[0].y() * r[1].x());
            }
        }
        twice += forward[i] ? integral : -integral;
        double length = 0.0;
        EXPECT_EQ(chain[i]->ApproximateLength(interval, 40, length), IW_SUCCESS);
        m.length += length;
    }
    m.area = std::fabs(0.5 * twice);
    return m;
}

class PlacedFigureTest : public ::testing::TestWithParam<size_t> {};

TEST_P(PlacedFigureTest, TracesTheExactOutlineInEveryPlacement) {
    IwContext context;
    const size_t index = GetParam();
    std::mt19937 random(12345u + static_cast<unsigned>(index));
    std::uniform_real_distribution<double> turn(0.0, 2.0 * kPi);
    std::uniform_real_distribution<double> offset(-100.0, 100.0);
    int wrong = 0;
    for (int k = 0; k < 100; ++k) {
        const Figure figure = PlacedFigures()[index](context);
        const Placement placement{turn(random), P(offset(random), offset(random)), k % 2 == 1};
        const bool rotate = k % 4 >= 2;
        placement.Apply(figure.curves);
        const std::string what = figure.name + ", placement " + std::to_string(k) +
                                 (placement.mirror ? " (mirrored)" : "") + (rotate ? " (turned)" : "");
        IwContext& global = Orvant::Utilities::m_globalContext;
        const size_t before = global.GetLiveObjectCount();
        {
            PlanarContourTracer tracer(figure.curves, rotate);
            // The pieces the clean-up left out are gone; the tracer holds the rest.
            EXPECT_EQ(global.GetLiveObjectCount(), before + tracer.GetCurves().size()) << figure.name;
            const std::vector<IwCurve*> chain = tracer.TraceContour();
            const ChainMeasure m = Measure(chain, figure.joinTolerance);
            const std::set<IwCurve*> distinct(chain.begin(), chain.end());
            const bool right = m.closed && distinct.size() == chain.size() &&
                               std::fabs(m.length - figure.outlineLength) <= 1e-6 * figure.outlineLength &&
                               std::fabs(m.area - figure.area) <= 1e-6 * figure.area;
            if (!right && wrong++ < 3)
                ADD_FAILURE() << what << ": closed " << m.closed << ", " << chain.size() << " pieces ("
                              << distinct.size() << " distinct), length " << m.length << " (exact "
                              << figure.outlineLength << "), area " << m.area << " (exact " << figure.area << ")";
            DeletePieces(tracer);
        }
        for (IwCurve* c : figure.curves) delete c;
    }
    EXPECT_EQ(wrong, 0) << "placements with a wrong outline";
    EXPECT_EQ(context.GetLiveObjectCount(), 0u);
}

std::string FigureTestName(const ::testing::TestParamInfo<size_t>& info) {
    IwContext context;
    const Figure figure = PlacedFigures()[info.param](context);
    for (IwCurve* c : figure.curves) delete c;
    std::string name;
    for (const char ch : figure.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Figures, PlacedFigureTest, ::testing::Range<size_t>(0, PlacedFigures().size()),
                         FigureTestName);

}  // namespace
