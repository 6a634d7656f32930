#include "cells/PopupMenuItemCells.h"

#include "cells/ListSheetCells.h"
#include "image/ModelData.h"
#include "tests/cells/ListSheetCellFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using list_sheet_tests::ListSheetCellFixture;

// These are flag numbers of the item cell, set and read through SetFlag and Flag.
constexpr int kHidden = 1;
constexpr int kDisabled = 2;
// The lock bit in a row's or a table's own flag byte.
constexpr uint8_t kLock = 0x08;

class PopupMenuItemCellsTest : public ListSheetCellFixture {
protected:
    PopupMenuItemCellsTest()
    {
        RegisterPopupMenuItemCells(host.cases);
        RegisterListSheetCells(host.cases);
    }

    // The menu of the sheet cell (category, label, index) is refreshed: the item runs with
    // that cell's capsule as its owner.
    void OpenOn(int32_t category, int32_t label, int32_t index)
    {
        owner.Category = category;
        owner.Label = label;
        owner.Index = index;
        // Only the capsule points at the owner cell; Refresh then chooses whether the item sees
        // that capsule.
        ownerCapsule.Cell = &owner;
    }

    // The item's state after a refresh that found every flag `preset`: each case must assign
    // its flags, as a menu keeps its items between refreshes.
    std::pair<bool, bool> Refresh(int32_t item, bool preset, bool withOwner = true)
    {
        SetCell(CT_PopupMenu, item, 0);
        // Both flags start as `preset`, so a case that assigned only one of them would pass under
        // one preset and fail under the other.
        cell.SetFlag(kHidden, preset);
        cell.SetFlag(kDisabled, preset);
        capsule.OwnerCapsule = withOwner ? &ownerCapsule : nullptr;
        capsule.Command = kCommandShow;
        Run(CellNotify::Quiet);
        // Returned as the pair (disabled, hidden).
        return {cell.Flag(kDisabled), cell.Flag(kHidden)};
    }

    cmcCellObj owner;
    cmcCellCapsule ownerCapsule;
};

// One refresh of one item over an entry under the menu.
struct ItemRow {
    const char* name;
    int32_t item;
    int32_t category; // of the owner cell
    int32_t index;
    std::function<void()> setup;
    bool disabled;
};

TEST_F(PopupMenuItemCellsTest, ItemsFollowTheEntryUnderTheMenu)
{
    // The rows set owner flag 5 where the cell cannot be edited, flag 6 where blocks are off, and
    // flag 7 for a key column. No lock disables an item. An item is disabled by an empty
    // clipboard, by an address clip over a channel list, by moving the first row up, or by moving
    // the last row down (499 for channels, 9 for networks).
    const std::vector<ItemRow> rows = {
        {"copy of a free row", CL_PMenu_Copy, CT_ChannelList, 5, [] {}, false},
        // The lock greys no item: its command refuses with the lock box, as a key does.
        {"copy of a locked row", CL_PMenu_Copy, CT_ChannelList, 5,
         [this] { host.model.SetOwnRowFlag(CT_ChannelList, 5, kLock); }, false},
        {"clear of a locked row", CL_PMenu_Clear, CT_ChannelList, 5,
         [this] { host.model.SetOwnRowFlag(CT_ChannelList, 5, kLock); }, false},
        {"delete of a locked row", CL_PMenu_Delete, CT_ChannelList, 5,
         [this] { host.model.SetOwnRowFlag(CT_ChannelList, 5, kLock); }, false},
        {"copy of another row than the locked one", CL_PMenu_Copy, CT_ChannelList, 6,
         [this] { host.model.SetOwnRowFlag(CT_ChannelList, 5, kLock); }, false},
        {"copy in a locked list", CL_PMenu_Copy, CT_ChannelList, 5,
         [this] { host.model.SetOwnTableFlag(CT_ChannelList, kLock); }, false},
        {"copy when another list is locked", CL_PMenu_Copy, CT_ChannelList, 5,
         [this] { host.model.SetOwnTableFlag(CT_AddressList, kLock); }, false},
        {"paste with an empty clipboard", CL_PMenu_Paste, CT_ChannelList, 5, [] {}, true},
        {"paste of channels", CL_PMenu_Paste, CT_ChannelList, 5,
         [this] { host.clipCh.Copy(host.current, kListChannel, 0, 2); }, false},
        {"paste of addresses onto channels", CL_PMenu_Paste, CT_ChannelList, 5,
         [this] { host.clipCh.Copy(host.current, kListAddress, 0, 2); }, true},
        {"paste onto a locked row", CL_PMenu_Paste, CT_ChannelList, 5,
         [this] {
             host.clipCh.Copy(host.current, kListChannel, 0, 2);
             // The locked row still takes the paste, because the clip holds channels.
             host.model.SetOwnRowFlag(CT_ChannelList, 5, kLock);
         },
         false},
        {"move the first row up", CL_PMenu_CarryUp, CT_ChannelList, 0, [] {}, true},
        {"move the second row up", CL_PMenu_CarryUp, CT_ChannelList, 1, [] {}, false},
        {"move the last row down", CL_PMenu_CarryDown, CT_ChannelList, 499, [] {}, true},
        {"move the row before the last down", CL_PMenu_CarryDown, CT_ChannelList, 498, [] {}, false},
        {"move the last network down", CL_PMenu_CarryDown, CT_NetworkList, 9, [] {}, true},
        {"edit a cell that can be edited", CL_PMenu_Edit, CT_ChannelList, 5, [] {}, false},
        {"edit a cell that cannot", CL_PMenu_Edit, CT_ChannelList, 5, [this] { owner.SetFlag(5, true); }, true},
        {"select all where blocks are off", CL_PMenu_AllSelect, CT_NetworkChannels, 5,
         [this] { owner.SetFlag(6, true); }, true},
        {"deselect all", CL_PMenu_AllDeselect, CT_NetworkChannels, 5, [] {}, false},
        {"the rights of a key column", CL_PMenu_Rights_Field, CT_ChannelList, 5, [this] { owner.SetFlag(7, true); },
         true},
        {"the rights of a field", CL_PMenu_Rights_Field, CT_ChannelList, 5, [] {}, false},
        {"copy in a digital id list, which has no entries", CL_PMenu_Copy, CT_DIG_Inv, 0, [] {}, true},
        {"help on a free row", CL_PMenu_Help, CT_ChannelList, 5, [] {}, false},
        {"help on a row locked by the maker", CL_PMenu_Help, CT_ChannelList, 5,
         [this] { host.model.SetOwnRowFlag(CT_ChannelList, 5, kLock); }, false},
        {"help on a cell that cannot be edited", CL_PMenu_Help, CT_ChannelList, 5, [this] { owner.SetFlag(5, true); },
         false},
    };
    for (const ItemRow& row : rows) {
        for (const bool preset : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (preset ? ", flags preset" : ", flags clear"));
            // The locks, clipboard and owner are reset before each row, so one row's setup cannot
            // carry into the next.
            host.model.SetOwnTableFlag(CT_ChannelList, 0);
            host.model.SetOwnTableFlag(CT_AddressList, 0);
            host.model.SetOwnRowFlag(CT_ChannelList, 5, 0);
            host.clipCh.Clear();
            owner = cmcCellObj();
            OpenOn(row.category, CL_ChL_Name, row.index);
            row.setup();
            const auto [disabled, hidden] = Refresh(row.item, preset);
            EXPECT_EQ(disabled, row.disabled);
            EXPECT_EQ(hidden, preset); // only the stand-in item decides whether it is hidden
        }
    }
}

