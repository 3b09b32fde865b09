#include "DuplicateFinderBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DuplicateFinderTestSupport.h"

using duplicate_test::kPi;
using duplicate_test::Turn;

namespace {

// A test object: a point set with a signature number. Objects with equal numbers are
// compared geometrically; a negative number stands for "no signature".
class PointObject : public IwObject {
  public:
    PointObject(std::vector<IwVector3d> points, int signature) : m_points(std::move(points)), m_signature(signature) {}
    std::vector<IwVector3d> m_points;
    int m_signature;
};

// A finder over PointObject entities, as small as the abstract interface allows.
class PointFinder : public DuplicateFinderBase {
  public:
    struct Hashes : HashesBase {
        int signature = 0;
    };

    void SetObjects(const std::vector<PointObject*>& objects) {
        m_objects.clear();
        for (std::size_t k = 0; k < objects.size(); ++k) {
            auto record = std::make_unique<ObjectBase>();
            record->index = static_cast<int32_t>(k);
            record->entity = objects[k];
            m_objects.push_back(std::move(record));
        }
    }

    std::unique_ptr<HashesBase> MakeHashes(const ObjectBase& object) const override {
        const auto* entity = dynamic_cast<const PointObject*>(object.entity);
        if (entity == nullptr || entity->m_signature < 0) return nullptr;
        auto hashes = std::make_unique<Hashes>();
        hashes->signature = entity->m_signature;
        return hashes;
    }
    bool HashesEqual(const HashesBase& a, const HashesBase& b) const override {
        return static_cast<const Hashes&>(a).signature == static_cast<const Hashes&>(b).signature;
    }
    IwTA<IwVector3d> GetPoints(const ObjectBase& object) const override {
        ++m_getPointsCalls;
        return duplicate_test::ToTA(static_cast<const PointObject*>(object.entity)->m_points);
    }
    bool CheckRotation(const ObjectBase&, const ObjectBase&, const double& angle, const IwTA<IwVector3d>& pointsA,
                       const IwTA<IwVector3d>& pointsB) const override {
        ++m_checkRotationCalls;
        return RotatedPointsMatch(angle, pointsA, pointsB);
    }

    mutable int m_getPointsCalls = 0;
    mutable int m_checkRotationCalls = 0;
    // The test objects of the last Classified call, kept alive with the finder.
    std::vector<std::unique_ptr<PointObject>> m_owned;
};

// An object without any rotational symmetry; one point is clearly the farthest from
// the z axis (radius 2 at angle 0).
const std::vector<IwVector3d> kShape = {
    {2.0, 0.0, 0.0}, {1.5, 0.7, 0.3}, {0.4, -1.1, 1.0}, {0.0, 0.0, 2.0}, {-0.6, 0.5, -0.4}};

std::vector<IwVector3d> Mirrored(const std::vector<IwVector3d>& points) {
    std::vector<IwVector3d> result;
    for (const IwVector3d& p : points) result.push_back({p.x(), -p.y(), p.z()});
    return result;
}

// Turned by exactly pi about z: (x, y) -> (-x, -y), keeping a zero as +0 so that the
// angle of a point on the x axis is exactly pi.
std::vector<IwVector3d> TurnedByPi(const std::vector<IwVector3d>& points) {
    std::vector<IwVector3d> result;
    for (const IwVector3d& p : points) result.push_back({-p.x(), p.y() == 0.0 ? 0.0 : -p.y(), p.z()});
    return result;
}

// Four points on a unit square about z (angles 0, 90, 180, 270 degrees) at one height.
const std::vector<IwVector3d> kSquare = {{1, 0, 0.5}, {0, 1, 0.5}, {-1, 0, 0.5}, {0, -1, 0.5}};

// The square above after four inner points at radius 0.5 (45, 135, 225 and 315
// degrees), still symmetric under quarter turns.
const std::vector<IwVector3d> kSquareWithInnerPoints = {Turn(IwVector3d(0.5, 0, 0.5), 0.25 * kPi),
                                                        Turn(IwVector3d(0.5, 0, 0.5), 0.75 * kPi),
                                                        Turn(IwVector3d(0.5, 0, 0.5), 1.25 * kPi),
                                                        Turn(IwVector3d(0.5, 0, 0.5), 1.75 * kPi),
                                                        {1, 0, 0.5},
                                                        {0, 1, 0.5},
                                                        {-1, 0, 0.5},
                                                        {0, -1, 0.5}};

// Two points nearly tied for the largest radius: (2, 0, 0) and one 0.3 tolerance
// closer to the axis at another height (kTolerance is 1e-7).
const std::vector<IwVector3d> kNearTie = {
    {2.0, 0.0, 0.0}, Turn(IwVector3d(2.0 - 0.3e-7, 0.0, 0.5), 2.0), {0.5, 0.5, 1.0}, {-0.3, 0.8, 0.2}};

// kNearTie turned by 1 rad, with its first point moved 0.6 tolerance towards the axis,
// so that in the copy the other point is the farthest; that one is listed first.
std::vector<IwVector3d> NearTieCopy() {
    std::vector<IwVector3d> copy = Turn(kNearTie, 1.0);
    copy[0] = Turn(IwVector3d(2.0 - 0.6e-7, 0.0, 0.0), 1.0);
    std::swap(copy[0], copy[1]);
    return copy;
}

struct ObjectSpec {
    std::vector<IwVector3d> points;
    int signature;
};

struct ClassifyCase {
    std::string name;
    std::vector<ObjectSpec> objects;
    std::vector<int> colors;
    std::vector<double> rotations;
};

constexpr double kTolerance = 1e-7;

struct RunResult {
    std::vector<int> colors;
    std::vector<double> rotations;
};

RunResult Classified(const std::vector<ObjectSpec>& specs, PointFinder& finder) {
    std::vector<std::unique_ptr<PointObject>> owned;
    std::vector<PointObject*> objects;
    for (const ObjectSpec& object : specs) {
        owned.push_back(std::make_unique<PointObject>(object.points, object.signature));
        objects.push_back(owned.back().get());
    }
    finder.SetObjects(objects);
    finder.m_owned = std::move(owned);
    finder.m_tolerance = kTolerance;
    finder.Classify();
    return {finder.m_colors, finder.m_rotations};
}

}  // namespace

