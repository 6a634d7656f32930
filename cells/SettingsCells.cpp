/*
 * Describes each settings cell as a table row: image address, width, field kind, editor, range or
 * list key, value offset, category and row. It then registers one case for each row. A numeric
 * case reads the stored value plus the offset, runs the matching editor, and writes a changed
 * value back only if it fits the field's width. A text case edits the image bytes in place through
 * a span. SettingsWidestText uses the same rows to find the widest text a cell can show. The table
 * has static storage, so the row references that the registered cases capture stay valid.
 */
#include "cells/SettingsCells.h"

#include "cells/CellCaseTable.h"
#include "cells/CellEditor.h"
#include "cells/CellHost.h"
#include "cells/ListEditors.h"
#include "cells/NumberEditors.h"
#include "cells/TextEditors.h"
#include "cells/WidestText.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/StringUtils.h"
#include "image/ImageFields.h"
#include "image/ModelData.h"
#include "image/ModelIdentity.h"
#include "image/cmcEeprom.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// The only hex row's range, 0x01..0xDF, fits two digits. EditValue and SettingsWidestText both use
// this constant, so the shown width and the measured width agree.
constexpr int kHexDigits = 2;

// A byte list row: one byte, with min and max left at 0 because the list's items give the values,
// and no offset. The fields are in the order label, address, size, field, editor, min, max,
// listKey, valueOffset, category, row.
constexpr SettingsCell List(int32_t label, int address, const char* listKey, int32_t category, int32_t row)
{
    return {label, address, 1, SettingField::Byte, SettingEditor::List, 0, 0, listKey, 0, category, row};
}

// Number rows store one byte. min and max go to the editor and to the widest-text search.
constexpr SettingsCell Number(int32_t label, int address, int32_t min, int32_t max, int32_t category, int32_t row)
{
    return {label, address, 1, SettingField::Byte, SettingEditor::Number, min, max, nullptr, 0, category, row};
}

constexpr SettingsCell Hex(int32_t label, int address, int32_t min, int32_t max, int32_t category, int32_t row)
{
    return {label, address, 1, SettingField::Byte, SettingEditor::HexNumber, min, max, nullptr, 0, category, row};
}

// Text rows hold size raw bytes that are edited in place. Their min, max, list key and offset go
// unused.
constexpr SettingsCell Text(int32_t label, int address, int size, int32_t category, int32_t row)
{
    return {label, address, size, SettingField::Text, SettingEditor::TextFF, 0, 0, nullptr, 0, category, row};
}

// Same byte span as a Text row, but edited by the short digit editor. Its widest text is measured
// over size less kPinTailBytes characters.
constexpr SettingsCell Digits(int32_t label, int address, int size, int32_t category, int32_t row)
{
    return {label, address, size, SettingField::Text, SettingEditor::DigitsShort, 0, 0, nullptr, 0, category, row};
}

// A two-byte signed word; the list shows the stored value plus valueOffset. A stored value of -3
// with an offset of 24 shows item 21.
constexpr SettingsCell WordList(int32_t label, int address, const char* listKey, int32_t valueOffset,
                                int32_t category, int32_t row)
{
    return {label, address, 2, SettingField::SignedWord, SettingEditor::List, 0, 0, listKey, valueOffset, category,
            row};
}

