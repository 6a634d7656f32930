#pragma once

class ListContext;
class cmcEeprom;
class datCh;

// The row operations of the list sheets on one list kind (27..36) of an image: rows
// opened and removed (everything below shifts), rows set blank from the template image,
// and the question whether rows are free. Any other kind (0 included) changes nothing.
//
// A shift keeps the lists consistent as one entry-by-entry shift through datCh stores
// would, with the references renumbered after each step: every reference to a moved
// entry follows it, references to a removed entry (or one that falls off the end, or
// that moves as unused content) become none, and a channel's network member bits move
// with it. It runs in one pass: each entry is loaded and stored once and the
// references of the other lists are rewritten in one sweep, so a shift costs about one
// pass over the lists however many rows it moves.

// Opens `count` blank rows at `row`: entries row.. move `count` down, the last `count`
// entries of the list are dropped, rows row .. row + count - 1 take the template's
// entry of `row`.
void ChListOpenRows(ListContext& context, cmcEeprom& image, int kind, int row, int count);
// Removes rows row .. row + count - 1: the entries below move `count` up and the last
// `count` rows take the template's entry of the list's last row.
void ChListRemoveRows(ListContext& context, cmcEeprom& image, int kind, int row, int count);

// Entry `row` takes the template's entry `sourceRow` (content, used bit, row flag),
// stored as any store is: an unused entry loses the references to it.
void ChListSetBlankRow(ListContext& context, cmcEeprom& image, int kind, int row, int sourceRow);
// Rows first..last take the template's entries of the same rows.
void ChListClearRows(ListContext& context, cmcEeprom& image, int kind, int first, int last);

// No entry first..last of the record's kind in the record's image holds content. A row
// outside the list counts as filled (it loads as a cleared record).
bool ChListRangeIsFree(const datCh& record, int first, int last);
// Some entry of the record's list in the record's image holds no content: the list has
// room for one more entry. False for a kind without records.
bool ChListHasFreeRow(const datCh& record);
