/*
 * Applied to each renumbering step of a row move. For channels, membership bits in every network
 * move first, then the shared reference rewrite runs for all kinds 27..33. parked_ carries the
 * bits between the old -> temporary and temporary -> new steps.
 */
#include "image/RenumberChannelRefs.h"

#include "image/ListLayout.h"
#include "image/ListReferences.h"

namespace {

bool IsChannelNumber(int number) { return number >= 0 && number < kChannelCount; }

// The temporary number counts as a member number so that bits can pass through it.
bool IsMemberNumber(int number) { return number == RenumberChannelRefs::kTemporary || IsChannelNumber(number); }

} // namespace

RenumberChannelRefs::RenumberChannelRefs(cmcEeprom& image) : image_(image) {}

void RenumberChannelRefs::operator()(int kind, int oldNumber, int newNumber)
{
    if (oldNumber == newNumber || kind < kListChannel || kind > kListAleNetId)
        return;
    if (kind == kListChannel && IsMemberNumber(oldNumber) && IsMemberNumber(newNumber))
        MoveMemberBits(oldNumber, newNumber);
    RewriteReferences(image_, kind, oldNumber, newNumber);
}

void RenumberChannelRefs::MoveMemberBits(int oldNumber, int newNumber)
{
    for (int network = 0; network < kNetworkCount; ++network) {
        bool& parked = parked_[static_cast<size_t>(network)];
        // The temporary number has no slot in the image, so reading from it takes the parked bit
        // and writing to it parks the bit instead.
        const bool member = oldNumber == kTemporary ? parked : IsNetworkMember(image_, network, oldNumber);
        if (newNumber == kTemporary)
            parked = member;
        else
            SetNetworkMember(image_, network, newNumber, member);
    }
}