// The byte settings lie at 0xD2FF..0xD362 in label order, the texts at 0x0702..0x078F.
// The row is the index the sheets give the cell in its category: label order inside the
// category. ModelComment's row 3 has no row byte (the category has three), so only the
// table's flag locks it.
constexpr auto kSettings = std::to_array<SettingsCell>({
    List(CL_SetM_AleDecayTime, 0xD2FF, "GI_Sheet_Sel_SetM_DecayTime", CT_Set_Ale, 0),
    Number(CL_SetM_AleBerThreshold, 0xD300, 0, 48, CT_Set_Ale, 1),
    Number(CL_SetM_AleGolayThreshold, 0xD301, 0, 3, CT_Set_Ale, 2),
    Number(CL_SetM_AleErrThreshold, 0xD302, 0, 4, CT_Set_Ale, 3),
    List(CL_SetM_AleSilent, 0xD303, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Ale, 4),
    Number(CL_SetM_AleCallRetry, 0xD304, 0, 10, CT_Set_Ale, 5),
    Number(CL_SetM_AleLqaAverage, 0xD305, 1, 8, CT_Set_Ale, 6),
    List(CL_SetM_AleLqaRequest, 0xD306, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Ale, 7),
    List(CL_SetM_AleAmdPosition, 0xD307, "GI_Sheet_Sel_SetM_AMDPosition", CT_Set_Ale, 8),
    Number(CL_SetM_BeepLv, 0xD308, 0, 50, CT_Set_Beep, 0),
    Number(CL_SetM_RingtoneLv, 0xD309, 0, 50, CT_Set_Beep, 1),
    Number(CL_SetM_SideToneLv, 0xD30A, 0, 50, CT_Set_Beep, 2),
    List(CL_SetM_AcceptQarnSelcall, 0xD30B, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Call, 0),
    List(CL_SetM_AcceptOpenSelcall, 0xD30C, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Call, 1),
    List(CL_SetM_AcceptAle, 0xD30D, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Call, 2),
    List(CL_SetM_AcceptRfds, 0xD30E, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Call, 3),
    List(CL_SetM_TxOpenStunCall, 0xD30F, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Call, 4),
    List(CL_SetM_CallTimeout, 0xD310, "GI_Sheet_Sel_SetM_Timeout", CT_Set_Call, 5),
    List(CL_SetM_AutoStartType, 0xD311, "GI_Sheet_Sel_SetM_ScanAutoStart", CT_Set_Call, 6),
    List(CL_SetM_AutoStartWaitTime, 0xD312, "GI_Sheet_Sel_SetM_AutoStartWaitTime", CT_Set_Call, 7),
    Text(CL_SetM_CloneComment, kCloneCommentAddress, kCloneCommentLength, CT_Set_Comment, 0),
    Text(CL_SetM_CustomerName, 0x0712, 20, CT_Set_Comment, 1),
    Text(CL_SetM_SettingComment, 0x0726, 20, CT_Set_Comment, 2),
    Text(CL_SetM_ModelComment, 0x073A, 20, CT_Set_Comment, 3),
    Number(CL_SetM_SqlLv, 0xD313, 0, 50, CT_Set_Config, 0),
    List(CL_SetM_NoiseBlanker, 0xD314, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Config, 1),
    Number(CL_SetM_NoiseBlankerLv, 0xD315, 0, 15, CT_Set_Config, 2),
    Number(CL_SetM_NoiseBlankerDepth, 0xD316, 0, 9, CT_Set_Config, 3),
    Number(CL_SetM_ClearTalkLv, 0xD317, 1, 15, CT_Set_Config, 4),
    List(CL_SetM_PreAmp, 0xD318, "GI_Sheet_Sel_SetM_PreAmp", CT_Set_Config, 5),
    List(CL_SetM_Agc, 0xD319, "GI_Sheet_Sel_SetM_Agc", CT_Set_Config, 6),
    List(CL_SetM_RfPower, 0xD31A, "GI_Sheet_Sel_SetM_RfPower", CT_Set_Config, 7),
    List(CL_SetM_Fan, 0xD31B, "GI_Sheet_Sel_SetM_Fan", CT_Set_Config, 8),
    List(CL_SetM_SpeechProcessor, 0xD31C, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Config, 9),
    Number(CL_SetM_SpeechProcessorLv, 0xD31D, 0, 10, CT_Set_Config, 10),
    Number(CL_SetM_MicGain, 0xD31E, 0, 10, CT_Set_Config, 11),
    List(CL_SetM_TxTimeout, 0xD31F, "GI_Sheet_Sel_SetM_TxTimeout", CT_Set_Config, 12),
    List(CL_SetM_CwBreakIn, 0xD320, "GI_Sheet_Sel_SetM_CwBreakIn", CT_Set_Config, 13),
    List(CL_SetM_TunerType, 0xD321, "GI_Sheet_Sel_SetM_TunerType", CT_Set_Config, 14),
    List(CL_SetM_PttTune, 0xD322, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Config, 15),
    List(CL_SetM_VfoMode, 0xD323, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Config, 16),
    List(CL_SetM_VfoSplit, 0xD324, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Config, 17),
    List(CL_SetM_TestDisplay, 0xD325, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Config, 18),
    List(CL_SetM_OpeningDisplay, 0xD326, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Config, 19),
    List(CL_SetM_RFDS_Interval, 0xD327, "GI_Sheet_Sel_SetM_EmerLink", CT_Set_Emergency, 0),
    List(CL_SetM_P1Key, 0xD328, "GI_Sheet_Sel_SetM_PKey", CT_Set_Key, 0),
    List(CL_SetM_P2Key, 0xD329, "GI_Sheet_Sel_SetM_PKey", CT_Set_Key, 1),
    List(CL_SetM_P3Key, 0xD32A, "GI_Sheet_Sel_SetM_PKey", CT_Set_Key, 2),
    List(CL_SetM_LSB_Accept, 0xD32B, "GI_Sheet_Sel_SetM_DisRxOnlyTx", CT_Set_LSB, 0),
    List(CL_SetM_LSB_Offset, 0xD32C, "GI_Sheet_Sel_SetM_Offset_LSB", CT_Set_LSB, 1),
    List(CL_SetM_LSB_BandWidth, 0xD32D, "GI_Sheet_Sel_SetM_BandWidth1", CT_Set_LSB, 2),
    List(CL_SetM_LSB_Modem, 0xD32E, "GI_Sheet_Sel_SetM_Modem", CT_Set_LSB, 3),
    List(CL_SetM_USB_Accept, 0xD32F, "GI_Sheet_Sel_SetM_DisRxOnlyTx_Limit", CT_Set_USB, 0),
    List(CL_SetM_USB_Offset, 0xD330, "GI_Sheet_Sel_SetM_Offset_USB", CT_Set_USB, 1),
    List(CL_SetM_USB_BandWidth, 0xD331, "GI_Sheet_Sel_SetM_BandWidth1", CT_Set_USB, 2),
    List(CL_SetM_USB_Modem, 0xD332, "GI_Sheet_Sel_SetM_Modem", CT_Set_USB, 3),
    List(CL_SetM_CW_Accept, 0xD333, "GI_Sheet_Sel_SetM_DisRxOnlyTx", CT_Set_CW, 0),
    List(CL_SetM_CW_Offset, 0xD334, "GI_Sheet_Sel_SetM_Offset_CW", CT_Set_CW, 1),
    List(CL_SetM_CW_BandWidth, 0xD335, "GI_Sheet_Sel_SetM_BandWidth1", CT_Set_CW, 2),
    List(CL_SetM_AM_Accept, 0xD336, "GI_Sheet_Sel_SetM_DisRxOnlyTx", CT_Set_AM, 0),
    List(CL_SetM_AM_Offset, 0xD337, "GI_Sheet_Sel_SetM_Offset_AM", CT_Set_AM, 1),
    List(CL_SetM_AM_BandWidth, 0xD338, "GI_Sheet_Sel_SetM_BandWidth2", CT_Set_AM, 2),
    List(CL_SetM_AM_Modem, 0xD339, "GI_Sheet_Sel_SetM_Modem", CT_Set_AM, 3),
    List(CL_SetM_RTTY_Accept, 0xD33A, "GI_Sheet_Sel_SetM_DisRxOnlyTx", CT_Set_RTTY, 0),
    List(CL_SetM_RTTY_Tone, 0xD33B, "GI_Sheet_Sel_SetM_FskTone", CT_Set_RTTY, 1),
    List(CL_SetM_RTTY_Shift, 0xD33C, "GI_Sheet_Sel_SetM_FskShift", CT_Set_RTTY, 2),
    List(CL_SetM_RTTY_Polarity, 0xD33D, "GI_Sheet_Sel_SetM_FskPolarity", CT_Set_RTTY, 3),
    List(CL_SetM_LSBD1_Accept, 0xD33E, "GI_Sheet_Sel_SetM_DisRxOnlyTx", CT_Set_LSBD1, 0),
    List(CL_SetM_LSBD1_Offset, 0xD33F, "GI_Sheet_Sel_SetM_Offset_Data", CT_Set_LSBD1, 1),
    List(CL_SetM_LSBD1_BandWidth, 0xD340, "GI_Sheet_Sel_SetM_BandWidth1", CT_Set_LSBD1, 2),
    List(CL_SetM_LSBD1_Modem, 0xD341, "GI_Sheet_Sel_SetM_Modem", CT_Set_LSBD1, 3),
    List(CL_SetM_USBD1_Accept, 0xD342, "GI_Sheet_Sel_SetM_DisRxOnlyTx", CT_Set_USBD1, 0),
    List(CL_SetM_USBD1_Offset, 0xD343, "GI_Sheet_Sel_SetM_Offset_Data", CT_Set_USBD1, 1),
    List(CL_SetM_USBD1_BandWidth, 0xD344, "GI_Sheet_Sel_SetM_BandWidth1", CT_Set_USBD1, 2),
    List(CL_SetM_USBD1_Modem, 0xD345, "GI_Sheet_Sel_SetM_Modem", CT_Set_USBD1, 3),
    List(CL_SetM_LSBD2_Accept, 0xD346, "GI_Sheet_Sel_SetM_DisRxOnlyTx", CT_Set_LSBD2, 0),
    List(CL_SetM_LSBD2_Offset, 0xD347, "GI_Sheet_Sel_SetM_Offset_Data", CT_Set_LSBD2, 1),
    List(CL_SetM_LSBD2_BandWidth, 0xD348, "GI_Sheet_Sel_SetM_BandWidth1", CT_Set_LSBD2, 2),
    List(CL_SetM_LSBD2_Modem, 0xD349, "GI_Sheet_Sel_SetM_Modem", CT_Set_LSBD2, 3),
    List(CL_SetM_USBD2_Accept, 0xD34A, "GI_Sheet_Sel_SetM_DisRxOnlyTx", CT_Set_USBD2, 0),
    List(CL_SetM_USBD2_Offset, 0xD34B, "GI_Sheet_Sel_SetM_Offset_Data", CT_Set_USBD2, 1),
    List(CL_SetM_USBD2_BandWidth, 0xD34C, "GI_Sheet_Sel_SetM_BandWidth1", CT_Set_USBD2, 2),
    List(CL_SetM_USBD2_Modem, 0xD34D, "GI_Sheet_Sel_SetM_Modem", CT_Set_USBD2, 3),
    List(CL_SetM_LSBD3_Accept, 0xD34E, "GI_Sheet_Sel_SetM_DisRxOnlyTx", CT_Set_LSBD3, 0),
    List(CL_SetM_LSBD3_Offset, 0xD34F, "GI_Sheet_Sel_SetM_Offset_Data", CT_Set_LSBD3, 1),
    List(CL_SetM_LSBD3_BandWidth, 0xD350, "GI_Sheet_Sel_SetM_BandWidth1", CT_Set_LSBD3, 2),
    List(CL_SetM_LSBD3_Modem, 0xD351, "GI_Sheet_Sel_SetM_Modem", CT_Set_LSBD3, 3),
    List(CL_SetM_USBD3_Accept, 0xD352, "GI_Sheet_Sel_SetM_DisRxOnlyTx", CT_Set_USBD3, 0),
    List(CL_SetM_USBD3_Offset, 0xD353, "GI_Sheet_Sel_SetM_Offset_Data", CT_Set_USBD3, 1),
    List(CL_SetM_USBD3_BandWidth, 0xD354, "GI_Sheet_Sel_SetM_BandWidth1", CT_Set_USBD3, 2),
    List(CL_SetM_USBD3_Modem, 0xD355, "GI_Sheet_Sel_SetM_Modem", CT_Set_USBD3, 3),
    Text(CL_SetM_UserPassword, 0x074E, 10, CT_Set_Password, 0),
    Text(CL_SetM_PowerPassword, 0x0758, 10, CT_Set_Password, 1),
    Text(CL_SetM_AdminPassword, 0x0762, 10, CT_Set_Password, 2),
    Text(CL_SetM_DealerPassword, 0x076C, 10, CT_Set_Password, 3),
    Text(CL_SetM_FactoryPassword, 0x0776, 10, CT_Set_Password, 4),
    Digits(CL_SetM_PinCode, 0x0780, 16, CT_Set_PinCode, 0),
    List(CL_SetM_ScanType, 0xD356, "GI_Sheet_Sel_SetM_Scan", CT_Set_Scan, 0),
    List(CL_SetM_ScanResume, 0xD357, "GI_Sheet_Sel_SetM_ScanResume", CT_Set_Scan, 1),
    List(CL_SetM_ScanSpeed, 0xD358, "GI_Sheet_Sel_SetM_ScanSpeed", CT_Set_Scan, 2),
    Number(CL_SetM_LcdContrast, 0xD359, 0, 10, CT_Set_Screen, 0),
    Number(CL_SetM_LcdDimmer, 0xD35A, 0, 10, CT_Set_Screen, 1),
    List(CL_SetM_BackLight, 0xD35B, "GI_Sheet_Sel_SetM_BackLight", CT_Set_Screen, 2),
    List(CL_SetM_Marquee, 0xD35C, "GI_Sheet_Sel_SetM_Marquee", CT_Set_Screen, 3),
    List(CL_SetM_Home, 0xD35D, "GI_Sheet_Sel_SetM_Home", CT_Set_Screen, 4),
    List(CL_SetM_SelcallSilent, 0xD35E, "GI_Sheet_Sel_Misc_OnOff", CT_Set_Selcall, 0),
    List(CL_SetM_GPS_Baudrate, 0xD35F, "GI_Sheet_Sel_SetM_GpsBaudrate", CT_Set_SerialPort, 0),
    List(CL_SetM_ZEV_Baudrate, 0xD360, "GI_Sheet_Sel_SetM_ZevBaudrate", CT_Set_SerialPort, 1),
    Hex(CL_SetM_ZEV_Address, 0xD361, 0x01, 0xDF, CT_Set_SerialPort, 2),
    List(CL_SetM_Log, 0xD362, "GI_Sheet_Sel_Misc_OnOff", CT_Set_SerialPort, 3),
    WordList(CL_SetM_Time_UtcOffset, 0xD383, "GI_Sheet_Sel_SetM_UtcOffset3", 24, CT_Set_Time, 1),
});

