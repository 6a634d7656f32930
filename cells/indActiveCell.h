#pragma once
#include "cells/BankRanges.h"
#include "cells/FactoryLock.h"
#include "cells/cmcCellCapsule.h"
#include "image/datCh.h"

#include <cstdint>
#include <string>
#include <string_view>

class CellHost;
class cmcEvMan;
class cmcCellObj;

// The cell procedure: every cell of every sheet, menu, tool bar and tree runs through
// Proc. One call is one indActiveCell: it loads the list entry the cell shows, carries
// out pop-up menu commands on rows and access rights, sends typing in an empty list row
// to the row's first cell, runs the case of the cell's label (CellCaseTable) and then
// reports the changes. The label cases read and write the call's state below.
//
// Nothing outlives a call, so a case that opens a modal window may see further calls
// (repaints, bus events) run inside it; it must not keep pointers into the image across
// such a window.
class indActiveCell {
public:
    // Runs one cell event and answers what the caller does next: nothing, clear the
    // sheet's marks, or open the in-place editor with the capsule's display text and
    // selection. With Report, the capsule's change callback gets the change mask;
    // sheets report for commands, and stay quiet while painting so a painted cell is not
    // invalidated again. A capsule without a cell answers None. A negative command (a
    // non-ASCII character typed) does nothing. For showing a cell (command 0) the frame
    // changes nothing and posts nothing, and the label cases keep it so.
    static CellAnswer Proc(cmcCellCapsule& capsule, CellNotify notify);

    indActiveCell(const indActiveCell&) = delete;
    indActiveCell& operator=(const indActiveCell&) = delete;

    CellHost& Host() const { return host_; }
    cmcCellCapsule& Capsule() const { return capsule_; }
    cmcCellObj& Cell() const { return *capsule_.Cell; }
    // The entry of (List, Index) on the current image; a cleared record without a list.
    datCh& Record() { return record_; }

    int32_t List = 0; // the list the cell's category shows, 0 for none
    int32_t Category = 0;
    int32_t Label = 0;
    int32_t Index = 0;
    // The cell's bank, as its sheet told it, else as the open bank sheet shows it.
    CellBankRange Bank;
    CellBankRange Bank2; // the same in the second bank family (the site)
    bool OutOfBank = false; // Index lies after the bank, or the bank has no channels
    CellAnswer Result = CellAnswer::None; // Proc's answer
    // The sheet's redraw kinds of the change: the cell itself unless a case adds more.
    // A stored record adds its index.
    CellChange ChangeMask = CellChange::Cell;
    bool Handled = false; // the frame has done the call's work; no case runs
    // An editor refused a key because the cell is not editable; the status line says so.
    bool Refused = false;

    // Posts the text of `key` to the status line in the warning colours: it arrives after
    // the status line is cleared for the cursor's move.
    void PostStatusWarning(const char* key);

private:
    indActiveCell(CellHost& host, cmcCellCapsule& capsule);

    CellAnswer Run(CellNotify notify);
    void Prologue();
    void PopupCommand();
    void RowCommand();
    void RefuseRows(const ListRowSpan& rows);
    void ShowHelp();
    void CopySerialNumber();
    void EditRights();
    void CategoryPrePhase();
    void RedirectEmptyRow(int32_t target);
    void Dispatch();
    CellAnswer Epilogue(CellNotify notify);
    void NameReplacedChars();

    CellHost& host_;
    cmcCellCapsule& capsule_;
    datCh record_;
};

// The field number a cell's parameter text names (the rights of single fields);
// 0x7FFFFFFF when the text is not a decimal number.
int32_t CellFieldNumber(std::string_view param);

// Runs a cell with a command outside any sheet (quietly): Proc's answer, None without a cell.
CellAnswer RunCellProc(cmcCellObj* cell, int32_t command);
// The same, answering the cell's display text ("" without a cell).
std::string CellDisplayText(cmcCellObj* cell, int32_t command);

// The status line's warning from outside a cell's call: the text of `key`, posted in the
// warning colours.
void PostStatusWarning(cmcEvMan& bus, const char* key);
// The same with a text of its own.
void PostStatusWarningText(cmcEvMan& bus, const std::string& text);
