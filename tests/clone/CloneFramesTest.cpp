// The frames the driver composes and the checks it applies to what the radio sends,
// without any line.
#include "clone/CloneFrames.h"
#include "clone/CloneCodes.h"
#include "image/RadioInfo.h"
#include "tests/support/Bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Answers read in failure messages as their bytes.
static void PrintTo(const AdjustAnswer& answer, std::ostream* os)
{
    *os << "{";
    // Only the first `length` bytes are printed, so an unused second byte never shows. int{} keeps
    // a uint8_t from printing as a character, and std::dec clears the sticky hex flag before the
    // stream is used again.
    for (int i = 0; i < answer.length; ++i)
        *os << (i > 0 ? " " : "") << std::hex << int{answer.bytes[static_cast<size_t>(i)]} << std::dec;
    *os << "}";
}

namespace {

using namespace clone_frames;
using testing_support::Ascii;
using testing_support::Bytes;
using testing_support::BytesOf;
using testing_support::Hex;
using testing_support::operator+;

// Fills a std::tm the way the C library counts its fields: the year from 1900 and the month from
// zero, so 2025-03-07 gives tm_year 125 and tm_mon 2. Every field not set here stays zero.
std::tm ClockAt(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

struct GoldenCase {
    const char* name;
    cmcBuff frame;
    Bytes expected;
};

// Every request starts FE FE EE EF and its command byte and ends FD. A Request puts the model high
// byte first (0x3500 as 35 00), a zero byte, then the sub code, so sub code 1 ends in 01 FD. The
// data text "00000101FE" is address 0000, count 01, byte 01 and a checksum that brings the byte
// sum to zero modulo 256: 00+00+01+01 = 02, and 02 + FE = 0x100.
TEST(CloneFramesTest, ComposesTheExactBytesOfEveryRequest)
{
    // The E8 commands share this head (model 35 00, sub code 0) and add their code byte after it.
    // The clock goes seconds first down to a two-digit year (56 34 12 07 03 25). The password is
    // the hex of its first ten characters padded with FF, so "abc" gives 61 62 63 and seven FF,
    // and the thirteen-character password loses "XYZ".
    const Bytes e8Head = {0xFE, 0xFE, 0xEE, 0xEF, 0xE8, 0x35, 0x00, 0x00, 0x00};
    // The end frame's count is the low byte of the number as two upper-case hex digits: 3274 is
    // 0x0CCA, so "CA" follows the maker name. Without a count, only the name is sent.
    const GoldenCase cases[] = {
        {"E0", Request(0xE0, 0x3500, 0), {0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x35, 0x00, 0x00, 0x00, 0xFD}},
        {"E2 sub 1", Request(0xE2, 0x3500, 1), {0xFE, 0xFE, 0xEE, 0xEF, 0xE2, 0x35, 0x00, 0x00, 0x01, 0xFD}},
        {"E3", Request(0xE3, 0x3500, 0), {0xFE, 0xFE, 0xEE, 0xEF, 0xE3, 0x35, 0x00, 0x00, 0x00, 0xFD}},
        {"E4 address 0, data 01", Data(0, Bytes{0x01}),
         Hex("FE FE EE EF E4") + Ascii("00000101FE") + Hex("FD")},
        {"E5 with count 3274", End(true, 3274), Hex("FE FE EE EF E5") + Ascii("Qarn Inc.CA") + Hex("FD")},
        {"E5 without count", End(false, 3274), Hex("FE FE EE EF E5") + Ascii("Qarn Inc.") + Hex("FD")},
        // The digits are ASCII bytes after the hex text: "56" must not become the byte 0x56.
        {"E8 82", SetClock(0x3500, 0, ClockAt(2025, 3, 7, 12, 34, 56)),
         e8Head + Hex("82") + Ascii("563412070325") + Hex("FD")},
        {"E8 80", ClonePassword(0x3500, 0, "abc"), e8Head + Hex("80") + Ascii("616263FFFFFFFFFFFFFF") + Hex("FD")},
        {"E8 80 long password", ClonePassword(0x3500, 0, "0123456789XYZ"),
         e8Head + Hex("80") + Ascii("30313233343536373839") + Hex("FD")},
        {"E8 84", Initialise(0x3500, 0), e8Head + Hex("84 FD")},
    };
    for (const GoldenCase& c : cases)
        EXPECT_EQ(BytesOf(c.frame), c.expected) << c.name;
}

struct DataFrameCase {
    const char* text;
    int expected;
};

class ParseDataFrameTest : public testing::TestWithParam<DataFrameCase> {};

// After a rejected frame, no address is marked and every image byte is still zero, which shows all
// the checks come before the first store.
TEST_P(ParseDataFrameTest, ChecksTheTextBeforeStoringAnything)
{
    // A 32-byte image takes addresses 0x00 to 0x1F, so a frame with three data bytes can start at
    // 0x1D at the latest.
    constexpr int kImageSize = 0x20;
    dst_CDrv_Result result;
    result.image.Resize(kImageSize);
    const std::string text = GetParam().text;
    EXPECT_EQ(ParseDataFrame(Ascii(text), kImageSize, result), GetParam().expected) << text;
    if (GetParam().expected != CDERR_Ok) {
        EXPECT_EQ(result.receivedMap.Length(), 0);
        EXPECT_TRUE(std::ranges::all_of(result.image.Bytes(), [](uint8_t b) { return b == 0; }));
    }
}

// The good rows follow the sum-to-zero rule: 10+03+AA+BB+CC = 0x244, whose low byte 44 needs BC to
// reach 0x100. Each rejected row breaks one rule: lower-case digits, one digit too many, a count
// of 4 over three data bytes, a checksum one too high, a G, a frame with no data, and 0x1E plus
// three bytes reaching 0x20, past the image.
INSTANTIATE_TEST_SUITE_P(Rows, ParseDataFrameTest,
                         testing::Values(DataFrameCase{"00000101FE", CDERR_Ok},
                                         DataFrameCase{"001003AABBCCBC", CDERR_Ok}, // odd data count
                                         DataFrameCase{"001D03AABBCCAF", CDERR_Ok}, // ends at the last byte
                                         DataFrameCase{"001003aabbccBC", CDERR_BadFrame},
                                         DataFrameCase{"001003AABBCCBC0", CDERR_BadFrame},
                                         DataFrameCase{"001004AABBCCBB", CDERR_BadFrame}, // count byte
                                         DataFrameCase{"001003AABBCCBD", CDERR_BadFrame}, // checksum + 1
                                         DataFrameCase{"001003AABBCCG0", CDERR_BadFrame},
                                         DataFrameCase{"000000", CDERR_BadFrame},
                                         DataFrameCase{"001E03AABBCCAE", CDERR_OutOfRange}));

TEST(CloneFramesTest, ADataFrameStoresItsBytesAndMarksTheirAddresses)
{
    dst_CDrv_Result result;
    result.image.Resize(0x20);
    ASSERT_EQ(ParseDataFrame(Ascii("001003AABBCCBC"), 0x20, result), CDERR_Ok);
    EXPECT_EQ(result.image.GetByte(0x10), 0xAA);
    EXPECT_EQ(result.image.GetByte(0x12), 0xCC);
    // The map holds one bit per address and is only as long as the highest marked address needs:
    // address 0x12 is bit 18, so 19 bits round up to 3 bytes.
    EXPECT_EQ(result.receivedMap.Length(), (0x13 + 7) / 8);
    for (int a = 0; a < 0x20; ++a)
        EXPECT_EQ(result.WasReceived(a), a >= 0x10 && a <= 0x12) << a;
}

// The size argument bounds the frame, not the image's own length: 0x1E plus three bytes passes
// 0x20 and fails, although the image has 0x40 bytes.
TEST(CloneFramesTest, TheDriversImageSizeBoundsTheAddressesEvenInABiggerImage)
{
    dst_CDrv_Result result;
    result.image.Resize(0x40);
    EXPECT_EQ(ParseDataFrame(Ascii("001E03AABBCCAE"), 0x20, result), CDERR_OutOfRange);
}

struct IdentifyCase {
    const char* name;
    Bytes frame;
    int expected;
};

TEST(CloneFramesTest, IdentifyAnswerChecks)
{
    // An identify answer as parsed here has one FE, the radio's address order EF EE, E1, the model
    // word, one more byte and the sub code. Every nibble of the model and the sub code must be a
    // decimal digit, so 3A and A1 fail, and fewer than these eight bytes fail too.
    const IdentifyCase cases[] = {
        {"good", {0xFE, 0xEF, 0xEE, 0xE1, 0x35, 0x00, 0x00, 0x01, 0x36, 0x00, 0x02}, CDERR_Ok},
        {"nibble above 9", {0xFE, 0xEF, 0xEE, 0xE1, 0x3A, 0x00, 0x00, 0x01}, CDERR_BadFrame},
        {"sub code nibble above 9", {0xFE, 0xEF, 0xEE, 0xE1, 0x35, 0x00, 0x00, 0xA1}, CDERR_BadFrame},
        {"seven bytes", {0xFE, 0xEF, 0xEE, 0xE1, 0x35, 0x00, 0x00}, CDERR_BadFrame},
        {"swapped addresses", {0xFE, 0xEE, 0xEF, 0xE1, 0x35, 0x00, 0x00, 0x01}, CDERR_BadFrame},
        {"another command", {0xFE, 0xEF, 0xEE, 0xE6, 0x35, 0x00, 0x00, 0x01}, CDERR_BadFrame},
    };
    for (const IdentifyCase& c : cases) {
        dst_CDrv_Result result;
        EXPECT_EQ(ParseIdentifyAnswer(c.frame, result), c.expected) << c.name;
    }
    // Everything after the eighth byte is kept whole as the answer's data, here 36 00 02.
    dst_CDrv_Result result;
    ASSERT_EQ(ParseIdentifyAnswer(cases[0].frame, result), CDERR_Ok);
    EXPECT_EQ(result.model, 0x3500);
    EXPECT_EQ(result.subCode, 1);
    EXPECT_EQ(BytesOf(result.data), (Bytes{0x36, 0x00, 0x02}));
}

struct EndCase {
    const char* payload;
    bool withCount;
    int expected;
};

TEST(CloneFramesTest, EndFramePayloadChecks)
{
    // The payload is the maker name, then two hex digits only when a count is expected. A count
    // that differs, even only by being lower case, gives EndCount. A damaged name, a missing count
    // or an unexpected count makes the whole frame bad.
    const EndCase cases[] = {
        {"Qarn Inc.CA", true, CDERR_Ok},        {"Qarn Inc.CB", true, CDERR_EndCount},
        {"Qarn Inc.ca", true, CDERR_EndCount},  {"Qarn Inc.", true, CDERR_BadFrame},
        {"Qarn Inc!CA", true, CDERR_BadFrame},  {"Qarn Inc.", false, CDERR_Ok},
        {"Qarn Inc.CA", false, CDERR_BadFrame},
    };
    for (const EndCase& c : cases)
        EXPECT_EQ(CheckEndPayload(Ascii(c.payload), c.withCount, 3274), c.expected) << c.payload;
}

struct CoverageCase {
    const char* name;
    Bytes map;
    int expected;
};

TEST(CloneFramesTest, RangeCoverage)
{
    // Image of 32 bytes, wanted 0x00-0x0F and 0x18-0x19.
    const std::vector<CloneRange> ranges = {{0x00, 0x0F}, {0x18, 0x19}, {1, 0}, {0x1C, 0x1C}};
    // The map is read low bit first. 0xF7 in byte 0 lacks bit 3, and address 3 is wanted, so the
    // result is Missing. 0x01 in byte 2 marks 0x10 and 0x07 in byte 3 marks 0x1A, both unwanted,
    // and OutOfRange wins over Missing. By these results, {1, 0} and the range after it ask for no
    // byte. A short map counts its absent bits as not received, while a fifth map byte fails as
    // out of range even though it is zero.
    const CoverageCase cases[] = {
        {"identical", {0xFF, 0xFF, 0x00, 0x03}, CDERR_Ok},
        {"one bit too many", {0xFF, 0xFF, 0x01, 0x03}, CDERR_OutOfRange},
        {"a byte missing", {0xF7, 0xFF, 0x00, 0x03}, CDERR_Missing},
        {"missing and outside", {0xF7, 0xFF, 0x00, 0x07}, CDERR_OutOfRange},
        {"shorter map", {0xFF, 0xFF}, CDERR_Missing},
        {"longer map", {0xFF, 0xFF, 0x00, 0x03, 0x00}, CDERR_OutOfRange},
    };
    for (const CoverageCase& c : cases) {
        dst_CDrv_Result result;
        // The map is set directly, so only the coverage check runs, with no frame parsed.
        result.receivedMap.AssignBytes(c.map.data(), static_cast<int>(c.map.size()));
        EXPECT_EQ(CheckRangeCoverage(result, ranges, 32), c.expected) << c.name;
    }
}

// The one-frame answers that end a write, a clock request and a password request.
struct FinalAnswerCase {
    const char* name;
    Bytes frame;
    int writeEnd;
    int clock;
    int password;
};

// Each frame goes through all three checks. The write-end check accepts only FE EF EE E6 00 and
// calls anything else a failed write end. The clock and password checks call any frame not theirs
// bad, compare the model with 0x3500, and need 83, or 81 with two ASCII status digits ("00"
// accepts, "01" refuses), after the sub code.
TEST(CloneFramesTest, FinalAnswerChecks)
{
    const FinalAnswerCase cases[] = {
        {"write end accepted", Hex("FE EF EE E6 00"), CDERR_Ok, CDERR_BadFrame, CDERR_BadFrame},
        {"write end refused", Hex("FE EF EE E6 01"), CDERR_WriteEnd, CDERR_BadFrame, CDERR_BadFrame},
        {"write end with more", Hex("FE EF EE E6 00 00"), CDERR_WriteEnd, CDERR_BadFrame, CDERR_BadFrame},
        {"write end from the computer", Hex("FE EE EF E6 00"), CDERR_WriteEnd, CDERR_BadFrame, CDERR_BadFrame},
        {"clock set", Hex("FE EF EE E8 35 00 00 01 83"), CDERR_WriteEnd, CDERR_Ok, CDERR_BadFrame},
        {"clock set for another model", Hex("FE EF EE E8 36 00 00 01 83"), CDERR_WriteEnd, CDERR_BadFrame,
         CDERR_BadFrame},
        {"clock answer cut short", Hex("FE EF EE E8 35 00 00 01"), CDERR_WriteEnd, CDERR_BadFrame, CDERR_BadFrame},
        {"password accepted", Hex("FE EF EE E8 35 00 00 01 81") + Ascii("00"), CDERR_WriteEnd, CDERR_BadFrame,
         CDERR_Ok},
        {"password refused", Hex("FE EF EE E8 35 00 00 01 81") + Ascii("01"), CDERR_WriteEnd, CDERR_BadFrame,
         CDERR_Password},
        {"password answer cut short", Hex("FE EF EE E8 35 00 00 01 81") + Ascii("0"), CDERR_WriteEnd, CDERR_BadFrame,
         CDERR_BadFrame},
        {"password answer for another model", Hex("FE EF EE E8 36 00 00 01 81") + Ascii("00"), CDERR_WriteEnd,
         CDERR_BadFrame, CDERR_BadFrame},
    };
    for (const FinalAnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckWriteEndAnswer(c.frame), c.writeEnd);
        EXPECT_EQ(CheckClockAnswer(c.frame, 0x3500), c.clock);
        EXPECT_EQ(CheckPasswordAnswer(c.frame, 0x3500), c.password);
    }
}

// Packs a word high byte first with a length of two, so Answer(0x12AB) is the bytes 12 AB.
AdjustAnswer Answer(uint16_t word) { return {{static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)}, 2}; }

