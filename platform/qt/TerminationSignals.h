#pragma once
#include <QObject>

#include <functional>

class QSocketNotifier;

namespace platform {

// Turns SIGTERM, SIGHUP and SIGINT (a session ending, a closed terminal, a kill from a script) into a normal close
// on the event loop, so the program ends as if its window were closed. Only the
// async-signal-safe write to a socket pair happens inside the signal handler.
class TerminationSignals final : public QObject {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;

private:
    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
