#include "cells/ListEditors.h"

#include "cells/CellEditor.h"
#include "cells/CellTextHelpers.h"
#include "cells/SelectionLists.h"
#include "cells/cmcCellCapsule.h"
#include "cells/cmcFCache.h"
#include "foundation/CellIds.h"
#include "foundation/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

bool IsStepKey(int32_t command) { return command == kCommandSpace || command == kCommandBackspace; }

int StepDirection(int32_t command) { return command == kCommandSpace ? +1 : -1; }

// With a pop-up's answer in the capsule: true when it is the choice of the chooser of
// `listId` (the value taken), else false. A chooser answers with the key that opened it still
// in the capsule, so an answer is never a key. None without an answer.
std::optional<bool> TakeChooserAnswer(const cmcCellCapsule& capsule, int32_t listId, int32_t& value)
{
    if (capsule.EditMode != CellEditMode::Answer)
        return std::nullopt;
    const auto chosen = ChooserAnswer(capsule, listId);
    if (!chosen)
        return false;
    value = *chosen;
    return true;
}

// The value after (or before) `current` in the list's display order, the list built
// first when needed.
std::optional<int32_t> StepListValue(std::string_view listKey, int32_t listId, int32_t current, int step)
{
    cmcFCache& cache = ListCacheService::Current();
    std::string unused;
    if (!cache.FindText(listKey, listId, current, unused))
        cache.Load(listKey, listId);
    int32_t next = 0;
    if (!cache.StepValue(listKey, listId, current, step, next))
        return std::nullopt;
    return next;
}

// The number a typed text begins with; none for a text without a digit or one that
// does not begin with a finite number.
std::optional<double> TypedNumber(std::string_view text)
{
    if (std::ranges::none_of(text, IsDigitKey))
        return std::nullopt;
    double number = 0;
    const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// The value of the item whose text, read as a number, is nearest the typed text.
std::optional<int32_t> NearestItem(std::string_view listKey, int32_t listId, std::string_view typed)
{
    std::string text = TrimmedUpper(typed);
    if (text.size() >= 2 && text.starts_with("OF"))
        text = "0";
    const std::optional<double> number = text.starts_with('O') ? std::nullopt : TypedNumber(text);
    const auto items = ReadSelectionList(listKey, listId);
    if (!number || items.empty())
        return std::nullopt;
    const auto distance = [&](const SelectionListItem& item) {
        return std::abs(ReadNumber(SkipBlanks(item.text)) - *number);
    };
    return std::ranges::min(items, {}, distance).value;
}

// The values lo..hi that stand for themselves in a number-or-list cell.
struct NumberRange {
    int32_t lo;
    int32_t hi;

    bool Holds(int32_t value) const { return lo <= value && value <= hi; }
};

bool TakeTypedNumber(std::string_view typed, const NumberRange& range, bool offWord, int32_t& value)
{
    std::string text = TrimmedUpper(typed);
    if (offWord && text.starts_with("OF"))
        text = "0";
    StripChars(text, "");
    if (text.empty())
        return false;
    // More digits than an int32_t holds are a number above any range.
    int32_t number = std::numeric_limits<int32_t>::max();
    std::from_chars(text.data(), text.data() + text.size(), number);
    if (!(offWord && number == 0))
        ClampToRange(range.lo, range.hi, number);
    value = number;
    return true;
}

bool TakeNumberOrListAnswer(cmcCellCapsule& capsule, std::string_view listKeyB, int32_t listIdA, int32_t listIdB,
                           const NumberRange& range, int32_t& value, CellAnswer& editorRequest)
{
    if (const auto chosenB = ChooserAnswer(capsule, listIdB)) {
        value = *chosenB;
        return true;
    }
    const auto chosenA = ChooserAnswer(capsule, listIdA);
    if (!chosenA)
        return false;
    if (*chosenA != range.lo) {
        value = *chosenA;
        return true;
    }
    const bool changed = !range.Holds(value);
    if (changed)
        value = range.lo;
    // List B's chooser answers for this cell, not for list A's choice.
    cmcCellCapsule opener = capsule;
    opener.OwnerCapsule = nullptr;
    opener.EditMode = CellEditMode::None;
    OpenListChooser(opener, listKeyB, listIdB, value, editorRequest);
    return changed;
}

// Steps through list A from `start`; landing on lo steps once more, so stepping never
// makes the value a number.
bool StepPastNumber(std::string_view listKeyA, int32_t listIdA, const NumberRange& range, int32_t start,
                   int32_t command, int32_t& value)
{
    const int step = StepDirection(command);
    auto next = StepListValue(listKeyA, listIdA, start, step);
    if (next && *next == range.lo)
        next = StepListValue(listKeyA, listIdA, *next, step);
    if (!next)
        return false;
    value = *next;
    return true;
}

} // namespace

