// A run of one-row openings or removals ends exactly where the one-row shifts one after
// another end, and the sheets hear of each gathered block once.
#include "image/ListLayout.h"
#include "image/ListRows.h"
#include "image/ModelData.h"
#include "image/RowShifts.h"
#include "image/cmcEeprom.h"
#include "tests/support/BlankImage.h"
#include "tests/support/FilledLists.h"
#include "tests/support/ManualScheduler.h"

#include "foundation/cmcEvMan.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace testing_support;

// Way picks the operation of one shift: Open makes room for a row at the given row, and Remove
// takes that row out.
enum class Way { Open, Remove };

struct Shift {
    Way way;
    int kind;
    int row;
    bool operator==(const Shift&) const = default;
};
using Refresh = std::pair<int, int>; // kind, first row

// One parameterized case: refreshes lists, in order, the single refresh expected for each gathered
// block. Every case lists at least one, since the test expects one fewer while the run is still
// open.
struct RunCase {
    const char* name;
    std::vector<Shift> shifts; // in the order the events come
    std::vector<Refresh> refreshes; // the shifts done: list and first row
};

// Builds a block of one shift repeated. Repeat({kRemove, kListChannel, 100}, 50) stands for fifty
// removals at row 100, which gather into one block.
std::vector<Shift> Repeat(Shift shift, int times) { return std::vector<Shift>(static_cast<size_t>(times), shift); }