TEST(DuplicateFinderBase, ConstructorSetsTheDefaultAxisAndNoResults) {
    PointFinder finder;
    const IwVector3d origin = finder.m_axis.GetOrigin();
    const IwVector3d x = finder.m_axis.GetXAxis();
    const IwVector3d y = finder.m_axis.GetYAxis();
    const IwVector3d z = finder.m_axis.GetZAxis();
    EXPECT_EQ(origin, IwVector3d(0, 0, 0));
    EXPECT_EQ(x, IwVector3d(1, 0, 0));
    EXPECT_EQ(y, IwVector3d(0, 1, 0));
    EXPECT_NEAR(z.z(), 1.0, 1e-15);
    EXPECT_EQ(finder.m_tolerance, 0.0);
    EXPECT_TRUE(finder.m_objects.empty());
    EXPECT_TRUE(finder.m_colors.empty());
    EXPECT_TRUE(finder.m_rotations.empty());
}

// Classes and rotations about the default z axis. The expected heads follow from the
// fixed pair order and the seeded root choice (its first steps: even, odd, even).
TEST(DuplicateFinderBase, ClassifyTableOfCases) {
    const double third = 2.0 * kPi / 3.0;
    const std::vector<IwVector3d> shapeAtMinus135 = Turn(kShape, -0.75 * kPi);
    const std::vector<ClassifyCase> cases = {
        {"no objects", {}, {}, {}},
        {"one object", {{kShape, 1}}, {0}, {0.0}},
        {"different signatures stay apart although congruent",
         {{kShape, 1}, {Turn(kShape, 0.5 * kPi), 2}},
         {0, 1},
         {0.0, 0.0}},
        {"an object without signature stays alone",
         {{kShape, 1}, {kShape, -1}, {Turn(kShape, 0.5 * kPi), 1}},
         {0, 1, 0},
         {0.0, 0.0, -0.5 * kPi}},
        {"copy turned by 90 degrees", {{kShape, 1}, {Turn(kShape, 0.5 * kPi), 1}}, {0, 0}, {0.0, -0.5 * kPi}},
        {"identical copy", {{kShape, 1}, {kShape, 1}}, {0, 0}, {0.0, 0.0}},
        {"three copies at 0, 120 and 240 degrees",
         {{kShape, 1}, {Turn(kShape, third), 1}, {Turn(kShape, 2.0 * third), 1}},
         {2, 2, 2},
         {-third, third, 0.0}},
        {"composed offsets are wrapped: 0, 100 and 200 degrees",
         {{kShape, 1}, {Turn(kShape, kPi * 100 / 180), 1}, {Turn(kShape, kPi * 200 / 180), 1}},
         {2, 2, 2},
         {-kPi * 160 / 180, kPi * 100 / 180, 0.0}},
        {"mirrored copy stays apart", {{kShape, 1}, {Turn(Mirrored(kShape), 0.9), 1}}, {0, 1}, {0.0, 0.0}},
        {"two classes interleaved",
         {{kShape, 1}, {Mirrored(kShape), 1}, {Turn(kShape, 0.5 * kPi), 1}, {Turn(Mirrored(kShape), 0.25 * kPi), 1}},
         {0, 3, 0, 3},
         {0.0, 0.25 * kPi, -0.5 * kPi, 0.0}},
        // A square is symmetric under quarter turns; the copy lists first the point at
        // 120 degrees, so the first passing candidate is 120 degrees, not 30.
        {"symmetric object: first passing angle in list order",
         {{kSquare, 1},
          {{Turn(kSquare[1], kPi / 6), Turn(kSquare[2], kPi / 6), Turn(kSquare[3], kPi / 6), Turn(kSquare[0], kPi / 6)},
           1}},
         {0, 0},
         {0.0, -third}},
        // A symmetric set with inner points listed first: candidates come only from
        // the farthest points (the corners; the copy lists first the one at 120
        // degrees), so the answer is 120 degrees; pairing the first points of both
        // lists (inner points at 45 and 255 degrees) would have given -150.
        {"symmetric object: candidates only from the farthest points",
         {{kSquareWithInnerPoints, 1},
          {{Turn(kSquareWithInnerPoints[2], kPi / 6), Turn(kSquareWithInnerPoints[3], kPi / 6),
            Turn(kSquareWithInnerPoints[0], kPi / 6), Turn(kSquareWithInnerPoints[1], kPi / 6),
            Turn(kSquareWithInnerPoints[5], kPi / 6), Turn(kSquareWithInnerPoints[6], kPi / 6),
            Turn(kSquareWithInnerPoints[7], kPi / 6), Turn(kSquareWithInnerPoints[4], kPi / 6)},
           1}},
         {0, 0},
         {0.0, -third}},
        // Two points share the largest radius within the tolerance, and in the copy
        // the other one is the larger: both must stay candidates.
        {"farthest points within the tolerance below the largest radius",
         {{kNearTie, 1}, {NearTieCopy(), 1}},
         {0, 0},
         {0.0, -1.0}},
        {"turned by exactly pi keeps -pi", {{kShape, 1}, {TurnedByPi(kShape), 1}}, {0, 0}, {0.0, -kPi}},
        {"turned by exactly pi keeps pi", {{TurnedByPi(kShape), 1}, {kShape, 1}}, {0, 0}, {0.0, kPi}},
        // The farthest points lie at -135 and +135 degrees: their difference 270
        // degrees is wrapped to -90, so the copy turns back by +90.
        {"3 pi / 2 is wrapped to -pi / 2",
         {{shapeAtMinus135, 1}, {Turn(shapeAtMinus135, 1.5 * kPi), 1}},
         {0, 0},
         {0.0, 0.5 * kPi}},
    };
    for (const ClassifyCase& c : cases) {
        PointFinder finder;
        const RunResult result = Classified(c.objects, finder);
        EXPECT_EQ(result.colors, c.colors) << c.name;
        ASSERT_EQ(result.rotations.size(), c.rotations.size()) << c.name;
        for (std::size_t k = 0; k < c.rotations.size(); ++k)
            EXPECT_NEAR(result.rotations[k], c.rotations[k], 1e-9) << c.name << " object " << k;
        std::vector<std::vector<IwVector3d>> points;
        bool allSigned = true;
        for (const ObjectSpec& object : c.objects) {
            points.push_back(object.points);
            allSigned = allSigned && object.signature >= 0;
        }
        if (allSigned)
            duplicate_test::ExpectRotationsTurnOntoHeads(finder, points, {0, 0, 0}, {0, 0, 1}, 10 * kTolerance, c.name);
    }
}

