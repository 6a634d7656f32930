#include "clone/imcCloneDrv.h"

#include "clone/CloneFrames.h"
#include "clone/CloneWire.h"
#include "foundation/HexText.h"

#include <algorithm>
#include <string_view>
#include <utility>

using namespace clone_wire;

namespace {

// The value of an upper-case hex digit; nullopt for anything else (lower case included:
// the radio writes upper case, so anything else is a garbled answer).
std::optional<int> UpperHexValue(uint8_t c)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    const size_t at = kDigits.find(static_cast<char>(c));
    return at == std::string_view::npos ? std::nullopt : std::optional<int>(static_cast<int>(at));
}

// The two ASCII hex characters of a value byte, appended as bytes.
void AppendValueText(cmcBuff& frame, uint8_t value)
{
    for (const char c : clone_frames::Hex(value, 2))
        frame.AppendChar(c);
}

} // namespace

imcCloneDrv::imcCloneDrv() = default;
imcCloneDrv::~imcCloneDrv() = default;

// ---- Set-up ----

void imcCloneDrv::SetBlock(uint8_t code, std::optional<uint8_t> value, bool wantAnswer)
{
    block_ = {code, value, wantAnswer};
    pending_ = true;
}

void imcCloneDrv::SetItemTable(std::span<const AdjustItem> items)
{
    const auto end = std::ranges::find(items, kEndOfItems, &AdjustItem::code);
    items_.assign(items.begin(), end);
    items_.push_back({kEndOfItems, std::nullopt, false});
    pending_ = true;
}

void imcCloneDrv::SetSpeedSwitch(int port, bool fast)
{
    SetPort(port, fast ? kFastLine : kNormalLine);
    speedSwitch_ = fast;
}

void imcCloneDrv::ClearSpeedSwitch() { speedSwitch_.reset(); }

// The line opens at the speed the radio is at, and the radio is woken and told to
// switch. The driver's own line, opened once the frame has left, follows it.
std::string imcCloneDrv::SpeedSwitchScript(int model, bool fast)
{
    using clone_frames::Hex;
    std::string wake;
    for (int i = 0; i < kWakeBytes; ++i)
        wake += Hex(kFrameStart, 2);
    const std::string value = StrToHexText(fast ? "09" : "27"); // the radio's words for 38400 and 9600
    const std::string frame = wake + " " + Hex(kRadioAddress, 2) + Hex(kComputerAddress, 2) + " " + Hex(kCommand, 2) +
                              " " + Hex(static_cast<uint32_t>(model), 4) + Hex(0, 4) + " " + Hex(kSpeedCode, 2) + " " +
                              value + " " + Hex(kFrameEnd, 2);
    return "(" + std::string(fast ? kNormalLine : kFastLine) + ")" + frame;
}

// ---- Starting ----

bool imcCloneDrv::StartRead(Callback callback, int intervalMs)
{
    return Start(CDOP_AdjustValue, std::move(callback), intervalMs);
}

bool imcCloneDrv::StartItems(Callback callback, int intervalMs)
{
    return Start(CDOP_AdjustItems, std::move(callback), intervalMs);
}

bool imcCloneDrv::Start(int op, Callback callback, int intervalMs)
{
    if (IsBusy())
        return false;
    if (speedSwitch_)
        SetPreFrame(SpeedSwitchScript(ModelId(), *speedSwitch_));
    StartRequest(op, std::move(callback), intervalMs);
    runPending_ = std::exchange(pending_, false);
    itemIndex_ = 0;
    answerSlot_ = 0;
    current_ = block_;
    if (op == CDOP_AdjustItems)
        runItems_ = items_;
    else
        runItems_.clear();
    const size_t items = op == CDOP_AdjustValue ? 1 : runItems_.size() - 1;
    Result().answers.assign(items, std::nullopt);
    return true;
}

int imcCloneDrv::FirstStateOf(int op)
{
    switch (op) {
    case CDOP_AdjustValue: return IDS_SendItem;
    case CDOP_AdjustItems: return IDS_NextItem;
    default: return cmcCloneDrv::FirstStateOf(op);
    }
}

// ---- States ----

int imcCloneDrv::StepExtra(int state, bool& progress)
{
    switch (state) {
    case IDS_NextItem: return NextItem();
    case IDS_SendItem: return SendItem();
    case IDS_WaitAnswer: return WaitAnswer(progress);
    default: return cmcCloneDrv::StepExtra(state, progress);
    }
}

int imcCloneDrv::NextItem()
{
    if (runItems_[static_cast<size_t>(itemIndex_)].code == kEndOfItems) {
        runPending_ = false; // the whole table went out
        SetError(CDERR_Ok);
        return CDS_Drain;
    }
    answerSlot_ = itemIndex_;
    current_ = runItems_[static_cast<size_t>(itemIndex_++)];
    return IDS_SendItem;
}

int imcCloneDrv::SendItem()
{
    SendRequestPreamble();
    cmcBuff frame = clone_frames::CommandHead(ModelId(), SubCode(), current_.code);
    AppendValueText(frame, current_.value.value_or(0));
    frame.AppendByte(kFrameEnd);
    SendFrame(frame);
    runPending_ = false;
    return current_.wantAnswer ? IDS_WaitAnswer : ItemDone();
}

// No progress while waiting, so the answer time-out runs from the frame sent; a frame
// that is no good answer is passed over.
int imcCloneDrv::WaitAnswer(bool& progress)
{
    progress = false;
    cmcBuff frame;
    if (!ReceiveFrame(frame))
        return IDS_WaitAnswer;
    const auto answer = ParseAnswer({frame.Data(), static_cast<size_t>(frame.Length())}, ModelId(), current_.code);
    if (!answer)
        return IDS_WaitAnswer;
    Result().answers[static_cast<size_t>(answerSlot_)] = *answer;
    return ItemDone();
}

int imcCloneDrv::ItemDone()
{
    if (Op() == CDOP_AdjustItems)
        return IDS_NextItem;
    SetError(CDERR_Ok);
    return CDS_Drain;
}

// Byte 8 names the item answered; the text from byte 9 on must be whole pairs of
// upper-case hex digits, and the first one or two pairs are the answer.
std::optional<AdjustAnswer> imcCloneDrv::ParseAnswer(std::span<const uint8_t> frame, int model, uint8_t code)
{
    constexpr size_t kCodeAt = 8;
    constexpr size_t kTextAt = 9;
    if (frame.size() < static_cast<size_t>(kMinAnswerLength) || frame[0] != kFrameStart ||
        frame[1] != kComputerAddress || frame[2] != kRadioAddress || frame[3] != kCommand ||
        (frame[4] << 8 | frame[5]) != (model & 0xFFFF) || frame[kCodeAt] != code)
        return std::nullopt;
    const auto text = frame.subspan(kTextAt);
    if (text.size() % 2 != 0 || !std::ranges::all_of(text, [](uint8_t c) { return UpperHexValue(c).has_value(); }))
        return std::nullopt;
    AdjustAnswer answer;
    answer.length = std::min(kMaxAnswerBytes, static_cast<int>(text.size() / 2));
    for (size_t i = 0; i < static_cast<size_t>(answer.length); ++i)
        answer.bytes[i] = static_cast<uint8_t>(*UpperHexValue(text[2 * i]) << 4 | *UpperHexValue(text[2 * i + 1]));
    return answer;
}
