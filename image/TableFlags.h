#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class cmcEeprom;

// The per-table option bytes and per-row flag bytes of the image. Tables are category
// numbers; bit 3 (0x08) of either byte marks the table or row locked. Any table, index
// or row without a byte reads 0 and writes nothing.

std::optional<int> TableFlagAddress(int table, int index);
std::optional<int> RowFlagAddress(int table, int row);

uint8_t GetTableFlag(const cmcEeprom& image, int table, int index);
void SetTableFlag(cmcEeprom& image, int table, int index, uint8_t value);
uint8_t GetRowFlag(const cmcEeprom& image, int table, int row);
void SetRowFlag(cmcEeprom& image, int table, int row, uint8_t value);

// The option line of a CSV list file: "-" and ",%02X" per option byte of a list table
// (35 to 45); nullopt for any other table.
std::optional<std::string> FormatTableFlagsCsv(const cmcEeprom& image, int table);

// Takes an option line back: 0 when its bytes were stored, 6 (format error) when the table
// has no option line, a field is missing or not hexadecimal, or there are more surplus
// fields than the table allows. Nothing is stored unless the whole line is good.
int ParseTableFlagsCsv(cmcEeprom& image, int table, std::string_view line);

inline constexpr int kTableFlagsFormatError = 6;
