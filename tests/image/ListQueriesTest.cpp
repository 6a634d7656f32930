// The list-range table, the bank helpers, the counters and the entry labels.
#include "tests/image/ListFixture.h"

#include "image/ListBanks.h"
#include "image/ListCounters.h"
#include "image/ListLayout.h"

#include <functional>

using namespace list_tests;

namespace {

// Fixture whose helpers write entries through datCh, so each list gets its own encoding and used
// state.
class ListQueries : public ListFixture {
protected:
    // Loads entry index of kind from the current image, lets fill change its fields and stores it
    // back.
    void Put(int kind, int index, const std::function<void(datCh&)>& fill)
    {
        datCh record = Load(kind, index);
        fill(record);
        record.Store();
    }
    void PutChannel(int index, std::string_view name)
    {
        // A nonzero frequency plus the name; an empty name still leaves the frequency set, which
        // the counting tests rely on.
        Put(kListChannel, index, [&](datCh& r) {
            r.RxFreq = 7000000;
            r.Name = Text<20>(name);
        });
    }
    void PutMessage(int index, std::string_view text)
    {
        Put(kListMessage, index, [&](datCh& r) { r.MsgText = Text<64>(text); });
    }
};

} // namespace

// Each row gives an id's raw first, last and flags, then its checked range. Ids 5, 6, 22, 38 and
// -1 check against 0..100000000, while 27, 28 and 37 keep their own range and 0 stays 0..0.
TEST(ListRanges, ListIdsOutsideTheRecordListsAreUnboundedWhenChecked)
{
    const struct {
        int id, first, last, flags, firstChecked, lastChecked;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},           {5, 0, 39, 0, 0, 100000000}, {6, 1, 8, 0, 0, 100000000},
        {22, 0, 19, 1, 0, 100000000}, {27, 0, 499, 1, 0, 499},     {28, 0, 9, 1, 0, 9},
        {37, 0, 499, 0, 0, 499},      {38, 0, 0, 0, 0, 100000000}, {-1, 0, 0, 0, 0, 100000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetListFirst(c.id), c.first);
        EXPECT_EQ(GetListLast(c.id), c.last);
        EXPECT_EQ(GetListFlags(c.id), c.flags);
        EXPECT_EQ(GetListFirstChecked(c.id), c.firstChecked);
        EXPECT_EQ(GetListLastChecked(c.id), c.lastChecked);
    }
}

// A bank whose first index lies past its last (500 > 499) is empty; bank -1 answers zeros.
TEST(ListBanks, TheChannelListIsOneBankOf500)
{
    const struct {
        int bank, size, first, last;
    } cases[] = {{0, 500, 0, 499}, {1, 0, 500, 499}, {2, 0, 500, 499}, {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank);
        EXPECT_EQ(GetBankSize(c.bank), c.size);
        EXPECT_EQ(GetBankSizeChecked(c.bank), c.size);
        EXPECT_EQ(GetBankFirstIndex(c.bank), c.first);
        EXPECT_EQ(GetBankLastIndex(c.bank), c.last);
    }
    EXPECT_EQ(GetChannelTotal(), 500);
    EXPECT_EQ(HasBanks(), 1);
    EXPECT_EQ(IsSingleBankOr(0), 0);
    EXPECT_EQ(IsSingleBankOr(7), 1);
    EXPECT_TRUE(IsValidBank2(0));
    EXPECT_FALSE(IsValidBank2(1));
    EXPECT_EQ(GetBank2Total(), 0);
}

TEST_F(ListQueries, BankCountsAreTheChannelsTheImageHoldsInUse)
{
    PutChannel(0, "A");
    PutChannel(499, ""); // a frequency without a name: the image does not keep it
    // Only channel 0 counts, since 499 got no name; it lies in bank 0, so bank 1 counts none.
    EXPECT_EQ(CountBankChannels(model, 0), 1);
    EXPECT_EQ(CountAllBankChannels(model), 1);
    EXPECT_EQ(CountBankChannels(model, 1), 0);
}

