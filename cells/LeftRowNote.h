#pragma once
#include <cstdint>
#include <span>

class ListContext;

// The status line's word on a list row the cursor leaves. A channel typed without a name is
// not in use, and the note given when it was stored may already be gone: the cell was
// committed by Enter, or by the window losing the keys, before the row was left, and
// every move clears the status line. So leaving such a row says it again.
class LeftRowNote {
public:
    explicit LeftRowNote(ListContext& context) : context_(context) {}

    // A sheet's cursor came to the cell of `address` ({category, label, index}, the block of
    // the cell-selected event). Cells of no list (a chooser's) leave the row as it was.
    void CellSelected(std::span<const uint8_t> address);

private:
    ListContext& context_;
    int32_t list_ = 0; // the list and entry of the row the cursor is on; 0 for none
    int32_t index_ = -1;
};