TEST(DuplicateFinderBase, AnAngleOfExactlyPiIsNotWrapped) {
    PointFinder finder;
    Classified({{kShape, 1}, {TurnedByPi(kShape), 1}}, finder);
    EXPECT_EQ(finder.m_rotations[1], -kPi);
    PointFinder swapped;
    Classified({{TurnedByPi(kShape), 1}, {kShape, 1}}, swapped);
    EXPECT_EQ(swapped.m_rotations[1], kPi);
}

TEST(DuplicateFinderBase, PointsAreTakenOnlyForObjectsWithAPartner) {
    PointFinder finder;
    Classified({{kShape, 1}, {kShape, 2}, {Turn(kShape, 1.0), 1}, {kShape, 3}}, finder);
    EXPECT_EQ(finder.m_getPointsCalls, 2);
    ASSERT_EQ(finder.m_points.size(), 4u);
    EXPECT_EQ(finder.m_points[0].GetSize(), kShape.size());
    EXPECT_EQ(finder.m_points[1].GetSize(), 0u);
    EXPECT_EQ(finder.m_points[2].GetSize(), kShape.size());
    EXPECT_EQ(finder.m_points[3].GetSize(), 0u);
    ASSERT_EQ(finder.m_hashes.size(), 4u);
    for (const auto& hashes : finder.m_hashes) EXPECT_NE(hashes, nullptr);
}

