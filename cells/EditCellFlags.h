#pragma once
#include <cstdint>
#include <string_view>

class cmcCellCapsule;
enum class CellAnswer : int;

// The channel attribute byte, set from a chooser of list id 1 (`Flex0`) on `listKey`. It
// follows the editor call of CellEditor.h. The chooser's choices:
// 1 sets bit 0 ("A"), 2 sets bit 1 ("B"), 3 sets bit 2 and clears bit 3 ("E"),
// 4 clears bit 2 and sets bit 3, 5 toggles bit 4, 6 toggles bit 5; any other changes
// nothing. A change posts the refresh of the tree's bank images and of the bank sheet.
// Otherwise the display is "A", "B" and "E" for the bits set, and Enter opens the chooser.
bool EditCellFlags(cmcCellCapsule& capsule, std::string_view listKey, uint8_t& flags, CellAnswer& editorRequest);
