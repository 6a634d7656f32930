#include "tests/support/SimRadio.h"

#include "platform/Scheduler.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include <poll.h>

namespace testing_support {
namespace {
constexpr size_t kReadChunk = 4096;
constexpr size_t kWriteChunk = 65536;
constexpr uint64_t kNsPerMs = 1'000'000;
// The own thread's round: well under a byte's time on the fastest line (260 us at 38400).
constexpr auto kThreadRound = std::chrono::microseconds(50);
} // namespace

SimRadio::SimRadio(Transport transport, SimRadioConfig config, Pumping pumping)
    : SimRadioCore(std::move(config)), transport_(transport)
{
    if (transport == Transport::Pty) {
        auto pty = std::make_unique<SimRadioPtyLink>();
        pty_ = pty.get();
        link_ = std::move(pty);
    } else {
        auto tcp = std::make_unique<SimRadioTcpLink>();
        tcp_ = tcp.get();
        link_ = std::move(tcp);
    }
    lineFreeNs_ = Now() * kNsPerMs;
    if (pumping == Pumping::OwnThread) {
        thread_ = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) {
                Pump();
                std::this_thread::sleep_for(kThreadRound);
            }
        });
        return;
    }
    timer_ = platform::SchedulerService::Current().CreateTimer([this] { Pump(); });
    timer_->Start(1);
}

SimRadio::~SimRadio()
{
    timer_.reset();
    Stop();
    // A developer's trace of the whole conversation, off unless asked for.
    if (std::getenv("R5520_SIM_TRACE") != nullptr)
        std::cerr << "radio transcript:\n" << Log().TranscriptText() << "radio violations:\n" << Log().Describe();
}

void SimRadio::Stop()
{
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

bool SimRadio::IsReady() const { return pty_ ? pty_->Pair().IsOpen() : tcp_->IsListening(); }

std::string SimRadio::DevicePath() const { return pty_ ? pty_->DevicePath() : std::string(); }

int SimRadio::Port() const { return tcp_ ? tcp_->Port() : 0; }

void SimRadio::Pump()
{
    if (const bool rebooting = Rebooting(); rebooting != suspended_) {
        suspended_ = rebooting;
        link_->Suspend(rebooting);
        if (rebooting && tcp_)
            Disconnected(false);
    }
    if (link_->Accept())
        Connected();
    const bool gotInput = PumpInput();
    PumpOutput();
    if (!gotInput && InFrame() && !settled_)
        Settle();
    IdleLine();
}

bool SimRadio::PumpInput()
{
    std::array<uint8_t, kReadChunk> buffer;
    const size_t room = std::min(buffer.size(), LineCredit());
    // Read until the line is empty: a pty read that finds bytes does not wait for the
    // kernel to pass on a write that came after them, and one round should see both.
    size_t got = 0;
    int n = 0;
    while (got < room && (n = link_->Read(buffer.data() + got, room - got)) > 0)
        got += static_cast<size_t>(n);
    if (got > 0) {
        Spend(got);
        settled_ = false;
        Feed({buffer.data(), got}, link_->State(Speed()));
    }
    if (n < 0)
        Disconnected(true);
    return got > 0;
}

void SimRadio::PumpOutput()
{
    const bool inChunks = Config().chunkSeed != 0;
    for (;;) {
        if (!unsent_.empty()) {
            const size_t put = link_->Write(unsent_);
            unsent_.erase(unsent_.begin(), unsent_.begin() + static_cast<std::ptrdiff_t>(put));
            if (!unsent_.empty() || inChunks)
                return; // the line is full, or one chunk per round
        }
        auto out = Take(LineCredit(), ChunkSize());
        if (out.control != SimRadioControl::None) {
            Carry(out.control);
            continue;
        }
        if (out.bytes.empty())
            return;
        Spend(out.lineBytes);
        unsent_ = std::move(out.bytes);
    }
}

void SimRadio::Carry(SimRadioControl control)
{
    link_->Carry(control);
    unsent_.clear();
    if (tcp_)
        Disconnected(false);
}

// A frame under way whose rest has not come yet may still be in the kernel: wait for it
// in real time once, so virtual time does not run past a deadline while bytes are in flight.
void SimRadio::Settle()
{
    settled_ = true;
    if (Config().settleMs == 0)
        return;
    std::vector<pollfd> fds;
    for (int fd : link_->Descriptors())
        fds.push_back({fd, POLLIN, 0});
    if (!fds.empty() && poll(fds.data(), fds.size(), static_cast<int>(Config().settleMs)) > 0 && PumpInput())
        PumpOutput();
}

int SimRadio::PacingRate()
{
    if (Config().pacingBytesPerSecond > 0)
        return Config().pacingBytesPerSecond;
    return Config().paceAtLineSpeed ? Speed() / 10 : 0; // 8N1: 10 bits a byte
}

size_t SimRadio::LineCredit()
{
    const int rate = PacingRate();
    if (rate <= 0)
        return SIZE_MAX;
    const uint64_t now = Now() * kNsPerMs;
    return now > lineFreeNs_ ? static_cast<size_t>((now - lineFreeNs_) * rate / 1'000'000'000) : 0;
}

void SimRadio::Spend(size_t bytes)
{
    if (const int rate = PacingRate(); rate > 0)
        lineFreeNs_ += bytes * 1'000'000'000 / static_cast<uint64_t>(rate);
}

// Credit left over at the end of a round means the line had nothing to carry: it does
// not bank that time for a burst later.
void SimRadio::IdleLine()
{
    if (PacingRate() > 0 && LineCredit() > 0)
        lineFreeNs_ = Now() * kNsPerMs;
}

size_t SimRadio::ChunkSize()
{
    const auto& config = Config();
    if (config.chunkSeed == 0)
        return kWriteChunk;
    if (config.chunkSeed != chunksSeed_) {
        chunksSeed_ = config.chunkSeed;
        chunks_.seed(chunksSeed_);
    }
    return std::uniform_int_distribution<size_t>(1, static_cast<size_t>(std::max(1, config.chunkMax)))(chunks_);
}

} // namespace testing_support