// Answers the radio could send to an adjustment item, as the driver takes them off the
// line (no FD).
TEST(CloneFramesTest, OnlyWholeUpperCaseHexPairsAreAnAdjustAnswer)
{
    // The answer must carry this item code in the byte just before its digits; answers for items
    // 01 and 02 are rejected.
    constexpr uint8_t kStatusCode = 0x03;
    // The digits 31 32 41 42 are the text "12AB" and give the word 0x12AB, while a single pair
    // gives one byte, 0x12, with length 1. The model is matched on its low 16 bits only, so
    // 0x13500 still matches 35 00.
    const struct {
        const char* frame;
        int model;
        std::optional<AdjustAnswer> answer;
    } cases[] = {
        {"FE EF EE E8 35 00 00 00 03 31 32 41 42", 0x3500, Answer(0x12AB)},
        {"FE EF EE E8 35 00 00 00 03 31 32", 0x3500, AdjustAnswer{{0x12, 0}, 1}},
        {"FE EF EE E8 35 00 00 00 03 31 32 41 42 43 44", 0x3500, Answer(0x12AB)}, // at most two bytes
        {"FE EF EE E8 35 00 00 00 03 31 32 41 42 43 47", 0x3500, std::nullopt},    // 'G' in a third pair
        {"FE EF EE E8 35 00 00 00 03 31 32 41", 0x3500, std::nullopt},             // odd digits
        {"FE EF EE E8 35 00 00 00 03 31 32 61 62", 0x3500, std::nullopt},          // lower case
        {"FE EF EE E8 35 00 00 00 03 31", 0x3500, std::nullopt},                   // too short
        {"FE EF EE E8 36 00 00 00 03 31 32", 0x3500, std::nullopt},                // another model
        {"FE EF EE E8 35 00 00 00 03 31 32", 0x13500, AdjustAnswer{{0x12, 0}, 1}}, // the model word only
        {"FE EE EF E8 35 00 00 00 03 31 32", 0x3500, std::nullopt},                // the computer's own frame
        {"FE EF EE E4 35 00 00 00 03 31 32", 0x3500, std::nullopt},                // another command
        {"FE EF EE E8 35 00 00 00 01 31 32", 0x3500, std::nullopt},                // another item's answer
        {"FE EF EE E8 35 00 00 00 02 31 32 41 42", 0x3500, std::nullopt},          // another item's answer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(ParseAdjustAnswer(Hex(c.frame), c.model, kStatusCode), c.answer);
    }
}

