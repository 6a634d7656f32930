#pragma once

class ListContext;
class cmcEeprom;

namespace testing_support {

// Fills every list of the image with made-up entries, the same for the same seed: two
// of every three entries in use, the third empty; every reference field of the lists
// holds a valid entry number, or none for every fifth record; the networks hold member
// bits, one network is the exclusive one. The rest of the image stays as it was.
void FillLists(cmcEeprom& image, unsigned seed);
// Stores every entry of the lists once through the record, as the program's own stores
// leave them: fields brought into their ranges, and no reference to nor network
// membership of an entry not in use. The filled lists as the program could have made them.
void StoreEveryEntry(ListContext& context, cmcEeprom& image);

// The characters that show widest in the font a sheet is measured in, one per kind of
// text field.
struct WidestCharacters {
    char printable;  // names and messages
    char upperAlnum; // ALE identifiers
    char sixBit;     // ALE messages
    char digit;      // BCD identifiers and frequencies
};

// Fills every list of the image with the entries that show widest: every entry in use,
// every text field full of its widest character, every identifier as long as it can be
// (an address calls by its long id), the highest frequency, every reference to the first
// entry of its list (whose name is as wide as any). Choice fields keep what they held:
// their widest texts are the longest items of their selection lists.
void FillWidestLists(cmcEeprom& image, const WidestCharacters& widest);

} // namespace testing_support
