#pragma once
#include "cells/CellBanks.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class cmcCellObj;
namespace platform { class Painter; }

// A cell's rectangle on the screen, for placing pop-ups beside it.
struct CellRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const CellRect&) const = default;
};

// The rows selected in the sheet that asks (first <= last).
struct CellRowRange {
    void* Sheet = nullptr; // the owner sheet, an opaque token
    int32_t Flags = 0;     // kRangeGiven, kRangeRefused
    int32_t First = 0;
    int32_t Last = 0;
};

// Commands of a cell event besides the typed characters 1 to 127.
enum CellCommand : int32_t {
    kCommandShow = 0,
    kCommandBackspace = 8,
    kCommandEnter = 13,
    kCommandSpace = 32,
    kCommandDoubleClick = 256,
};

// Bits of cmcCellCapsule::Flags.
enum CellCapsuleFlags : uint8_t {
    kCapsuleCurrentCell = 0x01, // the cell is the current cell of its grid
    kCapsuleSheetState = 0x02,  // given by the sheet from its state, passed on
    kCapsuleWarning = 0x04,     // answer: the value deserves a warning
    kCapsuleError = 0x08,       // answer: the value is in error
    kCapsuleRightsMarks = 0xF0, // answer: four access-rights marks
};

// Bits of CellRowRange::Flags.
enum CellRangeFlags : int32_t {
    kRangeGiven = 0x01,   // a row range is selected
    kRangeRefused = 0x02, // answer: the rows First..Last were refused
    kRangeLocked = 0x04,  // answer, with kRangeRefused: the rows are locked; the caller says so
};

// The request and answer of one cell event: who asks, which cell, what to do; and
// what the cell procedure answers (display text, selection, marks, a jump). Copies are
// plain copies: the pointers stay pointers to the same objects.
class cmcCellCapsule {
public:
    // Called after the event with the capsule and the change mask (the sheet's
    // redraw kinds: 1 the cell itself, 4 the cells of its label, 8 of its index, 32 all).
    using ChangeCallback = std::function<void(cmcCellCapsule& capsule, int mask)>;
    // Lets an editor reopen the owner's in-place editor with the capsule's display
    // text and selection.
    using EditorCallback = std::function<void(cmcCellCapsule& capsule, int flag)>;

    // Every field zero, null or empty.
    void Clear() { *this = cmcCellCapsule{}; }

    bool IsPainting() const { return Canvas != nullptr; }

    // A pop-up menu item's capsule: the capsule of the sheet cell the menu belongs to;
    // a sheet cell's: the capsule the sheet was opened with. Not owned.
    cmcCellCapsule* OwnerCapsule = nullptr;
    const void* OwnerControl = nullptr; // the grid or window that asks, an opaque token
    const void* FocusControl = nullptr; // the control that holds the focus
    cmcCellObj* Cell = nullptr;         // not owned
    platform::Painter* Canvas = nullptr; // set only while the cell is painted
    int32_t OwnerValue = 0;              // given to the owner sheet, passed through
    std::optional<CellRect> Rect;
    // The bank and site of the cell, told by the sheet that owns it; without it the cell
    // belongs to those of the bank and site sheets open on screen (OpenBankSheets).
    std::optional<CellBanks> Banks;

    int32_t SelStart = 0; // answer: the in-place editor's selection
    int32_t SelLength = 0;
    // 0 show only; 13 Enter; 256 double click; 1..127 a typed character; a key code
    // shifted left by 8 for other keys.
    int32_t Command = kCommandShow;
    int32_t PopupCommand = 0; // 0, or the label of the pop-up menu item chosen on the cell
    std::string TypedText;
    std::string DisplayText; // answer
    uint8_t Flags = 0;       // CellCapsuleFlags
    int32_t MarkWord = 0;    // answer: 1 when a case gave warning or rights marks
    int32_t EditMode = 0;    // 0 none; 1 the typed text is to be taken; 2 a pop-up answered

    // Answer: with JumpRequest 1 the caller moves to the cell named by JumpCategory,
    // JumpLabel and JumpIndex and replays ForwardKey there.
    int32_t JumpRequest = 0;
    int32_t JumpCategory = 0;
    int32_t JumpLabel = 0;
    int32_t JumpIndex = 0;
    int32_t ForwardKey = 0;
    int32_t SpareAnswer = 0;

    CellRowRange Range;
    ChangeCallback OnChange;
    EditorCallback OnEditor;
};
