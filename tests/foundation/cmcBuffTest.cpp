/*
 * Unit tests for the hex text helpers and the cmcBuff byte buffer, run under GoogleTest.
 * Table-driven cases feed HexTextToBytes and HexTextToStr, and their results are compared through
 * BytesOf or as optional strings. A round trip over all 256 byte values checks that StrToHexText
 * and both readers agree. The cmcBuff tests cover appending, popping from the front past the
 * 4096-byte compaction point, indexing of unread bytes with fatal errors checked through
 * EXPECT_FATAL, resizing, appending a buffer to itself, and copying.
 */
#include "foundation/HexText.h"
#include "foundation/cmcBuff.h"
#include "tests/support/Bytes.h"
#include "tests/support/FatalCatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::BuffOf;
using testing_support::BytesOf;
using testing_support::PatternByte;

struct HexToBytesCase {
    const char* text;
    std::vector<uint8_t> bytes;
};

// HexTextToBytes skips every non-hex character, so "xyz" yields no bytes and "F-E:0 1" still pairs
// F with E. A lone last digit becomes the high nibble, so "ABC" gives 0xAB, 0xC0.
const HexToBytesCase kHexToBytes[] = {
    {"FE FE ee", {0xFE, 0xFE, 0xEE}},
    {"ABC", {0xAB, 0xC0}},
    {"", {}},
    {"F-E:0 1", {0xFE, 0x01}}, // separators even inside a pair
    {"xyz", {}},
    {"0a0B", {0x0A, 0x0B}},
};

struct HexToStrCase {
    const char* text;
    std::optional<std::string> bytes;
};

// Unlike HexTextToBytes, HexTextToStr returns nullopt on any non-hex character, blanks and signs
// included. A lone last digit is the low nibble here, so "414" gives 0x41, 0x04.
const HexToStrCase kHexToStr[] = {
    {"414", std::string("\x41\x04", 2)},
    {"00ff7E", std::string("\x00\xFF\x7E", 3)},
    {"", std::string()},
    {"4G", std::nullopt},
    {"-1", std::nullopt},
    {" 4", std::nullopt},
    {"41z", std::nullopt}, // the odd last character too
};

} // namespace

TEST(HexText, HexTextToBytesTakesDigitsInPairs)
{
    for (const auto& c : kHexToBytes) {
        // Puts the input text into any failure message, so the failing row of the table can be
        // identified.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BytesOf(HexTextToBytes(c.text)), c.bytes);
    }
}

TEST(HexText, StrToHexTextWritesTwoUpperCaseDigitsPerByte)
{
    EXPECT_EQ(StrToHexText(std::string("\x00\x0A\xFF", 3)), "000AFF");
    EXPECT_EQ(StrToHexText(""), "");
}

TEST(HexText, HexTextToStrReadsPairsAndRefusesNonHex)
{
    for (const auto& c : kHexToStr) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexTextToStr(c.text), c.bytes);
    }
}

TEST(HexText, RoundTripThroughBothDirections)
{
    std::string all;
    // Every byte value from 0 to 255 appears once, zero included, so the round trip covers bytes
    // that a C string could not carry.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string hex = StrToHexText(all);
    EXPECT_EQ(HexTextToStr(hex), all);
    const cmcBuff bytes = HexTextToBytes(hex);
    // Compares through Data and Length because the buffer holds raw bytes that may include zeros.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Length()), all);
}

TEST(cmcBuff, EmptyBufferHasStorageAndAnswersMinusOne)
{
    cmcBuff buff;
    EXPECT_EQ(buff.Length(), 0);
    // Even an empty buffer has a non-null Data pointer, and PopFront returns -1 instead of
    // failing. Both rules still hold after Clear.
    EXPECT_NE(buff.Data(), nullptr);
    EXPECT_EQ(buff.PopFront(), -1);
    buff.AppendChar('x');
    buff.Clear();
    EXPECT_EQ(buff.Length(), 0);
    EXPECT_NE(buff.Data(), nullptr);
}

TEST(cmcBuff, AppendVariantsAddAtTheEnd)
{
    cmcBuff buff;
    buff.AppendChar('A');
    buff.AppendByte(0x1FE); // the low 8 bits only
    // A negative value is also cut to its low 8 bits, so -1 is stored as 0xFF.
    buff.AppendByte(-1);
    buff.AppendFill(0x55, 3);
    // A count of zero adds no bytes.
    buff.AppendFill(0x66, 0);
    const uint8_t raw[] = {1, 2};
    buff.AppendBytes(raw, 2);
    buff.Append(BuffOf({9}));
    EXPECT_EQ(BytesOf(buff), (std::vector<uint8_t>{'A', 0xFE, 0xFF, 0x55, 0x55, 0x55, 1, 2, 9}));
}

