/*
 * Edits one tone squelch record through a cell. The record maps to a list value (its CTCSS index,
 * or the off or DCS value), which the shared list editor edits; a typed text is read first as a
 * DCS code, then as the start of a CTCSS tone name. EditCellTone handles the Space and Backspace
 * polarity toggle before the list editor runs. A choice of the chooser's DCS cell reopens the
 * in-place editor instead of storing a value. EditCellTonePair wraps EditCellTone for a channel's
 * receive and transmit pair and copies a receive edit onto a transmit tone that was equal to it.
 */
#include "cells/ToneEditors.h"

#include "cells/CellEditor.h"
#include "cells/ListEditors.h"
#include "cells/SelectionLists.h"
#include "cells/cmcCellCapsule.h"
#include "cells/cmcFCache.h"
#include "foundation/CellIds.h"
#include "image/datChFields.h"

#include <string>

namespace {

constexpr const char* kToneListKey = "GI_Sheet_Sel_Mch_CTone";
constexpr const char* kCtcssKey = "GI_AppItem_Ctcss";
constexpr int32_t kToneOffValue = 52;
constexpr int32_t kToneDcsValue = 53;
// The three flag bits a tone edit rewrites; any other bits of Flags are kept, both here and in the
// receive-to-transmit copy.
constexpr uint8_t kToneBits = kToneOn | kToneDcs | kToneInverted;

bool IsOn(const ToneRecord& tone) { return (tone.Flags & kToneOn) != 0; }

bool IsDcs(const ToneRecord& tone) { return (tone.Flags & kToneDcs) != 0; }

bool IsOnDcs(const ToneRecord& tone) { return IsOn(tone) && IsDcs(tone); }

// Off takes precedence: a record with the DCS bit set but the on bit clear still gives the off
// value.
int32_t ListValue(const ToneRecord& tone)
{
    if (!IsOn(tone))
        return kToneOffValue;
    return IsDcs(tone) ? kToneDcsValue : tone.CtcssIndex;
}

std::string DcsText(const ToneRecord& tone)
{
    // Splits the code into three octal digits, high digit first: DcsCode 64 with no inverted bit
    // shows "100N". It shows a lower-case 'i', while typing accepts 'I'.
    const auto code = static_cast<uint16_t>(tone.DcsCode);
    return {static_cast<char>('0' + (code >> 6 & 7)), static_cast<char>('0' + (code >> 3 & 7)),
            static_cast<char>('0' + (code & 7)), (tone.Flags & kToneInverted) ? 'i' : 'N'};
}

// A CTCSS tone by its list value; the off value turns the tone off with index 0.
void SetCtcss(ToneRecord& tone, int32_t value)
{
    // Whatever the value, the DCS bit is cleared; the inverted bit is left as it was.
    tone.Flags &= static_cast<uint8_t>(~kToneDcs);
    if (value == kToneOffValue) {
        tone.Flags &= static_cast<uint8_t>(~kToneOn);
        tone.CtcssIndex = 0;
    } else {
        tone.Flags |= kToneOn;
        tone.CtcssIndex = static_cast<int16_t>(value);
    }
}

std::string ToneText(const ToneRecord& tone)
{
    // The list has only a single DCS cell, so a DCS tone's code is formatted here; any other tone
    // shows its list text.
    return IsOnDcs(tone) ? DcsText(tone) : ListCacheService::Current().GetText(kToneListKey, Flex0, ListValue(tone));
}

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// A typed DCS code: three octal digits and nothing, 'N' or 'I' after them.
bool TakeDcsCode(const std::string& text, ToneRecord& tone)
{
    // The text is already upper-cased, so a typed 'i' arrives here as 'I'. "100.0" is five
    // characters long and falls through to the CTCSS reading.
    if (text.size() < 3 || text.size() > 4 || !IsOctalDigit(text[0]) || !IsOctalDigit(text[1]) ||
        !IsOctalDigit(text[2]))
        return false;
    const char polarity = text.size() == 4 ? text[3] : 'N';
    if (polarity != 'N' && polarity != 'I')
        return false;
    tone.Flags = static_cast<uint8_t>((tone.Flags & ~kToneBits) | kToneOn | kToneDcs |
                                      (polarity == 'I' ? kToneInverted : 0));
    // "023I" stores 0*64 + 2*8 + 3 = 19, with the on, DCS and inverted bits set.
    tone.DcsCode = static_cast<int16_t>((text[0] - '0') * 64 + (text[1] - '0') * 8 + (text[2] - '0'));
    return true;
}

// A typed CTCSS tone: the one tone the text begins, or the first of several when the text
// has two characters or more.
bool TakeCtcssTone(const std::string& text, ToneRecord& tone)
{
    int first = 0;
    // A match count of 0 fails. A single character that matches several tones is refused as
    // ambiguous.
    const int matches = GtexListMatchPrefix(kCtcssKey, text, first);
    if (matches == 0 || (matches > 1 && text.size() < 2))
        return false;
    SetCtcss(tone, first);
    return true;
}

bool TakeTypedTone(cmcCellCapsule& capsule, ToneRecord& tone, CellAnswer& editorRequest)
{
    // Only typed text is parsed here; a text key in any other mode just opens the in-place editor
    // with that key, and the record is unchanged.
    if (capsule.EditMode == CellEditMode::Typed) {
        const std::string text = TrimmedUpper(capsule.TypedText);
        return TakeDcsCode(text, tone) || TakeCtcssTone(text, tone);
    }
    if (IsTextKey(capsule.Command))
        OpenInPlaceEditorWithKey(capsule, editorRequest);
    return false;
}

bool IsDcsCellAnswer(const cmcCellCapsule& capsule) { return ChooserAnswer(capsule, FlexDtcs).has_value(); }

// The DCS cell of the tone chooser was chosen: the in-place editor reopens on the code.
void OpenDcsEntry(cmcCellCapsule& capsule, const ToneRecord& tone)
{
    ShowText(capsule, DcsText(tone));
    // Without an editor callback, the cell only shows the code.
    if (capsule.OnEditor)
        capsule.OnEditor(capsule, true);
}

} // namespace

