#pragma once
// The radio information block: the data of the identify answer (E1), after the model id
// and the sub code. Its layout is fixed here once; the clone driver, the information
// sheet and the test radio all read it through these constants. It lives with the image
// because the cells that show the information read it as well.
//
//   offset  size  field
//   0       1     the block's own length (54)
//   1       1     model byte: the low 4 bits name the model variant
//   2       1     memory-map revision (2 for this program)
//   3       4     main revision text (ASCII, padded with blanks)
//   7       4     front-panel revision text
//   11      4     DSP revision text
//   15      16    comment (ASCII, padded with blanks)
//   31      16    serial-number field: 16 upper-case hex digits read as "%04X%02X%02X%08X"
//   47      2     reserved
//   49      1     status bits: bit 0 clone password set, bit 1 stun state
//   50      4     reserved
//
// The block travels inside a frame, so none of its bytes may be 0xFD or 0xFE.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace radio_info {

inline constexpr int kSize = 54;

inline constexpr int kLengthOffset = 0;
inline constexpr int kModelOffset = 1;
inline constexpr int kMapRevisionOffset = 2;
inline constexpr int kRevisionOffset = 3;      // main revision
inline constexpr int kRevisionFrontOffset = 7;
inline constexpr int kRevisionDspOffset = 11;
inline constexpr int kRevisionLength = 4;
inline constexpr int kCommentOffset = 15;
inline constexpr int kCommentLength = 16;
inline constexpr int kSerialOffset = 31;
inline constexpr int kSerialLength = 16;
inline constexpr int kStatusOffset = 49;

inline constexpr uint8_t kStatusProtected = 0x01; // the radio asks for the clone password
inline constexpr uint8_t kStatusStun = 0x02;      // the radio is stunned

inline constexpr uint8_t kModelVariantMask = 0x0F;

// The fields of a block, decoded.
struct Fields {
    int modelVariant = 0; // low 4 bits of the model byte
    int mapRevision = 0;
    std::string revision;      // main, 4 characters
    std::string revisionFront; // 4 characters
    std::string revisionDsp;   // 4 characters
    std::string comment;       // 16 characters
    std::string serial;        // 16 characters
    bool isProtected = false;
    bool isStunned = false;
};

// True when the bytes have the block's size and its length byte says so.
inline bool IsWellFormed(std::span<const uint8_t> block)
{
    return block.size() == static_cast<size_t>(kSize) && block[kLengthOffset] == kSize;
}

// The fields of a well-formed block; nullopt for anything else (a radio is untrusted input).
inline std::optional<Fields> Decode(std::span<const uint8_t> block)
{
    if (!IsWellFormed(block))
        return std::nullopt;
    auto text = [&](int offset, int length) {
        const auto part = block.subspan(static_cast<size_t>(offset), static_cast<size_t>(length));
        return std::string(part.begin(), part.end());
    };
    Fields f;
    f.modelVariant = block[kModelOffset] & kModelVariantMask;
    f.mapRevision = block[kMapRevisionOffset];
    f.revision = text(kRevisionOffset, kRevisionLength);
    f.revisionFront = text(kRevisionFrontOffset, kRevisionLength);
    f.revisionDsp = text(kRevisionDspOffset, kRevisionLength);
    f.comment = text(kCommentOffset, kCommentLength);
    f.serial = text(kSerialOffset, kSerialLength);
    f.isProtected = (block[kStatusOffset] & kStatusProtected) != 0;
    f.isStunned = (block[kStatusOffset] & kStatusStun) != 0;
    return f;
}

} // namespace radio_info
