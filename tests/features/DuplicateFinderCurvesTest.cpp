/*
 * Checks the grouping of curve arrays that are copies of each other turned about an axis, where an
 * array counts only by its points: the start of each curve and the end of the last. A fixture
 * builds chains of B-spline curves in a kit context and deletes them; the finder only holds
 * pointers to them. Each classification sets the objects and tolerance, and the axis if it is not
 * the default, then reads class heads and rotations in input order. Empty arrays form a class of
 * their own, while a null array or one holding a null curve stays alone. One test checks the kit's
 * rotation sense without the finder.
 */
#include "DuplicateFinderCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "DuplicateFinderTestSupport.h"
#include "IwBSplineCurve.h"
#include "IwContext.h"

using duplicate_test::kPi;
using duplicate_test::Turn;

namespace {

constexpr double kTolerance = 1e-7;

// A curve from `a` to `b`: a straight segment, or with `bulge` a cubic Bezier whose
// inner control points are lifted by `bulge` off the chord (same ends, other shape).
IwCurve* MakeCurve(IwContext& context, const IwVector3d& a, const IwVector3d& b, const IwVector3d& bulge = {0, 0, 0}) {
    if (bulge == IwVector3d(0, 0, 0)) {
        const IwControlPoint points[2] = {{a.x(), a.y(), a.z(), IwControlPoint::kNoWeight},
                                          {b.x(), b.y(), b.z(), IwControlPoint::kNoWeight}};
        // Each end knot is repeated degree + 1 times, twice here and four times for the cubic
        // below, so the curve starts and ends exactly on its first and last control points. The
        // point tests depend on those ends.
        const double knots[4] = {0, 0, 1, 1};
        return new (context) IwBSplineCurve(3, 1, 3, 1, points, knots);
    }
    // The inner points start at the thirds of the chord. At the middle of the curve each of them
    // has weight 3/8, so the curve is lifted there by 0.75 * bulge: a bulge of 0.5 gives 0.375.
    const IwVector3d p1 = a + (b - a) * (1.0 / 3.0) + bulge;
    const IwVector3d p2 = a + (b - a) * (2.0 / 3.0) + bulge;
    const IwControlPoint points[4] = {{a.x(), a.y(), a.z(), IwControlPoint::kNoWeight},
                                      {p1.x(), p1.y(), p1.z(), IwControlPoint::kNoWeight},
                                      {p2.x(), p2.y(), p2.z(), IwControlPoint::kNoWeight},
                                      {b.x(), b.y(), b.z(), IwControlPoint::kNoWeight}};
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    return new (context) IwBSplineCurve(3, 3, 7, 3, points, knots);
}

// Curve arrays made in one context and deleted with the fixture.
class CurveArrays {
  public:
    // Curves are deleted before the array that lists them, and both before m_context, which is
    // destroyed after this body. The null element from WithNullCurve needs no test, as deleting
    // null does nothing.
    ~CurveArrays() {
        for (IwTA<IwCurve*>* array : m_arrays) {
            if (array == nullptr) continue;
            for (ULONG k = 0; k < array->GetSize(); ++k) delete (*array)[k];
            delete array;
        }
    }
    // A chain through `points` (one curve per consecutive pair), each curve with the
    // given bulge (none by default).
    IwTA<IwCurve*>* Chain(const std::vector<IwVector3d>& points, const IwVector3d& bulge = {0, 0, 0}) {
        auto* array = new (m_context) IwTA<IwCurve*>(m_context);
        // Written as k + 1 < size() because size() - 1 would wrap to a huge unsigned value for an
        // empty list. Four points give three curves; a single point or none gives an empty array.
        for (std::size_t k = 0; k + 1 < points.size(); ++k)
            array->Add(MakeCurve(m_context, points[k], points[k + 1], bulge));
        m_arrays.push_back(array);
        return array;
    }
    IwTA<IwCurve*>* Reversed(const std::vector<IwVector3d>& points) {
        return Chain(std::vector<IwVector3d>(points.rbegin(), points.rend()));
    }
    IwTA<IwCurve*>* Empty() { return Chain({}); }
    IwTA<IwCurve*>* WithNullCurve(const std::vector<IwVector3d>& points) {
        IwTA<IwCurve*>* array = Chain(points);
        // The valid curves stay in the array, so this one null element alone makes it unusable.
        array->Add(nullptr);
        return array;
    }
    IwContext& Context() { return m_context; }

