// Utilities::MakeManifoldBrep.
#include <gtest/gtest.h>

#include "HealingSettings.h"
#include "ReferencingFixtures.h"

namespace {

using namespace referencing;
using Orvant::Utilities;

// One call of the repair: the shape, the settings passed with it, the expected answer and the
// number of non-manifold edges it should report.
struct RepairCase {
    const char* name;
    // A function and not a shape, so each case builds its own; the repair changes the body it is
    // given.
    std::function<TopoDS_Shape()> shape;
    bool requireClosed;
    std::uint32_t healingOps;
    std::uint32_t manifoldFlags;
    int answer;
    ULONG nonManifoldEdges;
};

TEST(MakeManifoldBrepTest, AnswersWhatTheRepairedBodyIs) {
    using namespace Orvant;
    // Several rows use one shape and vary one argument. The open shell is accepted until a closed
    // body is required, and three faces on one edge fail until kManifoldValidShape allows them. A
    // bit outside the known ones, such as 64, makes the call fail even for a good solid.
    const std::vector<RepairCase> cases = {
        {"solid", Block, false, kDefaultHealingOps, kDefaultManifoldFlags, kManifoldClosedSolid, 0},
        {"solid, closed required", Block, true, kDefaultHealingOps, kDefaultManifoldFlags, kManifoldClosedSolid, 0},
        {"inside-out solid is turned", [] { return Block().Reversed(); }, true, kHealMakeSolids, kManifoldAll,
         kManifoldClosedSolid, 0},
        {"open shell", BoxWithoutBottom, false, kDefaultHealingOps, kDefaultManifoldFlags, kManifoldOpenShell, 0},
        {"open shell, closed required", BoxWithoutBottom, true, kDefaultHealingOps, kDefaultManifoldFlags,
         kManifoldRepairFailed, 0},
        {"three faces on one edge", ThreeFacesOnOneEdge, false, kDefaultHealingOps, kDefaultManifoldFlags,
         kManifoldRepairFailed, 1},
        {"three faces on one edge, allowed", ThreeFacesOnOneEdge, false, kDefaultHealingOps, kManifoldValidShape,
         kManifoldOpenShell, 1},
        {"unknown healing bit", Block, false, 64u, kDefaultManifoldFlags, kManifoldRepairFailed, 0},
        {"unknown manifold bit", Block, false, kDefaultHealingOps, 64u, kManifoldRepairFailed, 0},
    };
    // Declared before the bodies, so it outlives them; each body is freed at the end of its round,
    // which leaves no live objects for the last check.
    IwContext context;
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<IwBrep> body(BrepOf(context, c.shape()));
        ASSERT_NE(body, nullptr);
        IwTA<IwEdge*> nonManifold;
        EXPECT_EQ(Utilities::MakeManifoldBrep(body.get(), c.requireClosed, c.healingOps, c.manifoldFlags, &nonManifold),
                  c.answer);
        // The edge shared by three faces is reported both when the repair fails on it and when the
        // flags allow it.
        EXPECT_EQ(nonManifold.GetSize(), c.nonManifoldEdges);
        // The volume is read from the body that was passed in, since the repair works in place.
        if (c.answer == kManifoldClosedSolid) {
            EXPECT_NEAR(FactsOf(*body).volume, kBlockVolume, 1e-6 * kBlockVolume);
        }
    }
    // A null body gives the failure answer, and the list of edges may be null too.
    EXPECT_EQ(Utilities::MakeManifoldBrep(nullptr, false, kDefaultHealingOps, kDefaultManifoldFlags, nullptr),
              kManifoldRepairFailed);
    EXPECT_EQ(context.GetLiveObjectCount(), 0u);
}

}  // namespace

#include "Grundklasse.h"

namespace {

// The host's settings start at their defaults, serve the repair as they stand, and
// are one pair per process.
TEST(MakeManifoldBrepSettingsTest, TheHostsSettingsDriveTheRepair) {
    using namespace Orvant;
    // Read before anything is changed, as these settings are static and shared by the process.
    EXPECT_EQ(Grundklasse::m_HealingOps, kDefaultHealingOps);
    EXPECT_EQ(Grundklasse::m_ManifoldFlags, kDefaultManifoldFlags);
    IwContext context;
    std::unique_ptr<IwBrep> body(BrepOf(context, referencing::ThreeFacesOnOneEdge()));
    EXPECT_EQ(Utilities::MakeManifoldBrep(body.get(), false, Grundklasse::m_HealingOps, Grundklasse::m_ManifoldFlags,
                                          nullptr),
              kManifoldRepairFailed);
    // The same body is tried again with only the flag changed, so the different answer comes from
    // the setting; the failed attempt left the body usable.
    Grundklasse::m_ManifoldFlags = kManifoldValidShape;
    EXPECT_EQ(Utilities::MakeManifoldBrep(body.get(), false, Grundklasse::m_HealingOps, Grundklasse::m_ManifoldFlags,
                                          nullptr),
              kManifoldOpenShell);
    // Put back at once, so that later code in this process finds the default.
    Grundklasse::m_ManifoldFlags = kDefaultManifoldFlags;
    // Freed by hand, because the count below is read before the owner would go out of scope.
    body.reset();
    EXPECT_EQ(context.GetLiveObjectCount(), 0u);
}

}  // namespace
