#include "image/TableFlags.h"

#include "foundation/CellIds.h"
#include "image/cmcEeprom.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace {

constexpr int kAnyIndex = -1;

struct OptionTable {
    int table;
    int first;
    int indexes;   // option bytes of the table, or kAnyIndex: every index reads the one byte
    int csvFields; // option bytes carried by the CSV option line
    int lastField; // highest field number an option line may hold; more is a format error
};

// Table 45 shares its byte with index 7 of table 37.
constexpr std::array<OptionTable, 11> kListOptionTables{{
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
}};

// The mode table and every settings table share one byte.
constexpr OptionTable kSettingsOptionTable{CT_Setmode, 0xD1E0, 1, 0, 0};

struct RowTable {
    int table;
    int first;
    int rows;
};

// Tables 35-44 are the lists, 47-71 the settings categories; 45, 46 and the gap after
// table 52 have no row bytes.
constexpr std::array<RowTable, 35> kRowTables{{
    {35, 51995, 500}, {36, 52502, 500}, {37, 53010, 10}, {38, 53021, 10}, {39, 53035, 30},
    {40, 53068, 20},  {41, 53617, 100}, {42, 53092, 20}, {43, 53116, 500}, {44, 53718, 10},
    {47, 53729, 9},   {48, 53738, 3},   {49, 53741, 8},  {50, 53749, 3},   {51, 53752, 20},
    {52, 53772, 1},   {53, 53904, 3},   {54, 53907, 4},  {55, 53911, 4},   {56, 53915, 3},
    {57, 53918, 4},   {58, 53922, 4},   {59, 53926, 4},  {60, 53930, 4},   {61, 53934, 4},
    {62, 53938, 4},   {63, 53942, 4},   {64, 53946, 4},  {65, 53950, 5},   {66, 53955, 1},
    {67, 53956, 3},   {68, 53959, 5},   {69, 53964, 1},  {70, 53965, 4},   {71, 53969, 2},
}};

const OptionTable* FindListOptionTable(int table)
{
    const auto it = std::ranges::find(kListOptionTables, table, &OptionTable::table);
    return it == kListOptionTables.end() ? nullptr : &*it;
}

const OptionTable* FindOptionTable(int table)
{
    if (table >= CT_Setmode && table <= CT_Set_Time)
        return &kSettingsOptionTable;
    return FindListOptionTable(table);
}

std::optional<uint8_t> ParseHexByte(std::string_view field)
{
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, 16);
    if (field.empty() || error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return static_cast<uint8_t>(value);
}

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

std::optional<std::string> FormatTableFlagsCsv(const cmcEeprom& image, int table)
{
    const OptionTable* options = FindListOptionTable(table);
    if (!options)
        return std::nullopt;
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
    const int lastField = static_cast<int>(fields.size()) - 1;
    if (lastField < options->csvFields || lastField > options->lastField)
        return kTableFlagsFormatError;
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