// Runs the row's value editor on `value` (the stored value plus the row's offset).
int EditValue(cmcCellCapsule& capsule, const SettingsCell& setting, int32_t& value, CellAnswer& editorRequest)
{
    // Each editor returns whether it changed value.
    switch (setting.editor) {
    case SettingEditor::List: return EditCellList1(capsule, setting.listKey, value, editorRequest);
    case SettingEditor::Number: return EditCellNumber(capsule, value, setting.min, setting.max, editorRequest);
    case SettingEditor::HexNumber:
        return EditCellHexNumber(capsule, value, setting.min, setting.max, kHexDigits, editorRequest);
    case SettingEditor::TextFF:
    // Text and digit rows are edited by EditTextField and never reach this switch with a change,
    // so they fall through to 0.
    case SettingEditor::DigitsShort: break;
    }
    return 0;
}

int32_t ReadStored(const cmcEeprom& image, const SettingsCell& setting)
{
    // The word is read unsigned and reinterpreted as int16_t, so 0xFFFD reads as -3 and not 65533.
    if (setting.field == SettingField::SignedWord)
        return static_cast<int16_t>(ReadU16(image, setting.address));
    // Byte fields read as 0..255 and are never negative.
    return image.GetByte(setting.address);
}

void WriteStored(cmcEeprom& image, const SettingsCell& setting, int32_t stored)
{
    // Both casts keep only the low bits. EditNumericField checks the stored range before calling
    // here.
    if (setting.field == SettingField::SignedWord)
        WriteU16(image, setting.address, static_cast<uint16_t>(stored));
    else
        image.SetByte(setting.address, static_cast<uint8_t>(stored));
}

