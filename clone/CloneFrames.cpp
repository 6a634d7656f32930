/*
 * Builds the byte frames the computer sends to the radio and checks the frames the radio answers
 * with. Outgoing frames start as hex template text turned into bytes by HexTextToBytes; their
 * payloads (address, data, maker name, clock digits, password) are appended afterwards as ASCII
 * text, and the end byte closes them. Incoming frames are matched on their fixed head and command
 * byte, and their hex text is decoded with upper-case digits only. Data frames write into the
 * result's image and set a bit per received address in its receivedMap, which CheckRangeCoverage
 * compares with the wanted ranges once the read ends.
 */
#include "clone/CloneFrames.h"

#include "clone/CloneWire.h"
#include "foundation/HexText.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace clone_frames {

using namespace clone_wire;

namespace {

// The fixed start of every frame to the radio, as template text.
constexpr std::string_view kToRadio = "FEFE EE EF ";

// Two decimal digits of a clock field.
std::string TwoDigits(int value)
{
    // Clamping keeps the result at two digits: 123 gives "99" and -5 gives "00".
    const int v = std::clamp(value, 0, 99);
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

void AppendText(cmcBuff& frame, std::string_view text)
{
    frame.AppendBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
}

// The value of an upper-case hex digit; nullopt for anything else (lower case included:
// the radio writes upper case, so anything else is a garbled frame).
std::optional<uint8_t> UpperHexValue(uint8_t c)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    const size_t at = kDigits.find(static_cast<char>(c));
    return at == std::string_view::npos ? std::nullopt : std::optional<uint8_t>(static_cast<uint8_t>(at));
}

// Whole pairs of upper-case hex digits as bytes; nullopt when the text is anything else.
std::optional<std::vector<uint8_t>> HexPairs(std::span<const uint8_t> text)
{
    // An odd length cannot be whole pairs, so it fails before any digit is read; an empty text
    // gives an empty vector.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto high = UpperHexValue(text[2 * i]);
        const auto low = UpperHexValue(text[2 * i + 1]);
        if (!high || !low)
            return std::nullopt;
        // For the text "3F": high 3, low 15, byte 0x3F.
        bytes[i] = static_cast<uint8_t>(*high << 4 | *low);
    }
    return bytes;
}

bool IsDecimalPair(uint8_t b) { return (b >> 4) <= 9 && (b & 0x0F) <= 9; }

// True when the frame is an answer from the radio: FE EF EE <command>.
bool IsAnswer(std::span<const uint8_t> frame, uint8_t command)
{
    return frame.size() >= 4 && frame[0] == kFrameStart && frame[1] == kComputerAddress &&
           frame[2] == kRadioAddress && frame[3] == command;
}

// An E8 answer at least `minLength` long naming `model`.
bool IsCommandAnswer(std::span<const uint8_t> frame, int model, size_t minLength)
{
    // Bytes 4 and 5 hold the model id, high byte first, and are compared with the low 16 bits of
    // `model`, the only bits a request's four hex digits carry.
    return frame.size() >= minLength && IsAnswer(frame, kCommand) && (frame[4] << 8 | frame[5]) == (model & 0xFFFF);
}

} // namespace

std::string Hex(uint32_t value, int digits)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<size_t>(digits), '0');
    // Fills from the last digit back, shifting off one nibble per step, so nibbles above `digits`
    // are dropped: Hex(0x12345, 4) is "2345".
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<size_t>(i)] = kDigits[value & 0x0F];
    return text;
}

cmcBuff Request(uint8_t command, int model, int subCode)
{
    // Model and sub code go out as four hex digits each, so only their low 16 bits reach the
    // radio.
    return HexTextToBytes(std::string(kToRadio) + Hex(command, 2) + " " + Hex(model, 4) + " " + Hex(subCode, 4) +
                          " FD");
}

uint8_t DataChecksum(int address, std::span<const uint8_t> data)
{
    // The sum starts with the address's low and high bytes and the count, then adds every data
    // byte. Address 0x0102 with data {0x10}: 2+1+1+16 = 20, checksum 236, and 20+236 = 256; the
    // outer % 256 turns a sum already at 0 into 0, not 256.
    const unsigned sum = std::accumulate(data.begin(), data.end(),
                                         static_cast<unsigned>((address & 0xFF) + (address >> 8 & 0xFF) + data.size()));
    return static_cast<uint8_t>((256 - sum % 256) % 256);
}

