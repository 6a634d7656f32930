#include "clone/CloneFrames.h"

#include "clone/CloneWire.h"
#include "foundation/HexText.h"

#include <algorithm>
#include <numeric>

namespace clone_frames {
namespace {

// The fixed start of every frame to the radio, as template text.
constexpr std::string_view kToRadio = "FEFE EE EF ";

// Two decimal digits of a clock field.
std::string TwoDigits(int value)
{
    const int v = std::clamp(value, 0, 99);
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

void AppendText(cmcBuff& frame, std::string_view text)
{
    frame.AppendBytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
}

} // namespace

std::string Hex(uint32_t value, int digits)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<size_t>(i)] = kDigits[value & 0x0F];
    return text;
}

cmcBuff Request(uint8_t command, int model, int subCode)
{
    return HexTextToBytes(std::string(kToRadio) + Hex(command, 2) + " " + Hex(model, 4) + " " + Hex(subCode, 4) +
                          " FD");
}

uint8_t DataChecksum(int address, std::span<const uint8_t> data)
{
    const unsigned sum = std::accumulate(data.begin(), data.end(),
                                         static_cast<unsigned>((address & 0xFF) + (address >> 8 & 0xFF) + data.size()));
    return static_cast<uint8_t>((256 - sum % 256) % 256);
}

cmcBuff Data(int address, std::span<const uint8_t> data)
{
    cmcBuff frame = HexTextToBytes(std::string(kToRadio) + "E4");
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    AppendText(frame, Hex(static_cast<uint32_t>(address), 4) + Hex(static_cast<uint32_t>(data.size()), 2) +
                          StrToHexText(bytes) + Hex(DataChecksum(address, data), 2));
    frame.AppendByte(clone_wire::kFrameEnd);
    return frame;
}

cmcBuff End(bool withCount, int frameCount)
{
    cmcBuff frame = HexTextToBytes(std::string(kToRadio) + "E5");
    AppendText(frame, clone_wire::kMakerName);
    if (withCount)
        AppendText(frame, Hex(static_cast<uint32_t>(frameCount) % 256, 2));
    frame.AppendByte(clone_wire::kFrameEnd);
    return frame;
}

cmcBuff CommandHead(int model, int subCode, uint8_t code)
{
    return HexTextToBytes(std::string(kToRadio) + "E8 " + Hex(model, 4) + " " + Hex(subCode, 4) + " " + Hex(code, 2));
}

cmcBuff SetClock(int model, int subCode, const std::tm& t)
{
    cmcBuff frame = CommandHead(model, subCode, clone_wire::kSetClock);
    // A leap second reads as the 59th: the radio knows no 60th.
    AppendText(frame, TwoDigits(std::min(t.tm_sec, 59)) + TwoDigits(t.tm_min) + TwoDigits(t.tm_hour) +
                          TwoDigits(t.tm_mday) + TwoDigits(t.tm_mon + 1) + TwoDigits(t.tm_year % 100));
    frame.AppendByte(clone_wire::kFrameEnd);
    return frame;
}

cmcBuff ClonePassword(int model, int subCode, std::string_view password)
{
    std::string block(clone_wire::kPasswordLength, '\xFF');
    password = password.substr(0, block.size());
    std::ranges::copy(password, block.begin());
    cmcBuff frame = CommandHead(model, subCode, clone_wire::kClonePassword);
    AppendText(frame, StrToHexText(block));
    frame.AppendByte(clone_wire::kFrameEnd);
    return frame;
}

cmcBuff Initialise(int model, int subCode)
{
    cmcBuff frame = CommandHead(model, subCode, clone_wire::kInitialise);
    frame.AppendByte(clone_wire::kFrameEnd);
    return frame;
}

} // namespace clone_frames
