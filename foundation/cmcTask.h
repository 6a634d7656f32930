#pragma once
#include <memory>
#include <type_traits>

namespace platform { class Timer; }

// A periodic timer that calls one callback {function, context} per tick on the program
// thread. It never re-enters its callback: a tick that arrives while the callback runs
// (through a nested event loop, a modal dialog) is skipped, not queued.
//
// A task lives on the heap and is ended only by Release(), which deletes it at once or,
// when called from inside the task's own callback, right after that callback returns.
// Owners usually hold it through cmcTask::Ptr, which releases it.
// The scheduler that is current at construction must outlive the task.
class cmcTask {
public:
    using Callback = void (*)(void* context, cmcTask* task);

    struct Releaser {
        void operator()(cmcTask* task) const { task->Release(); }
    };
    using Ptr = std::unique_ptr<cmcTask, Releaser>;

    // A new stopped task without a callback, owned by a releasing pointer.
    static Ptr Create();

    cmcTask(); // stopped, no callback
    cmcTask(const cmcTask&) = delete;
    cmcTask& operator=(const cmcTask&) = delete;

    // A null function leaves the task without a callback: its ticks do nothing.
    void SetCallback(Callback function, void* context);
    // Calls object->*Method on every tick; Method takes (cmcTask*) or nothing.
    template <auto Method, class T>
    void SetCallback(T* object)
    {
        SetCallback(&CallMember<T, Method>, object);
    }

    // Negative: disable. 0: every millisecond. Positive: that period in milliseconds.
    void Start(int intervalMs);
    // Drops the callback and disables the timer.
    void Stop();
    // Deletes the task; from inside its own callback, once the callback has returned.
    void Release();

    bool IsStopped() const { return stopped_; }
    int Interval() const { return interval_; }
    bool IsBusy() const { return busy_; }

private:
    class BusyScope;

    ~cmcTask(); // only Release() ends a task
    void Tick();

    template <class T, auto Method>
    static void CallMember(void* context, cmcTask* task)
    {
        T* object = static_cast<T*>(context);
        if constexpr (std::is_invocable_v<decltype(Method), T*, cmcTask*>)
            (object->*Method)(task);
        else
            (object->*Method)();
    }

    Callback callback_ = nullptr;
    void* context_ = nullptr;
    int interval_ = -1;
    bool stopped_ = true;
    bool busy_ = false;
    bool deleteRequested_ = false;
    std::unique_ptr<platform::Timer> timer_;
};
