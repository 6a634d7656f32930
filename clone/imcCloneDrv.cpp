/*
 * Runs the adjustment item exchanges inside the base clone driver's request. The setters store the
 * next request's single item or item table and mark it pending. Start copies them into the run's
 * own state and sizes the result's answers. The base then calls StepExtra while it is in its Extra
 * state, and StepExtra dispatches on step_: NextItem picks an item, SendItem sends its frame,
 * WaitAnswer waits for a good answer, and ItemDone either loops back or ends with success and
 * hands the base to Drain.
 */
#include "clone/imcCloneDrv.h"

#include "clone/CloneFrames.h"
#include "clone/CloneWire.h"
#include "foundation/HexText.h"

#include <algorithm>
#include <utility>

using namespace clone_wire;

namespace {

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
    // Copies only the items before the first end code, then appends one end item, so the table
    // always ends with exactly one even when the span has none. For {A, B, FF, C} the table is {A,
    // B, FF}; an empty span gives {FF}.
    const auto end = std::ranges::find(items, kEndOfItems, &AdjustItem::code);
    items_.assign(items.begin(), end);
    items_.push_back({kEndOfItems, std::nullopt, false});
    pending_ = true;
}

cmcCloneDrv::Options imcCloneDrv::WithSpeedSwitch(Options options, bool fast)
{
    options.link.lineSettings = fast ? CloneLink::kFastLine : CloneLink::kNormalLine;
    options.preFrame = SpeedSwitchScript(options.model, fast);
    return options;
}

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
    // The parenthesised prefix names the line the script opens at: the speed opposite the chosen
    // one, since the radio is still at that speed.
    return "(" + std::string(fast ? CloneLink::kNormalLine : CloneLink::kFastLine) + ")" + frame;
}

// ---- Starting ----

bool imcCloneDrv::StartRead(const Options& options, Callback callback, int intervalMs)
{
    return Start(CDOP_AdjustValue, options, std::move(callback), intervalMs);
}

bool imcCloneDrv::StartItems(const Options& options, Callback callback, int intervalMs)
{
    return Start(CDOP_AdjustItems, options, std::move(callback), intervalMs);
}

bool imcCloneDrv::Start(int op, const Options& options, Callback callback, int intervalMs)
{
    if (!StartRequest(op, options, std::move(callback), intervalMs))
        return false;
    // The run takes over the pending flag and clears the setters' one, so an item set during the
    // run marks the next request rather than this one.
    runPending_ = std::exchange(pending_, false);
    itemIndex_ = 0;
    answerSlot_ = 0;
    current_ = block_;
    if (op == CDOP_AdjustItems)
        runItems_ = items_;
    else
        runItems_.clear();
    // Mode 6 leaves out the end item. Because items_ always ends with it, the size is at least 1
    // and this cannot underflow; a table {A, B, FF} gives two answer entries.
    const size_t items = op == CDOP_AdjustValue ? 1 : runItems_.size() - 1;
    Result().answers.assign(items, std::nullopt);
    return true;
}

cmcCloneDrv::State imcCloneDrv::FirstStateOf(int op)
{
    switch (op) {
    case CDOP_AdjustValue: return Enter(ItemStep::SendItem);
    case CDOP_AdjustItems: return Enter(ItemStep::NextItem);
    default: return cmcCloneDrv::FirstStateOf(op);
    }
}

// ---- Steps ----

cmcCloneDrv::State imcCloneDrv::Enter(ItemStep step)
{
    step_ = step;
    return State::Extra;
}

cmcCloneDrv::State imcCloneDrv::StepExtra(bool& progress)
{
    const ItemStep before = step_;
    State next = State::Drain;
    switch (step_) {
    case ItemStep::NextItem: next = NextItem(); break;
    case ItemStep::SendItem: next = SendItem(); break;
    case ItemStep::WaitAnswer: next = WaitAnswer(progress); break;
    }
    if (next == State::Extra && step_ != before)
        progress = true; // another step, as a change of the base's state would be
    return next;
}

cmcCloneDrv::State imcCloneDrv::NextItem()
{
    // The end item always closes runItems_, so the index stops there and never runs past the
    // vector.
    if (runItems_[static_cast<size_t>(itemIndex_)].code == kEndOfItems) {
        runPending_ = false; // the whole table went out
        SetError(CDERR_Ok);
        return State::Drain;
    }
    // The slot is taken before the increment, so item k's answer lands in entry k, and itemIndex_
    // counts the items taken.
    answerSlot_ = itemIndex_;
    current_ = runItems_[static_cast<size_t>(itemIndex_++)];
    return Enter(ItemStep::SendItem);
}

cmcCloneDrv::State imcCloneDrv::SendItem()
{
    SendRequestPreamble();
    cmcBuff frame = clone_frames::CommandHead(RunningOptions().model, RunningOptions().subCode, current_.code);
    AppendValueText(frame, current_.value.value_or(0));
    frame.AppendByte(kFrameEnd);
    SendFrame(frame);
    runPending_ = false;
    // An item that wants no answer is done as soon as its frame is sent, and its answer entry
    // stays empty.
    return current_.wantAnswer ? Enter(ItemStep::WaitAnswer) : ItemDone();
}

// No progress while waiting, so the answer time-out runs from the frame sent; a frame
// that is no good answer is passed over.
cmcCloneDrv::State imcCloneDrv::WaitAnswer(bool& progress)
{
    progress = false;
    cmcBuff frame;
    // Nothing has been received yet, so the step stays as it is; the base's answer time-out ends
    // the request if no good answer arrives.
    if (!ReceiveFrame(frame))
        return State::Extra;
    const auto answer = clone_frames::ParseAdjustAnswer({frame.Data(), static_cast<size_t>(frame.Length())},
                                                        RunningOptions().model, current_.code);
    if (!answer)
        return State::Extra;
    // In mode 5 the slot is always 0, matching the single entry Start made.
    Result().answers[static_cast<size_t>(answerSlot_)] = *answer;
    return ItemDone();
}

cmcCloneDrv::State imcCloneDrv::ItemDone()
{
    if (Op() == CDOP_AdjustItems)
        return Enter(ItemStep::NextItem);
    SetError(CDERR_Ok);
    return State::Drain;
}