// Objects of different point counts never reach CheckRotation.
TEST(DuplicateFinderBase, PointSetsOfDifferentSizesAreNotCompared) {
    std::vector<IwVector3d> more = kShape;
    more.push_back({0.1, 0.1, 0.1});
    PointFinder finder;
    const RunResult result = Classified({{kShape, 1}, {more, 1}}, finder);
    EXPECT_EQ(result.colors, (std::vector<int>{0, 1}));
    EXPECT_EQ(finder.m_checkRotationCalls, 0);
}

TEST(DuplicateFinderBase, FindRotationAnswersTheAngleThatTurnsAOntoB) {
    struct Row {
        std::string name;
        std::vector<IwVector3d> a;
        std::vector<IwVector3d> b;
        bool found;
        double angle;
    };
    const std::vector<IwVector3d> at135 = Turn(kShape, 0.75 * kPi);
    const std::vector<Row> rows = {
        {"counter-clockwise 0.3", kShape, Turn(kShape, 0.3), true, 0.3},
        {"clockwise 0.3", kShape, Turn(kShape, -0.3), true, -0.3},
        {"270 degrees as -90", at135, Turn(at135, 1.5 * kPi), true, -0.5 * kPi},
        {"mirrored", kShape, Mirrored(kShape), false, 0.0},
        {"identical sets give 0", kShape, kShape, true, 0.0},
        {"sizes differ", kShape, {kShape[0]}, false, 0.0},
        {"both empty", {}, {}, false, 0.0},
    };
    for (const Row& row : rows) {
        PointFinder finder;
        finder.m_tolerance = kTolerance;
        PointObject a(row.a, 1), b(row.b, 1);
        DuplicateFinderBase::ObjectBase ra, rb;
        ra.entity = &a;
        rb.entity = &b;
        double angle = 42.0;
        EXPECT_EQ(finder.FindRotation(ra, rb, duplicate_test::ToTA(row.a), duplicate_test::ToTA(row.b), angle),
                  row.found)
            << row.name;
        if (row.found)
            EXPECT_NEAR(angle, row.angle, 1e-9) << row.name;
        else
            EXPECT_EQ(angle, 42.0) << row.name;
    }
}

// Radius and height of the farthest points must agree within the tolerance before an
// angle is tried: a copy lifted along the axis is no rotation of the original.
TEST(DuplicateFinderBase, AShiftAlongTheAxisIsNoRotation) {
    std::vector<IwVector3d> lifted;
    for (const IwVector3d& p : kShape) lifted.push_back({p.x(), p.y(), p.z() + 1e-3});
    PointFinder finder;
    const RunResult result = Classified({{kShape, 1}, {lifted, 1}}, finder);
    EXPECT_EQ(result.colors, (std::vector<int>{0, 1}));
    EXPECT_EQ(finder.m_checkRotationCalls, 0);
}

