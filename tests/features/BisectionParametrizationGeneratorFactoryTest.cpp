// The generator factory and the constant generator it makes.
#include "BisectionParametrizationGeneratorFactory.h"

#include <gtest/gtest.h>

#include <vector>

#include "ConstBisectionParametrizationGenerator.h"

namespace {

using Orvant::BisectionParametrizationGeneratorFactory;
using Orvant::ConstBisectionParametrizationGenerator;
using Orvant::RebuildTypePair;

// The end mark has IW_RB_NONE on both sides. A pair with it on one side only is still a proposal.
const RebuildTypePair kEnd{IW_RB_NONE, IW_RB_NONE};

TEST(BisectionParametrizationGeneratorFactory, IsOneInstance) {
    // Comparing addresses shows that both calls answer the same object, not just equal ones.
    EXPECT_EQ(&BisectionParametrizationGeneratorFactory::GetInstance(),
              &BisectionParametrizationGeneratorFactory::GetInstance());
}

// The constant generator answers its pair on the first call and the end mark on every
// later one, whatever the failure flags say.
TEST(ConstBisectionParametrizationGenerator, ProposesItsPairOnceWhateverTheFlags) {
    // The last two pairs hold IW_RB_NONE on one side, so a generator that took a single IW_RB_NONE
    // for the end would fail here.
    const std::vector<RebuildTypePair> pairs = {{IW_RB_EXTEND_SURFACE, IW_RB_FROM_OTHER_BREP},
                                                {IW_RB_PLANAR_CAP, IW_RB_PLANAR_CAP},
                                                {IW_RB_NONE, IW_RB_FROM_OTHER_BREP},
                                                {IW_RB_EXTEND_SURFACE, IW_RB_NONE}};
    const std::vector<std::vector<std::pair<bool, bool>>> flagRuns = {
        {{true, true}, {true, true}, {true, true}},
        {{false, false}, {false, false}, {false, false}, {false, false}, {false, false}},
        {{false, true}, {true, false}, {true, true}, {false, false}},
    };
    for (const RebuildTypePair& pair : pairs) {
        for (const auto& flags : flagRuns) {
            SCOPED_TRACE(std::to_string(pair.base) + "," + std::to_string(pair.feature));
            // Each flag run needs a new generator, since the one before has already given out its
            // pair.
            const auto generator =
                BisectionParametrizationGeneratorFactory::GetInstance().CreateConstGenerator(pair.base, pair.feature);
            auto* constant = dynamic_cast<ConstBisectionParametrizationGenerator*>(generator.get());
            // Stops the test before a null pointer is used below, should the factory make another
            // type.
            ASSERT_NE(constant, nullptr);
            EXPECT_EQ(constant->GetCounter(), 1u);
            EXPECT_EQ(constant->GetCurrentPair(), pair);
            for (size_t k = 0; k < flags.size(); ++k) {
                EXPECT_EQ(generator->Next(flags[k].first, flags[k].second), k == 0 ? pair : kEnd) << "call " << k + 1;
                // The counter starts at 1 and rises with each call, also past the end mark: 2
                // after the first call (k = 0), 6 after the fifth.
                EXPECT_EQ(constant->GetCounter(), k + 2);
            }
        }
    }
}

TEST(ConstBisectionParametrizationGenerator, CloneCarriesTheStateAndThenGoesItsOwnWay) {
    ConstBisectionParametrizationGenerator fresh({IW_RB_PLANAR_CAP, IW_RB_FROM_OTHER_BREP});
    // Taken before any call, so this clone still has the pair to give after `fresh` has spent its
    // own.
    const auto before = fresh.Clone();
    EXPECT_EQ(fresh.Next(false, false), RebuildTypePair({IW_RB_PLANAR_CAP, IW_RB_FROM_OTHER_BREP}));
    // Taken after the pair was spent, so this clone begins at the end mark.
    const auto after = fresh.Clone();
    EXPECT_EQ(before->Next(true, true), RebuildTypePair({IW_RB_PLANAR_CAP, IW_RB_FROM_OTHER_BREP}));
    EXPECT_EQ(after->Next(true, true), kEnd);
    EXPECT_EQ(fresh.Next(true, true), kEnd);
    EXPECT_EQ(before->Next(true, true), kEnd);
}

}  // namespace
