/*
 * Follows the cursor's list row through cell-selected event blocks. When the cursor moves to
 * another row, it reloads the entry it left from the current image. If that entry is a channel
 * with a frequency but no name, it posts the not-kept warning again.
 */
#include "cells/LeftRowNote.h"

#include "cells/CellVocabulary.h"
#include "cells/ListCellText.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "image/ListContext.h"
#include "image/ListLayout.h"
#include "image/datCh.h"

#include <array>
#include <cstring>
#include <utility>

void LeftRowNote::CellSelected(std::span<const uint8_t> address)
{
    std::array<int32_t, 3> cell{};
    // The block must be exactly three int32 values (12 bytes); any other size is ignored.
    if (address.size() != sizeof(cell))
        return;
    std::memcpy(cell.data(), address.data(), sizeof(cell));
    const int32_t category = cell[0]; // the label, cell[1], does not matter: any cell of the row
    const int32_t index = cell[2];
    if (category < 0 || category >= kCategoryCount)
        return;
    const int32_t list = ListOfCategory(category);
    // A cell of no list, or another cell of the same row, leaves the tracked row untouched.
    if (list == 0 || (list == list_ && index == index_))
        return;
    const int32_t leftList = std::exchange(list_, list);
    const int32_t leftIndex = std::exchange(index_, index);
    const ListLayout* layout = FindListLayout(leftList);
    if (!layout || !IsValidEntry(*layout, leftIndex))
        return;
    datCh left(context_, &context_.CurrentImage());
    left.LoadAt(leftList, leftIndex);
    if (IsChannelNotKept(left))
        PostStatusWarning(context_.Bus(), kChannelNotKeptNote);
}
