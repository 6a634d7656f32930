/*
 * Sequences every radio operation over the two drivers. Begin refuses while anything is busy, runs
 * the start lambda, and only then claims the operation and the lock. BeginWithProgress adds the
 * progress window and a 30 ms task tick. The drivers report back through OnCloneDone or
 * OnAdjustDone. These apply the caller's checks and call Finish, which stops the tick, hides the
 * window, releases the lock, resets op_ and calls the caller once. A port search runs from the
 * tick, starting the next port whenever the clone driver is idle, until a port succeeds or the
 * list runs out.
 */
#include "clone/indCloneMan.h"

#include "clone/CloneFrames.h"
#include "clone/CloneProgress.h"
#include "foundation/Fatal.h"

#include <utility>

namespace {

// Bytes of the ranges up to the list's end mark.
int64_t RangeBytes(std::span<const CloneRange> ranges)
{
    // Stops at the first range whose first exceeds its last, the list's end mark. For 0000-00FF,
    // 0100-017F and then the mark, the total is 256 + 128 = 384 bytes, the progress total for
    // reads and writes.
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
    // A check answering 0 accepts the answer; any other code becomes the request's error.
    return check ? check(result) : unchecked;
}

} // namespace

indCloneMan::indCloneMan(CloneUi* ui) : ui_(ui), task_(cmcTask::Create()) {}

indCloneMan::~indCloneMan() = default;

// ---- Set-up ----

void indCloneMan::SetModel(int model, int subCode)
{
    model_ = model;
    subCode_ = subCode;
}

void indCloneMan::SetImageSize(int bytes) { imageSize_ = bytes; }

void indCloneMan::SetAdjustParams(uint8_t code, std::optional<uint8_t> value, bool wantAnswer)
{
    adjust_.SetBlock(code, value, wantAnswer);
}

void indCloneMan::SetAdjustBuffer(std::span<const AdjustItem> items) { adjust_.SetItemTable(items); }

// ---- Options ----

cmcCloneDrv::Options indCloneMan::CloneOptions(const CloneSettings& settings) const
{
    cmcCloneDrv::Options options;
    options.link = settings.link;
    options.password = settings.password;
    options.model = model_;
    options.subCode = subCode_;
    options.imageSize = imageSize_;
    options.echoCheck = true;
    options.endCount = true;
    options.writeAck = true;
    options.ackInterval = kAckInterval;
    options.answerTimeout = kAnswerTimeoutMs;
    return options;
}

// The adjustment line runs without the echo check, and on a serial line first switches
// the radio's speed.
cmcCloneDrv::Options indCloneMan::AdjustOptions(const CloneSettings& settings, bool fast) const
{
    cmcCloneDrv::Options options = CloneOptions(settings);
    options.echoCheck = false;
    return imcCloneDrv::WithSpeedSwitch(options, fast);
}

// ---- Operations ----

bool indCloneMan::IsBusy() const { return op_ != MOP_None || clone_.IsBusy() || adjust_.IsBusy(); }

int indCloneMan::FoundPort() const
{
    // After a failed search the index has run to the list's size, so this answers 0. After a
    // success it still points at the port that answered.
    return searchIndex_ >= 0 && searchIndex_ < static_cast<int>(searchPorts_.size()) ? searchPorts_[searchIndex_] : 0;
}

