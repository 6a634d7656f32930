/*
 * Maps category numbers to image addresses through two constant tables: option bytes per table and
 * one flag byte per row. The lookups give nullopt where no byte exists, so getters read 0 and
 * setters write nothing. The CSV option line is formatted and parsed only for the list tables,
 * through their option bytes.
 */
#include "image/TableFlags.h"

#include "foundation/CellIds.h"
#include "image/cmcEeprom.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace {

// Marks a table whose single option byte answers every index.
constexpr int kAnyIndex = -1;

// `first` is the address of the table's index 0.
struct OptionTable {
    int table;
    int first;
    int indexes;   // option bytes of the table, or kAnyIndex: every index reads the one byte
    int csvFields; // option bytes carried by the CSV option line
    int lastField; // highest field number an option line may hold; more is a format error
};

// The network channels share their byte with index 7 of the network list.
constexpr auto kListOptionTables = std::to_array<OptionTable>({
    {CT_ChannelList, 0xCB17, 4, 4, 5},
    {CT_AddressList, 0xCD0F, 7, 7, 9},
    {CT_NetworkList, 0xCF0A, 8, 7, 10},
    {CT_MessageList, 0xCF1C, 1, 1, 2},
    {CT_PhoneLinkList, 0xCF27, 4, 4, 5},
    {CT_ProfileList, 0xCF49, 3, 3, 4},
    {CT_AleNetId, 0xD170, 1, 1, 2},
    {CT_AleSelfIndId, 0xCF60, 4, 4, 5},
    {CT_AleCallIndId, 0xCF78, 4, 4, 5},
    {CT_AleMessage, 0xD1D5, 1, 1, 2},
    {CT_NetworkChannels, 0xCF11, kAnyIndex, 1, 10},
});

// The mode table and every settings table share one byte.
constexpr OptionTable kSettingsOptionTable{CT_Setmode, 0xD1E0, 1, 0, 0};

// `first` is the address of row 0's byte, and `rows` is how many consecutive bytes follow.
struct RowTable {
    int table;
    int first;
    int rows;
};

// The lists, then the settings categories; the network channels, the mode table and the
// gap after the emergency settings have no row bytes.
constexpr auto kRowTables = std::to_array<RowTable>({
    {CT_ChannelList, 0xCB1B, 500},
    {CT_AddressList, 0xCD16, 500},
    {CT_NetworkList, 0xCF12, 10},
    {CT_MessageList, 0xCF1D, 10},
    {CT_PhoneLinkList, 0xCF2B, 30},
    {CT_ProfileList, 0xCF4C, 20},
    {CT_AleNetId, 0xD171, 100},
    {CT_AleSelfIndId, 0xCF64, 20},
    {CT_AleCallIndId, 0xCF7C, 500},
    {CT_AleMessage, 0xD1D6, 10},
    {CT_Set_Ale, 0xD1E1, 9},
    {CT_Set_Beep, 0xD1EA, 3},
    {CT_Set_Call, 0xD1ED, 8},
    {CT_Set_Comment, 0xD1F5, 3},
    {CT_Set_Config, 0xD1F8, 20},
    {CT_Set_Emergency, 0xD20C, 1},
    {CT_Set_Key, 0xD290, 3},
    {CT_Set_LSB, 0xD293, 4},
    {CT_Set_USB, 0xD297, 4},
    {CT_Set_CW, 0xD29B, 3},
    {CT_Set_AM, 0xD29E, 4},
    {CT_Set_RTTY, 0xD2A2, 4},
    {CT_Set_LSBD1, 0xD2A6, 4},
    {CT_Set_USBD1, 0xD2AA, 4},
    {CT_Set_LSBD2, 0xD2AE, 4},
    {CT_Set_USBD2, 0xD2B2, 4},
    {CT_Set_LSBD3, 0xD2B6, 4},
    {CT_Set_USBD3, 0xD2BA, 4},
    {CT_Set_Password, 0xD2BE, 5},
    {CT_Set_PinCode, 0xD2C3, 1},
    {CT_Set_Scan, 0xD2C4, 3},
    {CT_Set_Screen, 0xD2C7, 5},
    {CT_Set_Selcall, 0xD2CC, 1},
    {CT_Set_SerialPort, 0xD2CD, 4},
    {CT_Set_Time, 0xD2D1, 2},
});