// A tilted axis away from the origin: copies turned about it by arbitrary angles form
// one class, and each rotation is the exact one within 1e-9 rad.
TEST(DuplicateFinderBase, TiltedAxisGivesExactRotations) {
    const IwVector3d origin(1.0, -2.0, 0.5);
    IwVector3d zAxis(1.0, 2.0, 2.0);
    zAxis = zAxis * (1.0 / 3.0);
    IwVector3d xAxis(2.0, -1.0, 0.0);
    xAxis = xAxis * (1.0 / std::sqrt(5.0));
    const IwVector3d yAxis = zAxis.Cross(xAxis);
    const std::vector<double> angles = {0.0, 0.7, 2.9, -2.0, -3.1, 1.25};
    // The shape placed in the tilted frame.
    std::vector<IwVector3d> base;
    for (const IwVector3d& p : kShape) base.push_back(origin + xAxis * p.x() + yAxis * p.y() + zAxis * p.z());
    std::vector<ObjectSpec> specs;
    std::vector<std::vector<IwVector3d>> points;
    for (const double angle : angles) {
        specs.push_back({Turn(base, angle, origin, zAxis), 1});
        points.push_back(specs.back().points);
    }
    PointFinder finder;
    finder.m_axis = IwAxis2Placement(origin, xAxis, yAxis);
    const RunResult result = Classified(specs, finder);
    const int head = result.colors[0];
    for (std::size_t k = 0; k < angles.size(); ++k) {
        EXPECT_EQ(result.colors[k], head) << k;
        const double exact = angles[static_cast<std::size_t>(head)] - angles[k];
        EXPECT_LE(std::fabs(duplicate_test::AngleDifference(result.rotations[k], exact)), 1e-9) << k;
    }
    duplicate_test::ExpectRotationsTurnOntoHeads(finder, points, origin, zAxis, 10 * kTolerance, "tilted axis");
}

// The same input gives bit-identical results, within one finder and across finders.
TEST(DuplicateFinderBase, ResultsAreIdenticalFromRunToRun) {
    std::vector<ObjectSpec> specs;
    for (int k = 0; k < 24; ++k) {
        const std::vector<IwVector3d> shape = k % 3 == 0 ? Mirrored(kShape) : kShape;
        specs.push_back({Turn(shape, 0.37 * k), 1 + k % 2});
    }
    PointFinder first;
    const RunResult a = Classified(specs, first);
    first.Classify();
    EXPECT_EQ(first.m_colors, a.colors);
    EXPECT_EQ(first.m_rotations, a.rotations);
    PointFinder second;
    const RunResult b = Classified(specs, second);
    EXPECT_EQ(a.colors, b.colors);
    EXPECT_EQ(a.rotations, b.rotations);
}

// A second Classify after new objects recomputes everything from them.
TEST(DuplicateFinderBase, ClassifyAgainRecomputesFromTheObjects) {
    PointFinder finder;
    Classified({{kShape, 1}, {Turn(kShape, 1.0), 1}, {kShape, 1}}, finder);
    EXPECT_EQ(finder.m_colors.size(), 3u);
    Classified({{kShape, 1}}, finder);
    EXPECT_EQ(finder.m_colors, (std::vector<int>{0}));
    EXPECT_EQ(finder.m_rotations, (std::vector<double>{0.0}));
    EXPECT_EQ(finder.m_hashes.size(), 1u);
    EXPECT_EQ(finder.m_points.size(), 1u);
}

// Degenerate tolerances: nothing crashes or hangs, and no object joins another.
TEST(DuplicateFinderBase, DegenerateTolerancesKeepObjectsApart) {
    for (const double tolerance : {-1.0, std::nan("")}) {
        PointFinder finder;
        std::vector<std::unique_ptr<PointObject>> owned;
        owned.push_back(std::make_unique<PointObject>(kShape, 1));
        owned.push_back(std::make_unique<PointObject>(Turn(kShape, 1.0), 1));
        finder.SetObjects({owned[0].get(), owned[1].get()});
        finder.m_tolerance = tolerance;
        finder.Classify();
        EXPECT_EQ(finder.m_colors, (std::vector<int>{0, 1})) << tolerance;
        EXPECT_EQ(finder.m_rotations, (std::vector<double>{0.0, 0.0})) << tolerance;
    }
}

// The finder can be destroyed through its base.
TEST(DuplicateFinderBase, DestroyThroughTheBase) {
    std::unique_ptr<DuplicateFinderBase> finder = std::make_unique<PointFinder>();
    PointObject object(kShape, 1);
    static_cast<PointFinder&>(*finder).SetObjects({&object});
    finder->Classify();
    EXPECT_EQ(finder->m_colors, (std::vector<int>{0}));
    finder.reset();
}
