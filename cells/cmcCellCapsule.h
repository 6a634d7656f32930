#pragma once
#include "cells/CellBanks.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    // A character outside ASCII typed on a closed cell: KeyText holds it. Cells that take
    // text open their editor with it; the others take it as a key they do not know.
    kCommandWideChar = 257,
};

// The command of a key that is no character: its virtual-key code in the second byte.
constexpr int32_t KeyCommand(int32_t virtualKey) { return virtualKey << 8; }

// What the cell procedure answers the caller: what it does next. A value editor sets the
// same answer for its cell (Popup when it opened a window or refused a key, InPlace when
// the in-place editor is to open over the display text and selection it set).
enum class CellAnswer : int {
    None = 0,    // nothing
    Popup = 1,   // clear the sheet's marks: a pop-up took over, or a key was refused
    InPlace = 2, // open the in-place editor over the cell
};

// Whether a call of the cell procedure reports its changes through the capsule's change
// callback: sheets pass Report for commands and Quiet while painting, so a painted cell
// is not invalidated again.
enum class CellNotify : bool {
    Quiet = false,
    Report = true,
};

// The sheet's redraw kinds: which cells show what changed, named from the cell that
// changed (or from the key a refresh event names). A mask of several kinds is a
// CellChange too.
enum class CellChange : uint8_t {
    None = 0,
    Cell = 0x01,      // the cell itself
    Category = 0x02,  // every cell of its category
    Label = 0x04,     // every cell of its label, and the continuations of those
    Index = 0x08,     // every cell of its index
    NearIndex = 0x10, // the cells of its category one index either side of it, and it
    All = 0x20,       // every cell
    IndexFrom = 0x40, // every cell of its index or a later one
    IndexUpTo = 0x80, // every cell of its index or an earlier one
};

constexpr CellChange operator|(CellChange a, CellChange b)
{
    return static_cast<CellChange>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

constexpr CellChange& operator|=(CellChange& a, CellChange b) { return a = a | b; }

// Whether `mask` holds any of the kinds of `kinds`.
constexpr bool Includes(CellChange mask, CellChange kinds)
{
    return (static_cast<uint8_t>(mask) & static_cast<uint8_t>(kinds)) != 0;
}

// What the capsule brings besides its command.
enum class CellEditMode : int32_t {
    None = 0,
    Typed = 1,  // TypedText is the in-place editor's committed text
    Answer = 2, // a pop-up answered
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
    // redraw kinds).
    using ChangeCallback = std::function<void(cmcCellCapsule& capsule, CellChange mask)>;
    // Lets an editor reopen the owner's in-place editor with the capsule's display
    // text and selection; `reopen` false asks for nothing.
    using EditorCallback = std::function<void(cmcCellCapsule& capsule, bool reopen)>;

    // Every field zero, null or empty.
    void Clear() { *this = cmcCellCapsule{}; }

    bool IsPainting() const { return Canvas != nullptr; }

    // Answers a warning or error mark with why: `reasonKey` names the text that tells a
    // person what is wrong with the value. The warning mark is the one drawn when both
    // are raised, so its reason stays.
    void RaiseWarning(const char* reasonKey)
    {
        Flags |= kCapsuleWarning;
        MarkReason = reasonKey;
    }
    void RaiseError(const char* reasonKey)
    {
        if (!(Flags & kCapsuleWarning))
            MarkReason = reasonKey;
        Flags |= kCapsuleError;
    }
    void DropMarks()
    {
        Flags &= static_cast<uint8_t>(~(kCapsuleWarning | kCapsuleError));
        MarkReason = nullptr;
    }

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
    // A CellCommand, 1..127 a typed character, or KeyCommand(key) for other keys.
    int32_t Command = kCommandShow;
    int32_t PopupCommand = 0; // 0, or the label of the pop-up menu item chosen on the cell
    std::string TypedText;
    std::string KeyText;     // the character of kCommandWideChar, UTF-8
    std::string DisplayText; // answer
    // Answer: the most characters the in-place editor takes, as many as the field holds;
    // 0 when the field sets no such limit.
    int32_t EditLimit = 0;
    uint8_t Flags = 0;       // CellCapsuleFlags
    int32_t MarkWord = 0;    // answer: 1 when a case gave warning or rights marks
    const char* MarkReason = nullptr; // answer: the text key of why the warning or error mark shows
    CellEditMode EditMode = CellEditMode::None;
    // Answer: the characters of a typed text that its field cannot hold and stored as a
    // stand-in each, once each, as a person can read them; the cell procedure names them
    // on the status line.
    std::vector<std::string> ReplacedChars;
    // Answer: what the status line says of a typed value the editor refused or brought
    // into its limits, in the main text table's words; empty when it took it as typed.
    std::string ValueNote;

    // Answer: with JumpRequest the caller moves to the cell named by JumpCategory,
    // JumpLabel and JumpIndex and replays ForwardKey there.
    bool JumpRequest = false;
    int32_t JumpCategory = 0;
    int32_t JumpLabel = 0;
    int32_t JumpIndex = 0;
    int32_t ForwardKey = 0;
    int32_t SpareAnswer = 0;

    CellRowRange Range;
    ChangeCallback OnChange;
    EditorCallback OnEditor;
};