// The block is all blanks apart from the fields set here, and its length byte must equal kSize.
// The model byte 0x13 decodes to variant 3, and kStatusStun sets stunned without protected.
TEST(RadioInfoTest, DecodesTheFieldsOfAWellFormedBlockOnly)
{
    Bytes block(radio_info::kSize, ' ');
    block[radio_info::kLengthOffset] = radio_info::kSize;
    block[radio_info::kModelOffset] = 0x13;
    block[radio_info::kMapRevisionOffset] = 2;
    std::ranges::copy(std::string_view("0102"), block.begin() + radio_info::kRevisionOffset);
    std::ranges::copy(std::string_view("0304"), block.begin() + radio_info::kRevisionFrontOffset);
    std::ranges::copy(std::string_view("0506"), block.begin() + radio_info::kRevisionDspOffset);
    std::ranges::copy(std::string_view("Shop radio 7    "), block.begin() + radio_info::kCommentOffset);
    std::ranges::copy(std::string_view("3500010400001234"), block.begin() + radio_info::kSerialOffset);
    block[radio_info::kStatusOffset] = radio_info::kStatusStun;

    const auto fields = radio_info::Decode(block);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->modelVariant, 3);
    EXPECT_EQ(fields->mapRevision, 2);
    EXPECT_EQ(fields->revision, "0102");
    EXPECT_EQ(fields->revisionFront, "0304");
    EXPECT_EQ(fields->revisionDsp, "0506");
    EXPECT_EQ(fields->comment, "Shop radio 7    ");
    EXPECT_EQ(fields->serial, "3500010400001234");
    EXPECT_FALSE(fields->isProtected);
    EXPECT_TRUE(fields->isStunned);

    // Decoding refuses both a block cut to 53 bytes and a full-length block whose length byte
    // claims 53.
    EXPECT_FALSE(radio_info::Decode(std::span(block).first(53)));
    block[radio_info::kLengthOffset] = 53;
    EXPECT_FALSE(radio_info::Decode(block));
}

} // namespace
