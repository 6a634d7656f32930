#include "cells/FrequencyEditor.h"

#include "cells/CellEditor.h"
#include "cells/CellTextHelpers.h"
#include "cells/cmcCellCapsule.h"
#include "image/datCh.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

uint32_t Limit(uint32_t frequency, uint32_t min) { return std::clamp(frequency, min, kFrequencyMax); }

// "14200.000": kHz with three decimals, as the in-place editor holds it.
std::string EditorText(uint32_t frequency)
{
    char text[24];
    std::snprintf(text, sizeof text, "%u.%03u", frequency / 1000, frequency % 1000);
    return text;
}

// "14 200.000" from 1 MHz up, " 10.000" below.
std::string DisplayText(uint32_t frequency)
{
    char text[24];
    if (frequency >= 1000000)
        std::snprintf(text, sizeof text, "%u %03u.%03u", frequency / 1000000, frequency / 1000 % 1000,
                      frequency % 1000);
    else
        std::snprintf(text, sizeof text, "%3u.%03u", frequency / 1000, frequency % 1000);
    return text;
}

// The kHz number of a typed text: its digits and its decimal separator, a point or a
// comma (people in comma-decimal countries type "7100,5" for 7 100.500 kHz). None when
// it holds neither, or more than one separator ("7.100,5" could mean two things).
std::optional<std::string> KilohertzText(std::string_view typed)
{
    std::string text(typed);
    std::ranges::replace(text, ',', '.');
    StripChars(text, ".");
    if (text.empty() || std::ranges::count(text, '.') > 1)
        return std::nullopt;
    return NumberText(text, ".");
}

// The frequency in Hz of a typed kHz text; none when the text is no kHz number, or
// gives 0 on the receive side.
std::optional<uint32_t> TypedFrequency(std::string_view typed, bool rx)
{
    const std::optional<std::string> text = KilohertzText(typed);
    if (!text)
        return std::nullopt;
    const double hz = std::clamp(ReadNumber(*text) * 1000 + 0.5, 0.0, kFrequencyMax + 0.5);
    auto frequency = static_cast<uint32_t>(hz);
    frequency -= frequency % kFrequencyStep;
    if (rx && frequency == 0)
        return std::nullopt;
    return frequency;
}

void SetTxFrequency(datChFields& channel, uint32_t frequency)
{
    channel.TxFreq = frequency;
    // As a load would find it: no transmit frequency is transmit off.
    channel.ChState = static_cast<uint8_t>(frequency == 0 ? channel.ChState | datCh::kTxOff
                                                          : channel.ChState & ~datCh::kTxOff);
}

void StoreFrequency(datChFields& channel, bool rx, uint32_t frequency)
{
    if (!rx) {
        SetTxFrequency(channel, frequency == 0 ? 0 : Limit(frequency, kTxFrequencyMin));
        return;
    }
    const bool follow = !channel.HasData || channel.RxFreq == channel.TxFreq;
    channel.RxFreq = Limit(frequency, kRxFrequencyMin);
    if (follow)
        SetTxFrequency(channel, Limit(channel.RxFreq, kTxFrequencyMin));
    channel.HasData = true;
}

bool IsBlank(const datChFields& channel, bool rx)
{
    return rx ? channel.RxFreq == 0 : (channel.ChState & datCh::kTxOff) != 0;
}

void OpenEditorWith(cmcCellCapsule& capsule, std::string text, CellAnswer& editorRequest)
{
    capsule.DisplayText = std::move(text);
    OpenInPlaceEditor(capsule, editorRequest);
}

void FrequencyKeys(cmcCellCapsule& capsule, const datChFields& channel, bool rx, CellAnswer& editorRequest)
{
    if (capsule.Command == kCommandSpace || capsule.Command == kCommandBackspace)
        capsule.Command = kCommandEnter;
    // A decimal comma is the point here too.
    const int32_t key = capsule.Command == ',' ? '.' : capsule.Command;
    const uint32_t frequency = rx ? channel.RxFreq : channel.TxFreq;
    const std::string text = IsBlank(channel, rx) ? std::string() : EditorText(frequency);
    if (key == '.') {
        OpenEditorWith(capsule, text, editorRequest);
        const size_t point = text.find('.');
        capsule.SelStart = static_cast<int32_t>(point == std::string::npos ? text.size() : point + 1);
        capsule.SelLength = static_cast<int32_t>(text.size()) - capsule.SelStart;
    } else if (key == '=' && !rx) {
        OpenEditorWith(capsule, EditorText(channel.RxFreq), editorRequest);
    } else if (IsDigitKey(key)) {
        OpenInPlaceEditorWithKey(capsule, editorRequest);
    } else if (key == kCommandEnter) {
        OpenEditorWith(capsule, channel.HasData ? text : std::string(), editorRequest);
    }
}

} // namespace

bool EditCellFreq(cmcCellCapsule& capsule, datChFields& channel, bool rx, CellAnswer& editorRequest)
{
    bool changed = false;
    if (capsule.EditMode == CellEditMode::Typed) {
        if (const auto frequency = TypedFrequency(capsule.TypedText, rx)) {
            StoreFrequency(channel, rx, *frequency);
            changed = true;
        }
    }
    const uint32_t frequency = rx ? channel.RxFreq : channel.TxFreq;
    if (IsBlank(channel, rx)) {
        ShowText(capsule, "");
    } else {
        ShowText(capsule, DisplayText(frequency));
        SetCellAlignment(capsule, kAlignRight);
    }
    FrequencyKeys(capsule, channel, rx, editorRequest);
    if (rx || editorRequest != CellAnswer::None)
        return changed;
    if (channel.RxFreq == 0) {
        ShowText(capsule, "");
    } else if (frequency == channel.RxFreq) {
        ShowText(capsule, "<-");
        SetCellAlignment(capsule, kAlignCentre);
    }
    return changed;
}
