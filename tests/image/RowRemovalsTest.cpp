// A run of one-row removals ends exactly where the removals one after another end, and
// the sheets hear of each gathered block once.
#include "image/ListLayout.h"
#include "image/ListRows.h"
#include "image/ModelData.h"
#include "image/RowRemovals.h"
#include "image/cmcEeprom.h"
#include "tests/support/BlankImage.h"
#include "tests/support/FilledLists.h"
#include "tests/support/ManualScheduler.h"

#include "foundation/cmcEvMan.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testing_support;
using Removal = std::pair<int, int>; // kind, row

// One run: the single-row removals in arrival order, and the refreshes expected, one per gathered
// block, given as list and first row.
struct RunCase {
    const char* name;
    std::vector<Removal> removals; // in the order the events come
    std::vector<Removal> refreshes; // the shifts done: list and first row
};

// Repeating one position removes a contiguous block, because after each removal the next row has
// moved up into that position.
std::vector<Removal> Repeat(Removal removal, int times) { return std::vector<Removal>(static_cast<size_t>(times), removal); }

std::vector<Removal> Join(std::vector<Removal> a, const std::vector<Removal>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// TwoPlaces gives two refreshes because the row changes from 10 to 4; TheWholeList and
// MoreRowsThanFollowThePosition each stay a single block and a single refresh; NoList still
// expects one refresh, for kListNone.
const RunCase kRunCases[] = {
    {"OneRow", {{kListChannel, 7}}, {{kListChannel, 7}}},
    {"ABlockInTheMiddle", Repeat({kListChannel, 100}, 50), {{kListChannel, 100}}},
    {"TheWholeList", Repeat({kListChannel, 0}, 500), {{kListChannel, 0}}},
    {"MoreRowsThanFollowThePosition", Repeat({kListChannel, 496}, 8), {{kListChannel, 496}}},
    {"TwoPlaces", Join(Repeat({kListChannel, 10}, 3), Repeat({kListChannel, 4}, 2)),
     {{kListChannel, 10}, {kListChannel, 4}}},
    {"TwoLists", Join(Repeat({kListNetwork, 2}, 2), Repeat({kListAddress, 2}, 3)),
     {{kListNetwork, 2}, {kListAddress, 2}}},
    {"NoList", Repeat({kListNone, 3}, 2), {{kListNone, 3}}},
};

class RowRemovalRun : public testing::TestWithParam<RunCase> {
protected:
    // Fills the gathered image and builds its cache, then copies it into the one-by-one image and
    // builds that cache, so both sides start alike.
    RowRemovalRun()
    {
        FillLists(gathered, 3);
        model.AddressIds().RebuildChannelNameCache(gathered);
        oneByOne.Assign(gathered);
        reference.AddressIds().RebuildChannelNameCache(oneByOne);
    }

    ManualScheduler scheduler;
    cmcEvMan bus;
    cmcEeprom templateImage = MakeBlankImage(0);
    cmcEeprom gathered = MakeBlankImage(0);
    cmcEeprom oneByOne = MakeBlankImage(0);
    // Both models are declared after the images, template and bus they take, so those members
    // exist when the models are built.
    ModelData model{gathered, templateImage, bus};
    ModelData reference{oneByOne, templateImage, bus};
    std::vector<Removal> refreshes;
    // The callback records each refresh as a list and its first row, to compare with the expected
    // refreshes.
    RowRemovals removals{model, [this](int kind, int row) { refreshes.emplace_back(kind, row); }};
};

TEST_P(RowRemovalRun, EndsAsTheOneRowRemovalsAndRefreshesOncePerBlock)
{
    const RunCase& c = GetParam();
    {
        // Run is a scope guard; the nested guard ends nothing, and the gathered removals are done
        // only when the outer guard leaves scope.
        const RowRemovals::Run run(&removals);
        const RowRemovals::Run inner(&removals); // a nested run ends nothing
        for (const auto& [kind, row] : c.removals)
            removals.Remove(gathered, kind, row);
        // A block is done and refreshed when a removal for another place arrives, so every block
        // but the last has been refreshed by now.
        EXPECT_EQ(refreshes.size(), c.refreshes.size() - 1) << "the last block waits for the run";
    }
    // The reference side removes each row at once, one at a time.
    for (const auto& [kind, row] : c.removals)
        ChListRemoveRows(reference, oneByOne, kind, row, 1);
    // The caches are compared as well as the image bytes, over all AddressIdCache::kEntries
    // entries.
    EXPECT_TRUE(gathered.Equals(oneByOne));
    for (int address = 0; address < AddressIdCache::kEntries; ++address)
        ASSERT_EQ(model.AddressIds().Get(address), reference.AddressIds().Get(address)) << address;
    EXPECT_EQ(refreshes, c.refreshes);
}

INSTANTIATE_TEST_SUITE_P(Runs, RowRemovalRun, testing::ValuesIn(kRunCases),
                         [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// With no Run active, each Remove is done and refreshed straight away, so the two removals give
// two refreshes at row 5.
TEST_F(RowRemovalRun, WithoutARunEachRemovalIsDoneAtOnce)
{
    for (int i = 0; i < 2; ++i) {
        removals.Remove(gathered, kListChannel, 5);
        ChListRemoveRows(reference, oneByOne, kListChannel, 5, 1);
        EXPECT_TRUE(gathered.Equals(oneByOne)) << "removal " << i;
    }
    EXPECT_EQ(refreshes, (std::vector<Removal>{{kListChannel, 5}, {kListChannel, 5}}));
}

TEST_F(RowRemovalRun, AFlushInsideARunDoesTheGatheredRemovalsFirst)
{
    const RowRemovals::Run run(&removals);
    removals.Remove(gathered, kListChannel, 5);
    removals.Remove(gathered, kListChannel, 5);
    // Flush does the two gathered removals as one 2-row block, checked against a single 2-row
    // removal on the reference side, with one refresh.
    removals.Flush();
    ChListRemoveRows(reference, oneByOne, kListChannel, 5, 2);
    EXPECT_TRUE(gathered.Equals(oneByOne));
    EXPECT_EQ(refreshes, (std::vector<Removal>{{kListChannel, 5}}));
}

} // namespace
