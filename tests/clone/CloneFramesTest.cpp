// The frames the driver composes and the checks it applies to what the radio sends,
// without any line.
#include "clone/CloneFrames.h"
#include "clone/RadioInfo.h"
#include "clone/cmcCloneDrv.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const cmcBuff& b) { return Bytes(b.Data(), b.Data() + b.Length()); }

Bytes Ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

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

TEST(CloneFramesTest, ComposesTheExactBytesOfEveryRequest)
{
    using namespace clone_frames;
    const Bytes e8Head = {0xFE, 0xFE, 0xEE, 0xEF, 0xE8, 0x35, 0x00, 0x00, 0x00};
    const GoldenCase cases[] = {
        {"E0", Request(0xE0, 0x3500, 0), {0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x35, 0x00, 0x00, 0x00, 0xFD}},
        {"E2 sub 1", Request(0xE2, 0x3500, 1), {0xFE, 0xFE, 0xEE, 0xEF, 0xE2, 0x35, 0x00, 0x00, 0x01, 0xFD}},
        {"E3", Request(0xE3, 0x3500, 0), {0xFE, 0xFE, 0xEE, 0xEF, 0xE3, 0x35, 0x00, 0x00, 0x00, 0xFD}},
        {"E4 address 0, data 01", Data(0, Bytes{0x01}),
         Concat({{0xFE, 0xFE, 0xEE, 0xEF, 0xE4}, Ascii("00000101FE"), {0xFD}})},
        {"E5 with count 3274", End(true, 3274), Concat({{0xFE, 0xFE, 0xEE, 0xEF, 0xE5}, Ascii("Qarn Inc.CA"), {0xFD}})},
        {"E5 without count", End(false, 3274), Concat({{0xFE, 0xFE, 0xEE, 0xEF, 0xE5}, Ascii("Qarn Inc."), {0xFD}})},
        // The digits are ASCII bytes after the hex text: "56" must not become the byte 0x56.
        {"E8 82", SetClock(0x3500, 0, ClockAt(2025, 3, 7, 12, 34, 56)),
         Concat({e8Head, {0x82}, Ascii("563412070325"), {0xFD}})},
        {"E8 80", ClonePassword(0x3500, 0, "abc"), Concat({e8Head, {0x80}, Ascii("616263FFFFFFFFFFFFFF"), {0xFD}})},
        {"E8 80 long password", ClonePassword(0x3500, 0, "0123456789XYZ"),
         Concat({e8Head, {0x80}, Ascii("30313233343536373839"), {0xFD}})},
        {"E8 84", Initialise(0x3500, 0), Concat({e8Head, {0x84, 0xFD}})},
    };
    for (const GoldenCase& c : cases)
        EXPECT_EQ(ToBytes(c.frame), c.expected) << c.name;
}

struct DataFrameCase {
    const char* text;
    int expected;
};

class ParseDataFrameTest : public testing::TestWithParam<DataFrameCase> {};

TEST_P(ParseDataFrameTest, ChecksTheTextBeforeStoringAnything)
{
    constexpr int kImageSize = 0x20;
    dst_CDrv_Result result;
    result.image.Resize(kImageSize);
    const std::string text = GetParam().text;
    EXPECT_EQ(cmcCloneDrv::ParseDataFrame(Ascii(text), kImageSize, result), GetParam().expected) << text;
    if (GetParam().expected != CDERR_Ok) {
        EXPECT_EQ(result.receivedMap.Length(), 0);
        EXPECT_TRUE(std::ranges::all_of(result.image.Bytes(), [](uint8_t b) { return b == 0; }));
    }
}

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
    ASSERT_EQ(cmcCloneDrv::ParseDataFrame(Ascii("001003AABBCCBC"), 0x20, result), CDERR_Ok);
    EXPECT_EQ(result.image.GetByte(0x10), 0xAA);
    EXPECT_EQ(result.image.GetByte(0x12), 0xCC);
    EXPECT_EQ(result.receivedMap.Length(), (0x13 + 7) / 8);
    for (int a = 0; a < 0x20; ++a)
        EXPECT_EQ(result.WasReceived(a), a >= 0x10 && a <= 0x12) << a;
}

TEST(CloneFramesTest, TheDriversImageSizeBoundsTheAddressesEvenInABiggerImage)
{
    dst_CDrv_Result result;
    result.image.Resize(0x40);
    EXPECT_EQ(cmcCloneDrv::ParseDataFrame(Ascii("001E03AABBCCAE"), 0x20, result), CDERR_OutOfRange);
}

struct IdentifyCase {
    const char* name;
    Bytes frame;
    int expected;
};

TEST(CloneFramesTest, IdentifyAnswerChecks)
{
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
        EXPECT_EQ(cmcCloneDrv::ParseIdentifyAnswer(c.frame, result), c.expected) << c.name;
    }
    dst_CDrv_Result result;
    ASSERT_EQ(cmcCloneDrv::ParseIdentifyAnswer(cases[0].frame, result), CDERR_Ok);
    EXPECT_EQ(result.model, 0x3500);
    EXPECT_EQ(result.subCode, 1);
    EXPECT_EQ(ToBytes(result.data), (Bytes{0x36, 0x00, 0x02}));
}

struct EndCase {
    const char* payload;
    bool withCount;
    int expected;
};

TEST(CloneFramesTest, EndFramePayloadChecks)
{
    const EndCase cases[] = {
        {"Qarn Inc.CA", true, CDERR_Ok},        {"Qarn Inc.CB", true, CDERR_EndCount},
        {"Qarn Inc.ca", true, CDERR_EndCount},  {"Qarn Inc.", true, CDERR_BadFrame},
        {"Qarn Inc!CA", true, CDERR_BadFrame},  {"Qarn Inc.", false, CDERR_Ok},
        {"Qarn Inc.CA", false, CDERR_BadFrame},
    };
    for (const EndCase& c : cases)
        EXPECT_EQ(cmcCloneDrv::CheckEndPayload(Ascii(c.payload), c.withCount, 3274), c.expected) << c.payload;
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
        result.receivedMap.AssignBytes(c.map.data(), static_cast<int>(c.map.size()));
        EXPECT_EQ(cmcCloneDrv::CheckRangeCoverage(result, ranges, 32), c.expected) << c.name;
    }
}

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

    EXPECT_FALSE(radio_info::Decode(std::span(block).first(53)));
    block[radio_info::kLengthOffset] = 53;
    EXPECT_FALSE(radio_info::Decode(block));
}

} // namespace
