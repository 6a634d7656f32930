#include "cells/FrequencyEditor.h"

#include "cells/CellEditor.h"
#include "cells/CellTextHelpers.h"
#include "cells/cmcCellCapsule.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "image/ListLayout.h"
#include "image/datCh.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// ---- Reading a typed text

constexpr uint64_t kMostHertz = std::numeric_limits<uint32_t>::max();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return c == '.' || c == ','; }

// The blanks a typed or pasted number may hold between its groups: blank, tab and the
// no-break spaces (UTF-8) that spreadsheets and word processors group thousands with.
size_t BlankLength(std::string_view text)
{
    if (text.starts_with(' ') || text.starts_with('\t'))
        return 1;
    if (text.starts_with("\xC2\xA0"))
        return 2;
    if (text.starts_with("\xE2\x80\xAF"))
        return 3;
    return 0;
}

std::string WithoutBlanks(std::string_view typed)
{
    std::string text;
    while (!typed.empty()) {
        const size_t blank = BlankLength(typed);
        if (blank == 0)
            text += typed.front();
        typed.remove_prefix(std::max<size_t>(blank, 1));
    }
    return text;
}

// The digits and separators of a typed text, without its blanks and a trailing "kHz",
// the unit the cell is read in; none when any other character is left ("7 MHz").
std::optional<std::string> NumberPart(std::string_view typed)
{
    std::string text = WithoutBlanks(typed);
    std::string lower = text;
    ToAsciiLower(lower);
    if (lower.ends_with("khz"))
        text.resize(text.size() - 3);
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return IsDigit(c) || IsSeparator(c); }))
        return std::nullopt;
    return text;
}

// One way of reading a number: the digits of its whole kHz and of its fraction.
struct Kilohertz {
    std::string whole;
    std::string fraction;
};

// A group a separator may follow as a thousands separator: one to three digits, the first
// of them no 0 ("0.100", "0,020" and "10000,000" are never thousands).
bool LeadsThousands(std::string_view group) { return !group.empty() && group.size() <= 3 && group.front() != '0'; }

// The readings of a text of digits and separators: none (two separators of one kind, a
// misplaced thousands separator), one, or two for a lone comma that may stand before
// the fraction or before the thousands ("14,230").
std::vector<Kilohertz> Readings(const std::string& text)
{
    const auto separators = std::ranges::count_if(text, IsSeparator);
    if (separators == 0)
        return {{text, ""}};
    const size_t first = text.find_first_of(".,");
    const std::string before = text.substr(0, first);
    if (separators == 1) {
        const std::string after = text.substr(first + 1);
        std::vector<Kilohertz> readings{{before, after}};
        if (text[first] == ',' && LeadsThousands(before) && after.size() == 3)
            readings.push_back({before + after, ""});
        return readings;
    }
    const size_t last = text.find_last_of(".,");
    if (separators > 2 || text[first] == text[last] || !LeadsThousands(before) || last != first + 4)
        return {};
    return {{before + text.substr(first + 1, 3), text.substr(last + 1)}};
}

// A reading in whole Hz (at most kMostHertz), and whether digits below 1 Hz were dropped.
struct Hertz {
    uint64_t hz = 0;
    bool belowHz = false;
};

Hertz HertzOf(const Kilohertz& kilohertz)
{
    uint64_t whole = 0;
    for (const char c : kilohertz.whole)
        whole = std::min<uint64_t>(whole * 10 + static_cast<uint64_t>(c - '0'), kMostHertz);
    uint64_t milli = 0;
    for (size_t i = 0; i < 3; ++i)
        milli = milli * 10 + (i < kilohertz.fraction.size() ? static_cast<uint64_t>(kilohertz.fraction[i] - '0') : 0);
    const bool belowHz = kilohertz.fraction.size() > 3 && kilohertz.fraction.find_first_not_of('0', 3) != std::string::npos;
    return {std::min(whole * 1000 + milli, kMostHertz), belowHz};
}