// Only the list tables carry a CSV option line; the settings byte is deliberately not found here.
const OptionTable* FindListOptionTable(int table)
{
    const auto it = std::ranges::find(kListOptionTables, table, &OptionTable::table);
    return it == kListOptionTables.end() ? nullptr : &*it;
}

// Any table number from CT_Setmode to CT_Set_Time, the mode table included, maps to the one shared
// settings byte.
const OptionTable* FindOptionTable(int table)
{
    if (table >= CT_Setmode && table <= CT_Set_Time)
        return &kSettingsOptionTable;
    return FindListOptionTable(table);
}

// The whole field must be hex: "1G" fails because parsing stops before the G, and an empty field
// fails as well.
std::optional<uint8_t> ParseHexByte(std::string_view field)
{
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, 16);
    if (field.empty() || error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return static_cast<uint8_t>(value);
}

// "-,0A,FF" gives {"-", "0A", "FF"}. A trailing comma adds an empty last field, and a line without
// commas is one field, since npos minus start takes the rest.
std::vector<std::string_view> SplitAtCommas(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

} // namespace

// CT_AddressList index 3 gives 0xCD0F+3 = 0xCD12, and index 7 gives nullopt; CT_NetworkChannels
// gives 0xCF11 for any index.
std::optional<int> TableFlagAddress(int table, int index)
{
    const OptionTable* options = FindOptionTable(table);
    if (!options)
        return std::nullopt;
    if (options->indexes == kAnyIndex)
        return options->first;
    if (index < 0 || index >= options->indexes)
        return std::nullopt;
    return options->first + index;
}

// CT_NetworkList row 9 gives 0xCF12+9 = 0xCF1B; row 10 or a negative row gives nullopt.
std::optional<int> RowFlagAddress(int table, int row)
{
    const auto it = std::ranges::find(kRowTables, table, &RowTable::table);
    if (it == kRowTables.end() || row < 0 || row >= it->rows)
        return std::nullopt;
    return it->first + row;
}

uint8_t GetTableFlag(const cmcEeprom& image, int table, int index)
{
    const auto address = TableFlagAddress(table, index);
    return address ? image.GetByte(*address) : 0;
}

void SetTableFlag(cmcEeprom& image, int table, int index, uint8_t value)
{
    if (const auto address = TableFlagAddress(table, index))
        image.SetByte(*address, value);
}

uint8_t GetRowFlag(const cmcEeprom& image, int table, int row)
{
    const auto address = RowFlagAddress(table, row);
    return address ? image.GetByte(*address) : 0;
}

void SetRowFlag(cmcEeprom& image, int table, int row, uint8_t value)
{
    if (const auto address = RowFlagAddress(table, row))
        image.SetByte(*address, value);
}

// The line holds csvFields bytes, not every index. The network list writes indexes 0..6 and leaves
// index 7, the byte the network channels' own line carries.
std::optional<std::string> FormatTableFlagsCsv(const cmcEeprom& image, int table)
{
    const OptionTable* options = FindListOptionTable(table);
    if (!options)
        return std::nullopt;
    // A message-list option byte of 0x08 gives "-,08".
    std::string line = "-";
    for (int index = 0; index < options->csvFields; ++index) {
        char field[8];
        std::snprintf(field, sizeof field, ",%02X", GetTableFlag(image, table, index));
        line += field;
    }
    return line;
}

int ParseTableFlagsCsv(cmcEeprom& image, int table, std::string_view line)
{
    const OptionTable* options = FindListOptionTable(table);
    if (!options)
        return kTableFlagsFormatError;
    const auto fields = SplitAtCommas(line);
    // lastField counts the fields after the leading one, which is never checked. The network list
    // accepts 7 to 10 of them, so "-,01,02" fails; surplus fields are allowed up to lastField but
    // not read.
    const int lastField = static_cast<int>(fields.size()) - 1;
    if (lastField < options->csvFields || lastField > options->lastField)
        return kTableFlagsFormatError;
    // Every field is parsed before anything is stored, so a bad field leaves the image unchanged.
    std::vector<uint8_t> values;
    for (int field = 1; field <= options->csvFields; ++field) {
        const auto value = ParseHexByte(fields[static_cast<size_t>(field)]);
        if (!value)
            return kTableFlagsFormatError;
        values.push_back(*value);
    }
    for (int index = 0; index < options->csvFields; ++index)
        SetTableFlag(image, table, index, values[static_cast<size_t>(index)]);
    return 0;
}