TEST(cmcBuff, LongStreamPopsInOrderAcrossCompaction)
{
    constexpr int kCount = 5000; // more than the 4096 consumed bytes that trigger compaction
    cmcBuff buff;
    for (int i = 0; i < kCount; ++i)
        buff.AppendByte(PatternByte(i));
    for (int i = 0; i < kCount; ++i) {
        // ASSERT stops at the first wrong byte, so one fault does not produce thousands of
        // failures.
        ASSERT_EQ(buff.PopFront(), PatternByte(i)) << "byte " << i;
        ASSERT_EQ(buff.Length(), kCount - i - 1);
    }
    EXPECT_EQ(buff.PopFront(), -1);
}

TEST(cmcBuff, InterleavedAppendAndPopKeepTheOrder)
{
    cmcBuff buff;
    int written = 0;
    int read = 0;
    // Each round writes five bytes and reads three, so the buffer grows by two per round. Reads
    // keep passing the compaction threshold while unread bytes remain behind it.
    while (written < 20000) {
        for (int k = 0; k < 5; ++k)
            buff.AppendByte(PatternByte(written++));
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(buff.PopFront(), PatternByte(read++)) << "byte " << read - 1;
    }
    ASSERT_EQ(buff.Length(), written - read);
    while (read < written)
        ASSERT_EQ(buff.PopFront(), PatternByte(read++));
    EXPECT_EQ(buff.PopFront(), -1);
}

TEST(cmcBuff, AtIndexesUnreadBytesAndIsFatalOutside)
{
    cmcBuff buff = BuffOf({10, 20, 30});
    buff.PopFront();
    EXPECT_EQ(buff.At(0), 20);
    // At returns a reference into the unread bytes, so assigning through it changes the content.
    buff.At(1) = 99;
    EXPECT_EQ(BytesOf(buff), (std::vector<uint8_t>{20, 99}));
    EXPECT_FATAL(buff.At(-1), "Out of cmcBuff element !");
    // At(Length()) is one past the last unread byte and is fatal, just as -1 is. The const
    // overload on the next lines checks its range too.
    EXPECT_FATAL(buff.At(buff.Length()), "Out of cmcBuff element !");
    const cmcBuff& constant = buff;
    EXPECT_FATAL(constant.At(2), "Out of cmcBuff element !");
}

TEST(cmcBuff, SetLengthKeepsThePrefixAndTreatsNegativeAsZero)
{
    cmcBuff buff = BuffOf({1, 2, 3, 4});
    buff.SetLength(2);
    EXPECT_EQ(BytesOf(buff), (std::vector<uint8_t>{1, 2}));
    buff.Resize(100000);
    // Growing to 100000 keeps the earlier prefix, which is checked through At(1).
    EXPECT_EQ(buff.Length(), 100000);
    EXPECT_EQ(buff.At(1), 2);
    buff.SetLength(-5);
    EXPECT_EQ(buff.Length(), 0);
}

TEST(cmcBuff, OwnContentCanBeAppendedAndAssigned)
{
    cmcBuff buff = BuffOf({1, 2, 3});
    buff.Append(buff); // the source moves when the storage grows
    EXPECT_EQ(BytesOf(buff), (std::vector<uint8_t>{1, 2, 3, 1, 2, 3}));
    // The source points into the buffer's own storage: offset 2 of {1,2,3,1,2,3} with three bytes
    // gives {3,1,2}.
    buff.AssignBytes(buff.Data() + 2, 3);
    EXPECT_EQ(BytesOf(buff), (std::vector<uint8_t>{3, 1, 2}));
    // Assigning a buffer to itself leaves its content unchanged.
    buff.Assign(buff);
    EXPECT_EQ(BytesOf(buff), (std::vector<uint8_t>{3, 1, 2}));
}

TEST(cmcBuff, CopiesAreIndependent)
{
    cmcBuff original = BuffOf({1, 2, 3});
    // Popping before the copy checks that copies take only the unread bytes, {2, 3}.
    original.PopFront();
    cmcBuff copy(original);
    cmcBuff assigned;
    assigned = original;
    // Writing into the original after both copies shows that neither copy shares its storage.
    original.At(0) = 50;
    EXPECT_EQ(BytesOf(copy), (std::vector<uint8_t>{2, 3}));
    EXPECT_EQ(BytesOf(assigned), (std::vector<uint8_t>{2, 3}));
}

TEST(cmcBuff, CompactKeepsTheUnreadBytes)
{
    cmcBuff buff = BuffOf({1, 2, 3, 4});
    buff.PopFront();
    buff.Compact();
    EXPECT_EQ(BytesOf(buff), (std::vector<uint8_t>{2, 3, 4}));
    buff.PopFront();
    buff.PopFront();
    buff.PopFront();
    // Compacting with nothing unread leaves length 0 and keeps Data non-null.
    buff.Compact();
    EXPECT_EQ(buff.Length(), 0);
    EXPECT_NE(buff.Data(), nullptr);
}
