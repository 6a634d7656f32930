/*
 * Decides whether the maker's lock refuses a row command: RowCommandBounds gives the rows a
 * command may act on, RowCommandRows the rows it touches within them, and FactoryLockRefuses
 * checks the table's flag byte, then each touched row's, through ModelData.
 */
#include "cells/FactoryLock.h"

#include "cells/CellVocabulary.h"
#include "foundation/CellIds.h"
#include "image/ListLayout.h"
#include "image/ModelData.h"

#include <algorithm>
#include <ranges>

namespace {

constexpr uint8_t kFactoryLocked = 0x08;
constexpr int32_t kNetworkChannelsLast = 4999;

bool AnyRowLocked(ModelData& model, int32_t category, int lo, int hi)
{
    return std::ranges::any_of(std::views::iota(lo, hi + 1), [&](int row) {
        return (model.GetOwnRowFlag(category, row) & kFactoryLocked) != 0;
    });
}

} // namespace

ListRowSpan RowCommandBounds(int32_t category, const CellBankRange& bank)
{
    if (category == CT_Mch || category == CT_Mch_Check)
        return {bank.first, bank.last};
    const int list = ListOfCategory(category);
    // Network channels stop at row 4999 whatever the list's last row is.
    return {GetListFirst(list), category == CT_NetworkChannels ? kNetworkChannelsLast : GetListLast(list)};
}

ListRowSpan RowCommandRows(int32_t command, int32_t index, const CellRowRange& range, int clipCount,
                           const ListRowSpan& bounds)
{
    if (command == CL_PMenu_Paste) {
        // A paste fills at most the rows from index to the end: bounds 0..99, index 98 and five
        // entries give rows 98..99; zero entries give the empty 98..97.
        const int count = std::min(clipCount, bounds.hi - index + 1);
        const int lo = std::max(index, bounds.lo);
        return {lo, std::min(lo + count - 1, bounds.hi)};
    }
    const bool given = (range.Flags & kRangeGiven) != 0;
    return {std::max(given ? range.First : index, bounds.lo), std::min(given ? range.Last : index, bounds.hi)};
}

bool FactoryLockRefuses(ModelData& model, int32_t category, int32_t command, int32_t index, const ListRowSpan& rows,
                        const ListRowSpan& bounds)
{
    switch (command) {
    case CL_PMenu_Copy:
    case CL_PMenu_Paste:
    case CL_PMenu_Clear:
    case CL_PMenu_Delete:
    case CL_PMenu_Insert: break;
    default: return false; // moving keeps every entry, and the rest change none
    }
    // Checked before the bounds test, so a locked table refuses even a cell outside the list.
    if (model.GetOwnTableFlag(category) & kFactoryLocked)
        return true;
    if (index < bounds.lo || index > bounds.hi || rows.lo > rows.hi)
        return false;
    // Insert checks the list's last rows instead: bounds 0..99 and rows 10..12 check rows 97..99.
    if (command != CL_PMenu_Insert)
        return AnyRowLocked(model, category, rows.lo, rows.hi);
    // Inserting n rows moves the selected ones down with the rest: only the last n rows
    // of the list leave it.
    return AnyRowLocked(model, category, bounds.hi - (rows.hi - rows.lo), bounds.hi);
}
