#include "image/cmcQcfFile.h"

#include "foundation/BoundedLine.h"
#include "foundation/Fatal.h"
#include "image/ModelIdentity.h"
#include "image/cmcEeprom.h"
#include "platform/RegularFile.h"
#include "platform/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using Result = cmcQcfFile::Result;

constexpr int kBytesPerLine = 16;
// Address (4 digits) and count (2 digits), then 2 digits per byte: 1 to 255 bytes.
constexpr size_t kMinDataLine = 8;
constexpr size_t kMaxDataLine = 516;
// Longer lines are cut here, so one huge line cannot exhaust memory. A cut line is
// still longer than any data line and is refused as one; of a comment line only
// its beginning matters.
constexpr size_t kLineLimit = 1024;
static_assert(kLineLimit > kMaxDataLine + 1);
constexpr std::string_view kCommentTag = "#Comment=";
constexpr std::string_view kMapRevTag = "#MapRev=";

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDecimalDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Upper-case hex, at least `width` digits.
void AppendHex(std::string& out, uint32_t value, int width)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char reversed[8];
    int count = 0;
    do {
        reversed[count++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    out.append(static_cast<size_t>(std::max(width - count, 0)), '0');
    while (count > 0)
        out += reversed[--count];
}

// The digits must already be known to be hexadecimal.
uint32_t HexValue(std::string_view digits)
{
    uint32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return value;
}

// An optional sign and the digits up to the first other character; 0 when there are none.
int LeadingDecimal(std::string_view text)
{
    if (text.starts_with('+'))
        text.remove_prefix(1); // from_chars takes only a minus sign
    int value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return 0;
    return value;
}

// A control character in the comment would break the line structure of the file.
std::string Printable(std::string text)
{
    std::ranges::replace_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return text;
}

// The reason the system gave for the call that has just failed.
std::error_code LastError() { return {errno, std::generic_category()}; }

Result Failed(int code, std::error_code reason) { return {code, reason.message()}; }

// A result of the file's content, not of the system: no reason to add.
Result ContentResult(int code) { return {code, {}}; }

// The clone-data file's codes for a file that could not be replaced.
Result ReplaceFile(const fs::path& name, std::string_view text)
{
    const platform::ReplaceResult replaced = platform::ReplaceFile(name, text);
    if (replaced)
        return {};
    return Failed(replaced.stage == platform::ReplaceResult::Stage::Open ? cmcQcfFile::kFileOpen
                                                                          : cmcQcfFile::kFileAccess,
                  replaced.reason);
}

} // namespace

void cmcQcfFile::AttachImage(cmcEeprom& image)
{
    image_ = &image;
    readMap_.assign(static_cast<size_t>(image.Size()), false);
    expectedMap_.assign(static_cast<size_t>(image.Size()), true);
}

cmcEeprom& cmcQcfFile::Image() const
{
    if (!image_)
        Fatal("The clone-data file has no image attached.");
    return *image_;
}

template <typename Visit>
void cmcQcfFile::ForEachRange(std::span<const CloneRange> ranges, Visit visit) const
{
    for (const CloneRange& range : ranges) {
        if (range.first > range.last)
            return; // the list's end mark
        // Range lists are the program's own constants: one outside the image is a
        // fault in the program, not in the file, and must not shorten a save silently.
        if (!Image().IsValidAddress(range.first) || !Image().IsValidAddress(range.last)) {
            std::string text = "Clone range ";
            AppendHex(text, static_cast<uint32_t>(range.first), 4);
            AppendHex(text += '-', static_cast<uint32_t>(range.last), 4);
            Fatal(text + " lies outside the image.");
        }
        visit(range);
    }
}

// ---- Save

cmcQcfFile::Result cmcQcfFile::Save(const std::string& fileName, std::span<const CloneRange> ranges)
{
    return ReplaceFile(fileName, FormatFile(ranges));
}

std::string cmcQcfFile::FormatFile(std::span<const CloneRange> ranges) const
{
    std::string out;
    AppendHex(out, modelId_, 4);
    AppendHex(out, variantCode_, 4);
    out += '\n';
    out.append(kCommentTag).append(Printable(comment_)) += '\n';
    out.append(kMapRevTag).append(std::to_string(mapRev_)) += '\n';
    ForEachRange(ranges, [&](const CloneRange& range) { AppendDataLines(out, range); });
    return out;
}

// One line per run of bytes that stays inside one 16-byte block of the address space.
void cmcQcfFile::AppendDataLines(std::string& out, const CloneRange& range) const
{
    const auto bytes = Image().Bytes();
    for (int32_t address = range.first; address <= range.last;) {
        const int32_t count = std::min(kBytesPerLine - address % kBytesPerLine, range.last - address + 1);
        AppendHex(out, static_cast<uint32_t>(address), 4);
        AppendHex(out, static_cast<uint32_t>(count), 2);
        for (uint8_t byte : bytes.subspan(static_cast<size_t>(address), static_cast<size_t>(count)))
            AppendHex(out, byte, 2);
        out += '\n';
        address += count;
    }
}

// ---- Load

cmcQcfFile::Result cmcQcfFile::Load(const std::string& fileName) { return LoadRestoring(fileName, nullptr); }

