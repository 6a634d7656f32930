#include "clone/indCloneMan.h"

#include "clone/CloneErrorText.h"
#include "clone/CloneFrames.h"
#include "clone/CloneProgress.h"
#include "clone/ComPortResolver.h"
#include "foundation/Fatal.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "platform/Prompter.h"

#include <utility>

namespace {

const char* LineString(bool fast) { return fast ? imcCloneDrv::kFastLine : imcCloneDrv::kNormalLine; }

// Bytes of the ranges up to the list's end mark.
int64_t RangeBytes(std::span<const CloneRange> ranges)
{
    int64_t bytes = 0;
    for (const CloneRange& range : ranges) {
        if (range.first > range.last)
            break;
        bytes += range.last - range.first + 1;
    }
    return bytes;
}

// The code a request ends with: a failure stands; a success is what the check says of the
// answer, or `unchecked` without a check.
int Checked(const indCloneMan::ReplyCheck& check, const dst_CDrv_Result& result, int unchecked)
{
    if (result.error != CDERR_Ok)
        return result.error;
    return check ? check(result) : unchecked;
}

} // namespace

indCloneMan::indCloneMan(CloneUi* ui) : ui_(ui), task_(cmcTask::Create()) {}

indCloneMan::~indCloneMan() = default;

// ---- Set-up ----

void indCloneMan::SetModel(int model, int subCode)
{
    clone_.SetModel(model, subCode);
    adjust_.SetModel(model, subCode);
}

void indCloneMan::SetImageSize(int bytes) { clone_.SetImageSize(bytes); }

void indCloneMan::SetAdjustParams(uint8_t code, std::optional<uint8_t> value, bool wantAnswer)
{
    adjust_.SetBlock(code, value, wantAnswer);
}

void indCloneMan::SetAdjustBuffer(std::span<const AdjustItem> items) { adjust_.SetItemTable(items); }

// ---- Line set-up ----

indCloneMan::Link indCloneMan::SettingsLink()
{
    const indEnviron* settings = EnvironService::Find();
    if (settings == nullptr)
        return {};
    return {settings->UseNetwork != 0, settings->NetAddress, settings->NetPort, settings->ComPort,
            settings->ComSpeedHigh != 0};
}

std::string indCloneMan::DeviceLabel(const Link& link)
{
    return link.network ? link.address + ":" + std::to_string(link.netPort) : CurrentPortResolver().Label(link.comPort);
}

// Every request gets the whole set of options, so none is left over from an earlier one
// (a write's long time-outs, say). On TCP the serial line string is left alone.
void indCloneMan::SetupLine(const Link& link)
{
    clone_.SetNetwork(link.network, link.address, link.netPort);
    if (!link.network)
        clone_.SetPort(link.comPort, LineString(link.fast));
    clone_.SetEchoCheck(true);
    clone_.SetEndCount(true);
    clone_.SetWriteAck(true);
    clone_.SetAckInterval(kAckInterval, 0);
    clone_.SetAnswerTimeout(kAnswerTimeoutMs);
    device_ = DeviceLabel(link);
}

// On a serial line the adjustment requests first switch the radio's speed; TCP has no
// line speed, and a switch there would only send its frame down the connection.
void indCloneMan::SetupAdjustLine(bool fast)
{
    const Link link = SettingsLink();
    adjust_.SetNetwork(link.network, link.address, link.netPort);
    if (link.network) {
        adjust_.ClearSpeedSwitch();
        adjust_.SetPreFrame({});
    } else {
        adjust_.SetSpeedSwitch(link.comPort, fast);
    }
    adjust_.SetPreamble(0);
    adjust_.SetDataPreamble(0);
    adjust_.SetEchoCheck(false);
    adjust_.SetEndCount(true);
    adjust_.SetWriteAck(true);
    adjust_.SetAckInterval(kAckInterval, 0);
    adjust_.SetAnswerTimeout(kAnswerTimeoutMs);
    device_ = DeviceLabel(link);
}

// ---- Operations ----

bool indCloneMan::IsBusy() const { return op_ != MOP_None || clone_.IsBusy() || adjust_.IsBusy(); }