// The frequency the side stores for a reading, and what the limits did to it.
FrequencyReading Limited(Hertz hertz, bool rx)
{
    FrequencyReading reading;
    reading.typed = static_cast<uint32_t>(hertz.hz);
    if (hertz.hz == 0 && !hertz.belowHz) {
        if (rx)
            reading.note = FrequencyNote::NoReceiveZero;
        else
            reading.value = 0; // transmit off, as typed
        return reading;
    }
    const auto stepped = static_cast<uint32_t>(hertz.hz - hertz.hz % kFrequencyStep);
    const uint32_t lowest = rx ? kRxFrequencyMin : kTxFrequencyMin;
    const uint32_t capped = LimitedFrequency(std::min<uint32_t>(stepped, std::numeric_limits<int32_t>::max()));
    if (stepped == 0 && !rx) {
        reading.value = 0;
        reading.note = FrequencyNote::TransmitOff;
    } else if (stepped < lowest) {
        reading.value = lowest;
        reading.note = FrequencyNote::RaisedToLowest;
    } else if (capped < stepped) {
        reading.value = capped;
        reading.note = FrequencyNote::LoweredToHighest;
    } else {
        reading.value = stepped;
        if (stepped != hertz.hz || hertz.belowHz)
            reading.note = FrequencyNote::CutToStep;
    }
    return reading;
}

FrequencyReading Refused(FrequencyNote why)
{
    FrequencyReading reading;
    reading.note = why;
    return reading;
}

bool IsWithinLimits(const FrequencyReading& reading)
{
    return reading.value && (reading.note == FrequencyNote::None || reading.note == FrequencyNote::CutToStep);
}

// ---- The cell

// "14 200.000" from 1 MHz up, " 10.000" below.
std::string DisplayText(uint32_t frequency)
{
    std::array<char, 24> text{};
    if (frequency >= 1000000)
        std::snprintf(text.data(), text.size(), "%u %03u.%03u", frequency / 1000000, frequency / 1000 % 1000,
                      frequency % 1000);
    else
        std::snprintf(text.data(), text.size(), "%3u.%03u", frequency / 1000, frequency % 1000);
    return text.data();
}

// The display text without its leading blanks, for a sentence.
std::string Said(uint32_t frequency)
{
    std::string text = DisplayText(frequency);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

void SetTxFrequency(datChFields& channel, uint32_t frequency)
{
    channel.TxFreq = frequency;
    // As a load would find it: no transmit frequency is transmit off.
    channel.ChState = static_cast<uint8_t>(frequency == 0 ? channel.ChState | datCh::kTxOff
                                                          : channel.ChState & ~datCh::kTxOff);
}

// Stores a frequency the limits have already had their say on.
void StoreFrequency(datChFields& channel, bool rx, uint32_t frequency)
{
    if (!rx) {
        SetTxFrequency(channel, frequency);
        return;
    }
    const bool follow = !channel.HasData || channel.RxFreq == channel.TxFreq;
    channel.RxFreq = frequency;
    if (follow)
        SetTxFrequency(channel, std::max(frequency, kTxFrequencyMin));
    channel.HasData = true;
}

bool IsBlank(const datChFields& channel, bool rx)
{
    return rx ? channel.RxFreq == 0 : (channel.ChState & datCh::kTxOff) != 0;
}

// Whether the cell already holds `hz`: a text naming it changes nothing.
bool Holds(const datChFields& channel, bool rx, uint32_t hz)
{
    if (IsBlank(channel, rx))
        return !rx && hz == 0;
    return (rx ? channel.RxFreq : channel.TxFreq) == hz;
}

// Takes a typed text into the channel; answers whether it stored a frequency.
bool TakeTyped(cmcCellCapsule& capsule, datChFields& channel, bool rx)
{
    const FrequencyReading reading = ReadFrequency(capsule.TypedText, rx);
    if (reading.typed && Holds(channel, rx, *reading.typed))
        return false;
    capsule.ValueNote = FrequencyNoteText(reading, capsule.TypedText, rx);
    if (!reading.value)
        return false;
    StoreFrequency(channel, rx, *reading.value);
    return true;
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
    const std::string text = IsBlank(channel, rx) ? std::string() : FrequencyText(frequency);
    if (key == '.') {
        OpenEditorWith(capsule, text, editorRequest);
        const size_t point = text.find('.');
        capsule.SelStart = static_cast<int32_t>(point == std::string::npos ? text.size() : point + 1);
        capsule.SelLength = static_cast<int32_t>(text.size()) - capsule.SelStart;
    } else if (key == '=' && !rx) {
        OpenEditorWith(capsule, FrequencyText(channel.RxFreq), editorRequest);
    } else if (IsDigitKey(key)) {
        OpenInPlaceEditorWithKey(capsule, editorRequest);
    } else if (key == kCommandEnter) {
        OpenEditorWith(capsule, channel.HasData ? text : std::string(), editorRequest);
    }
}

} // namespace

