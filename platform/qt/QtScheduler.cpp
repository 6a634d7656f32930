/*
 * Runs each timer on a precise QTimer whose tick goes through a State object that the timer and
 * the timeout slot share. State counts how deeply its tick is running, so a QtTimer destroyed
 * inside its own tick hands its QTimer to deleteLater instead of deleting it while Qt is still
 * emitting. A single file-wide flag set by HaltAll stops every timer's ticks from reaching their
 * callbacks.
 */
#include "platform/qt/QtScheduler.h"

#include <QTimer>

#include <algorithm>

namespace platform {
namespace {

bool gHalted = false;

class QtTimer final : public Timer {
public:
    explicit QtTimer(std::function<void()> onTick) : state_(std::make_shared<State>(std::move(onTick)))
    {
        // Kept precise so short periods are not rounded the way a coarse timer would round them.
        timer_->setTimerType(Qt::PreciseTimer);
        // The slot holds the state, so a tick survives the timer's destruction inside it.
        QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [state = state_] { state->Fire(); });
    }

    ~QtTimer() override
    {
        timer_->stop();
        // A nonzero depth means this destructor runs inside the tick.
        if (state_->firing > 0)
            timer_.release()->deleteLater(); // Qt is still emitting this QTimer's signal
    }

    QtTimer(const QtTimer&) = delete;
    QtTimer& operator=(const QtTimer&) = delete;

    // A period of 0 or below becomes 1 ms, so the timer never becomes a zero-interval timer.
    void Start(int intervalMs) override { timer_->start(std::max(1, intervalMs)); }
    void Stop() override { timer_->stop(); }
    bool IsActive() const override { return timer_->isActive(); }

private:
    struct State {
        explicit State(std::function<void()> tick) : onTick(std::move(tick)) {}
        void Fire()
        {
            if (gHalted)
                return;
            ++firing;
            // Lowers the depth even when onTick throws.
            struct Leave {
                int& depth;
                ~Leave() { --depth; }
            } leave{firing};
            onTick();
        }
        std::function<void()> onTick;
        int firing = 0;
    };

    std::shared_ptr<State> state_;
    std::unique_ptr<QTimer> timer_ = std::make_unique<QTimer>();
};

} // namespace

void QtScheduler::HaltAll() { gHalted = true; }

std::unique_ptr<Timer> QtScheduler::CreateTimer(std::function<void()> onTick)
{
    return std::make_unique<QtTimer>(std::move(onTick));
}

} // namespace platform