// Takes a by value so that the caller's vector is left alone and the copy can be returned. The
// shifts of b come after those of a.
std::vector<Shift> Join(std::vector<Shift> a, const std::vector<Shift>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr Way kOpen = Way::Open;
constexpr Way kRemove = Way::Remove;

// Each change of kind, row or way ends a block. TwoPlaces reports row 10 and then row 4.
// OpenThenRemoveAtOnePlace reports row 5 twice, because removals after openings start a new block.
const RunCase kRunCases[] = {
    {"OneRow", {{kRemove, kListChannel, 7}}, {{kListChannel, 7}}},
    {"ABlockInTheMiddle", Repeat({kRemove, kListChannel, 100}, 50), {{kListChannel, 100}}},
    {"TheWholeList", Repeat({kRemove, kListChannel, 0}, 500), {{kListChannel, 0}}},
    {"MoreRowsThanFollowThePosition", Repeat({kRemove, kListChannel, 496}, 8), {{kListChannel, 496}}},
    {"TwoPlaces", Join(Repeat({kRemove, kListChannel, 10}, 3), Repeat({kRemove, kListChannel, 4}, 2)),
     {{kListChannel, 10}, {kListChannel, 4}}},
    {"TwoLists", Join(Repeat({kRemove, kListNetwork, 2}, 2), Repeat({kRemove, kListAddress, 2}, 3)),
     {{kListNetwork, 2}, {kListAddress, 2}}},
    {"NoList", Repeat({kRemove, kListNone, 3}, 2), {{kListNone, 3}}},
    {"OneOpenedRow", {{kOpen, kListChannel, 7}}, {{kListChannel, 7}}},
    {"AnOpenedBlock", Repeat({kOpen, kListChannel, 100}, 50), {{kListChannel, 100}}},
    {"OpenedPastTheEnd", Repeat({kOpen, kListChannel, 496}, 8), {{kListChannel, 496}}},
    {"OpenedInTheShortLists", Join(Repeat({kOpen, kListNetwork, 1}, 3), Repeat({kOpen, kListPhoneLink, 0}, 2)),
     {{kListNetwork, 1}, {kListPhoneLink, 0}}},
    {"OpenThenRemoveAtOnePlace", Join(Repeat({kOpen, kListChannel, 5}, 2), Repeat({kRemove, kListChannel, 5}, 2)),
     {{kListChannel, 5}, {kListChannel, 5}}},
};

// Holds two copies of the same filled lists. gathered is changed through RowShifts, and oneByOne
// through single-row ChList calls. Each image has its own ModelData, so the two address id caches
// can be compared as well.
class RowShiftRun : public testing::TestWithParam<RunCase> {
protected:
    RowShiftRun()
    {
        // Both images and both caches must start equal, so each cache is rebuilt from its own
        // image after the fill and after the copy. Otherwise a difference at the end could come
        // from the start and not from the shifts.
        FillLists(gathered, 3);
        model.AddressIds().RebuildChannelNameCache(gathered);
        oneByOne.Assign(gathered);
        reference.AddressIds().RebuildChannelNameCache(oneByOne);
    }

    // Hands the shift to RowShifts, which may hold it back inside a run so that it joins a block.
    void Gather(const Shift& shift)
    {
        if (shift.way == kOpen)
            shifts.Open(gathered, shift.kind, shift.row);
        else
            shifts.Remove(gathered, shift.kind, shift.row);
    }
    // The reference path makes one ChList call per shift, with a count of 1, and does it at once.
    void OneRow(const Shift& shift)
    {
        if (shift.way == kOpen)
            ChListOpenRows(reference, oneByOne, shift.kind, shift.row, 1);
        else
            ChListRemoveRows(reference, oneByOne, shift.kind, shift.row, 1);
    }
    void ExpectTheSameLists()
    {
        EXPECT_TRUE(gathered.Equals(oneByOne));
        // Walks every address id entry. The ASSERT stops at the first mismatch and prints its
        // address.
        for (int address = 0; address < AddressIdCache::kEntries; ++address)
            ASSERT_EQ(model.AddressIds().Get(address), reference.AddressIds().Get(address)) << address;
    }

    // Members are built in declaration order. So the images exist before the ModelData objects
    // that take them, and refreshes exists before the callback in shifts that appends to it.
    ManualScheduler scheduler;
    cmcEvMan bus;
    cmcEeprom templateImage = MakeBlankImage(0);
    cmcEeprom gathered = MakeBlankImage(0);
    cmcEeprom oneByOne = MakeBlankImage(0);
    ModelData model{gathered, templateImage, bus};
    ModelData reference{oneByOne, templateImage, bus};
    std::vector<Refresh> refreshes;
    // The callback records each block that RowShifts reports, as (kind, first row), for comparison
    // with the case's list.
    RowShifts shifts{model, [this](int kind, int row) { refreshes.emplace_back(kind, row); }};
};

TEST_P(RowShiftRun, EndsAsTheOneRowShiftsAndRefreshesOncePerBlock)
{
    const RunCase& c = GetParam();
    {
        // The outer run does the last held block when it ends at the closing brace below. The
        // inner run ends first and must not do it.
        const RowShifts::Run run(&shifts);
        const RowShifts::Run inner(&shifts); // a nested run ends nothing
        for (const Shift& shift : c.shifts)
            Gather(shift);
        // With blocks at n distinct places, the first n - 1 are done as soon as the next block
        // starts. For TwoPlaces, only row 10 has been reported at this point.
        EXPECT_EQ(refreshes.size(), c.refreshes.size() - 1) << "the last block waits for the run";
    }
    // The reference shifts run only after the run has ended, so both image sets are compared in
    // their final state.
    for (const Shift& shift : c.shifts)
        OneRow(shift);
    ExpectTheSameLists();
    EXPECT_EQ(refreshes, c.refreshes);
}

INSTANTIATE_TEST_SUITE_P(Runs, RowShiftRun, testing::ValuesIn(kRunCases),
                         [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// Outside any run, each shift is done and reported as soon as it is made. So the lists match after
// every step, and row 5 is reported four times.
TEST_F(RowShiftRun, WithoutARunEachShiftIsDoneAtOnce)
{
    for (const Shift& shift : {Shift{kRemove, kListChannel, 5}, Shift{kRemove, kListChannel, 5},
                               Shift{kOpen, kListChannel, 5}, Shift{kOpen, kListChannel, 5}}) {
        Gather(shift);
        OneRow(shift);
        ExpectTheSameLists();
    }
    EXPECT_EQ(refreshes, std::vector<Refresh>(4, Refresh{kListChannel, 5}));
}

// Flush inside an open run does the two held removals as one two-row removal. This is matched by a
// single ChList call with a count of 2.
TEST_F(RowShiftRun, AFlushInsideARunDoesTheGatheredShiftFirst)
{
    const RowShifts::Run run(&shifts);
    shifts.Remove(gathered, kListChannel, 5);
    shifts.Remove(gathered, kListChannel, 5);
    shifts.Flush();
    ChListRemoveRows(reference, oneByOne, kListChannel, 5, 2);
    ExpectTheSameLists();
    EXPECT_EQ(refreshes, (std::vector<Refresh>{{kListChannel, 5}}));
}

// Rows opened and then removed at the same place, through runs as the commands send
// them, give back every entry and every reference when the rows they push off the end
// hold nothing, on lists as the program keeps them.
TEST_F(RowShiftRun, AnOpenedBlockRemovedAgainLeavesTheListsAsTheyWere)
{
    StoreEveryEntry(model, gathered);
    for (const auto& [kind, row, count] : {std::tuple{kListChannel, 3, 2}, std::tuple{kListChannel, 0, 40},
                                           std::tuple{kListNetwork, 2, 3}, std::tuple{kListAddress, 100, 10},
                                           std::tuple{kListAleNetId, 10, 5}}) {
        SCOPED_TRACE(kind);
        const int entries = FindListLayout(kind)->entries;
        // Clears rows entries - count to entries - 1. The rows that the openings push off the end
        // are then blank, so the removals can refill the end with matching rows.
        ChListClearRows(model, gathered, kind, entries - count, entries - 1);
        // Snapshots the image and every address id, to compare after the round trip.
        const cmcEeprom before = gathered;
        std::vector<AddressIdCache::Entry> ids;
        for (int address = 0; address < AddressIdCache::kEntries; ++address)
            ids.push_back(model.AddressIds().Get(address));
        {
            const RowShifts::Run run(&shifts);
            for (int i = 0; i < count; ++i)
                shifts.Open(gathered, kind, row);
        }
        // Guards against a pass in which the openings changed nothing, which would make the final
        // equality meaningless.
        ASSERT_FALSE(gathered.Equals(before)) << "the rows were opened";
        {
            const RowShifts::Run run(&shifts);
            for (int i = 0; i < count; ++i)
                shifts.Remove(gathered, kind, row);
        }
        EXPECT_TRUE(gathered.Equals(before));
        for (int address = 0; address < AddressIdCache::kEntries; ++address)
            ASSERT_EQ(model.AddressIds().Get(address), ids[static_cast<size_t>(address)]) << address;
    }
}

} // namespace