FrequencyReading ReadFrequency(std::string_view text, bool rx)
{
    if (WithoutBlanks(text).empty())
        return {};
    const std::optional<std::string> number = NumberPart(text);
    const std::vector<Kilohertz> readings = number ? Readings(*number) : std::vector<Kilohertz>{};
    if (readings.empty())
        return Refused(FrequencyNote::NotAFrequency);
    const FrequencyReading first = Limited(HertzOf(readings.front()), rx);
    if (readings.size() == 1)
        return first;
    // The limits span less than a factor of 1000: never both readings are within them.
    const FrequencyReading second = Limited(HertzOf(readings.back()), rx);
    if (IsWithinLimits(first) != IsWithinLimits(second))
        return IsWithinLimits(first) ? first : second;
    if (first.value == second.value)
        return first;
    return Refused(FrequencyNote::TwoReadings);
}

std::string FrequencyText(uint32_t hz)
{
    std::array<char, 24> text{};
    std::snprintf(text.data(), text.size(), "%u.%03u", hz / 1000, hz % 1000);
    return text.data();
}

std::string FrequencyNoteText(const FrequencyReading& reading, std::string_view typed, bool rx)
{
    cmcGTex& texts = GTexService::Current();
    const auto say = [&texts](const char* key, FormatArg arg) { return SafeFormat(texts.GetText(key), {std::move(arg)}); };
    std::string shown(typed);
    shown.erase(0, shown.find_first_not_of(' '));
    shown.erase(shown.find_last_not_of(' ') + 1);
    switch (reading.note) {
    case FrequencyNote::None: return {};
    case FrequencyNote::NotAFrequency: return say("GI_Botttom_FreqNotANumber", shown);
    case FrequencyNote::TwoReadings: return say("GI_Botttom_FreqTwoReadings", shown);
    case FrequencyNote::NoReceiveZero: return texts.GetText("GI_Botttom_FreqReceiveZero");
    case FrequencyNote::RaisedToLowest:
        return say(rx ? "GI_Botttom_FreqLowestRx" : "GI_Botttom_FreqLowestTx", Said(*reading.value));
    case FrequencyNote::LoweredToHighest: return say("GI_Botttom_FreqHighest", Said(*reading.value));
    case FrequencyNote::CutToStep: return say("GI_Botttom_FreqStep", Said(*reading.value));
    case FrequencyNote::TransmitOff: return texts.GetText("GI_Botttom_FreqTransmitOff");
    }
    return {};
}

bool EditCellFreq(cmcCellCapsule& capsule, datChFields& channel, bool rx, CellAnswer& editorRequest)
{
    const bool changed = capsule.EditMode == CellEditMode::Typed && TakeTyped(capsule, channel, rx);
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
