#pragma once
#include "cells/cmcCellCapsule.h"
#include "cells/indActiveCell.h"

#include <cstdint>
#include <functional>
#include <string_view>

class CellCaseTable;

// The bank cells (channel counts of the banks), the memory-channel cells (number,
// frequencies, bank size, repeater column, options) and the LTR trunking cells.
//
// The image of this model stores a channel's frequencies, mode and name only. The other
// channel fields these cells edit live in the working record alone: an edit of one is
// shown until the record is read again, and it never stores the record, because a
// store recomputes the channel's use and could drop its references from other lists.

// The free-slot search of other radio families: the rows a bank may grow by, for the
// free room and the bank. Negative answers mean none.
using BankGrowRoom = std::function<int(int freeRoom, int bank)>;

// Registers the cases; `growRoom` replaces the model's search (tests).
void AddBankChannelCases(CellCaseTable& cases, BankGrowRoom growRoom = {});

// A bank resize as the bank-size cell carries it out: the rows to open (positive) or
// remove (negative) and the message key of the box that says why fewer rows moved than
// were asked for (nullptr for none).
struct BankResize {
    int delta;
    const char* message;
    bool operator==(const BankResize&) const = default;
};
// From `oldCount` rows to `newCount`, with `freeRoom` rows left in the image, `growRoom`
// rows the bank may grow by and `blankRows` empty rows at its end (only those may go).
BankResize PlanBankResize(int oldCount, int newCount, int freeRoom, int growRoom, int blankRows);

// The shared pattern of the channel-field cells: `edit` runs one value editor on the
// field's bits (taken out of `field` at `shift`, `mask` wide) and answers nonzero on a
// change; then the bits go back with the other bits of the field kept. The field is one
// of the record-only fields, so the record is then read again instead of stored (the
// visible result is the same: the image keeps nothing of it). `then` runs on the changed
// record first, for the rules that make other fields follow. Answers whether the editor
// changed the value.
using FieldEditor = std::function<int(cmcCellCapsule& capsule, int32_t& value, CellAnswer& editorRequest)>;
using FieldFollow = std::function<void(datCh& record)>;
template <class Field>
int EditRecordBits(indActiveCell& call, Field& field, int shift, uint32_t mask, const FieldEditor& edit,
                   const FieldFollow& then = {});

// A cell that does not apply to its channel: the stand-by text centred both ways in
// grey. Without a canvas (a copy, a search) it shows nothing.
void ShowStandBy(cmcCellCapsule& capsule, std::string_view text);
// The cell's text turns grey while it is painted.
void PaintGrey(cmcCellCapsule& capsule);
inline constexpr uint32_t kStandByGrey = 0xC0C0C0;

// Typing into the row after a bank's last channel starts a new channel: answers whether
// a row was opened. When the image has no room, the overflow box says so and the
// caller skips its edit. Keys that do not start a channel, and rows inside the bank,
// are not asked.
struct NewChannelStart {
    bool asked = false;
    bool opened = false;
};
NewChannelStart StartNewChannel(indActiveCell& call);

// The message box of the channel cells: a hand (stop) icon and the program's title.
void ShowChannelMessage(const char* key);

template <class Field>
int EditRecordBits(indActiveCell& call, Field& field, int shift, uint32_t mask, const FieldEditor& edit,
                   const FieldFollow& then)
{
    int32_t value = static_cast<int32_t>((static_cast<uint32_t>(field) >> shift) & mask);
    if (!edit(call.Capsule(), value, call.Result))
        return 0;
    const uint32_t kept = static_cast<uint32_t>(field) & ~(mask << shift);
    field = static_cast<Field>(kept | ((static_cast<uint32_t>(value) & mask) << shift));
    if (then)
        then(call.Record());
    call.Record().Reload();
    return 1;
}
