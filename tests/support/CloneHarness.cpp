/*
 * Runs clone requests against a simulated radio on virtual time. StartRadio builds the radio on a
 * pseudo-terminal or TCP and points the COM port at it, and Link and Device describe the line to
 * it. Run and RunUntil pump the scheduler until a request's single completion callback, and RunRow
 * combines these for one fault-table row. The radio's log feeds the violation, request and
 * line-byte queries, which all need a started radio.
 */
#include "tests/support/CloneHarness.h"

#include "image/ModelIdentity.h"
#include "tests/support/PtyPair.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace testing_support {

// The options the clone manager sets for a clone operation, on `link`.
cmcCloneDrv::Options CloneOperation(const CloneLink& link, int imageSize)
{
    cmcCloneDrv::Options options;
    options.link = link;
    options.model = kModelId;
    options.imageSize = imageSize;
    options.echoCheck = true;
    options.endCount = true;
    options.writeAck = true;
    options.ackInterval = 128;
    options.answerTimeout = 1000;
    options.ackTimeout = 1000;
    return options;
}

bool CloneHarness::Unavailable() const { return Serial() && !PtyPair::Available(); }

void CloneHarness::StartRadio(SimRadioConfig config)
{
    // The old radio is destroyed before the new one is built, so the two never exist together.
    radio_.reset();
    radio_ = std::make_unique<SimRadio>(transport_, std::move(config));
    // On failure ASSERT_TRUE only returns from this function and leaves the port map as it was;
    // RunRow checks HasFatalFailure for that.
    ASSERT_TRUE(radio_->IsReady());
    if (Serial())
        MapPorts({{kComPort, radio_->DevicePath()}});
}

CloneLink CloneHarness::Link() const
{
    CloneLink link;
    link.network = !Serial();
    link.comPort = kComPort;
    link.lineSettings = CloneLink::kNormalLine;
    link.address = "127.0.0.1";
    // Zero when no radio has been started yet.
    link.netPort = radio_ ? radio_->Port() : 0;
    return link;
}

std::string CloneHarness::Device() const
{
    // Dereferences radio_, so a radio must have been started.
    return Serial() ? "COM7 (" + radio_->DevicePath() + ")" : "127.0.0.1:" + std::to_string(radio_->Port());
}

void CloneHarness::MapPorts(const std::map<int, std::string>& ports)
{
    // The previous ScopedPortMap is destroyed before the new one is built.
    ports_.reset();
    ports_.emplace(ports);
}

CloneOutcome CloneHarness::Run(const std::function<bool(cmcCloneDrv::Callback)>& start, uint32_t limitMs,
                               const std::function<void()>& onStep)
{
    std::optional<CloneOutcome> outcome;
    int calls = 0;
    // The callback counts its calls, keeps the latest outcome with the virtual time it arrived at,
    // and checks that busy answers false inside it.
    EXPECT_TRUE(start([&](const dst_CDrv_Result& result) {
        ++calls;
        outcome = CloneOutcome{result, clock.NowMs()};
        if (busy) {
            EXPECT_FALSE(busy()) << "busy in its own completion callback";
        }
    }));
    EXPECT_TRUE(RunUntil(
        [&] {
            if (onStep)
                onStep();
            return calls > 0;
        },
        limitMs))
        << "no completion";
    // After the first completion, 100 more virtual ms run, so a second callback would push calls
    // above 1.
    clock.AdvanceBy(100); // a second completion would show now
    EXPECT_EQ(calls, 1);
    // When no completion came, a default outcome is answered after the failed expectations.
    return outcome.value_or(CloneOutcome{});
}

bool CloneHarness::RunUntil(const std::function<bool()>& done, uint32_t limitMs)
{
    return RunRadioUntil(clock, done, limitMs);
}

dst_CDrv_Result CloneHarness::RunRow(const FaultRow& row, SimRadioConfig config,
                                     const std::function<dst_CDrv_Result(CloneOp)>& run,
                                     const std::function<void()>& prepare)
{
    StartRadio(std::move(config));
    // An ASSERT failure in StartRadio only leaves that function, so the row stops here with an
    // empty result.
    if (testing::Test::HasFatalFailure())
        return {};
    for (const SimRadioFault& fault : row.faults)
        radio_->AddFault(fault);
    if (prepare)
        prepare();
    const dst_CDrv_Result result = run(row.op);
    // On TCP a row's tcpCode, when set, replaces its code; on the serial line the code always
    // applies.
    EXPECT_EQ(result.error, !Serial() && row.tcpCode ? *row.tcpCode : row.code);
    if (!row.violationsAllowed)
        ExpectNoViolations();
    return result;
}

void CloneHarness::ExpectNoViolations() const
{
    EXPECT_TRUE(radio_->Violations().empty()) << radio_->Log().Describe();
}

std::vector<SimRadioLog::Request> CloneHarness::RequestsOf(uint8_t command) const
{
    std::vector<SimRadioLog::Request> found;
    std::ranges::copy_if(radio_->Log().Requests(), std::back_inserter(found),
                         [&](const auto& r) { return r.command == command; });
    return found;
}

Bytes CloneHarness::LineBytes(bool fromComputer) const
{
    Bytes bytes;
    for (const auto& transfer : radio_->Log().Transcript())
        if (transfer.fromComputer == fromComputer)
            bytes = bytes + transfer.bytes;
    return bytes;
}

std::string TestNameOf(std::string_view text)
{
    std::string name;
    // Example: "a, b" keeps 'a', turns ',' into '_', adds nothing for ' ' because the last
    // character is already '_', then keeps 'b', giving "a_b"; leading separators add nothing
    // because name is still empty.
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    // Trailing underscores left by a final run of separators are dropped, so "x!" gives "x".
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

} // namespace testing_support