bool EditCellList(cmcCellCapsule& capsule, std::string_view listKey, int32_t listId, int32_t& value,
                 int32_t shownValue, CellAnswer& editorRequest)
{
    ShowText(capsule, ListCacheService::Current().GetText(listKey, listId, shownValue));
    if (const auto answered = TakeChooserAnswer(capsule, listId, value))
        return *answered;
    if (IsStepKey(capsule.Command)) {
        const auto next = StepListValue(listKey, listId, value, StepDirection(capsule.Command));
        if (!next)
            return false;
        value = *next;
        return true;
    }
    if (capsule.Command == kCommandEnter)
        OpenListChooser(capsule, listKey, listId, shownValue, editorRequest);
    return false;
}

bool EditCellList1(cmcCellCapsule& capsule, std::string_view listKey, int32_t& value, CellAnswer& editorRequest)
{
    return EditCellList(capsule, listKey, Flex0, value, value, editorRequest);
}

bool EditCellList4(cmcCellCapsule& capsule, std::string_view listKey, int32_t& value, CellAnswer& editorRequest)
{
    return EditCellList(capsule, listKey, FlexMark, value, value, editorRequest);
}

bool EditCellIndListEx(cmcCellCapsule& capsule, std::string_view listKey, int32_t listId, int32_t& value,
                      int32_t shownValue, std::string_view extra, CellAnswer& editorRequest)
{
    if (const auto answered = TakeChooserAnswer(capsule, listId, value))
        return *answered;
    if (capsule.Command == kCommandEnter)
        OpenReferenceChooser(capsule, listKey, listId, shownValue, extra, editorRequest);
    return false;
}

bool EditCellIndList(cmcCellCapsule& capsule, std::string_view listKey, int32_t listId, int32_t& value,
                    int32_t shownValue, CellAnswer& editorRequest)
{
    return EditCellIndListEx(capsule, listKey, listId, value, shownValue, {}, editorRequest);
}

bool EditCellIndList17(cmcCellCapsule& capsule, std::string_view listKey, int32_t& value, CellAnswer& editorRequest)
{
    return EditCellIndList(capsule, listKey, FlexRefCh, value, value, editorRequest);
}

bool EditCellIndList18(cmcCellCapsule& capsule, std::string_view listKey, int32_t& value, CellAnswer& editorRequest)
{
    return EditCellIndList(capsule, listKey, FlexRefChW, value, value, editorRequest);
}

bool EditCellGtexList(cmcCellCapsule& capsule, std::string_view listKey, int32_t listId, int32_t& value,
                     CellAnswer& editorRequest)
{
    bool changed = false;
    if (editorRequest == CellAnswer::None && capsule.EditMode == CellEditMode::Typed) {
        if (const auto item = NearestItem(listKey, listId, capsule.TypedText)) {
            value = *item;
            changed = true;
        }
    }
    const int32_t key = capsule.Command;
    if (IsDigitKey(key) || key == 'o' || key == 'O') {
        OpenInPlaceEditorWithKey(capsule, editorRequest);
        return changed;
    }
    return EditCellList(capsule, listKey, listId, value, value, editorRequest) | changed;
}

bool EditCellNumberOrList(cmcCellCapsule& capsule, std::string_view listKeyA, std::string_view listKeyB,
                         int32_t listIdA, int32_t listIdB, int32_t& value, bool offWord, CellAnswer& editorRequest)
{
    const NumberRange range{GtexListLowerBound(listKeyA, listIdA), GtexListUpperBound(listKeyB, listIdB)};
    const int32_t key = capsule.Command;
    if (capsule.EditMode == CellEditMode::Answer && !IsStepKey(key))
        return TakeNumberOrListAnswer(capsule, listKeyB, listIdA, listIdB, range, value, editorRequest);
    bool changed = false;
    if (capsule.EditMode == CellEditMode::Typed)
        changed = TakeTypedNumber(capsule.TypedText, range, offWord, value);
    // A number shows as itself; its chooser and its steps start at the item standing for it.
    const bool number = range.Holds(value);
    const int32_t shown = number ? range.lo : value;
    ShowText(capsule, number ? std::to_string(value) : ListCacheService::Current().GetText(listKeyA, listIdA, value));
    if (IsStepKey(key))
        changed |= StepPastNumber(listKeyA, listIdA, range, shown, key, value);
    else if (key == kCommandEnter)
        OpenListChooser(capsule, listKeyA, listIdA, shown, editorRequest);
    else if (IsDigitKey(key) || key == '.' || key == 'o' || key == 'O')
        OpenInPlaceEditorWithKey(capsule, editorRequest);
    return changed;
}

bool EditCellNumberOrListOff(cmcCellCapsule& capsule, std::string_view listKeyA, std::string_view listKeyB,
                            int32_t& value, CellAnswer& editorRequest)
{
    return EditCellNumberOrList(capsule, listKeyA, listKeyB, Flex0, Flex1, value, true, editorRequest);
}
