#pragma once
#include "clone/CloneCodes.h"
#include "clone/CloneLink.h"
#include "clone/cmcCloneDrv.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakeSerialDevice.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

using Transport = SimRadio::Transport;

// The options the clone manager sets for a clone operation, on `link`.
cmcCloneDrv::Options CloneOperation(const CloneLink& link, int imageSize);

// What a request ended with, and when (virtual ms).
struct CloneOutcome {
    dst_CDrv_Result result;
    uint64_t doneAtMs = 0;
};

// One row of a fault table: a request, the faults the radio injects, the code the request
// must end with.
struct FaultRow {
    std::string name;
    CloneOp op = CDOP_Identify;
    std::vector<SimRadioFault> faults = {};
    int code = CDERR_Ok;
    std::optional<int> tcpCode = {};    // over TCP, where it differs
    std::optional<Transport> only = {}; // a path of one transport
    bool violationsAllowed = false;
};

// The ground the clone tests share: virtual time, a simulated radio on one transport, the
// line that reaches it, and requests run until their one callback. The test's own driver
// or manager is built after it, so that its tasks run on the harness's clock.
class CloneHarness {
public:
    static constexpr int kComPort = 7; // the COM number of the radio's pseudo-terminal

    explicit CloneHarness(Transport transport) : transport_(transport) {}
    CloneHarness(const CloneHarness&) = delete;
    CloneHarness& operator=(const CloneHarness&) = delete;

    Transport GetTransport() const { return transport_; }
    bool Serial() const { return transport_ == Transport::Pty; }
    // A serial radio needs pseudo-terminals, which some systems lack.
    bool Unavailable() const;

    // A fresh radio set up by `config`, on the harness's transport; the port map follows it.
    void StartRadio(SimRadioConfig config);
    SimRadio& Radio() { return *radio_; }
    const SimRadio& Radio() const { return *radio_; }
    // The line to the radio: COM7 at 9600 baud on the serial line, 127.0.0.1 on TCP.
    CloneLink Link() const;
    // How the clone error box names that line.
    std::string Device() const;
    // Maps COM port numbers to devices instead, until the next StartRadio.
    void MapPorts(const std::map<int, std::string>& ports);

    // Starts a request through `start` with a callback that records its outcome, and runs
    // virtual time until the callback came: exactly once, and with `busy` (when set)
    // answering false in it. `onStep` runs at every millisecond of the wait.
    CloneOutcome Run(const std::function<bool(cmcCloneDrv::Callback)>& start, uint32_t limitMs = 30000,
                     const std::function<void()>& onStep = {});
    // Advances virtual time until `done` or `limitMs` pass, the radio moving its bytes.
    bool RunUntil(const std::function<bool()>& done, uint32_t limitMs);

    // Runs one row of a fault table: a fresh radio set up by `config` with the row's
    // faults, `prepare` (if any), then the row's request through `run`. Checks the code
    // the request ends with and, unless the row allows them, that the radio saw no
    // violation. Answers the result for the row's own checks.
    dst_CDrv_Result RunRow(const FaultRow& row, SimRadioConfig config,
                           const std::function<dst_CDrv_Result(CloneOp)>& run, const std::function<void()>& prepare = {});

    void ExpectNoViolations() const;
    std::vector<SimRadioLog::Request> RequestsOf(uint8_t command) const;
    // Every byte that went one way on the line, in order.
    Bytes LineBytes(bool fromComputer) const;

    ManualScheduler clock; // first: the radio's pump and every task run on it
    // The driver or manager under test is busy (it must not be in its own callback).
    std::function<bool()> busy;

private:
    Transport transport_;
    ScopedPosixDevices devices_;
    std::optional<ScopedPortMap> ports_;
    std::unique_ptr<SimRadio> radio_;
};

// ---- Tables of cases as one test each ----

// A row of a case table on one transport: the parameter of a test per row.
template <class Row>
struct RowRun {
    const Row* row;
    Transport transport;

    friend void PrintTo(const RowRun& run, std::ostream* os)
    {
        *os << run.row->name << (run.transport == Transport::Pty ? " (pty)" : " (tcp)");
    }
};

// A test name made of `text`: letters and digits kept, every other run of characters one
// underscore ("write end answer after 1.9 s" -> "write_end_answer_after_1_9_s").
std::string TestNameOf(std::string_view text);

// Every row of `rows` on each of `transports`, less the transports a row excludes
// (a row with an `only` runs on that one).
template <class Row>
std::vector<RowRun<Row>> RowRuns(std::span<const Row> rows,
                                 std::vector<Transport> transports = {Transport::Pty, Transport::Tcp})
{
    std::vector<RowRun<Row>> runs;
    for (const Row& row : rows) {
        for (const Transport transport : transports) {
            if constexpr (requires { row.only; }) {
                if (row.only && *row.only != transport)
                    continue;
            }
            runs.push_back({&row, transport});
        }
    }
    return runs;
}

// The test name of a row run: the row's name and the transport.
template <class Row>
std::string RowRunName(const testing::TestParamInfo<RowRun<Row>>& info)
{
    return TestNameOf(info.param.row->name) + (info.param.transport == Transport::Pty ? "_Pty" : "_Tcp");
}

// The test name of a row of a case table that runs on no transport.
template <class Row>
std::string RowName(const testing::TestParamInfo<Row>& info)
{
    return TestNameOf(info.param.name);
}

// The transport a test runs on, from its parameter.
inline Transport TransportOf(Transport transport) { return transport; }
template <class Row>
Transport TransportOf(const RowRun<Row>& run)
{
    return run.transport;
}

} // namespace testing_support