TEST_F(ListQueries, TheCurrentSecondFamilyBankComesFromTheOpenSheet)
{
    // With no listener answering, the query over the bus gives 0.
    EXPECT_EQ(GetCurrentBank2(model), 0);
    struct Sheet {
        cmcEvMan& bus;
        void OnEvent(const cmcEvent& event)
        {
            if (event.Id == EV_QueryCurrentSite)
                bus.Answer(4, 100);
        }
    } sheet{bus};
    // The sheet answers EV_QueryCurrentSite with 4 and 100, and GetCurrentBank2 takes the 4. The
    // listener is removed before the local sheet goes out of scope.
    bus.AddListener<&Sheet::OnEvent>(&sheet);
    EXPECT_EQ(GetCurrentBank2(model), 4);
    bus.RemoveListener<&Sheet::OnEvent>(&sheet);
}

TEST_F(ListQueries, CountsTheEntriesInUse)
{
    PutChannel(3, "A");
    PutChannel(4, "");
    PutMessage(9, "M");
    Put(kListAddress, 0, [](datCh& r) { r.Name = Text<20>("ADR"); });
    Put(kListAleNetId, 99, [](datCh& r) { r.AleId = Text<15>("N"); });
    // Channel 4 has no name and the address only a name, so neither counts. Channel 3, message 9
    // and ALE id 99 each count.
    const std::pair<int, int> cases[] = {{kListChannel, 1}, {kListNetwork, 0}, {kListMessage, 1},
                                         {kListPhoneLink, 0}, {kListAleNetId, 1}, {kListAddress, 0}};
    for (const auto& [kind, used] : cases)
        EXPECT_EQ(CountUsedEntries(current, kind), used) << kind;
}

TEST_F(ListQueries, CountsTheMembersOfANetwork)
{
    for (int channel : {0, 7, 499})
        SetMember(current, 4, channel, true);
    SetMember(current, 5, 1, true);
    // Channels 0, 7 and 499 of network 4 count, but network 5's member does not; networks 10 and
    // -1 count 0.
    EXPECT_EQ(CountNetworkMembers(current, 4), 3);
    EXPECT_EQ(CountNetworkMembers(current, 10), 0);
    EXPECT_EQ(CountNetworkMembers(current, -1), 0);
}

TEST_F(ListQueries, EntryLabelsShowTheNumberAndTheEntrysText)
{
    PutChannel(6, "CH7");
    PutMessage(0, "ABCDEFGHIJKL");
    PutMessage(1, "ABCDEFGHIJ");
    PutMessage(2, "ABCDEFGHIJK");
    Put(kListPhoneLink, 2, [](datCh& r) { r.Name = Text<20>("HOME"); });
    Put(kListAleNetId, 0, [](datCh& r) { r.AleId = Text<15>("ALE@"); });
    Put(kListAddress, 0, [](datCh& r) { r.Name = Text<20>("ADR"); });
    // Labels are index + 1, ". " and the text. Message texts over ten characters are cut to ten
    // plus "...", so the 11-character one is cut and the 10-character one stays whole. An empty
    // network gives "3. ", the address "" and channel 500, past the list, "501. ".
    const struct {
        int kind, index;
        const char* label;
    } cases[] = {
        {kListChannel, 6, "7. CH7"},         {kListMessage, 0, "1. ABCDEFGHIJ..."}, {kListMessage, 1, "2. ABCDEFGHIJ"},
        {kListMessage, 2, "3. ABCDEFGHIJ..."}, {kListPhoneLink, 2, "3. HOME"},       {kListAleNetId, 0, "1. ALE@"},
        {kListNetwork, 2, "3. "},            {kListAddress, 0, ""},                  {kListChannel, 500, "501. "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatListEntryLabel(model, c.kind, c.index), c.label) << c.kind << "/" << c.index;
}
