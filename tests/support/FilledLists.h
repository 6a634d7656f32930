#pragma once

class cmcEeprom;

namespace testing_support {

// Fills every list of the image with made-up entries, the same for the same seed: two
// of every three entries in use, the third empty; every reference field of the lists
// holds a valid entry number, or none for every fifth record; the networks hold member
// bits, one network is the exclusive one. The rest of the image stays as it was.
void FillLists(cmcEeprom& image, unsigned seed);

} // namespace testing_support