bool indCloneMan::Begin(Operation op, Callback callback, const std::function<bool()>& start)
{
    // The drivers complete from their tasks, never from within a start, so the
    // operation is claimed only once its request runs.
    if (IsBusy() || !start())
        return false;
    // Claimed only after start succeeded, so a refusal leaves op_, callback_ and the lock
    // untouched.
    op_ = op;
    callback_ = std::move(callback);
    // Records that the lock was taken, so Finish releases it exactly once.
    locked_ = true;
    if (busyWatch_)
        busyWatch_(true);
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

bool indCloneMan::ReadRadioInfo(const CloneSettings& settings, Callback callback)
{
    return Begin(MOP_Identify, std::move(callback),
                 [&] { return clone_.StartIdentify(CloneOptions(settings), CloneDone()); });
}

bool indCloneMan::StartRead(const CloneSettings& settings, std::span<const CloneRange> ranges, Callback callback)
{
    return BeginWithProgress(MOP_Read, std::move(callback), RangeBytes(ranges), clone_progress::kCloningCaption, [&] {
        // BadRanges does not return, so the start reports true only when the driver took the
        // request.
        if (!clone_.StartRead(CloneOptions(settings), ranges, CloneDone()))
            BadRanges("read", ranges);
        return true;
    });
}

bool indCloneMan::StartWrite(const CloneSettings& settings, const cmcEeprom& source,
                             std::span<const CloneRange> ranges, Callback callback)
{
    return BeginWithProgress(MOP_Write, std::move(callback), RangeBytes(ranges), clone_progress::kCloningCaption, [&] {
        cmcCloneDrv::Options options = CloneOptions(settings);
        // The long time-outs go only into this request's options; the next CloneOptions call sets
        // the defaults again.
        options.answerTimeout = kWriteTimeoutMs;
        options.ackTimeout = kWriteTimeoutMs;
        if (!clone_.StartWrite(options, source, ranges, CloneDone()))
            BadRanges("write", ranges);
        return true;
    });
}

bool indCloneMan::StartSearch(const CloneSettings& settings, Callback callback)
{
    if (IsBusy())
        return false;
    searchSettings_ = settings;
    searchSettings_.link.network = false;
    searchPorts_ = foundPorts_;
    // The first tick tries port 0, because the start given to BeginWithProgress below starts
    // nothing. The progress total is the number of ports.
    searchIndex_ = 0;
    // Finish runs without Begin here: no lock was taken, so none is released, and the callback
    // runs before StartSearch returns.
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

bool indCloneMan::StartAdjustRead(const CloneSettings& settings, Callback callback, int stepMs)
{
    return Begin(MOP_Adjust, std::move(callback), [&] {
        return adjust_.StartRead(AdjustOptions(settings, false),
                                 [this](const dst_CDrv_Result& r) { OnAdjustDone(r); }, stepMs);
    });
}

bool indCloneMan::StartAdjustWrite(const CloneSettings& settings, Callback callback)
{
    return Begin(MOP_Adjust, std::move(callback), [&] {
        return adjust_.StartItems(AdjustOptions(settings, true), [this](const dst_CDrv_Result& r) { OnAdjustDone(r); });
    });
}

bool indCloneMan::SetRadioClock(const CloneSettings& settings, Callback callback)
{
    return Begin(MOP_Clock, std::move(callback), [&] { return clone_.StartClock(CloneOptions(settings), CloneDone()); });
}

bool indCloneMan::SendClonePassword(const CloneSettings& settings, Callback callback)
{
    return Begin(MOP_Password, std::move(callback),
                 [&] { return clone_.StartPassword(CloneOptions(settings), CloneDone()); });
}

bool indCloneMan::SendInitRadio(const CloneSettings& settings, Callback callback)
{
    return Begin(MOP_Initialise, std::move(callback),
                 [&] { return clone_.StartCommand84(CloneOptions(settings), CloneDone()); });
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
    // A port starts only when the clone driver is idle, that is, once the previous port's request
    // has completed and SearchEnds has moved the index on.
    if (op_ == MOP_Search && !clone_.IsBusy() && searchIndex_ < static_cast<int>(searchPorts_.size()))
        TrySearchPort();
    if (ui_ && progressShown_)
        ui_->RepaintProgress(FilledSegments());
    // This check follows TrySearchPort. Between ports the tick therefore first starts the next
    // request and keeps running; in the other order it would stop as soon as a port failed.
    if (!clone_.IsBusy())
        task_->Stop();
}

int indCloneMan::FilledSegments() const
{
    // Counts the port being tried, so the second of four ports is FilledSegments(2, 4).
    if (op_ == MOP_Search)
        return clone_progress::FilledSegments(searchIndex_ + 1, total_);
    return clone_progress::FilledSegments(clone_.DataBytes(), total_);
}

void indCloneMan::TrySearchPort()
{
    CloneSettings settings = searchSettings_;
    // Each port runs with a copy of the search settings in which only the port is replaced.
    settings.link.comPort = searchPorts_[searchIndex_];
    clone_.StartSearch(CloneOptions(settings), CloneDone());
}

bool indCloneMan::SearchEnds(dst_CDrv_Result& result)
{
    if (result.error == CDERR_Ok)
        return true;
    // With three ports, a failure of the third makes the index 3, which is not below 3. The search
    // then ends with CDERR_PortSearch, whatever the port's own code was.
    if (++searchIndex_ < static_cast<int>(searchPorts_.size()))
        return false;
    result.error = CDERR_PortSearch;
    return true;
}

// ---- Completion ----

// The radio's model stands for the later requests.
void indCloneMan::AdoptModel(const dst_CDrv_Result& result)
{
    // Only a manager without a model adopts one, and only from a successful identify or search.
    // The next CloneOptions or AdjustOptions call then carries it.
    if (model_ == 0 && result.error == CDERR_Ok && (result.op == CDOP_Identify || result.op == CDOP_Search))
        model_ = result.model;
}

void indCloneMan::OnCloneDone(const dst_CDrv_Result& driverResult)
{
    dst_CDrv_Result result = driverResult; // the checks may change its code
    switch (result.op) {
    case CDOP_Identify: result.error = Checked(onRadioInfo_, result, CDERR_Identify); break;
    case CDOP_Read: result.error = Checked(onReadData_, result, CDERR_Missing); break;
    case CDOP_Search:
        // A port whose answer the search check refuses counts as a failed port, like one that
        // never answered.
        result.error = Checked(onSearch_, result, CDERR_PortSearch);
        // Returning without Finish leaves op_ at MOP_Search and the lock held, so the manager
        // stays busy between ports.
        if (!SearchEnds(result))
            return; // the next tick tries the next port
        break;
    default: break;
    }
    AdoptModel(result);
    Finish(result);
}

dst_CDrv_Result indCloneMan::Abandon()
{
    dst_CDrv_Result reached = clone_.Abandon();
    adjust_.Abandon();
    // callback_ is cleared first, so Finish closes the window and releases the lock but calls
    // nobody. The empty result passed to it goes nowhere.
    callback_ = nullptr;
    Finish(dst_CDrv_Result{});
    return reached;
}

// No answer check for the adjustment requests: the caller reads their answers.
void indCloneMan::OnAdjustDone(const dst_CDrv_Result& result) { Finish(result); }

// The progress window goes first, and the lock is released before the callback, which
// may show the clone error box and start the next request.
void indCloneMan::Finish(const dst_CDrv_Result& result)
{
    // The tick stops first, so no later tick repaints a window already hidden or tries another
    // port.
    task_->Stop();
    if (std::exchange(progressShown_, false) && ui_)
        ui_->HideProgress();
    if (std::exchange(locked_, false)) {
        if (busyWatch_)
            busyWatch_(false);
        if (ui_)
            ui_->SetBusy(false);
    }
    // op_ is reset before the callback, so a callback that starts the next request finds the
    // manager idle, as long as the drivers are idle too.
    op_ = MOP_None;
    // The callback is taken out of callback_ before it runs. A request started inside it therefore
    // keeps its own callback instead of having it cleared afterwards.
    if (const Callback callback = std::exchange(callback_, nullptr))
        callback(result);
}
