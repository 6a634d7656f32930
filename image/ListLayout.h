#pragma once
#include <algorithm>
#include <cstdint>
#include <span>

// Where the radio keeps its lists: one array of fixed-size records per list kind,
// a used bitmap (a clear bit marks an entry in use) and a row-flag byte per entry
// (found through the list's table, see TableFlags.h). Also the list-range table of
// every list id the row commands and the cells know.

enum ListKind : int {
    kListNone = 0,
    kListChannel = 27,
    kListNetwork = 28,
    kListAddress = 29,
    kListMessage = 30,
    kListPhoneLink = 31,
    kListProfile = 32,
    kListAleNetId = 33,
    kListAleSelfId = 34,
    kListAleCallId = 35,
    kListAleMessage = 36,
    kListMembership = 37, // channel x network: the networks' member bitmaps, no records
};

struct ListLayout {
    int kind;
    int table;      // category of the list's option and row-flag bytes
    int first;      // address of entry 0
    int size;       // bytes per record
    int entries;
    int usedBitmap; // address of the used bitmap, one bit per entry
};

// The layout of a record kind 27..36; nullptr for any other kind.
const ListLayout* FindListLayout(int kind);
// Every record kind, in kind order.
std::span<const ListLayout> ListLayouts();
// Address of entry `index` (which the caller has checked against the entry count).
int EntryAddress(const ListLayout& layout, int index);
bool IsValidEntry(const ListLayout& layout, int index);

// Field offsets inside the records (multi-byte numbers little-endian, texts padded with 0xFF).
namespace ChannelField {
inline constexpr int RxFreq = 0, TxFreq = 4, Mode = 8, Name = 9;
}
namespace NetworkField {
inline constexpr int Name = 0, Options = 20, CallSystem = 21, MemberBits = 22, CallDetect = 85, Number = 86,
                     Sounding = 87, Exclusive = 88;
}
namespace AddressField {
inline constexpr int Name = 0, Id = 20, CallType = 28, ChRef = 29, NetRef = 31, PhoneRef = 32, MsgRef = 33,
                     OnOff = 34;
}
namespace PhoneLinkField {
inline constexpr int Name = 0, ShortId = 20, NetRef = 25, ChRef = 26;
}
namespace ProfileField {
inline constexpr int Name = 0, ShortId = 20, NetRef = 25;
}
namespace AleIdField { // ALE self ids and ALE call ids
inline constexpr int Id = 0, AleNetRef = 15, NetRef = 16, Number = 17;
}

inline constexpr int kNameSize = 20;
inline constexpr int kShortIdSize = 5;
inline constexpr int kLongIdSize = 8;
// A short identifier is 6 BCD digits; the bytes after them are a fixed tail.
inline constexpr int kShortIdDigits = 6;
inline constexpr int kMemberBitsSize = 63;
inline constexpr int kMessageSize = 64;
inline constexpr int kAleIdSize = 15;
inline constexpr int kAleMessageSize = 90;
// The address's identifier field holds either identifier.
inline constexpr int kAddressIdSize = kLongIdSize;
// A call type of 1 selects the long identifier of an address.
inline constexpr int kLongIdCallType = 1;

inline constexpr int kChannelCount = 500;
inline constexpr int kNetworkCount = 10;
// Highest channel frequency, Hz.
inline constexpr uint32_t kMaxFrequency = 29999990;

// A channel frequency as the image keeps it: its 32-bit word taken as a signed number, so
// that an erased 0xFFFFFFFF is 0, and never above kMaxFrequency. The one upper limit of
// every frequency loaded, stored or typed.
constexpr uint32_t LimitedFrequency(uint32_t word)
{
    const auto value = static_cast<int32_t>(word);
    return value < 1 ? 0 : std::min(static_cast<uint32_t>(value), kMaxFrequency);
}

// The list-range table, list ids 0..37: first and last index, and whether the row
// commands clear, delete and insert may run. Ids outside the table read 0.
int GetListFirst(int id);
int GetListLast(int id);
int GetListFlags(int id);
// The record lists (ids 0 and 27..37) answer their range; every other id is unbounded.
int GetListFirstChecked(int id);
int GetListLastChecked(int id);
