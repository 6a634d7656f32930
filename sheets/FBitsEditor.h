#pragma once
#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellObj.h"

#include <cstdint>
#include <functional>
#include <string>

class cmcEvMan;

// The working part of the flag-bit window, without the window: the value being edited
// as a left-aligned pattern (the tick cell of index k stands for bit 26 - k), the cell
// procedure of its tick cells, whether OK may be pressed, and the one answer to the
// opening cell.
//
// The window ends in exactly one of two ways: applied (the opener's cell procedure runs
// once with edit mode 2 and the pattern in decimal) or cancelled (nothing runs). Closing
// the window any other way applies only while OK could be pressed: a value OK refuses
// must not slip in by a click outside.
class FBitsEditor {
public:
    struct Setup {
        uint32_t pattern = 0;
        int first = 0;
        int last = 0;
        int headingKind = 0;
        int displayMode = 0; // 0 a letter "o", 1 a drawn tick
        bool modelRules = false; // the model's rule that some bits lock others
    };
    // The procedure the opener answers through, and the cell procedure of every cell that
    // is not a tick cell; the program's cell procedure unless a test gives its own.
    using Procedure = std::function<CellAnswer(cmcCellCapsule& capsule, CellNotify notify)>;

    FBitsEditor(const cmcCellCapsule& opener, const Setup& setup, cmcEvMan& bus, Procedure procedure = {});

    // The window sheet's cell procedure.
    CellAnswer CellProc(cmcCellCapsule& capsule, CellNotify notify);

    uint32_t Pattern() const { return pattern_; }
    bool IsSet(int index) const { return (pattern_ & Bit(index)) != 0; }
    // With the sentence headings at most three may be chosen; otherwise always.
    bool OkEnabled() const;
    // Called whenever OkEnabled may have changed.
    std::function<void(bool enabled)> onOkEnabled;

    // OK: answers the opener with the pattern, once. Answers whether it did.
    bool Apply();
    // Cancel, Escape, the opening sheet going away: nothing is answered, ever.
    void Cancel() { cancelled_ = true; }
    // The window closes another way (a click outside, deactivation, end of editing):
    // applies while OK could be pressed, cancels otherwise.
    bool Close();
    bool IsFinished() const { return applied_ || cancelled_; }
    bool IsApplied() const { return applied_; }

    // Whether the tick cell of `index` ignores commands: position 3 while position 1 is
    // set, position 7 while position 5 is (the administrator cannot change what the
    // maker set). Only under the model's rules.
    bool IsLocked(int index) const;

private:
    static uint32_t Bit(int index) { return 1u << (26 - index); }
    int SetCount() const;

    CellAnswer DrawBitCell(cmcCellCapsule& capsule, CellNotify notify);
    CellAnswer BitCellProc(cmcCellCapsule& capsule, CellNotify notify);
    void ShowTick(cmcCellCapsule& capsule, bool set) const;
    void Toggle(int index);
    void Refresh(cmcCellCapsule& capsule, CellChange mask) const;

    cmcCellCapsule opener_;
    Setup setup_;
    cmcEvMan& bus_;
    Procedure procedure_;
    uint32_t pattern_;
    bool cancelled_ = false;
    bool applied_ = false;
    // The answer's owner capsule names a cell of label 1; it lives as long as the answer.
    cmcCellObj answerCell_;
    cmcCellCapsule answerOwner_;
};