  private:
    IwContext m_context;
    std::vector<IwTA<IwCurve*>*> m_arrays;
};

// An open chain without rotational symmetry about z.
const std::vector<IwVector3d> kChain = {{2.0, 0.0, 0.0}, {1.2, 0.9, 0.2}, {0.3, 0.4, 1.0}, {-0.5, -0.2, 0.6}};

// Reflection in the XZ plane keeps each point's height and its distance from the z axis, so only
// the handedness tells the result from a turned chain.
std::vector<IwVector3d> Mirrored(const std::vector<IwVector3d>& points) {
    std::vector<IwVector3d> result;
    for (const IwVector3d& p : points) result.push_back({p.x(), -p.y(), p.z()});
    return result;
}

// A row holds a function instead of finished arrays, so that each case can build its input in a
// fixture of its own, which then deletes it.
struct CurvesCase {
    std::string name;
    // Builds the input arrays (null elements allowed) in the fixture.
    std::vector<IwTA<IwCurve*>*> (*build)(CurveArrays&);
    std::vector<int> colors;
    std::vector<double> rotations;
};

// SetObjects and the tolerance come before finder.Classify(), and m_axis must already be set by
// the caller if the default axis is not wanted. Null arrays are passed on to keep the input
// positions.
void Classify(DuplicateFinderCurves& finder, const std::vector<IwTA<IwCurve*>*>& arrays) {
    IwTA<IwTA<IwCurve*>*> input;
    for (IwTA<IwCurve*>* array : arrays) input.Add(array);
    finder.SetObjects(input);
    finder.m_tolerance = kTolerance;
    finder.Classify();
}

}  // namespace

TEST(DuplicateFinderCurves, SetObjectsMakesOneRecordPerArray) {
    CurveArrays fixture;
    IwTA<IwCurve*>* a = fixture.Chain(kChain);
    IwTA<IwCurve*>* b = fixture.Empty();
    DuplicateFinderCurves finder;
    IwTA<IwTA<IwCurve*>*> input;
    input.Add(a);
    input.Add(b);
    // A null array gets a record too, so that a record's index is the array's position in the
    // input.
    input.Add(nullptr);
    finder.SetObjects(input);
    ASSERT_EQ(finder.m_objects.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(finder.m_objects[k]->index, static_cast<int32_t>(k));
        EXPECT_NE(dynamic_cast<DuplicateFinderCurves::Object*>(finder.m_objects[k].get()), nullptr);
    }
    EXPECT_EQ(finder.m_objects[0]->entity, a);
    EXPECT_EQ(finder.m_objects[1]->entity, b);
    EXPECT_EQ(finder.m_objects[2]->entity, nullptr);
    // A second call replaces the records.
    IwTA<IwTA<IwCurve*>*> one;
    one.Add(b);
    finder.SetObjects(one);
    ASSERT_EQ(finder.m_objects.size(), 1u);
    EXPECT_EQ(finder.m_objects[0]->entity, b);
    EXPECT_EQ(finder.m_objects[0]->index, 0);
}

