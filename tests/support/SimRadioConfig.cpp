#include "tests/support/SimRadioConfig.h"

#include "clone/CloneWire.h"
#include "image/RadioInfo.h"

#include <algorithm>
#include <stdexcept>

namespace testing_support {
namespace {

// The reserved parts of the block: 2 bytes before the status byte, 4 after it.
constexpr int kReservedOffset = radio_info::kSerialOffset + radio_info::kSerialLength;
constexpr int kReserved2Offset = radio_info::kStatusOffset + 1;

void PutText(std::vector<uint8_t>& block, int offset, int length, const std::string& text)
{
    std::fill_n(block.begin() + offset, length, static_cast<uint8_t>(' '));
    std::copy_n(text.begin(), std::min<size_t>(text.size(), static_cast<size_t>(length)), block.begin() + offset);
}

void CheckFrameSafe(const std::vector<uint8_t>& block)
{
    auto bad = std::find_if(block.begin(), block.end(),
                            [](uint8_t b) { return b == clone_wire::kFrameEnd || b == clone_wire::kFrameStart; });
    if (bad != block.end())
        throw std::invalid_argument("radio information byte " + std::to_string(bad - block.begin())
                                    + " would end the identify frame");
}

} // namespace

std::vector<uint8_t> SimRadioConfig::InfoBlock() const
{
    using namespace radio_info;
    if (!infoOverride.empty()) {
        CheckFrameSafe(infoOverride);
        return infoOverride;
    }
    std::vector<uint8_t> block(kSize, 0);
    block[kLengthOffset] = kSize;
    block[kModelOffset] = static_cast<uint8_t>(modelVariant & kModelVariantMask);
    block[kMapRevisionOffset] = static_cast<uint8_t>(mapRevision);
    PutText(block, kRevisionOffset, kRevisionLength, revision);
    PutText(block, kRevisionFrontOffset, kRevisionLength, revisionFront);
    PutText(block, kRevisionDspOffset, kRevisionLength, revisionDsp);
    PutText(block, kCommentOffset, kCommentLength, comment);
    PutText(block, kSerialOffset, kSerialLength, serial);
    block[kStatusOffset] = static_cast<uint8_t>((isProtected ? kStatusProtected : 0) | (isStunned ? kStatusStun : 0));
    // Bytes a line discipline left in cooked mode would swallow or change: they reach the
    // computer unchanged only over a raw line. The reserved bytes carry most; a comment
    // shorter than its field ends in 7F FF, as an untrusted radio may send.
    const uint8_t lineTraps[] = {0x00, 0x03, 0x0A, 0x0D, 0x11, 0x13};
    std::copy_n(lineTraps, 2, block.begin() + kReservedOffset);
    std::copy_n(lineTraps + 2, 4, block.begin() + kReserved2Offset);
    if (comment.size() + 2 <= static_cast<size_t>(kCommentLength)) {
        block[kCommentOffset + kCommentLength - 2] = 0x7F;
        block[kCommentOffset + kCommentLength - 1] = 0xFF;
    }
    CheckFrameSafe(block);
    return block;
}

std::vector<uint8_t> SimRadioConfig::PasswordBlock() const
{
    std::vector<uint8_t> block(clone_wire::kPasswordLength, 0xFF);
    std::copy_n(password.begin(), std::min(password.size(), block.size()), block.begin());
    return block;
}

uint16_t SimRadioConfig::AdValue(uint8_t value) const
{
    if (adValue)
        return adValue(value);
    return static_cast<uint16_t>((value << 8) | (value ^ 0x5A));
}

} // namespace testing_support