int indCloneMan::FoundPort() const
{
    return searchIndex_ >= 0 && searchIndex_ < static_cast<int>(searchPorts_.size()) ? searchPorts_[searchIndex_] : 0;
}

bool indCloneMan::Begin(Operation op, Callback callback, const std::function<bool()>& start)
{
    // The drivers complete from their tasks, never from within a start, so the
    // operation is claimed only once its request runs.
    if (IsBusy() || !start())
        return false;
    op_ = op;
    callback_ = std::move(callback);
    locked_ = true;
    if (ui_)
        ui_->SetBusy(true);
    return true;
}

bool indCloneMan::BeginWithProgress(Operation op, Callback callback, int64_t total, const char* caption,
                                    const std::function<bool()>& start)
{
    if (!Begin(op, std::move(callback), start))
        return false;
    total_ = total;
    progressShown_ = true;
    if (ui_)
        ui_->ShowProgress(caption);
    StartTick();
    return true;
}

indCloneMan::Callback indCloneMan::CloneDone()
{
    return [this](const dst_CDrv_Result& result) { OnCloneDone(result); };
}

bool indCloneMan::ReadRadioInfo(Callback callback)
{
    return Begin(MOP_Identify, std::move(callback), [&] {
        SetupLine(SettingsLink());
        return clone_.StartIdentify(CloneDone());
    });
}

bool indCloneMan::StartRead(std::span<const CloneRange> ranges, Callback callback)
{
    return BeginWithProgress(MOP_Read, std::move(callback), RangeBytes(ranges), clone_progress::kCloningCaption, [&] {
        SetupLine(SettingsLink());
        if (!clone_.StartRead(ranges, CloneDone()))
            BadRanges("read", ranges);
        return true;
    });
}

bool indCloneMan::StartWrite(const cmcEeprom& source, std::span<const CloneRange> ranges, Callback callback)
{
    return BeginWithProgress(MOP_Write, std::move(callback), RangeBytes(ranges), clone_progress::kCloningCaption, [&] {
        SetupLine(SettingsLink());
        clone_.SetAnswerTimeout(kWriteTimeoutMs);
        clone_.SetAckTimeout(kWriteTimeoutMs);
        if (!clone_.StartWrite(source, ranges, CloneDone()))
            BadRanges("write", ranges);
        return true;
    });
}

bool indCloneMan::StartSearch(Callback callback)
{
    if (IsBusy())
        return false;
    searchPorts_ = foundPorts_;
    searchIndex_ = 0;
    if (searchPorts_.empty()) { // nothing to try: no port answered
        callback_ = std::move(callback);
        op_ = MOP_Search;
        dst_CDrv_Result result;
        result.op = CDOP_Search;
        result.error = CDERR_PortSearch;
        Finish(result);
        return true;
    }
    // The ports are tried from the ticks, one whenever the driver is idle.
    return BeginWithProgress(MOP_Search, std::move(callback), static_cast<int64_t>(searchPorts_.size()),
                             clone_progress::kSearchingCaption, [] { return true; });
}

bool indCloneMan::StartAdjustRead(Callback callback, int stepMs)
{
    return Begin(MOP_Adjust, std::move(callback), [&] {
        SetupAdjustLine(false);
        return adjust_.StartRead([this](const dst_CDrv_Result& r) { OnAdjustDone(r); }, stepMs);
    });
}

bool indCloneMan::StartAdjustWrite(Callback callback)
{
    return Begin(MOP_Adjust, std::move(callback), [&] {
        SetupAdjustLine(true);
        return adjust_.StartItems([this](const dst_CDrv_Result& r) { OnAdjustDone(r); });
    });
}

bool indCloneMan::SetRadioClock(Callback callback)
{
    return Begin(MOP_Clock, std::move(callback), [&] {
        SetupLine(SettingsLink());
        return clone_.StartClock(CloneDone());
    });
}

bool indCloneMan::SendClonePassword(Callback callback)
{
    return Begin(MOP_Password, std::move(callback), [&] {
        SetupLine(SettingsLink());
        return clone_.StartPassword(CloneDone());
    });
}