TEST(DuplicateFinderCurves, PointsAreTheStartsThenTheLastEnd) {
    CurveArrays fixture;
    DuplicateFinderCurves finder;
    DuplicateFinderBase::ObjectBase object;
    // The bulge bends the curves away from their chords, yet the points must be those of the
    // chain: three starts and the last end, four in all.
    object.entity = fixture.Chain(kChain, {0.0, 0.0, 0.3});
    const IwTA<IwVector3d> points = finder.GetPoints(object);
    ASSERT_EQ(points.GetSize(), kChain.size());
    for (std::size_t k = 0; k < kChain.size(); ++k)
        EXPECT_LE(points[static_cast<ULONG>(k)].DistanceBetween(kChain[k]), 1e-12) << k;

    const std::unique_ptr<DuplicateFinderBase::HashesBase> hashes = finder.MakeHashes(object);
    ASSERT_NE(hashes, nullptr);
    EXPECT_EQ(static_cast<const DuplicateFinderCurves::Hashes&>(*hashes).curveCount, kChain.size() - 1);

    // An empty array: one point, the same for every empty array.
    finder.m_axis = IwAxis2Placement(IwVector3d(1, 2, 3), IwVector3d(0, 1, 0), IwVector3d(0, 0, 1));
    object.entity = fixture.Empty();
    const IwTA<IwVector3d> empty = finder.GetPoints(object);
    ASSERT_EQ(empty.GetSize(), 1u);
    // The single point is the origin of the placement. It lies on the axis, so no turn about the
    // axis moves it.
    EXPECT_EQ(empty[0], IwVector3d(1, 2, 3));
    const std::unique_ptr<DuplicateFinderBase::HashesBase> emptyHashes = finder.MakeHashes(object);
    ASSERT_NE(emptyHashes, nullptr);
    EXPECT_EQ(static_cast<const DuplicateFinderCurves::Hashes&>(*emptyHashes).curveCount, 0u);

    // No usable array: no signature and no points.
    object.entity = fixture.WithNullCurve(kChain);
    // One null curve beside three valid ones discards the whole array. That differs from the empty
    // array above, which does have a signature, with count 0.
    EXPECT_EQ(finder.MakeHashes(object), nullptr);
    EXPECT_EQ(finder.GetPoints(object).GetSize(), 0u);
    object.entity = nullptr;
    EXPECT_EQ(finder.MakeHashes(object), nullptr);
    EXPECT_EQ(finder.GetPoints(object).GetSize(), 0u);
}

// Classes and rotations about the default z axis. The heads follow from the fixed
// pair order and the seeded root choice (its first steps: even, odd, even).
TEST(DuplicateFinderCurves, ClassifyTableOfCases) {
    const double third = 2.0 * kPi / 3.0;
    // Expected rotations are the head's angle minus the object's own. With copies at 0, 120 and
    // 240 degrees and head 2, object 0 needs 240, which is reported as -120, and object 1 needs
    // 240 - 120 = 120.
    const std::vector<CurvesCase> cases = {
        {"no arrays", [](CurveArrays&) { return std::vector<IwTA<IwCurve*>*>{}; }, {}, {}},
        {"one array", [](CurveArrays& f) { return std::vector<IwTA<IwCurve*>*>{f.Chain(kChain)}; }, {0}, {0.0}},
        {"different curve counts",
         [](CurveArrays& f) {
             return std::vector<IwTA<IwCurve*>*>{f.Chain(kChain), f.Chain({kChain[0], kChain[1]})};
         },
         {0, 1},
         {0.0, 0.0}},
        {"copy turned by 90 degrees",
         [](CurveArrays& f) {
             return std::vector<IwTA<IwCurve*>*>{f.Chain(kChain), f.Chain(Turn(kChain, 0.5 * kPi))};
         },
         {0, 0},
         {0.0, -0.5 * kPi}},
        {"three copies at 0, 120 and 240 degrees",
         [](CurveArrays& f) {
             // The angle is spelled out because a lambda without captures cannot read the local
             // variable third, and only a lambda without captures converts to the function pointer
             // in build.
             return std::vector<IwTA<IwCurve*>*>{f.Chain(kChain), f.Chain(Turn(kChain, 2.0 * kPi / 3.0)),
                                                 f.Chain(Turn(kChain, 4.0 * kPi / 3.0))};
         },
         {2, 2, 2},
         {-third, third, 0.0}},
        {"mirrored copy stays apart",
         [](CurveArrays& f) {
             return std::vector<IwTA<IwCurve*>*>{f.Chain(kChain), f.Chain(Turn(Mirrored(kChain), 0.4))};
         },
         {0, 1},
         {0.0, 0.0}},
        {"copy turned by pi, rotation -pi",
         [](CurveArrays& f) {
             // Half a turn can be written as pi or -pi. This row pins -pi, because the comparison
             // below takes a plain difference and does not remove full turns.
             return std::vector<IwTA<IwCurve*>*>{f.Chain(kChain), f.Chain(Turn(kChain, kPi))};
         },
         {0, 0},
         {0.0, -kPi}},
        // Compared by points only: the reversed chain and a chain with other curve
        // shapes between the same points are the same object.
        {"reversed chain, same points",
         [](CurveArrays& f) {
             // Reversal changes both the order of the curves and their directions, so the points
             // come out in the opposite order; the match must not depend on it.
             return std::vector<IwTA<IwCurve*>*>{f.Chain(kChain), f.Reversed(kChain)};
         },
         {0, 0},
         {0.0, 0.0}},
        {"other curve shapes between the same points",
         [](CurveArrays& f) {
             return std::vector<IwTA<IwCurve*>*>{f.Chain(kChain), f.Chain(Turn(kChain, 1.0), {0, 0, 0.5})};
         },
         {0, 0},
         {0.0, -1.0}},
        {"one point moved",
         [](CurveArrays& f) {
             std::vector<IwVector3d> moved = kChain;
             // The shift of 1e-4 is a thousand times the tolerance, so this point no longer has a
             // partner.
             moved[2] = moved[2] + IwVector3d(0, 0, 1e-4);
             return std::vector<IwTA<IwCurve*>*>{f.Chain(kChain), f.Chain(moved)};
         },
         {0, 1},
         {0.0, 0.0}},
        {"two empty curve arrays",
         [](CurveArrays& f) {
             return std::vector<IwTA<IwCurve*>*>{f.Empty(), f.Empty()};
         },
         {0, 0},
         {0.0, 0.0}},
        {"empty and non-empty arrays",
         [](CurveArrays& f) {
             return std::vector<IwTA<IwCurve*>*>{f.Empty(), f.Chain(kChain), f.Empty(), f.Chain(kChain)};
         },
         {0, 3, 0, 3},
         {0.0, 0.0, 0.0, 0.0}},
        {"null array and array with a null curve stay alone",
         [](CurveArrays& f) {
             // The two unusable entries join neither the chains nor each other: each is the head
             // of its own class, with colors 1 and 2.
             return std::vector<IwTA<IwCurve*>*>{f.Chain(kChain), nullptr, f.WithNullCurve(kChain),
                                                 f.Chain(Turn(kChain, 0.5 * kPi))};
         },
         {0, 1, 2, 0},
         {0.0, 0.0, 0.0, -0.5 * kPi}},
    };
    for (const CurvesCase& c : cases) {
        // Declared before the finder and so destroyed after it: the finder's records point at
        // arrays that this fixture owns.
        CurveArrays fixture;
        DuplicateFinderCurves finder;
        Classify(finder, c.build(fixture));
        EXPECT_EQ(finder.m_colors, c.colors) << c.name;
        ASSERT_EQ(finder.m_rotations.size(), c.rotations.size()) << c.name;
        for (std::size_t k = 0; k < c.rotations.size(); ++k)
            EXPECT_NEAR(finder.m_rotations[k], c.rotations[k], 1e-9) << c.name << " object " << k;
    }
}