bool EditCellTone(cmcCellCapsule& capsule, ToneRecord& tone, CellAnswer& editorRequest)
{
    SetCellAlignment(capsule, kAlignRight);
    bool changed = false;
    // The command becomes a plain show, so the list editor below only redisplays and does not also
    // act on the key.
    if (IsOnDcs(tone) && (capsule.Command == kCommandSpace || capsule.Command == kCommandBackspace)) {
        tone.Flags ^= kToneInverted;
        capsule.Command = kCommandShow;
        changed = true;
    }
    // The DCS answer is handled here and never reaches the list editor.
    if (IsDcsCellAnswer(capsule)) {
        OpenDcsEntry(capsule, tone);
        return changed;
    }
    if (int32_t value = ListValue(tone); EditCellList1(capsule, kToneListKey, value, editorRequest)) {
        SetCtcss(tone, value);
        changed = true;
    }
    // The typed text is tried only when neither the toggle nor the list changed the tone and no
    // editor was requested.
    if (!changed && editorRequest == CellAnswer::None)
        changed = TakeTypedTone(capsule, tone, editorRequest);
    // The cell shows the tone as it now stands, unless a key went into the in-place editor.
    if (editorRequest != CellAnswer::InPlace)
        ShowText(capsule, ToneText(tone));
    return changed;
}

bool EditCellTonePair(cmcCellCapsule& capsule, datChFields& channel, bool rx, CellAnswer& editorRequest)
{
    // Equality is taken before the edit, so the carry-over depends on the tones as they were.
    const bool matched = channel.RxTone == channel.TxTone;
    ToneRecord& tone = rx ? channel.RxTone : channel.TxTone;
    const bool changed = EditCellTone(capsule, tone, editorRequest);
    if (changed && rx && matched) {
        ToneRecord& tx = channel.TxTone;
        tx.Flags = static_cast<uint8_t>((tx.Flags & ~kToneBits) | (tone.Flags & kToneBits));
        tx.CtcssIndex = tone.CtcssIndex;
        tx.DcsCode = tone.DcsCode;
    }
    // The DCS entry has reopened the in-place editor on the code.
    const bool editing = editorRequest != CellAnswer::None || IsDcsCellAnswer(capsule);
    // A transmit tone that is off shows its list text even while the two tones are equal; an open
    // editor keeps its own text.
    if (!rx && !editing && IsOn(tone) && channel.RxTone == channel.TxTone) {
        ShowText(capsule, "<-");
        SetCellAlignment(capsule, kAlignCentre);
    }
    return changed;
}