bool indCloneMan::SendInitRadio(Callback callback)
{
    return Begin(MOP_Initialise, std::move(callback), [&] {
        SetupLine(SettingsLink());
        return clone_.StartCommand84(CloneDone());
    });
}

// Begin has found both drivers idle, so a refusal can only be the ranges.
void indCloneMan::BadRanges(const char* what, std::span<const CloneRange> ranges)
{
    using clone_frames::Hex;
    std::string text = std::string("Clone ") + what + " refused: a range lies outside the image or past FFFF:";
    for (const CloneRange& range : ranges) {
        if (range.first > range.last)
            break;
        text += " " + Hex(static_cast<uint32_t>(range.first), 4) + "-" + Hex(static_cast<uint32_t>(range.last), 4);
    }
    Fatal(text);
}

// ---- The 30 ms tick: the search's next port, the progress bar ----

void indCloneMan::StartTick()
{
    task_->SetCallback<&indCloneMan::OnTick>(this);
    task_->Start(kTickMs);
}

void indCloneMan::OnTick()
{
    if (op_ == MOP_Search && !clone_.IsBusy() && searchIndex_ < static_cast<int>(searchPorts_.size()))
        TrySearchPort();
    if (ui_ && progressShown_)
        ui_->RepaintProgress(FilledSegments());
    if (!clone_.IsBusy())
        task_->Stop();
}

int indCloneMan::FilledSegments() const
{
    if (op_ == MOP_Search)
        return clone_progress::FilledSegments(searchIndex_ + 1, total_);
    return clone_progress::FilledSegments(clone_.DataBytes(), total_);
}

void indCloneMan::TrySearchPort()
{
    Link link = SettingsLink();
    link.network = false;
    link.comPort = searchPorts_[searchIndex_];
    SetupLine(link);
    clone_.StartSearch(CloneDone());
}

bool indCloneMan::SearchEnds(dst_CDrv_Result& result)
{
    if (result.error == CDERR_Ok)
        return true;
    if (++searchIndex_ < static_cast<int>(searchPorts_.size()))
        return false;
    result.error = CDERR_PortSearch;
    return true;
}

// ---- Completion ----

void indCloneMan::OnCloneDone(const dst_CDrv_Result& driverResult)
{
    dst_CDrv_Result result = driverResult; // the checks may change its code
    switch (result.op) {
    case CDOP_Identify: result.error = Checked(onRadioInfo_, result, CDERR_Identify); break;
    case CDOP_Read: result.error = Checked(onReadData_, result, CDERR_Missing); break;
    case CDOP_Search:
        result.error = Checked(onSearch_, result, CDERR_PortSearch);
        if (!SearchEnds(result))
            return; // the next tick tries the next port
        break;
    default: break;
    }
    Finish(result);
}

// No answer check for the adjustment requests: the caller reads their answers.
void indCloneMan::OnAdjustDone(const dst_CDrv_Result& result) { Finish(result); }

// The progress window goes first, so the error box does not show behind it; the lock
// holds until the box is answered.
void indCloneMan::Finish(const dst_CDrv_Result& result)
{
    task_->Stop();
    if (std::exchange(progressShown_, false) && ui_)
        ui_->HideProgress();
    ShowCloneError(result.error, result.detail);
    if (std::exchange(locked_, false) && ui_)
        ui_->SetBusy(false);
    op_ = MOP_None;
    if (const Callback callback = std::exchange(callback_, nullptr))
        callback(result);
}

void indCloneMan::ShowCloneError(int code, const std::string& detail)
{
    const std::string device = device_.empty() ? DeviceLabel(SettingsLink()) : device_;
    std::optional<std::string> text = FormatCloneError(code, device, GTexService::Current());
    if (text && !detail.empty())
        *text += "\n\n" + detail;
    if (text)
        platform::PrompterService::Current().MessageBox(GTexService::Current().GetLine("GI_Sys_AppTitle", 0), *text,
                                               platform::Prompter::Icon::Stop, platform::Prompter::Buttons::Ok);
}
