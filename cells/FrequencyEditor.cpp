#include "cells/FrequencyEditor.h"

#include "cells/CellEditor.h"
#include "cells/CellTextHelpers.h"
#include "cells/cmcCellCapsule.h"
#include "image/datCh.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The kHz numbers a typed text can mean, each with '.' as its decimal point. Only its
// digits, points and commas count. People write either separator before the fraction
// ("7100,5", "7100.5"), and either before the thousands ("14,230", "7.100"): a separator
// that follows a digit and is followed by exactly three digits, then the end or the
// other separator, may be a thousands separator. So a text has no reading (two decimal
// separators), one, or two ("14,230": 14.23 or 14 230).
std::vector<std::string> KilohertzReadings(std::string_view typed)
{
    std::string text(typed);
    StripChars(text, ".,");
    const auto isSeparator = [](char c) { return c == '.' || c == ','; };
    const auto separators = std::ranges::count_if(text, isSeparator);
    if (text.empty() || separators > 2)
        return {};
    if (separators == 0)
        return {NumberText(text, ".")};
    const size_t first = text.find_first_of(".,");
    const size_t last = text.find_last_of(".,");
    if (separators == 2 && text[first] == text[last])
        return {};
    const size_t groupEnd = separators == 2 ? last : text.size();
    const bool mayBeThousands = first > 0 && groupEnd == first + 4;
    std::string thousands = text;
    thousands.erase(first, 1);
    std::ranges::replace(thousands, ',', '.');
    if (separators == 2)
        return mayBeThousands ? std::vector{NumberText(thousands, ".")} : std::vector<std::string>{};
    std::string decimal = text;
    decimal[first] = '.';
    std::vector readings{NumberText(decimal, ".")};
    if (mayBeThousands)
        readings.push_back(NumberText(thousands, "."));
    return readings;
}

// A kHz number in Hz, cut down to 10 Hz steps; beyond the highest frequency it answers
// one step above it, so that it stays outside the limits.
uint32_t Hertz(std::string_view kilohertz)
{
    constexpr double kBeyond = kFrequencyMax + kFrequencyStep;
    auto hz = static_cast<uint32_t>(std::clamp(ReadNumber(kilohertz) * 1000 + 0.5, 0.0, kBeyond));
    return hz - hz % kFrequencyStep;
}

bool IsInsideLimits(uint32_t frequency, bool rx)
{
    if (!rx && frequency == 0)
        return true; // transmit off
    return frequency >= (rx ? kRxFrequencyMin : kTxFrequencyMin) && frequency <= kFrequencyMax;
}

// The one frequency among `readings` that is inside the side's limits; none when no
// reading is, or two different ones are.
std::optional<uint32_t> ReadingInsideLimits(const std::vector<std::string>& readings, bool rx)
{
    std::optional<uint32_t> inside;
    for (const std::string& reading : readings) {
        const uint32_t hz = Hertz(reading);
        if (!IsInsideLimits(hz, rx))
            continue;
        if (inside && *inside != hz)
            return std::nullopt;
        inside = hz;
    }
    return inside;
}

// The frequency in Hz of a typed kHz text; none when the text is no kHz number, gives 0
// on the receive side, or can be read two ways of which none is inside the side's
// limits. A text with one reading is brought into the limits when stored; a text with
// two takes the one inside them (the limits span less than a factor of 1000, so never
// both): bringing a guess into the limits would store a frequency nobody typed.
std::optional<uint32_t> TypedFrequency(std::string_view typed, bool rx)
{
    const std::vector<std::string> readings = KilohertzReadings(typed);
    if (readings.empty())
        return std::nullopt;
    const std::optional<uint32_t> frequency = readings.size() == 1
                                                  ? std::min(Hertz(readings.front()), kFrequencyMax)
                                                  : ReadingInsideLimits(readings, rx);
    if (!frequency || (rx && *frequency == 0))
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