// The axis made as the script handler makes it, from a direction and the plane
// constant d . o: arrays turned about that axis by known angles form one class, each
// rotation within 1e-9 rad of the exact angle, on every run alike.
TEST(DuplicateFinderCurves, TiltedAxisFromNormalAndPlaneConstant) {
    const IwVector3d direction(0.3, -0.5, 0.8);
    const IwVector3d scriptOrigin(0.7, 0.2, -1.1);
    const IwAxis2Placement axis(direction, direction.Dot(scriptOrigin));
    const IwVector3d origin = axis.GetOrigin();
    // The chain placed near the axis in the axis frame.
    std::vector<IwVector3d> base;
    // kChain is read as local coordinates of the axis frame and carried into world space, so it
    // lies about the tilted axis as the original lies about z.
    for (const IwVector3d& p : kChain) {
        IwVector3d world;
        axis.TransformPoint(p, world);
        base.push_back(world);
    }
    const std::vector<double> angles = {0.4, -1.3, 2.2, 3.0, -2.9, 0.0, 1.7};
    for (int run = 0; run < 2; ++run) {
        CurveArrays fixture;
        std::vector<IwTA<IwCurve*>*> arrays;
        std::vector<std::vector<IwVector3d>> points;
        for (const double angle : angles) {
            points.push_back(Turn(base, angle, origin, direction));
            // The bulge is added in world coordinates and not turned with the chain, so the curves
            // themselves are no rotated copies of each other. Only their end points are, and those
            // are what the finder compares.
            arrays.push_back(fixture.Chain(points.back(), {0.0, 0.1, 0.0}));
        }
        DuplicateFinderCurves finder;
        finder.m_axis = axis;
        Classify(finder, arrays);
        const int head = finder.m_colors[0];
        for (std::size_t k = 0; k < angles.size(); ++k) {
            EXPECT_EQ(finder.m_colors[k], head) << k;
            // The head is taken from the result and not fixed in advance. With head 3 and object 4
            // the difference is 3.0 + 2.9 = 5.9, the same turn as about -0.383, hence the
            // comparison through AngleDifference.
            const double exact = angles[static_cast<std::size_t>(head)] - angles[k];
            EXPECT_LE(std::fabs(duplicate_test::AngleDifference(finder.m_rotations[k], exact)), 1e-9) << k;
        }
        duplicate_test::ExpectRotationsTurnOntoHeads(finder, points, origin, direction, 10 * kTolerance, "tilted axis");
        // Static so that the value outlives one pass of the loop; run 0 overwrites it before run 1
        // compares exactly against it.
        static std::vector<double> firstRun;
        if (run == 0)
            firstRun = finder.m_rotations;
        else
            EXPECT_EQ(finder.m_rotations, firstRun);
    }
}

