// Times full-image clone reads and writes through the clone driver against the simulated
// radio on a pseudo-terminal, paced at the line's byte rate (8N1: 10 bits a byte), with
// the options the clone manager sets. The radio runs on a thread of its own, as an
// independent radio would, so the figures are the driver's and not the radio's. For each transfer it prints the time taken, the
// time the line itself needs for the same bytes, and their ratio.
//
// Usage: clone_bench [speed ...]     (default: 38400 9600)
#include "clone/cmcCloneDrv.h"
#include "image/ModelIdentity.h"
#include "platform/Scheduler.h"
#include "platform/qt/QtScheduler.h"
#include "tests/support/CloneHarness.h"
#include "tests/support/FakeSerialDevice.h"
#include "tests/support/PtyPair.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioHarness.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using testing_support::SimRadio;
using testing_support::SimRadioConfig;

constexpr int kComPort = 1;
constexpr int kBitsPerByte = 10;

struct Outcome {
    int error = CDERR_PortOpen;
    bool same = false;      // the image arrived byte for byte
    double seconds = 0;
    uint64_t lineBytes = 0; // both directions share the one wire
};

SimRadioConfig PacedRadio(int speed)
{
    SimRadioConfig config;
    config.memorySize = cmcEeprom::kImageSize;
    config.lineSpeed = speed;
    config.paceAtLineSpeed = true;
    config.settleMs = 0; // real time: nothing to settle
    return config;
}

// The options of the clone manager's line set-up, with time-outs for real time.
cmcCloneDrv::Options CloneLine(int speed)
{
    CloneLink link;
    link.comPort = kComPort;
    link.lineSettings = std::to_string(speed) + ",N,8,1";
    cmcCloneDrv::Options options = testing_support::CloneOperation(link, cmcEeprom::kImageSize);
    options.answerTimeout = 5000;
    options.ackTimeout = 5000;
    return options;
}

// What the radio put on the line: its own bytes and the echo of the computer's, which
// are the computer's bytes on the one wire.
uint64_t LineBytes(const SimRadio& radio)
{
    uint64_t bytes = 0;
    for (const auto& transfer : radio.Log().Transcript())
        if (!transfer.fromComputer)
            bytes += transfer.bytes.size();
    return bytes;
}

Outcome Transfer(int speed, bool write)
{
    SimRadio radio(SimRadio::Transport::Pty, PacedRadio(speed), SimRadio::Pumping::OwnThread);
    const testing_support::ScopedPortMap ports({{kComPort, radio.DevicePath()}});
    const cmcCloneDrv::Options options = CloneLine(speed);
    cmcCloneDrv driver;

    Outcome outcome;
    QEventLoop loop;
    cmcEeprom source(cmcEeprom::kImageSize);
    for (int a = 0; a < source.Size(); ++a)
        source.SetByte(a, static_cast<uint8_t>(a ^ a >> 8));
    const auto done = [&](const dst_CDrv_Result& result) {
        radio.Stop(); // it is looked at now
        outcome.error = result.error;
        const auto sent = write ? source.Bytes() : result.image.Bytes();
        outcome.same = std::equal(sent.begin(), sent.end(), radio.Memory().begin(), radio.Memory().end());
        loop.quit();
    };
    const auto ranges = MakeCloneRanges(1); // the whole image
    const auto start = std::chrono::steady_clock::now();
    const bool started = write ? driver.StartWrite(options, source, ranges, done) : driver.StartRead(options, ranges, done);
    if (started)
        loop.exec();
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    radio.Stop();
    outcome.lineBytes = LineBytes(radio);
    if (!radio.Violations().empty())
        std::fprintf(stderr, "radio saw:\n%s\n", radio.Log().Describe().c_str());
    return outcome;
}

void Report(const char* what, int speed, const Outcome& o)
{
    const double lineSeconds = static_cast<double>(o.lineBytes) * kBitsPerByte / speed;
    std::printf("%-5s %5d baud: %7.1f s   line %7.1f s for %6llu bytes   ratio %.2f   code %d%s\n", what, speed,
                o.seconds, lineSeconds, static_cast<unsigned long long>(o.lineBytes), o.seconds / lineSeconds,
                o.error, o.same ? "" : "   IMAGE DIFFERS");
    std::fflush(stdout);
}

std::vector<int> Speeds(int argc, char** argv)
{
    std::vector<int> speeds;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        int speed = 0;
        if (std::from_chars(arg.data(), arg.data() + arg.size(), speed).ec == std::errc() && speed > 0)
            speeds.push_back(speed);
    }
    return speeds.empty() ? std::vector<int>{38400, 9600} : speeds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!testing_support::PtyPair::Available()) {
        std::fprintf(stderr, "clone_bench: no pseudo-terminals on this system\n");
        return 1;
    }
    platform::QtScheduler scheduler;
    platform::SchedulerService::Scoped installed(scheduler);
    const testing_support::ScopedPosixDevices devices;
    int failures = 0;
    for (const int speed : Speeds(argc, argv)) {
        for (const bool write : {false, true}) {
            const Outcome outcome = Transfer(speed, write);
            Report(write ? "write" : "read", speed, outcome);
            failures += outcome.error != CDERR_Ok || !outcome.same;
        }
    }
    return failures == 0 ? 0 : 1;
}
