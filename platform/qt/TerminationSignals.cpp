/*
 * Installs handlers for SIGTERM, SIGHUP and SIGINT that write one byte into a socket pair. A
 * QSocketNotifier watching the other end wakes the event loop, which reads the byte and calls
 * onSignal_. The pair's descriptors are global so the handler can reach them, which allows only
 * one live TerminationSignals at a time.
 */
#include "platform/qt/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// The session ending, the terminal closing, an interrupt from the keyboard.
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
int gSignalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(gSignalPipe[0], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal))
{
    // If the pair cannot be made, no handler is installed and the signals keep their default
    // actions.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0)
        return;
    notifier_ = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] ssize_t n = ::read(gSignalPipe[1], &byte, 1);
        if (onSignal_)
            onSignal_();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are resumed instead of failing.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // The defaults come back before the descriptors close, so the handler cannot write to a closed
    // descriptor.
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
    delete notifier_;
    for (int& fd : gSignalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace platform
