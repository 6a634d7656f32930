/*
 * Builds the simulated radio's answers and bends them with fault actions. Frame lays out the head,
 * body and end mark, turning text and status offsets into absolute indexes into bytes. Data and
 * End build bodies of ASCII hex ending in a checksum or a count. Apply then edits those bytes in
 * place, treating EndAt, the index of the final end mark, as the end of the body, or sets fields
 * that the stream and line act on.
 */
#include "tests/support/SimRadioAnswer.h"

#include "clone/CloneWire.h"
#include "tests/support/SimRadioHex.h"

#include <algorithm>
#include <numeric>

namespace testing_support {

using namespace clone_wire;
using Do = SimRadioFault::Do;

namespace {
constexpr size_t kHeader = 5; // FE FE EF EE command
}

SimRadioAnswer SimRadioAnswer::Nothing() { return {}; }

SimRadioAnswer SimRadioAnswer::Byte(uint8_t byte)
{
    SimRadioAnswer a;
    a.bytes = {byte};
    return a;
}

SimRadioAnswer SimRadioAnswer::Frame(uint8_t command, std::vector<uint8_t> body, size_t textAt, size_t statusAt)
{
    SimRadioAnswer a;
    // Laid out at its final size: head, body, end mark, each copied once.
    a.bytes.resize(kHeader + body.size() + 1);
    const uint8_t head[kHeader] = {kFrameStart, kFrameStart, kComputerAddress, kRadioAddress, command};
    // The copy returns the position just past the head, which is where the body starts.
    const auto bodyAt = std::ranges::copy(head, a.bytes.begin()).out;
    std::ranges::copy(body, bodyAt);
    a.bytes.back() = kFrameEnd;
    // Body-relative offsets become absolute by adding the five-byte head, so a textAt of 0 becomes
    // 5.
    a.textAt_ = textAt == kNone ? kNone : kHeader + textAt;
    a.statusAt_ = statusAt == kNone ? kNone : kHeader + statusAt;
    return a;
}

SimRadioAnswer SimRadioAnswer::Data(int address, std::span<const uint8_t> data)
{
    const auto count = static_cast<unsigned>(data.size());
    // The sum covers the address's two bytes, the count and each data byte. For address 0x0120 and
    // data 10 20, that is 0x01+0x20+2+0x10+0x20 = 0x53, and the pair sent is (256-0x53)%256 =
    // 0xAD. The outer %256 turns a sum that is a multiple of 256 into 00 rather than 100.
    const unsigned sum = std::accumulate(data.begin(), data.end(), (address >> 8) + (address & 0xFF) + count);
    std::vector<uint8_t> text;
    sim_hex::AppendHex(text, static_cast<unsigned>(address), 4);
    sim_hex::AppendHex(text, count, 2);
    for (uint8_t b : data)
        sim_hex::AppendHex(text, b, 2);
    sim_hex::AppendHex(text, (256 - sum % 256) % 256, 2);
    return Frame(kData, std::move(text), 0);
}

SimRadioAnswer SimRadioAnswer::End(int frames, bool withCount)
{
    std::vector<uint8_t> body(kMakerName.begin(), kMakerName.end());
    if (withCount)
        sim_hex::AppendHex(body, static_cast<unsigned>(frames % 256), 2);
    // The hex text, which is only the count, begins right after the maker name.
    return Frame(kEnd, std::move(body), kMakerName.size());
}

void SimRadioAnswer::BumpPair(size_t at, int delta)
{
    // A pair that would reach the end mark, or go past it, is left alone.
    if (at + 2 > EndAt())
        return;
    // An unparsable pair counts as 0, and the result wraps modulo 256: FF bumped by 1 becomes 00,
    // and 00 bumped by -1 becomes FF.
    const auto value = sim_hex::ParseHex(std::span(bytes).subspan(at, 2)).value_or(0);
    std::vector<uint8_t> pair;
    sim_hex::AppendHex(pair, (value + 256 + static_cast<unsigned>(delta)) % 256, 2);
    std::copy(pair.begin(), pair.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

void SimRadioAnswer::BumpLastPair(int delta)
{
    if (EndAt() >= 2)
        BumpPair(EndAt() - 2, delta);
}

void SimRadioAnswer::Apply(const SimRadioFault& fault)
{
    const auto at = [this](size_t i) { return bytes.begin() + static_cast<std::ptrdiff_t>(i); };
    switch (fault.action) {
    case Do::Silent: silent = true; break;
    case Do::Delay:
        delayMs = static_cast<uint32_t>(fault.value);
        delayedByFault = true;
        break;
    case Do::Replace:
        bytes = fault.bytes;
        // The replaced bytes have no known text or status part, so later text or status faults
        // leave them as they are.
        textAt_ = statusAt_ = kNone;
        break;
    case Do::Append:
        extra.insert(extra.end(), fault.bytes.begin(), fault.bytes.end());
        // A negative value gives no delay.
        extraDelayMs = static_cast<uint32_t>(std::max(0, fault.value));
        break;
    case Do::Refuse: bytes = {kRefused}; break;
    case Do::WrongModel:
        if (bytes.size() > 7) {
            bytes[5] = static_cast<uint8_t>(fault.value >> 8);
            bytes[6] = static_cast<uint8_t>(fault.value);
        }
        break;
    case Do::WrongCode:
        if (bytes.size() > 10)
            bytes[9] = static_cast<uint8_t>(fault.value);
        break;
    case Do::Status:
        // Everything from the status up to the end mark is replaced by the fault's bytes, and the
        // end mark stays.
        if (statusAt_ != kNone && statusAt_ <= EndAt()) {
            bytes.erase(at(statusAt_), at(EndAt()));
            bytes.insert(at(statusAt_), fault.bytes.begin(), fault.bytes.end());
        }
        break;
    case Do::Truncate: {
        // Removes n bytes before the end mark, at least one and at most the whole body. A value of
        // 0 removes one byte, and a value of 100 on a 10-byte body removes 10.
        const size_t body = EndAt() > kHeader ? EndAt() - kHeader : 0;
        const size_t n = std::min(static_cast<size_t>(std::max(1, fault.value)), body);
        bytes.erase(at(EndAt() - n), at(EndAt()));
        break;
    }
    case Do::BadNibble:
        if (bytes.size() > 7) {
            bytes[5] = 0x3A;
            bytes[6] = 0x00;
        }
        break;
    case Do::ShortId:
        // Keeps only the first two body bytes and the end mark.
        if (EndAt() > 7)
            bytes.erase(at(7), at(EndAt()));
        break;
    case Do::SwapHeader:
        if (bytes.size() > 4)
            std::swap(bytes[2], bytes[3]);
        break;
    case Do::BadChecksum:
    // Either way the hex pair before the end mark, a checksum or End's count, is raised by one.
    case Do::WrongCount: BumpLastPair(1); break;
    case Do::LowerCase:
        if (textAt_ != kNone && textAt_ < EndAt())
            std::transform(at(textAt_), at(EndAt()), at(textAt_), [](uint8_t c) {
                return static_cast<uint8_t>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
            });
        break;
    case Do::OddDigits:
        if (EndAt() > kHeader)
            bytes.erase(at(EndAt() - 1));
        break;
    case Do::CountOffByOne:
        if (textAt_ != kNone) {
            // The count pair follows the four address digits. Raising it by one lowers (256 -
            // sum%256)%256 by one, so the checksum stays consistent and only the count is wrong.
            BumpPair(textAt_ + 4, 1);
            BumpLastPair(-1);
        }
        break;
    case Do::BadHex:
        if (textAt_ != kNone && textAt_ < EndAt())
            bytes[textAt_] = 'G';
        break;
    case Do::NoCount:
        if (EndAt() >= 2)
            bytes.erase(at(EndAt() - 2), at(EndAt()));
        break;
    case Do::WrongName:
        if (bytes.size() > kHeader + 1)
            bytes[kHeader] = 'X';
        break;
    case Do::Resize: resize = fault.value; break;
    case Do::Skip: skip = true; break;
    case Do::Duplicate: duplicate = true; break;
    case Do::ExtraFrame:
        extraAddress = fault.value;
        extraCount = fault.count;
        break;
    case Do::Dead: dead = true; break;
    case Do::Endless: endless = true; break;
    case Do::HangUp: control = SimRadioControl::HangUp; break;
    case Do::Close: control = SimRadioControl::Close; break;
    case Do::Reset: control = SimRadioControl::Reset; break;
    case Do::EchoDelay:
    case Do::EchoCorrupt:
    case Do::EchoDrop: break; // the line's echo, not an answer: the core handles them
    }
}

} // namespace testing_support
