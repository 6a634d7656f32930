#pragma once

class ListContext;

namespace testing_support {

// Fills the lists of the context's current image through the list records, so the image
// is one the program could have made: every kind in use, with references between the
// lists (addresses to a network, a channel, a phone link and a message; phone links to
// a channel and a network; profiles to a network; ALE ids to an ALE network and a
// network), memberships (network 2 with exactly 100 members), row flags on used rows,
// nonzero option bytes, short and long identifiers, names with a comma, a blank and a
// quote, and every value inside its cell editor's limits. Entries not named stay blank.
void FillCrossReferencedLists(ListContext& lists);

// Channels 0..count-1 in use with distinct names and frequencies, for timing.
void FillChannels(ListContext& lists, int count);

} // namespace testing_support
