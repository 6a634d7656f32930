#pragma once
#include <cstdint>

// The numbered events of the bus (cmcEvMan). S = sent, P = posted, Q = query.
// p1 and p2 are the event's two arguments; "text" and "data" its byte copy.
// An id that nobody sends yet is still handled by its listener. 43, 45 and 46 are unused.
enum EventId : int32_t {
    EV_ObjectClosing = 1,          // S  p2 = the closing object (sheet grid, window)
    EV_UiStateChanged = 2,         // S  the user-interface state changed
    EV_ShowAbout = 3,              // P  show the About dialog
    EV_StatusMessage = 4,          // SP p1 = text colour, p2 = background colour, text
    EV_OpenDebugWindow = 5,        //    open the free debug window
    EV_OpenHexDump = 6,            //    open the image hex-dump window
    EV_OpenImageCompare = 7,       //    open the image comparison
    EV_TakeCompareBase = 8,        // S  the current image becomes the comparison base
    EV_RefreshMenus = 9,           // S  refresh every menu item
    EV_RemoveSubmenu = 10,         // S  p2 = label of the item whose submenu goes
    EV_RebuildSubmenu = 11,        // SP p1 = pop-up owner, p2 = label, text = menu key
    EV_QueryPopupCell = 12,        // Q  p1 = pop-up menu (or 0); answered with the current cell
    EV_RefreshAllCells = 13,       // SP refresh every cell
    EV_RefreshCategory = 14,       // S  p2 = category
    EV_RefreshLabel = 15,          // SP p2 = label
    EV_RefreshIndex = 16,          // P  p2 = index
    EV_RefreshIndexAtMost = 17,    //    p2 = index: the cells whose index is at most p2
    EV_RefreshIndexAtLeast = 18,   // S  p2 = index: the cells whose index is at least p2
    EV_CellSelected = 19,          // P  data = 12-byte selection block
    EV_RefreshToolBar = 20,        // S  refresh the tool bar
    EV_EndEditing = 21,            // S  commit the in-place editor, close pop-ups
    EV_DebugLine = 22,             //    text = line for the free debug window
    EV_RefreshHexDump = 23,        // P  refresh the hex-dump window
    EV_HexDumpGoTo = 24,           //    p2 = image address
    EV_ImageReadFromRadio = 25,    // P  rebuild the tree after a read from the radio
    EV_DocumentChanged = 26,       // S  the document changed
    EV_ChannelRowInsert = 27,      // S  p1 = list kind, p2 = row: open a blank row in that list
    EV_ChannelRowDelete = 28,      // S  p1 = list kind, p2 = row: remove that row of the list
    EV_SiteRowInserted = 29,       // S  p1 = list, p2 = row (second bank family)
    EV_SiteRowDeleted = 30,        // S  p1 = list, p2 = row
    EV_IdListARowInserted = 31,    // S  p1 = list, p2 = row (first digital-id list)
    EV_IdListARowDeleted = 32,     // S  p1 = list, p2 = row
    EV_IdListBRowInserted = 33,    // S  p1 = list, p2 = row (second digital-id list)
    EV_IdListBRowDeleted = 34,     // S  p1 = list, p2 = row
    EV_QueryCurrentBank = 35,      // Q  answered with (bank number, first index)
    EV_RefreshBankSheet = 36,      // SP refresh and retitle the bank sheet
    EV_RepaintChannelList = 37,    // S  repaint the channel-list sheet
    EV_QueryCurrentSite = 38,      // Q  answered with (site, first index)
    EV_AddGridRows = 39,           // S  p1 = count
    EV_RemoveGridRows = 40,        // S  p1 = count
    EV_RefreshTreeBanks = 41,      // P  refresh the bank images of the tree
    EV_RenameBankNode = 42,        // P  p2 = bank, text = name
    EV_RefreshRepeaterWindow = 44, //    refresh the repeater window
    EV_ToggleAdjustWindow = 47,    // P  open or close the adjustment (A/D) window
    EV_RefreshAdjustWindow = 48,   // S  refresh the adjustment window's cells
    EV_CloseToolWindow = 49,       // S  text = sheet key of the tool window to close
    EV_RebuildAdjustWindow = 50,   //    rebuild the adjustment window's sheet
    EV_Idle = 51,                  // S  text = "": a pump tick found nothing to deliver
};