// A value is written back only when the editor changed it and the field can hold it: a
// list item whose value does not fit would otherwise be cut to its low bits and store a
// different setting than the one chosen.
void EditNumericField(indActiveCell& call, const SettingsCell& setting, cmcEeprom& image)
{
    // The editor works in shown units (stored plus offset), so the row's min, max and list values
    // are in those units too.
    int32_t value = ReadSettingValue(image, setting);
    // With no change the image is left untouched, for example when the cell is only being drawn.
    if (!EditValue(call.Capsule(), setting, value, call.Result))
        return;
    // The offset comes off before the check. A UTC list value of 30 with offset 24 stores 6. A
    // byte list item of 300 falls outside 0..255 and is dropped rather than stored as 44.
    const int32_t stored = value - setting.valueOffset;
    if (stored >= SettingStoredMin(setting) && stored <= SettingStoredMax(setting))
        WriteStored(image, setting, stored);
}

void EditTextField(indActiveCell& call, const SettingsCell& setting, cmcEeprom& image)
{
    // The span views the image's own bytes, so the text editors write straight into the image with
    // no separate write-back. size bounds the edit to the field.
    const auto field = image.Bytes().subspan(static_cast<size_t>(setting.address), static_cast<size_t>(setting.size));
    if (setting.editor == SettingEditor::DigitsShort)
        EditCellDigitsShort(call.Capsule(), field, call.Result);
    else
        EditCellTextFF(call.Capsule(), field, call.Result);
}

