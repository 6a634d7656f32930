// An entry that becomes unused loses exactly the references to it; the exclusive switch
// of the networks stays with one network.
#include "tests/image/ListFixture.h"

#include "image/ListLayout.h"
#include "foundation/CellIds.h"

#include <functional>

using namespace list_tests;

namespace {

// One list kind to empty, the entry's index, and how to put that entry in use and out of use
// again.
struct CleanUpCase {
    int kind;
    int index;
    std::function<void(datCh&)> fillUsed; // content that puts the entry in use
    std::function<void(datCh&)> empty;    // what makes it unused again
};

std::vector<CleanUpCase> CleanUpCases()
{
    const auto name = [](datCh& r) { r.Name = Text<20>("USED"); };
    const auto noName = [](datCh& r) { r.Name = Text<20>(""); };
    const auto nameAndId = [](datCh& r) {
        r.Name = Text<20>("P");
        r.ShortId = {0x01, 0xFF, 0xFF, 0xFF, 0xFF};
    };
    // Most cases use entry 6, the network case entry 4. The phone link is emptied by clearing only
    // its short identifier; its name stays, yet the entry ends unused.
    return {
        {kListChannel, 6,
         [](datCh& r) {
             r.RxFreq = 7000000;
             r.Name = Text<20>("CH");
         },
         noName}, // keeps its frequency
        {kListNetwork, 4, name, noName},
        {kListAddress, 6, name, noName},
        {kListMessage, 6, [](datCh& r) { r.MsgText = Text<64>("M"); }, [](datCh& r) { r.MsgText = Text<64>(""); }},
        {kListPhoneLink, 6, nameAndId, [](datCh& r) { r.ShortId = Text<5>(""); }},
        {kListProfile, 6, nameAndId, noName},
        {kListAleNetId, 6, [](datCh& r) { r.AleId = Text<15>("N"); }, [](datCh& r) { r.AleId = Text<15>(""); }},
        {kListAleSelfId, 6, [](datCh& r) { r.AleId = Text<15>("S"); }, [](datCh& r) { r.AleId = Text<15>(""); }},
        {kListAleCallId, 6, [](datCh& r) { r.AleId = Text<15>("C"); }, [](datCh& r) { r.AleId = Text<15>(""); }},
        {kListAleMessage, 6, [](datCh& r) { r.AleMsgText = Text<90>("A"); },
         [](datCh& r) { r.AleMsgText = Text<90>(""); }},
    };
}

// Fixture run once per CleanUpCase, with every documented reference pointing at the case's entry
// or the next one.
class ReferenceCleanUp : public ListFixture, public testing::WithParamInterface<CleanUpCase> {
protected:
    // Even records of every site refer to `index`, odd ones to index + 1; channel `index`
    // and index + 1 belong to every network.
    void PlantReferences(int index)
    {
        // Every site of every kind gets these values: even records index, odd ones index + 1. So
        // emptying may change only the even records of sites of the emptied kind.
        for (const DocumentedSite& site : kDocumentedSites)
            for (int record = 0; record < site.count; ++record)
                WriteSite(current, site, record, record % 2 == 0 ? index : index + 1);
        // Channels index and index + 1 join all ten networks. Only the bit of index should go, and
        // only when a channel is emptied.
        for (int network = 0; network < 10; ++network) {
            SetMember(current, network, index, true);
            SetMember(current, network, index + 1, true);
        }
    }
};

// Lets gtest print a case as its kind instead of its raw bytes.
void PrintTo(const CleanUpCase& c, std::ostream* out) { *out << "kind " << c.kind; }

} // namespace

TEST_P(ReferenceCleanUp, AnEntryMadeUnusedLosesExactlyItsReferences)
{
    const CleanUpCase& c = GetParam();
    datCh record = Load(c.kind, c.index);
    c.fillUsed(record);
    record.Store();
    ASSERT_EQ(record.Used, 1);
    PlantReferences(c.index);
    // The expectation starts from the image with the references planted, taken before the entry is
    // emptied.
    cmcEeprom expected = current;

    c.empty(record);
    record.Store();
    ASSERT_EQ(record.Used, 0);

    for (const DocumentedSite& site : kDocumentedSites) {
        if (site.referencedKind != c.kind)
            continue;
        // A cleared reference is 0xFFFF in a 2-byte field and 0xFF in a 1-byte one. Only the even
        // records, which pointed at the emptied entry, take it.
        const int none = site.width == 2 ? 0xFFFF : 0xFF;
        for (int i = 0; i < site.count; i += 2)
            WriteSite(expected, site, i, none);
    }
    if (c.kind == kListChannel)
        for (int network = 0; network < 10; ++network)
            SetMember(expected, network, c.index, false);
    const ListLayout& layout = *FindListLayout(c.kind);
    const int entry = EntryAddress(layout, c.index);
    // index is 4 or 6, so its bit lies in the bitmap's first byte; the expectation sets that bit
    // once the entry is unused.
    expected.SetByte(layout.usedBitmap, static_cast<uint8_t>(expected.GetByte(layout.usedBitmap) | 1 << c.index));
    // The emptied record's own bytes are not predicted, so they are copied over; the comparison
    // then checks every byte outside the entry.
    for (int address = entry; address < entry + layout.size; ++address)
        expected.SetByte(address, current.GetByte(address)); // the entry's own record, as stored
    EXPECT_TRUE(current.Equals(expected));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ReferenceCleanUp, testing::ValuesIn(CleanUpCases()));

class ExclusiveSwitch : public ListFixture {
protected:
    // A network's switch byte is at offset 88 of its 89-byte record, which starts at 0x8495 + 89 ×
    // network.
    static int SwitchAddress(int network) { return 0x8495 + 89 * network + 88; }
};

TEST_F(ExclusiveSwitch, ANetworkWithTheSwitchClearsItInTheOthers)
{
    // Every network starts with the switch set to 1, so the store must clear the nine others.
    for (int network = 0; network < 10; ++network)
        current.SetByte(SwitchAddress(network), 1);
    datCh record = Load(kListNetwork, 3);
    record.Name = Text<20>("PRIORITY");
    record.Exclusive = 2;
    record.Store();
    for (int network = 0; network < 10; ++network)
        EXPECT_EQ(current.GetByte(SwitchAddress(network)), network == 3 ? 2 : 0) << network;
    // Exactly one event: a refresh of the priority label.
    EXPECT_EQ(events, (std::vector<std::pair<int, intptr_t>>{{EV_RefreshLabel, CL_NetL_Priority}}));
}

TEST_F(ExclusiveSwitch, ANetworkWithoutTheSwitchLeavesTheOthersAlone)
{
    current.SetByte(SwitchAddress(7), 1);
    datCh record = Load(kListNetwork, 3);
    record.Name = Text<20>("PLAIN");
    record.Store();
    // Storing a network without the switch leaves network 7's byte at 1 and posts no event.
    EXPECT_EQ(current.GetByte(SwitchAddress(7)), 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(ExclusiveSwitch, AnUnusedNetworkKeepsItsOwnMemberBits)
{
    datCh record = Load(kListNetwork, 2);
    record.MemberBits[0] = 0x81;
    record.Store();
    // With no name, network 2 stays unused, yet its bitmap byte keeps 0x81, bits 0 and 7.
    EXPECT_EQ(record.Used, 0);
    EXPECT_EQ(current.GetByte(0x84AB + 89 * 2), 0x81);
}
