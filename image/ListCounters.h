#pragma once
#include <string>
#include <string_view>

class ListContext;
class cmcEeprom;

// Counts over the lists of an image, and the short label of a list entry.

// Entries in use of the channel, network, message, phone-link or ALE-network list;
// 0 for any other kind.
int CountUsedEntries(const cmcEeprom& image, int kind);
// Channels that belong to network 0..9; 0 for another number.
int CountNetworkMembers(const cmcEeprom& image, int network);

// Entry counts of the digital-id lists (16: inventory ids, 17: talk groups): this model
// has neither list.
int GetInvIdListCount();
int GetTgIdListCount();

// How entry `index` of a list is labelled: "n. text", n = index + 1.
std::string ListEntryLabel(int index, std::string_view text);
// "n. text" of an entry of the current image (n = index + 1): the name of a channel,
// network or phone link, the first 10 characters of a message followed by "..." when it
// is longer, the identifier of an ALE network; an empty text for any other kind.
std::string FormatListEntryLabel(ListContext& context, int kind, int index);
