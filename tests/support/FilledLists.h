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

} // namespace testing_support
