// The option and row-flag bytes of the tables, and the option line of the CSV files.
#include "image/TableFlags.h"
#include "image/cmcEeprom.h"
#include "tests/support/BlankImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

// One list table: count is the option bytes a CSV line must carry at the least, and lastField is
// the most fields a line may have and still be accepted.
struct ListTable {
    int table;
    int count; // option bytes on the CSV line
    int lastField;
};

// Table 45 carries one option byte, yet it takes lines of up to ten fields.
const ListTable kListTables[] = {{35, 4, 5}, {36, 7, 9},  {37, 7, 10}, {38, 1, 2}, {39, 4, 5}, {40, 3, 4},
                                 {41, 1, 2}, {42, 4, 5},  {43, 4, 5},  {44, 1, 2}, {45, 1, 10}};

// Builds "-" followed by fields copies of value. For example, Line(3) gives "-,5A,5A,5A".
std::string Line(int fields, const std::string& value = "5A")
{
    std::string line = "-";
    for (int i = 1; i <= fields; ++i)
        line += "," + value;
    return line;
}

class TableFlags : public testing::Test {
protected:
    cmcEeprom image = testing_support::MakeBlankImage(0);
};

} // namespace

TEST_F(TableFlags, OptionBytesLieAtTheirDocumentedAddresses)
{
    // Each case gives a table, an index and its address, or nullopt where the byte has no address.
    // Index 4 of table 35 is one past its four bytes. Table 45 at indexes 0 and 5 shares 0xCF11
    // with table 37 index 7. Tables 46 and 71 share 0xD1E0.
    const struct {
        int table, index;
        std::optional<int> address;
    } cases[] = {
        {35, 0, 0xCB17}, {35, 3, 0xCB1A}, {35, 4, std::nullopt}, {35, -1, std::nullopt}, {36, 6, 0xCD15},
        {37, 7, 0xCF11}, {45, 0, 0xCF11}, {45, 5, 0xCF11},       {38, 0, 0xCF1C},       {41, 0, 0xD170},
        {44, 0, 0xD1D5}, {46, 0, 0xD1E0}, {71, 0, 0xD1E0},       {46, 1, std::nullopt}, {34, 0, std::nullopt},
        {72, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableFlagAddress(c.table, c.index), c.address) << c.table << "/" << c.index;
}

TEST_F(TableFlags, RowFlagsLieAtTheirDocumentedAddresses)
{
    // Row flags take one byte per row: table 35 row 0 is at 51995, and row 499 is at 51995 + 499 =
    // 52494. Row 500 and tables 45, 46 and 34 have no address.
    const struct {
        int table, row;
        std::optional<int> address;
    } cases[] = {
        {35, 0, 51995}, {35, 499, 52494}, {35, 500, std::nullopt}, {35, -1, std::nullopt}, {37, 9, 53019},
        {41, 99, 53716}, {43, 499, 53615}, {52, 0, 53772},         {53, 0, 53904},         {71, 1, 53970},
        {71, 2, std::nullopt}, {45, 0, std::nullopt}, {46, 0, std::nullopt}, {34, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowFlagAddress(c.table, c.row), c.address) << c.table << "/" << c.row;
}

TEST_F(TableFlags, BytesWithoutAnAddressReadZeroAndWriteNothing)
{
    // Filling with a nonzero byte shows two things: the refused writes leave the fill alone, and
    // reads without an address give 0 rather than the fill.
    image.Fill(0x08);
    const cmcEeprom before = image;
    SetTableFlag(image, 46, 1, 0x55);
    SetRowFlag(image, 35, 500, 0x55);
    SetRowFlag(image, 45, 0, 0x55);
    EXPECT_TRUE(image.Equals(before));
    EXPECT_EQ(GetTableFlag(image, 46, 1), 0);
    EXPECT_EQ(GetRowFlag(image, 35, 500), 0);

    // Table 45 and table 37 index 7 share one byte, so a write through one reads back through the
    // other.
    SetTableFlag(image, 45, 3, 0x42);
    EXPECT_EQ(GetTableFlag(image, 37, 7), 0x42);
    SetRowFlag(image, 36, 499, 0x0C);
    // Table 36's flag for row 499 sits at 52502 + 499.
    EXPECT_EQ(image.GetByte(52502 + 499), 0x0C);
}

TEST_F(TableFlags, TheOptionLineRoundTripsForEveryListTable)
{
    for (const ListTable& t : kListTables) {
        SCOPED_TRACE(t.table);
        std::string expected = "-";
        for (int index = 0; index < t.count; ++index) {
            // Gives a distinct value per table and index, cut to a byte. Table 36 index 6 is 0xA0
            // + 1 + 96 = 0x101, which is stored as 0x01.
            const auto value = static_cast<uint8_t>(0xA0 + t.table - 35 + 16 * index);
            SetTableFlag(image, t.table, index, value);
            char field[8];
            std::snprintf(field, sizeof field, ",%02X", value);
            expected += field;
        }
        // The line is "-" followed by each option byte as two upper-case hex digits. Parsing it
        // into a blank image must give the same line back.
        const auto line = FormatTableFlagsCsv(image, t.table);
        ASSERT_TRUE(line);
        EXPECT_EQ(*line, expected);
        cmcEeprom other = testing_support::MakeBlankImage(0);
        EXPECT_EQ(ParseTableFlagsCsv(other, t.table, *line), 0);
        EXPECT_EQ(FormatTableFlagsCsv(other, t.table), line);
    }
}

TEST_F(TableFlags, AnOptionLineWithTooFewOrTooManyFieldsIsRefused)
{
    for (const ListTable& t : kListTables) {
        SCOPED_TRACE(t.table);
        const cmcEeprom before = image;
        // 6 is the code of a refused line, and neither refusal may write a byte.
        EXPECT_EQ(ParseTableFlagsCsv(image, t.table, Line(t.count - 1)), 6);
        EXPECT_EQ(ParseTableFlagsCsv(image, t.table, Line(t.lastField + 1)), 6);
        EXPECT_TRUE(image.Equals(before));
        // A line with the most fields allowed is accepted, and its last option byte takes the 5A.
        EXPECT_EQ(ParseTableFlagsCsv(image, t.table, Line(t.lastField)), 0);
        EXPECT_EQ(GetTableFlag(image, t.table, t.count - 1), 0x5A);
    }
}

TEST_F(TableFlags, EveryFieldMustBeHexadecimal)
{
    const cmcEeprom before = image;
    // These are refused: a non-hex digit, an empty field, a space, a sign and a 0x prefix.
    for (const char* line : {"-,01,02,0G,04", "-,01,,03,04", "-,01,02,03, 4", "-,01,02,03,-1", "-,0x1,02,03,04"})
        EXPECT_EQ(ParseTableFlagsCsv(image, 35, line), 6) << line;
    EXPECT_TRUE(image.Equals(before));
    // Lower-case and one-digit fields are accepted and formatted as two upper-case digits. The
    // three-digit 1FF formats as FF.
    EXPECT_EQ(ParseTableFlagsCsv(image, 35, "-,ab,1FF,0,c"), 0);
    EXPECT_EQ(*FormatTableFlagsCsv(image, 35), "-,AB,FF,00,0C");
}

TEST_F(TableFlags, TablesWithoutAnOptionLine)
{
    // These tables have no option line: formatting gives nullopt, and even "-,00" is refused.
    for (int table : {34, 46, 47, 71}) {
        EXPECT_EQ(FormatTableFlagsCsv(image, table), std::nullopt) << table;
        EXPECT_EQ(ParseTableFlagsCsv(image, table, "-,00"), 6) << table;
    }
}
