#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class ListContext;
class datCh;
class cmcCellCapsule;
class cmcEeprom;
class indActiveCell;
class WidestTextFinder;

// What the list cells show besides a field's own text: the marks of fields that do not
// apply, the references to entries of other lists and the warning of a channel's mode.

inline constexpr uint32_t kSilverText = 0xC0C0C0;
// A field that does not apply to its entry.
inline constexpr std::string_view kNotApplicableText = "----";
// The key field of an entry that holds nothing.
inline constexpr std::string_view kEmptyEntryText = "----------------";
// The cell flag that disables the pop-up menu's Edit item, and the one that disables its
// rights-of-the-field item (key columns have no rights of their own).
inline constexpr int kFlagNotEditable = 5;
inline constexpr int kFlagNoFieldRights = 7;

// The cell's text turns silver, while it is painted.
void PaintSilver(cmcCellCapsule& capsule);
// The value deserves a warning, for the reason the text of `reasonKey` gives.
void MarkWarning(cmcCellCapsule& capsule, const char* reasonKey);

// "----" in silver, and the cell is not editable.
void ShowNotApplicable(indActiveCell& call);
// A channel with a frequency but no name: it stays in its row, yet the image marks it not in
// use (the radio relies on it). Save and Write keep it so, and the CSV export writes it as
// an unused row.
bool IsChannelNotKept(const datCh& record);
// What the status line says of such a channel.
inline constexpr const char* kChannelNotKeptNote = "GI_Botttom_ChNeedsName";
// After `record` is stored: the status line says so when it is such a channel, lest a
// typed channel seem kept.
void NoteChannelNotKept(indActiveCell& call, const datCh& record);

// The short label of entry `index` of list `kind` ("4. Net"); an empty text for a
// reference to none (0xFF, 0xFFFF) or to a position outside the list, which an import can
// leave behind.
std::string ReferenceLabel(ListContext& context, int kind, int index);

// The selection list of a channel's transmit/receive mode.
inline constexpr std::string_view kModeListKey = "GI_Sheet_Sel_SetM_TxRxMode";

// The setting byte of a transmit/receive mode (0 the mode is shown as USB, 1 receive only,
// 2 transmit and receive); a mode past the radio's modes reads as mode 3.
uint8_t ModeAcceptSetting(const cmcEeprom& image, int32_t mode);
inline constexpr uint8_t kModeShownAsUsb = 0;
inline constexpr uint8_t kModeReceiveOnly = 1;
inline constexpr uint8_t kModeTransmits = 2;
// The mode cell's text after its setting: a mode shown as USB reads "    (USB)", a
// receive-only mode on a channel that transmits is set off by five blanks; both warn.
void ApplyModeSetting(const cmcEeprom& image, cmcCellCapsule& capsule, int32_t mode, bool transmits);
// The widest text the mode cell can show: its list's widest item as ApplyModeSetting may
// set it off.
std::string ModeWidestText(const WidestTextFinder& finder);