// Two empty arrays are alike under any axis, also one far from the world origin.
TEST(DuplicateFinderCurves, EmptyArraysAreOneClassUnderAnyAxis) {
    const IwVector3d direction(1.0, 1.0, -2.0);
    for (const double constant : {0.0, -7.5, 1e4}) {
        CurveArrays fixture;
        DuplicateFinderCurves finder;
        finder.m_axis = IwAxis2Placement(direction, constant);
        // Each empty array stands for the axis origin, so the three points coincide wherever the
        // axis lies, and the rotations must be exactly 0.
        Classify(finder, {fixture.Empty(), fixture.Empty(), fixture.Empty()});
        EXPECT_EQ(finder.m_colors, (std::vector<int>{2, 2, 2})) << constant;
        EXPECT_EQ(finder.m_rotations, (std::vector<double>{0.0, 0.0, 0.0})) << constant;
    }
}

// The kit's senses agree: a point at local angle t turned by delta about the frame's
// z axis with RotatePtAboutLine lands at local angle t + delta.
TEST(DuplicateFinderCurves, KitRotationSenseMatchesTheLocalFrame) {
    const IwAxis2Placement axis(IwVector3d(-0.2, 0.9, 0.4), 3.0);
    for (const double t : {0.3, 2.0, -2.5}) {
        for (const double delta : {0.25, -1.0, 2.75}) {
            IwVector3d world;
            // The radius of 1.5 keeps the point off the axis, where atan2 could not recover an
            // angle.
            axis.TransformPoint(IwVector3d(1.5 * std::cos(t), 1.5 * std::sin(t), 0.7), world);
            const IwVector3d turned = world.RotatePtAboutLine(axis.GetOrigin(), axis.GetZAxis(), delta);
            IwVector3d local;
            axis.InvTransformPoint(turned, local);
            // t + delta can leave the range of atan2: 2.0 + 2.75 = 4.75 is read back as about
            // -1.533, a full turn less. If the senses were opposite, the angle would come out as t
            // - delta and the test would fail.
            EXPECT_NEAR(duplicate_test::AngleDifference(std::atan2(local.y(), local.x()), t + delta), 0.0, 1e-12);
            EXPECT_NEAR(local.z(), 0.7, 1e-12);
        }
    }
}

TEST(DuplicateFinderCurves, DestroyThroughTheBaseReleasesNoCurves) {
    CurveArrays fixture;
    IwTA<IwCurve*>* array = fixture.Chain(kChain);
    // Counted after the chain is built, so an equal count later shows that destroying the finder
    // released none of its curves and left nothing behind.
    const std::size_t live = fixture.Context().GetLiveObjectCount();
    {
        std::unique_ptr<DuplicateFinderBase> finder = std::make_unique<DuplicateFinderCurves>();
        // The same array is passed twice, so a finder that deleted its entities would delete it
        // twice.
        Classify(static_cast<DuplicateFinderCurves&>(*finder), {array, array});
        EXPECT_EQ(finder->m_colors, (std::vector<int>{0, 0}));
    }
    EXPECT_EQ(fixture.Context().GetLiveObjectCount(), live);
    EXPECT_EQ(array->GetSize(), kChain.size() - 1);
}