cmcBuff Data(int address, std::span<const uint8_t> data)
{
    cmcBuff frame = HexTextToBytes(std::string(kToRadio) + "E4");
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    // Address as four digits, count as two, each data byte as two characters, then the checksum:
    // address 0x0102 with the byte 0x10 gives "0102" "01" "10" "EC".
    AppendText(frame, Hex(static_cast<uint32_t>(address), 4) + Hex(static_cast<uint32_t>(data.size()), 2) +
                          StrToHexText(bytes) + Hex(DataChecksum(address, data), 2));
    frame.AppendByte(kFrameEnd);
    return frame;
}

cmcBuff End(bool withCount, int frameCount)
{
    cmcBuff frame = HexTextToBytes(std::string(kToRadio) + "E5");
    AppendText(frame, kMakerName);
    // The count goes out mod 256 as two digits: 300 frames give "2C".
    if (withCount)
        AppendText(frame, Hex(static_cast<uint32_t>(frameCount) % 256, 2));
    frame.AppendByte(kFrameEnd);
    return frame;
}

cmcBuff CommandHead(int model, int subCode, uint8_t code)
{
    return HexTextToBytes(std::string(kToRadio) + "E8 " + Hex(model, 4) + " " + Hex(subCode, 4) + " " + Hex(code, 2));
}

cmcBuff SetClock(int model, int subCode, const std::tm& t)
{
    cmcBuff frame = CommandHead(model, subCode, kSetClock);
    // A leap second reads as the 59th: the radio knows no 60th.
    AppendText(frame, TwoDigits(std::min(t.tm_sec, 59)) + TwoDigits(t.tm_min) + TwoDigits(t.tm_hour) +
                          TwoDigits(t.tm_mday) + TwoDigits(t.tm_mon + 1) + TwoDigits(t.tm_year % 100));
    frame.AppendByte(kFrameEnd);
    return frame;
}

cmcBuff ClonePassword(int model, int subCode, std::string_view password)
{
    // Padding with 0xFF and cutting a longer password to the block keeps the frame's length the
    // same for every password.
    std::string block(kPasswordLength, '\xFF');
    password = password.substr(0, block.size());
    std::ranges::copy(password, block.begin());
    cmcBuff frame = CommandHead(model, subCode, kClonePassword);
    AppendText(frame, StrToHexText(block));
    frame.AppendByte(kFrameEnd);
    return frame;
}

cmcBuff Initialise(int model, int subCode)
{
    cmcBuff frame = CommandHead(model, subCode, kInitialise);
    frame.AppendByte(kFrameEnd);
    return frame;
}

// ---- What the radio sends ----

int ParseIdentifyAnswer(std::span<const uint8_t> frame, dst_CDrv_Result& result)
{
    // Needs the four-byte head and the four id bytes before any of them is read.
    if (frame.size() < 8 || !IsAnswer(frame, kIdentifyAnswer))
        return CDERR_BadFrame;
    const auto ids = frame.subspan(4, 4);
    // Each id byte must hold two decimal nibbles: 0x12 passes, 0x1A makes the frame bad.
    if (!std::ranges::all_of(ids, IsDecimalPair))
        return CDERR_BadFrame;
    // Model and sub code keep their raw bytes, high first: ids 12 34 00 01 give model 0x1234 and
    // sub code 0x0001.
    result.model = ids[0] << 8 | ids[1];
    result.subCode = ids[2] << 8 | ids[3];
    const auto info = frame.subspan(8);
    // Whatever follows the ids, possibly nothing, becomes the information block.
    result.data.AssignBytes(info.data(), static_cast<int>(info.size()));
    return CDERR_Ok;
}

int ParseDataFrame(std::span<const uint8_t> text, int imageSize, dst_CDrv_Result& result)
{
    const auto bytes = HexPairs(text);
    // Byte 2 is the count and must equal the byte total less address, count and checksum: 7
    // decoded bytes need a count of 3.
    if (!bytes || bytes->size() < 4 || (*bytes)[2] != bytes->size() - 4)
        return CDERR_BadFrame;
    // Every byte, checksum included, must add up to 0 mod 256, the same rule DataChecksum makes
    // for outgoing frames.
    if (std::accumulate(bytes->begin(), bytes->end(), 0u) % 256 != 0)
        return CDERR_BadFrame;
    const int address = (*bytes)[0] << 8 | (*bytes)[1];
    const int count = (*bytes)[2];
    // The block must end inside both the stated size and the result image: address 0x0FFE with 4
    // bytes against a size of 0x1000 is out of range.
    if (address + count > std::min(imageSize, result.image.Size()))
        return CDERR_OutOfRange;
    result.image.WriteBlock(address, bytes->data() + 3, count);
    cmcBuff& map = result.receivedMap;
    // Grows the map, never shrinking it, to a bit per address up to the block's end, then sets one
    // bit per byte received: address 10 sets bit 2 of map byte 1.
    map.SetLength(std::max(map.Length(), (address + count + 7) / 8));
    for (int a = address; a < address + count; ++a)
        map.At(a / 8) |= static_cast<uint8_t>(1 << (a % 8));
    return CDERR_Ok;
}

