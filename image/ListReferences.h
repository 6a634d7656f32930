#pragma once
#include <span>

class cmcEeprom;

// References between the lists: fields of one list that hold an entry number of another
// (0xFF, or 0xFFFF for a channel, meaning none), and the networks' channel member bits.
// An entry that becomes unused loses its references; a moved entry takes them along.

struct ReferenceSite {
    int kind;   // the list whose records hold the reference
    int offset; // of the reference inside such a record
    int width;  // 1 or 2 bytes
};

// Where references to entries of `referencedKind` are held; empty for a kind nothing refers to.
std::span<const ReferenceSite> ReferenceSitesOf(int referencedKind);

// Every reference to entry `from` of `referencedKind` becomes `to`. One-byte references
// compare and store the low byte of both numbers.
void RewriteReferences(cmcEeprom& image, int referencedKind, int from, int to);

// Removes every reference to entry `index`: references become none and, for a channel,
// its member bit is cleared in every network.
void RemoveReferences(cmcEeprom& image, int referencedKind, int index);

// Channel `channel` belongs to network `network`; positions outside the lists read
// false and write nothing.
bool IsNetworkMember(const cmcEeprom& image, int network, int channel);
void SetNetworkMember(cmcEeprom& image, int network, int channel, bool member);

inline constexpr int kNoReference = 0xFFFF;
