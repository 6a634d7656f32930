#pragma once
#include <cstdint>

// The numbered events of the bus (cmcEvMan). S = sent, P = posted, Q = query.
// p1 and p2 are the event's two arguments; "text" and "data" its byte copy.
// Each event names who sends it ("from") and who listens ("to"), so that one can be
// followed without searching the code. An id that nobody sends yet is still handled by
// its listener. 43, 45 and 46 are unused.
enum EventId : int32_t {
    // S  p2 = the closing object (sheet grid, window): see EventObjects.h.
    // from: cuiSheet (leaving the bus), TForm1, iuiRptSetWin, iuiWinAd
    // to:   MenuItems (drops a closing sheet's mirrored items), cuiTree, cuiFlector,
    //       cuiFBitsR, iuiRptSetWin, iuiWinAd: each drops what refers to the object
    EV_ObjectClosing = 1,
    // S  the user-interface state changed.
    // from: command cells (CommandCells), cuiMain (document, options), iuiRptSetWin, iuiWinAd
    // to:   cuiMain, which sends EV_RefreshMenus and EV_RefreshToolBar
    EV_UiStateChanged = 2,
    // P  show the About dialog.
    // from: the About command cell (CommandCells)    to: cuiMain
    EV_ShowAbout = 3,
    // SP p1 = text colour, p2 = background colour, text: a status-line message.
    // from: indActiveCell (a refused edit, a nameless channel stored, the characters a
    //       typed text lost to stand-ins), LeftRowNote (a nameless channel's row left),
    //       list row editing (ListRowEdit), CsvCommands (the fields of an import that
    //       lost characters to stand-ins), ClearStatusLine (menus, sheets, a CSV import
    //       without stand-ins: an empty line)
    // to:   cuiMain, which shows it in the main window's status line
    EV_StatusMessage = 4,
    //    open the free debug window.       from: nobody    to: cuiMain
    EV_OpenDebugWindow = 5,
    //    open the image hex-dump window.   from: nobody    to: cuiMain
    EV_OpenHexDump = 6,
    //    open the image comparison.        from: nobody    to: cuiMain
    EV_OpenImageCompare = 7,
    // S  the current image becomes the comparison base.
    // from: cuiEeDebugWin (Set Comp)    to: cuiMain
    EV_TakeCompareBase = 8,
    // S  refresh every menu item.
    // from: cuiMain (on EV_UiStateChanged), cuiSheet (its cell menu changed)
    // to:   MenuItems (every menu: the main menu and the sheets' pop-up menus)
    EV_RefreshMenus = 9,
    // S  p2 = label of the item whose submenu goes.
    // from: cuiSheet (its cell menu goes)    to: MenuItems
    EV_RemoveSubmenu = 10,
    // SP p1 = pop-up owner (a MenuItems, or 0; see EventObjects.h), p2 = label, text = menu key: build that
    //    item's submenu from the key.
    // from: cuiSheet (the main menu's Edit item mirrors its cell menu), the Edit menu's
    //       command cell (CommandCells: "GI_PMenu_NoItem")
    // to:   MenuItems
    EV_RebuildSubmenu = 11,
    // Q  p1 = pop-up menu: the current cell of the sheet that owns the menu.
    // from: nobody: a sheet hands its cell to its pop-up menu (MenuItems::SetPopupCell)
    // to:   nobody
    EV_QueryPopupCell = 12,
    // SP refresh every cell.
    // from: cuiMain, indMain (clone and repeater data), CsvCommands, indActiveCell, cells
    //       (SignallingCells), list row editing (ListRowEdit), FBitsEditor,
    //       iuiRptSetWin, iuiWinAd
    // to:   cuiSheet (every shown sheet repaints its visible cells)
    EV_RefreshAllCells = 13,
    // S  p2 = category: refresh its cells.    from: indActiveCell    to: cuiSheet
    EV_RefreshCategory = 14,
    // SP p2 = label: refresh its cells.
    // from: indActiveCell, datCh (a network's priority)    to: cuiSheet
    EV_RefreshLabel = 15,
    // P  p2 = index: refresh its cells.
    // from: indActiveCell, list row editing (ListRowEdit)    to: cuiSheet
    EV_RefreshIndex = 16,
    //    p2 = index: the cells whose index is at most p2.    from: nobody    to: cuiSheet
    EV_RefreshIndexAtMost = 17,
    // S  p2 = index: the cells whose index is at least p2.
    // from: cuiMain (a channel row inserted or deleted)    to: cuiSheet
    EV_RefreshIndexAtLeast = 18,
    // P  data = 12-byte selection block: a cell was chosen.
    // from: cuiSheet (the cursor moved to another cell)
    // to:   cuiMain, whose LeftRowNote tells of a nameless channel's row as it is left
    EV_CellSelected = 19,
    // S  refresh the tool bar.
    // from: cuiMain (on EV_UiStateChanged)    to: ToolBarButtons
    EV_RefreshToolBar = 20,
    // S  commit the in-place editor, close pop-ups.
    // from: TForm1 (before a document, print or clone command), CsvCommands, iuiRptSetWin
    // to:   cuiSheet, cuiFlector, cuiFBitsR, iuiRptSetWin
    EV_EndEditing = 21,
    //    text = line for the free debug window.    from: nobody    to: cuiDebugWin
    EV_DebugLine = 22,
    // P  refresh the hex-dump window.
    // from: cuiMain (idle task), cuiEeDebugWin    to: cuiEeDebugWin
    EV_RefreshHexDump = 23,
    //    p2 = image address.    from: nobody    to: cuiEeDebugWin
    EV_HexDumpGoTo = 24,
    //    a read from the radio finished. Nobody sends it: the read replaces the document
    //    in one call (cuiMain::ShowReplacedDocument), which builds the tree and opens its
    //    sheet before the chain goes on, as New and Open do.
    // from: nobody    to: nobody
    EV_ImageReadFromRadio = 25,
    // S  the document changed: the tree drops the nodes the mode hides, the bank sheet
    //    refreshes. A tree the controller builds is fitted directly
    //    (cuiMain::FitTreeToDocument), not through the bus.
    //    A load or a read sends none: it builds the tree anew.
    // from: the bank channel cells (BankChannelCells), cuiEeDebugWin
    // to:   indMain
    EV_DocumentChanged = 26,
    // S  p1 = list kind, p2 = row: open a blank row in that list.
    // from: the bank channel cells (BankChannelCells), list row editing (ListRowEdit)
    // to:   cuiMain
    EV_ChannelRowInsert = 27,
    // S  p1 = list kind, p2 = row: remove that row of the list.
    // from: list row editing (ListRowEdit)    to: cuiMain
    EV_ChannelRowDelete = 28,
    // S  p1 = list, p2 = row (second bank family).    from: nobody    to: nobody
    EV_SiteRowInserted = 29,
    // S  p1 = list, p2 = row.    from: list row editing (ListRowEdit)    to: nobody
    EV_SiteRowDeleted = 30,
    // S  p1 = list, p2 = row (first digital-id list).    from: nobody    to: nobody
    EV_IdListARowInserted = 31,
    // S  p1 = list, p2 = row.    from: nobody    to: nobody
    EV_IdListARowDeleted = 32,
    // S  p1 = list, p2 = row (second digital-id list).    from: nobody    to: nobody
    EV_IdListBRowInserted = 33,
    // S  p1 = list, p2 = row.    from: nobody    to: nobody
    EV_IdListBRowDeleted = 34,
    // Q  p1 = the asking sheet (or 0), p2 = 1 when it is on paper: the open bank,
    //    answered with (bank number, first index). The cells are told their bank
    //    (cmcCellCapsule::Banks, OpenBankSheets) and do not ask.
    // from: whoever wants the open bank    to: iuiSh_ChBank, iuiSh_Mch (AnswersBankQuery)
    EV_QueryCurrentBank = 35,
    // SP refresh and retitle the bank sheet.
    // from: cuiMain, indMain, iuiSh_ChBank (when shown), iuiRptSetWin, the flag editor
    //       (EditCellFlags)
    // to:   iuiSh_ChBank (repaints), iuiSh_Mch (a site sheet retitles)
    EV_RefreshBankSheet = 36,
    // S  repaint the channel-list sheet.
    // from: indActiveCell (access rights), CsvCommands    to: iuiSh_Channels
    EV_RepaintChannelList = 37,
    // Q  p1, p2 as for 35: the open site, answered with (site, first index).
    // from: the list records (GetCurrentBank2: the repeater data file)    to: iuiSh_Mch
    EV_QueryCurrentSite = 38,
    // S  p1 = count: add grid rows.
    // from: indMain (repeater data)    to: iuiSh_ChBank, iuiSh_Mch
    EV_AddGridRows = 39,
    // S  p1 = count: remove grid rows.
    // from: indMain (repeater data)    to: iuiSh_ChBank, iuiSh_Mch
    EV_RemoveGridRows = 40,
    // P  refresh the bank images of the tree.
    // from: indMain, the bank channel cells (BankChannelCells), EditCellFlags    to: iuiTree
    EV_RefreshTreeBanks = 41,
    // P  p2 = bank, text = name: rename a bank's tree node.
    // from: cuiMain (new document)    to: iuiTree
    EV_RenameBankNode = 42,
    //    refresh the repeater window.    from: nobody    to: iuiRptSetWin
    EV_RefreshRepeaterWindow = 44,
    // P  open or close the adjustment (A/D) window.
    // from: the A/D menu cell (CommandCells)    to: indMain
    EV_ToggleAdjustWindow = 47,
    // S  refresh the adjustment window's cells.
    // from: indMain (an A/D status read)    to: iuiWinAd
    EV_RefreshAdjustWindow = 48,
    // S  text = sheet key of the tool window to close.
    // from: indMain (the A/D window's toggle)    to: iuiWinAd
    EV_CloseToolWindow = 49,
    //    rebuild the adjustment window's sheet.    from: nobody    to: iuiWinAd
    EV_RebuildAdjustWindow = 50,
    // S  text = "": a pump tick found nothing to deliver.
    // from: cmcEvMan itself    to: nobody
    EV_Idle = 51,
};