// The one case of every settings label. The lock check runs first: a locked cell still
// shows its value (in olive) but takes no key, typed text or chosen item.
void SettingCase(indActiveCell& call, const SettingsCell& setting)
{
    CheckCellLock(call);
    // The image is looked up on every call instead of being kept in the row.
    cmcEeprom& image = call.Host().Model().CurrentImage();
    // The field kind picks the path, not the editor. Text and Digits rows are Text fields, and
    // every other row is numeric.
    if (setting.field == SettingField::Text)
        EditTextField(call, setting, image);
    else
        EditNumericField(call, setting, image);
}

} // namespace

// The span views the static table, so its rows outlive any caller.
std::span<const SettingsCell> SettingsCellTable() { return kSettings; }

const SettingsCell* FindSettingsCell(int32_t label)
{
    // A linear search by label: the first row with that label is returned, or nullptr when no row
    // has it.
    const auto it = std::ranges::find(kSettings, label, &SettingsCell::label);
    return it == kSettings.end() ? nullptr : &*it;
}

int32_t ReadSettingValue(const cmcEeprom& image, const SettingsCell& setting)
{
    return ReadStored(image, setting) + setting.valueOffset;
}

int32_t SettingStoredMin(const SettingsCell& setting)
{
    // Limits are in stored units, before the offset: -32768..32767 for the word and 0..255 for a
    // byte.
    return setting.field == SettingField::SignedWord ? std::numeric_limits<int16_t>::min() : 0;
}