int CheckEndPayload(std::span<const uint8_t> payload, bool withCount, int frameCount)
{
    std::string expected(kMakerName);
    if (withCount)
        expected += Hex(static_cast<uint32_t>(frameCount) % 256, 2);
    // A wrong length or maker name is a malformed frame; a payload with the right name and length
    // but other count digits is a count mismatch.
    if (payload.size() != expected.size() || !std::equal(kMakerName.begin(), kMakerName.end(), payload.begin()))
        return CDERR_BadFrame;
    return std::ranges::equal(payload, expected) ? CDERR_Ok : CDERR_EndCount;
}

int CheckRangeCoverage(const dst_CDrv_Result& result, std::span<const CloneRange> ranges, int imageSize)
{
    // One bit per image address, rounded up to whole bytes; a negative size gives an empty map.
    const int length = (std::max(imageSize, 0) + 7) / 8;
    std::vector<uint8_t> wanted(static_cast<size_t>(length));
    for (const CloneRange& range : ranges) {
        // A range whose first address lies after its last ends the list: the ranges after it are
        // ignored.
        if (range.first > range.last)
            break;
        // Addresses below 0 and past the image are clipped off.
        for (int a = std::max(range.first, 0); a <= range.last && a / 8 < length; ++a)
            wanted[static_cast<size_t>(a / 8)] |= static_cast<uint8_t>(1 << (a % 8));
    }
    const cmcBuff& map = result.receivedMap;
    if (map.Length() > length)
        return CDERR_OutOfRange;
    bool missing = false;
    for (int i = 0; i < length; ++i) {
        const uint8_t got = i < map.Length() ? map.At(i) : 0;
        // A received bit outside the wanted ranges answers out of range at once, ahead of any
        // missing byte; otherwise any difference means a byte is missing.
        if ((got & ~wanted[static_cast<size_t>(i)]) != 0)
            return CDERR_OutOfRange;
        missing = missing || got != wanted[static_cast<size_t>(i)];
    }
    return missing ? CDERR_Missing : CDERR_Ok;
}

int CheckWriteEndAnswer(std::span<const uint8_t> frame)
{
    constexpr uint8_t kGood[] = {kFrameStart, kComputerAddress, kRadioAddress, kWriteEndAnswer, 0x00};
    // Only these exact five bytes pass; a longer or shorter frame, or another status byte, is a
    // bad write end.
    return std::ranges::equal(frame, kGood) ? CDERR_Ok : CDERR_WriteEnd;
}

int CheckClockAnswer(std::span<const uint8_t> frame, int model)
{
    // A length of 9 covers the head, model, sub code and the answer code at byte 8.
    return IsCommandAnswer(frame, model, 9) && frame[8] == kSetClockAnswer ? CDERR_Ok : CDERR_BadFrame;
}

int CheckPasswordAnswer(std::span<const uint8_t> frame, int model)
{
    // A length of 11 adds the two status bytes at 9 and 10; a well-formed answer with other status
    // bytes is a refused password, not a bad frame.
    if (!IsCommandAnswer(frame, model, 11) || frame[8] != kClonePasswordAnswer)
        return CDERR_BadFrame;
    return std::ranges::equal(frame.subspan(9, 2), kPasswordAccepted) ? CDERR_Ok : CDERR_Password;
}

// Byte 8 names the item answered; the text from byte 9 on must be whole pairs of
// upper-case hex digits, and the first one or two pairs are the answer.
std::optional<AdjustAnswer> ParseAdjustAnswer(std::span<const uint8_t> frame, int model, uint8_t code)
{
    constexpr size_t kCodeAt = 8;
    constexpr size_t kTextAt = 9;
    if (!IsCommandAnswer(frame, model, kTextAt + 2) || frame[kCodeAt] != code)
        return std::nullopt;
    const auto bytes = HexPairs(frame.subspan(kTextAt));
    if (!bytes)
        return std::nullopt;
    AdjustAnswer answer;
    // Keeps at most kMaxAdjustAnswerBytes; a single pair gives a length of 1.
    answer.length = std::min(kMaxAdjustAnswerBytes, static_cast<int>(bytes->size()));
    std::copy_n(bytes->begin(), answer.length, answer.bytes.begin());
    return answer;
}

} // namespace clone_frames
