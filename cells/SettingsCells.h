#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class CellCaseTable;
class cmcEeprom;
class WidestTextFinder;

// The radio's general settings: every CL_SetM_ label binds one field of the image to one
// value editor. One row of the table below describes each label; one case runs them all:
// the cell's rights, then the editor, then the value written back when it changed.

// How the field is kept in the image.
enum class SettingField {
    Byte,       // one unsigned byte
    SignedWord, // 16 bits, low byte first, signed
    Text,       // `size` bytes edited in place
};

// The editor the cell runs on it.
enum class SettingEditor {
    List,        // a selection list (list id 1): the value is the item's value
    Number,      // min..max, Space and Backspace step by 1 and wrap at the ends
    HexNumber,   // min..max as two hexadecimal digits
    TextFF,      // printable text padded with 0xFF
    DigitsShort, // digits in all but the last 6 bytes, which stay 0xFF
};

struct SettingsCell {
    int32_t label;
    int address;
    int size; // bytes of the field
    SettingField field;
    SettingEditor editor;
    int32_t min; // Number and HexNumber
    int32_t max;
    const char* listKey; // List; nullptr for the other editors
    // The value the editor sees is the stored value plus this (the UTC offset's list
    // starts at -24).
    int32_t valueOffset;
    // Where the cell's rights come from: the sheets place the cell in this category at
    // this index, whose row flag locks it.
    int32_t category;
    int32_t row;
};

// Every bound settings label, in label order.
std::span<const SettingsCell> SettingsCellTable();
// The row of a label; nullptr for a label that is not bound.
const SettingsCell* FindSettingsCell(int32_t label);

// The value the row's editor works on: the stored value plus the row's offset (not for text
// fields).
int32_t ReadSettingValue(const cmcEeprom& image, const SettingsCell& setting);

// The smallest and largest value the field can store: a value outside is never written.
int32_t SettingStoredMin(const SettingsCell& setting);
int32_t SettingStoredMax(const SettingsCell& setting);

// Registers one case per row of the table.
void RegisterSettingsCells(CellCaseTable& cases);

// The widest text the cell of a bound label can show; none for another label.
std::optional<std::string> SettingsWidestText(int32_t label, const WidestTextFinder& finder);
