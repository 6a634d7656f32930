#pragma once
#include <cstdint>
#include <string_view>

class cmcCellCapsule;
enum class CellAnswer : int;

// The editors of values chosen from a selection list (SelectionLists.h), in the one
// shape of the value editors (CellEditor.h): the value is a copy that the caller writes
// back when the answer is 1. A chooser answers with edit mode 2 and the chosen item's
// cell as the owner capsule's cell; the answer of a chooser of another list is not taken.

// A list cell: shows the text of `shownValue` ("error" when the list lacks it); Space
// and Backspace step the value to the next or previous item in display order (wrapping
// at both ends); Enter opens the list's chooser on `shownValue`.
bool EditCellList(cmcCellCapsule& capsule, std::string_view listKey, int32_t listId, int32_t& value,
                 int32_t shownValue, CellAnswer& editorRequest);
// EditCellList with the list id 1 (Flex0) or 4 (FlexMark), showing the value itself.
bool EditCellList1(cmcCellCapsule& capsule, std::string_view listKey, int32_t& value, CellAnswer& editorRequest);
bool EditCellList4(cmcCellCapsule& capsule, std::string_view listKey, int32_t& value, CellAnswer& editorRequest);

// A reference to an entry of an image list: Enter opens the reference chooser (`listId`
// picks its sheet kind, `extra` goes to the sheet); writes no display text, the caller
// shows the referenced entry itself.
bool EditCellIndListEx(cmcCellCapsule& capsule, std::string_view listKey, int32_t listId, int32_t& value,
                      int32_t shownValue, std::string_view extra, CellAnswer& editorRequest);
bool EditCellIndList(cmcCellCapsule& capsule, std::string_view listKey, int32_t listId, int32_t& value,
                    int32_t shownValue, CellAnswer& editorRequest);
// With the list id 17 (network, phone-link, message and ALE-network references) or 18
// (channel references).
bool EditCellIndList17(cmcCellCapsule& capsule, std::string_view listKey, int32_t& value, CellAnswer& editorRequest);
bool EditCellIndList18(cmcCellCapsule& capsule, std::string_view listKey, int32_t& value, CellAnswer& editorRequest);

// A list cell that also takes a typed number: the item whose text reads as the number
// nearest to it is taken (the first of equally near ones); a text beginning with "OF"
// stands for 0. A text that does not begin with a number changes nothing. A digit or
// 'o' key opens the in-place editor with it; everything else is EditCellList's.
bool EditCellGtexList(cmcCellCapsule& capsule, std::string_view listKey, int32_t listId, int32_t& value,
                     CellAnswer& editorRequest);

// A value that is either an item of list A or a number lo..hi, where lo is the value of
// list A's first item (the item that stands for "a number") and hi the largest value of
// list B. A number shows as itself, an item as its text. A typed text gives its digits
// as a number brought into lo..hi (with `offWord`, a text beginning with "of" and the
// number 0 give 0). Choosing lo in list A's chooser opens list B's chooser; Space and
// Backspace step through list A, passing over lo.
bool EditCellNumberOrList(cmcCellCapsule& capsule, std::string_view listKeyA, std::string_view listKeyB,
                         int32_t listIdA, int32_t listIdB, int32_t& value, bool offWord, CellAnswer& editorRequest);
// With the list ids 1 and 2 and the off word.
bool EditCellNumberOrListOff(cmcCellCapsule& capsule, std::string_view listKeyA, std::string_view listKeyB,
                            int32_t& value, CellAnswer& editorRequest);