int32_t SettingStoredMax(const SettingsCell& setting)
{
    return setting.field == SettingField::SignedWord ? std::numeric_limits<int16_t>::max()
                                                     : std::numeric_limits<uint8_t>::max();
}

std::optional<std::string> SettingsWidestText(int32_t label, const WidestTextFinder& finder)
{
    const SettingsCell* setting = FindSettingsCell(label);
    if (!setting)
        return std::nullopt;
    switch (setting->editor) {
    // List rows are measured by their list's item texts.
    case SettingEditor::List: return finder.OfList(setting->listKey, Flex0);
    case SettingEditor::Number:
        // Number rows try every value of min..max in decimal, the way EditCellNumber shows them.
        return finder.OfRange(setting->min, setting->max, [](int32_t n) { return std::to_string(n); });
    case SettingEditor::HexNumber:
        // Hex rows format each value with the same HexDigitsText and digit count that the editor
        // uses.
        return finder.OfRange(setting->min, setting->max, [](int32_t n) { return HexDigitsText(n, kHexDigits); });
    // Text rows are measured as a field of size printable characters.
    case SettingEditor::TextFF: return finder.OfField(setting->size, IsPrintableChar);
    // Digit rows are measured over size less kPinTailBytes digit characters, not the whole byte
    // span.
    case SettingEditor::DigitsShort: return finder.OfField(setting->size - kPinTailBytes, IsDigitKey);
    }
    // Reached only when editor holds a value outside the enumerators listed above.
    return std::nullopt;
}

void RegisterSettingsCells(CellCaseTable& cases)
{
    // The lambda keeps a reference to the row. It stays valid because kSettings is a static array
    // that outlives the case table.
    for (const SettingsCell& setting : kSettings)
        cases.Set(setting.label, [&setting](indActiveCell& call) { SettingCase(call, setting); });
}
