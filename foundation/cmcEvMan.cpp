#include "foundation/cmcEvMan.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kPumpIntervalMs = 10;

// Runs its action when the scope ends, also when a listener's exception unwinds it.
template <class Action>
class OnScopeExit {
public:
    explicit OnScopeExit(Action action) : action_(std::move(action)) {}
    ~OnScopeExit() { action_(); }
    OnScopeExit(const OnScopeExit&) = delete;
    OnScopeExit& operator=(const OnScopeExit&) = delete;

private:
    Action action_;
};

std::vector<uint8_t> TextBytes(std::string_view text)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

cmcEvent MakeEvent(int32_t id, cmcEvMode mode, intptr_t p1, intptr_t p2, std::vector<uint8_t> data = {})
{
    return cmcEvent{id, mode, p1, p2, std::move(data)};
}

} // namespace

std::string cmcEvent::Text() const { return std::string(Data.begin(), std::find(Data.begin(), Data.end(), 0)); }

cmcEvMan::cmcEvMan() : pump_(cmcTask::Create())
{
    pump_->SetCallback<&cmcEvMan::Tick>(this);
    pump_->Start(kPumpIntervalMs);
}

cmcEvMan::~cmcEvMan() = default;

void cmcEvMan::AddListener(Listener function, void* context)
{
    if (!function)
        return;
    MarkRemoved(function, context);
    listeners_.push_front({function, context});
}

void cmcEvMan::RemoveListener(Listener function, void* context)
{
    if (function)
        MarkRemoved(function, context);
}

void cmcEvMan::MarkRemoved(Listener function, void* context)
{
    for (ListenerRecord& record : listeners_)
        if (record.function == function && record.context == context)
            record.removed = true;
}

void cmcEvMan::Send(int32_t id, intptr_t p1, intptr_t p2) { Deliver(MakeEvent(id, cmcEvMode::Sent, p1, p2)); }

void cmcEvMan::SendText(int32_t id, std::string_view text) { SendWithText(id, 0, 0, text); }

void cmcEvMan::SendWithText(int32_t id, intptr_t p1, intptr_t p2, std::string_view text)
{
    Deliver(MakeEvent(id, cmcEvMode::Sent, p1, p2, TextBytes(text)));
}

void cmcEvMan::Post(int32_t id, intptr_t p1, intptr_t p2)
{
    queue_.push_back(MakeEvent(id, cmcEvMode::Posted, p1, p2));
}

void cmcEvMan::PostWithText(int32_t id, intptr_t p1, intptr_t p2, std::string_view text)
{
    queue_.push_back(MakeEvent(id, cmcEvMode::Posted, p1, p2, TextBytes(text)));
}

void cmcEvMan::PostBuffer(int32_t id, std::span<const uint8_t> bytes)
{
    queue_.push_back(MakeEvent(id, cmcEvMode::Posted, 0, 0, {bytes.begin(), bytes.end()}));
}

std::vector<cmcEvAns> cmcEvMan::Query(int32_t id, intptr_t p1, intptr_t p2)
{
    std::vector<cmcEvAns> answers;
    queries_.push_back(&answers);
    OnScopeExit leave([this] { queries_.pop_back(); });
    Deliver(MakeEvent(id, cmcEvMode::Query, p1, p2));
    return answers;
}

void cmcEvMan::Answer(intptr_t v1, intptr_t v2)
{
    if (!queries_.empty())
        queries_.back()->push_back({v1, v2, {}});
}

void cmcEvMan::AnswerBuffer(std::span<const uint8_t> bytes)
{
    if (!queries_.empty())
        queries_.back()->push_back({0, 0, {bytes.begin(), bytes.end()}});
}

void cmcEvMan::Deliver(const cmcEvent& event)
{
    ++deliveryDepth_;
    OnScopeExit leave([this] { --deliveryDepth_; });
    // Records are not freed while a walk runs, and new ones go in before the walk's
    // position, so the iterator stays valid whatever the listeners do.
    for (auto record = listeners_.begin(); record != listeners_.end(); ++record)
        if (!record->removed)
            record->function(record->context, event);
}

void cmcEvMan::Tick()
{
    std::list<cmcEvent> batch;
    batch.splice(batch.end(), queue_); // what listeners post from here on waits for the next tick
    const bool idle = batch.empty();
    {
        // If a listener throws, the rest of the batch stays queued, ahead of newer posts.
        OnScopeExit requeue([&] { queue_.splice(queue_.begin(), batch); });
        while (!batch.empty()) {
            std::list<cmcEvent> current;
            current.splice(current.end(), batch, batch.begin());
            Deliver(current.front());
        }
    }
    // Inside an outer walk (a nested event loop under a listener) records stay for a later tick.
    if (deliveryDepth_ == 0)
        listeners_.remove_if([](const ListenerRecord& record) { return record.removed; });
    if (idle)
        SendText(EV_Idle, "");
}
