/*
 * Keeps the simulated radio's record. Violations and parsed requests are appended as they come,
 * while the transcript merges bytes sent the same way in the same millisecond. Describe and
 * TranscriptText turn the record into text for failure messages, and Clear empties all three
 * lists.
 */
#include "tests/support/SimRadioLog.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace testing_support {

void SimRadioLog::AddViolation(SimViolation kind, std::string detail, uint64_t atMs)
{
    violations_.push_back({kind, std::move(detail), atMs});
}

void SimRadioLog::AddRequest(Request request) { requests_.push_back(std::move(request)); }

void SimRadioLog::AddTransfer(bool fromComputer, uint64_t atMs, std::span<const uint8_t> bytes)
{
    // Bytes from the same side in the same millisecond extend the last entry, so a frame fed byte
    // by byte prints as one line; a change of side or time starts a new entry.
    if (!transcript_.empty() && transcript_.back().fromComputer == fromComputer && transcript_.back().atMs == atMs) {
        transcript_.back().bytes.insert(transcript_.back().bytes.end(), bytes.begin(), bytes.end());
        return;
    }
    transcript_.push_back({fromComputer, atMs, {bytes.begin(), bytes.end()}});
}

void SimRadioLog::Clear()
{
    violations_.clear();
    requests_.clear();
    transcript_.clear();
}

bool SimRadioLog::Has(SimViolation kind) const
{
    return std::any_of(violations_.begin(), violations_.end(), [kind](const Violation& v) { return v.kind == kind; });
}

std::vector<SimViolation> SimRadioLog::Kinds() const
{
    std::vector<SimViolation> kinds;
    std::transform(violations_.begin(), violations_.end(), std::back_inserter(kinds),
                   [](const Violation& v) { return v.kind; });
    return kinds;
}

const char* SimRadioLog::Name(SimViolation kind)
{
    // The names are indexed by the enum value, so they must keep its order.
    static constexpr std::array kNames = {
        "line not raw", "bytes outside a frame", "frame not ended", "frame too long", "frame opened by one FE",
        "short frame", "own output echoed", "not addressed to the radio", "preamble on TCP",
        "unknown command", "bad request", "request for another model", "did not wait for the answer",
        "did not wait for FB", "sent before the echo was read", "data frame outside a write",
        "lower-case hex", "not hex", "odd number of digits", "short data frame", "count byte differs",
        "bad checksum", "outside memory", "end frame outside a write", "wrong maker name",
        "end count missing", "end count wrong", "end count not expected", "bad password request",
        "bad clock request", "bad command value",
    };
    // Ties the number of names to the last enumerator, so adding a kind without a name fails to
    // compile.
    static_assert(kNames.size() == static_cast<size_t>(SimViolation::BadCommandValue) + 1);
    return kNames[static_cast<size_t>(kind)];
}

std::string SimRadioLog::Describe() const
{
    std::string text;
    for (const auto& v : violations_)
        text += std::to_string(v.atMs) + " ms: " + Name(v.kind) + (v.detail.empty() ? "" : " (" + v.detail + ")")
            + "\n";
    return text;
}

std::string SimRadioLog::TranscriptText() const
{
    std::string text;
    for (const auto& t : transcript_) {
        // " >" marks bytes from the computer and " <" the radio's.
        text += std::to_string(t.atMs) + (t.fromComputer ? " >" : " <");
        for (uint8_t b : t.bytes) {
            std::array<char, 4> hex{};
            // Four chars hold a space, two hex digits and the terminator: byte 0x0A prints as "
            // 0A".
            std::snprintf(hex.data(), hex.size(), " %02X", b);
            text += hex.data();
        }
        text += "\n";
    }
    return text;
}

} // namespace testing_support
