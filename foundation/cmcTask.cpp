#include "foundation/cmcTask.h"

#include "platform/Scheduler.h"

#include <algorithm>

// Marks the task busy for one callback run. On the way out, normal or by an exception,
// it clears the flag and carries out a Release() that the callback asked for.
class cmcTask::BusyScope {
public:
    explicit BusyScope(cmcTask& task) : task_(task) { task_.busy_ = true; }
    ~BusyScope()
    {
        task_.busy_ = false;
        if (task_.deleteRequested_)
            delete &task_;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    cmcTask& task_;
};

cmcTask::Ptr cmcTask::Create() { return Ptr(new cmcTask); }

cmcTask::cmcTask() : timer_(platform::SchedulerService::Current().CreateTimer([this] { Tick(); })) {}

cmcTask::~cmcTask() = default;

void cmcTask::SetCallback(Callback function, void* context)
{
    callback_ = function;
    context_ = context;
}

void cmcTask::Start(int intervalMs)
{
    interval_ = intervalMs;
    stopped_ = intervalMs < 0;
    if (stopped_)
        timer_->Stop();
    else
        timer_->Start(std::max(1, intervalMs)); // a zero period would spin the event loop
}

void cmcTask::Stop()
{
    SetCallback(nullptr, nullptr);
    timer_->Stop();
    stopped_ = true;
}

void cmcTask::Release()
{
    timer_->Stop();
    if (busy_)
        deleteRequested_ = true; // the callback's frame still uses this task
    else
        delete this;
}

void cmcTask::Tick()
{
    if (busy_ || !callback_)
        return;
    BusyScope scope(*this);
    callback_(context_, this);
}
