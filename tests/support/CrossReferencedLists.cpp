/*
 * Writes a realistic set of list entries into a ListContext's current image by loading a datCh
 * record at a list kind and index, setting its fields and storing it. Local helpers pad text and
 * BCD identifiers with 0xFF. FillCrossReferencedLists creates entries that refer to one another by
 * index, sets network memberships and table flags; FillChannels fills a run of channels. One
 * record is reused throughout, so each LoadAt must come before its fields are set and each Store
 * after them.
 */
#include "tests/support/CrossReferencedLists.h"

#include "foundation/CellIds.h"
#include "image/ListContext.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/TableFlags.h"
#include "image/datCh.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace testing_support {

namespace {

template <size_t N>
void Put(std::array<uint8_t, N>& field, std::string_view text)
{
    // Bytes past the text stay 0xFF, and text longer than N is cut to N bytes.
    field.fill(0xFF);
    std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

// Decimal digits packed two to a byte, a nibble without a digit 0xF.
template <size_t N>
void PutBcd(std::array<uint8_t, N>& field, std::string_view digits)
{
    // Starting from 0xFF keeps unused nibbles at 0xF: "123" into two bytes gives 0x12, 0x3F.
    // Digits beyond 2*N are dropped.
    field.fill(0xFF);
    for (size_t i = 0; i < digits.size() && i / 2 < N; ++i) {
        // Precondition: each character is a decimal digit; nothing here checks it.
        const auto digit = static_cast<uint8_t>(digits[i] - '0');
        uint8_t& byte = field[i / 2];
        byte = i % 2 == 0 ? static_cast<uint8_t>((byte & 0x0F) | digit << 4) : static_cast<uint8_t>((byte & 0xF0) | digit);
    }
}

void Channel(datCh& r, int index, std::string_view name, uint32_t rx, uint32_t tx, uint8_t mode, uint8_t flag)
{
    // LoadAt selects the entry that the fields set below and Store apply to.
    r.LoadAt(kListChannel, index);
    Put(r.Name, name);
    r.RxFreq = rx;
    r.TxFreq = tx;
    r.Mode = mode;
    r.RowFlag = flag;
    r.Store();
}

} // namespace

void FillCrossReferencedLists(ListContext& lists)
{
    cmcEeprom& image = lists.CurrentImage();
    datCh r(lists, &image);
    Channel(r, 0, "Calling, \"HF\" 1", 14200000, 14200000, 1, 0x08);
    Channel(r, 1, " Net B", 7100500, 7150000, 5, 0x00);
    Channel(r, 4, "Duplex", 3500000, 0, 10, 0x80);
    // Channels 100..199 become network 2's members; index 150, for example, gets 2001500 for
    // receive and transmit and mode 150 % 11 = 7.
    for (int index = 100; index < 200; ++index)
        Channel(r, index, "Member " + std::to_string(index), 2000000 + 10u * static_cast<uint32_t>(index),
                2000000 + 10u * static_cast<uint32_t>(index), static_cast<uint8_t>(index % 11), 0);

    const auto network = [&](int index, std::string_view name, uint8_t options, uint8_t callSystem,
                             uint8_t number, uint8_t exclusive, uint8_t flag) {
        r.LoadAt(kListNetwork, index);
        Put(r.Name, name);
        r.NetOptions = options;
        r.CallSystem = callSystem;
        r.CallDetect = 2;
        r.NetNumber = number;
        r.Sounding = 3;
        r.Exclusive = exclusive;
        r.RowFlag = flag;
        r.Store();
    };
    network(0, "Coast, main", 0x05, 3, 5, 0, 0x08);
    network(1, "Land", 0x02, 4, 61, 1, 0);
    network(2, "Hundred", 0x00, 0, 1, 0, 0);
    // The memberships use only channels written above: 0 and 1 in network 0, 4 in network 1,
    // 100..199 in network 2.
    SetNetworkMember(image, 0, 0, true);
    SetNetworkMember(image, 0, 1, true);
    SetNetworkMember(image, 1, 4, true);
    for (int channel = 100; channel < 200; ++channel)
        SetNetworkMember(image, 2, channel, true);

    r.LoadAt(kListMessage, 0);
    // Sixty 'm's followed by a comma, blank, quote and 'q', 64 characters in all; Put cuts them
    // only if the field is shorter.
    Put(r.MsgText, std::string(60, 'm') + ", \"q");
    r.RowFlag = 0x08;
    r.Store();

    r.LoadAt(kListPhoneLink, 0);
    Put(r.Name, "Phone, one");
    PutBcd(r.ShortId, "123456");
    // Phone link 0 refers to network 1 and channel 4, both written above.
    r.NetRef = 1;
    r.ChRef = 4;
    r.Store();

    r.LoadAt(kListProfile, 3);
    Put(r.Name, "Profile");
    PutBcd(r.ShortId, "654321");
    r.NetRef = 0;
    r.RowFlag = 0x80;
    r.Store();

    const auto address = [&](int index, std::string_view name, uint8_t callType, std::string_view id, uint8_t net,
                             uint16_t channel, uint8_t phone, uint8_t message, uint8_t onOff) {
        r.LoadAt(kListAddress, index);
        Put(r.Name, name);
        r.CallType = callType;
        // A long-id call stores its identifier in LongId, every other call type in ShortId.
        if (callType == kLongIdCallType)
            PutBcd(r.LongId, id);
        else
            PutBcd(r.ShortId, id);
        r.NetRef = net;
        r.ChRef = channel;
        r.PhoneRef = phone;
        r.MsgRef = message;
        r.OnOff = onOff;
        r.Store();
    };
    address(0, "Base \"A\"", 0, "123456", 0, 1, 0, 0, 1);
    // 0xFF for phone and message is the blank image's value for no reference.
    address(1, "Long", kLongIdCallType, "1234567890123456", 1, 4, 0xFF, 0xFF, 0);
    // Address 7 refers to no network and no channel, but to message 0.
    address(7, "Group", 2, "000123", 0xFF, static_cast<uint16_t>(kNoReference), 0xFF, 0, 1);

    for (const auto& [index, id] : {std::pair{0, "NET@1?"}, std::pair{1, "SECOND"}}) {
        r.LoadAt(kListAleNetId, index);
        Put(r.AleId, id);
        r.Store();
    }
    const auto aleId = [&](int kind, int index, std::string_view id, uint8_t aleNet, uint8_t net, uint8_t number) {
        r.LoadAt(kind, index);
        Put(r.AleId, id);
        r.AleNetRef = aleNet;
        r.NetRef = net;
        r.AleNumber = number;
        r.RowFlag = 0x08;
        r.Store();
    };
    // ALE ids refer to ALE networks 0 and 1 written just above, and to networks 0 or 1, or 0xFF
    // for none.
    aleId(kListAleSelfId, 0, "SELF1", 0, 1, 3);
    aleId(kListAleCallId, 0, "CALLER@", 1, 0, 20);
    aleId(kListAleCallId, 2, "OTHER?", 0, 0xFF, 1);

    r.LoadAt(kListAleMessage, 0);
    Put(r.AleMsgText, std::string(85, 'A') + " ?@_^");
    r.Store();

    // Row 0 of each list's table gets flag 0x05; the network-channels table is set after the loop,
    // so its 0x04 stands even if the loop covered it.
    for (const ListLayout& layout : ListLayouts())
        SetTableFlag(image, layout.table, 0, 0x05);
    SetTableFlag(image, CT_NetworkChannels, 0, 0x04);
}

void FillChannels(ListContext& lists, int count)
{
    datCh r(lists, &lists.CurrentImage());
    // Channel i gets receive 1600000+10i and transmit 1600000+20i (i=3: 1600030 and 1600060); even
    // rows get row flag 0x08.
    for (int index = 0; index < count; ++index)
        Channel(r, index, "Channel " + std::to_string(index), 1600000 + 10u * static_cast<uint32_t>(index),
                1600000 + 20u * static_cast<uint32_t>(index), static_cast<uint8_t>(index % 11),
                static_cast<uint8_t>(index % 2 == 0 ? 0x08 : 0));
}

} // namespace testing_support