cmcQcfFile::Result cmcQcfFile::Load(const std::string& fileName, std::span<const CloneRange> ranges)
{
    return LoadRestoring(fileName, &ranges);
}

// A failed load, however it ends, leaves the image and the map revision as they were:
// a later save through this object must not write a revision that was refused.
cmcQcfFile::Result cmcQcfFile::LoadRestoring(const std::string& fileName, const std::span<const CloneRange>* ranges)
{
    cmcEeprom backup;
    backup.Assign(Image());
    const int mapRev = mapRev_;
    const auto restore = [&] {
        Image().Assign(backup);
        mapRev_ = mapRev;
    };
    Result result;
    try {
        result = Read(fileName, ranges);
    } catch (...) {
        restore();
        throw;
    }
    if (result.code != kOk)
        restore();
    return result;
}

cmcQcfFile::Result cmcQcfFile::Read(const std::string& fileName, const std::span<const CloneRange>* ranges)
{
    readMap_.assign(static_cast<size_t>(Image().Size()), false);
    mapRevRead_ = false;
    if (const std::error_code reason = platform::CheckRegularFile(fileName))
        return Failed(kFileOpen, reason);
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return Failed(kFileOpen, LastError());
    if (const int code = ReadHeader(in))
        return ContentResult(code);
    if (const int code = ReadBody(in))
        return code == kFileAccess ? Failed(code, LastError()) : ContentResult(code);
    return ContentResult(ranges ? CheckCoverage(*ranges) : kOk);
}

int cmcQcfFile::ReadHeader(std::istream& in) const
{
    std::string line;
    if (!ReadBoundedLine(in, line, kLineLimit))
        return kFormat;
    DropByteOrderMark(line); // a file an editor saved as UTF-8
    if (line.size() != 8 || !std::ranges::all_of(line, IsDecimalDigit))
        return kFormat;
    return CheckModelWords(DecimalDigitsInBase16(line.substr(0, 4)), DecimalDigitsInBase16(line.substr(4, 4)));
}

int cmcQcfFile::CheckModelWords(uint32_t modelId, uint32_t variantCode) const
{
    if (modelCheck_) {
        int code = kOk;
        if (modelCheck_(modelId, variantCode, code))
            return kOk;
        return code != kOk ? code : kModel; // a refusal must never read as success
    }
    if (modelId != modelId_)
        return kModel;
    return variantCode == variantCode_ ? kOk : kExtra;
}

// The header's comment lines end at the first data line, where the map revision is
// checked; a comment line after it cannot change the revision that was accepted.
int cmcQcfFile::ReadBody(std::istream& in)
{
    bool inHeader = true;
    for (std::string line; ReadBoundedLine(in, line, kLineLimit);) {
        if (line.empty())
            continue;
        if (line.front() == '#') {
            if (inHeader)
                ReadCommentLine(line);
            continue;
        }
        // The revision must come from the file: one preset for a save says nothing
        // about how this file's data is laid out.
        if (inHeader && !(mapRevRead_ && mapRevCheck_ && mapRevCheck_(mapRev_)))
            return kMapRev;
        inHeader = false;
        if (const int code = ParseDataLine(line))
            return code;
    }
    if (in.bad())
        return kFileAccess;
    return in.eof() ? kOk : kFormat; // stopped at a line without an end in sight
}

// Only the map-revision line counts, not a comment that happens to contain its tag.
void cmcQcfFile::ReadCommentLine(std::string_view line)
{
    if (line.starts_with(kMapRevTag)) {
        mapRev_ = LeadingDecimal(line.substr(kMapRevTag.size()));
        mapRevRead_ = true;
    }
}

int cmcQcfFile::ParseDataLine(std::string_view line)
{
    if (line.size() < kMinDataLine || line.size() > kMaxDataLine || !std::ranges::all_of(line, IsHexDigit))
        return kFormat;
    const uint32_t address = HexValue(line.substr(0, 4));
    const uint32_t count = HexValue(line.substr(4, 2));
    if (count * 2 != line.size() - 6)
        return kFormat;
    // The file is untrusted: check the whole run before touching a byte.
    if (!Image().IsValidBlock(address, count))
        return kData;
    for (uint32_t i = 0; i < count; ++i) {
        Image().SetByte(address + i, static_cast<uint8_t>(HexValue(line.substr(6 + 2 * i, 2))));
        readMap_[address + i] = true;
    }
    return kOk;
}

// ---- Coverage

int cmcQcfFile::CheckCoverage(std::span<const CloneRange> ranges)
{
    // A read map of another size describes an image before a resize, not this one.
    if (readMap_.empty() || readMap_.size() != static_cast<size_t>(Image().Size()))
        return kCoverage;
    expectedMap_.assign(readMap_.size(), false);
    ForEachRange(ranges, [&](const CloneRange& range) {
        std::fill(expectedMap_.begin() + range.first, expectedMap_.begin() + range.last + 1, true);
    });
    if (readMap_ == expectedMap_)
        return kOk;
    for (size_t address = 0; address < readMap_.size(); ++address)
        if (readMap_[address] && !expectedMap_[address])
            return kData;
    return kCoverage;
}