// The main menu's mirror of a sheet's items, when no sheet answered: nothing to act on.
TEST_F(PopupMenuItemCellsTest, WithoutAnEntryUnderTheMenuEveryItemIsDisabled)
{
    // Each item is refreshed with no owner capsule, since withOwner is false.
    for (const int32_t item : {CL_PMenu_Edit, CL_PMenu_Copy, CL_PMenu_Paste, CL_PMenu_CarryUp, CL_PMenu_CarryDown,
                               CL_PMenu_Clear, CL_PMenu_Delete, CL_PMenu_AllSelect, CL_PMenu_AllDeselect,
                               CL_PMenu_Rights_Field, CL_PMenu_Help})
        EXPECT_TRUE(Refresh(item, false, false).first) << item;
}

TEST_F(PopupMenuItemCellsTest, TheStandInOfAnEmptyMenuIsDisabledAndShownOnlyAsTheMenusOneEntry)
{
    for (const bool preset : {true, false}) {
        for (const int entries : {0, 1, 2}) {
            host.commands.editMenuEntries = entries;
            // Every case is disabled. The item is hidden for 0 or 2 edit menu entries and shown
            // only when the menu holds exactly one.
            EXPECT_EQ(Refresh(CL_PMenu_NoItem, preset, false), std::make_pair(true, entries != 1))
                << "preset " << preset << ", entries " << entries;
        }
    }
}

// A chosen item reaches the controller's row command with the rows of its list.
TEST_F(PopupMenuItemCellsTest, ARowCommandReachesTheControllerWithItsRows)
{
    struct Row {
        int32_t category;
        int32_t label;
        int32_t index;
        int32_t command;
        int first;
        int last;
    };
    const std::vector<Row> rows = {
        {CT_ChannelList, CL_ChL_Name, 7, CL_PMenu_Copy, 0, 499},
        {CT_NetworkList, CL_NetL_Name, 2, CL_PMenu_CarryDown, 0, 9},
        {CT_NetworkChannels, CL_NetCh_Selected, 1203, CL_PMenu_AllSelect, 0, 4999},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        host.rowCommands.clear();
        SetCell(row.category, row.label, row.index);
        // The capsule's range covers four rows from the index, yet the controller must receive the
        // whole list: 0..499, 0..9 or 0..4999.
        capsule.Range = {nullptr, kRangeGiven, row.index, row.index + 3};
        capsule.PopupCommand = row.command;
        Run(CellNotify::Report);
        // Cleared so that the next row's Run does not see this command.
        capsule.PopupCommand = 0;
        ASSERT_EQ(host.rowCommands.size(), 1u);
        EXPECT_EQ(host.rowCommands[0].popupCommand, row.command);
        EXPECT_EQ(host.rowCommands[0].index, row.index);
        EXPECT_EQ(host.rowCommands[0].first, row.first);
        EXPECT_EQ(host.rowCommands[0].last, row.last);
    }
}

} // namespace
