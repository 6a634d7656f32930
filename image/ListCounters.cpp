/*
 * Counts used entries and network members over the image's bitmaps, and builds "n. text" labels. A
 * label loads the entry through a datCh record on the current image. It then takes the name, a
 * shortened message or the ALE identifier, depending on the list kind. Only the five referable
 * kinds are counted or labelled.
 */
#include "image/ListCounters.h"

#include "image/ImageFields.h"
#include "image/ListContext.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/datCh.h"

#include <algorithm>
#include <span>

namespace {

// The lists other lists refer to: the ones whose entries are counted and labelled.
bool IsReferableKind(int kind)
{
    return kind == kListChannel || kind == kListNetwork || kind == kListMessage || kind == kListPhoneLink ||
           kind == kListAleNetId;
}

// A text field up to its padding (0xFF) or a zero byte.
std::string TextOf(std::span<const uint8_t> field)
{
    // The text stops at the first 0xFF or zero byte. A field with neither becomes its whole
    // length.
    const auto end = std::ranges::find_if(field, [](uint8_t b) { return b == 0xFF || b == 0; });
    return std::string(field.begin(), end);
}

std::string MessagePreview(std::span<const uint8_t> field)
{
    constexpr size_t kShown = 10;
    const std::string text = TextOf(field);
    // A 12-character message shows its first 10 characters plus "...". A message of exactly 10
    // characters shows as it is.
    return text.size() > kShown ? text.substr(0, kShown) + "..." : text;
}

std::string EntryText(const datCh& record)
{
    switch (record.kind) {
    case kListChannel:
    case kListNetwork:
    case kListPhoneLink: return TextOf(record.Name);
    case kListMessage: return MessagePreview(record.MsgText);
    // Callers first filter through IsReferableKind, so only the ALE network list reaches this
    // case.
    default: return TextOf(record.AleId);
    }
}

} // namespace

int CountUsedEntries(const cmcEeprom& image, int kind)
{
    if (!IsReferableKind(kind))
        return 0;
    const ListLayout& layout = *FindListLayout(kind);
    int used = 0;
    for (int index = 0; index < layout.entries; ++index)
        used += GetBit(image, layout.usedBitmap, index) ? 0 : 1;
    return used;
}

int CountNetworkMembers(const cmcEeprom& image, int network)
{
    int members = 0;
    // Every one of the 500 channels is tested, so the result ranges from 0 to 500.
    for (int channel = 0; channel < kChannelCount; ++channel)
        members += IsNetworkMember(image, network, channel) ? 1 : 0;
    return members;
}

std::string FormatListEntryLabel(ListContext& context, int kind, int index)
{
    if (!IsReferableKind(kind))
        return "";
    datCh record(context, &context.CurrentImage());
    // The index is not range-checked here; LoadAt receives it as given.
    return ListEntryLabel(index, EntryText(record.LoadAt(kind, index)));
}

std::string ListEntryLabel(int index, std::string_view text)
{
    // Index 0 with text "Base" gives "1. Base".
    return std::to_string(index + 1) + ". " + std::string(text);
}

int GetInvIdListCount() { return 0; }

int GetTgIdListCount() { return 0; }
