#pragma once

// Why a cell shows its warning or error mark: the text keys a cell raises its mark with
// (cmcCellCapsule::RaiseWarning, RaiseError), which the sheet shows as the mark's tip. A
// cell showing access marks may name a reason too (kMakerLockedReason).

// An entry without a name, which the image does not keep in use.
inline constexpr const char* kNoNameReason = "GI_CellMark_NoName";
// A channel's mode whose use is off in the mode's settings (the cell shows "(USB)").
inline constexpr const char* kModeOffReason = "GI_CellMark_ModeOff";
// A transmitting channel's mode whose use is receive only.
inline constexpr const char* kModeReceiveOnlyReason = "GI_CellMark_ModeReceiveOnly";
// Equal receive and transmit frequencies in an operation mode that expects them apart.
inline constexpr const char* kSameFrequenciesReason = "GI_CellMark_SameFrequencies";
// A choice this radio has no use for.
inline constexpr const char* kNotInModelReason = "GI_CellMark_NotInModel";
// A repeater number outside the radio's repeaters, or a bank without repeaters.
inline constexpr const char* kRepeaterReason = "GI_CellMark_Repeater";
// A row locked by the maker (the lock mark beside its number): the tip of that mark.
inline constexpr const char* kMakerLockedReason = "GI_CellMark_MakerLocked";
// More sentences chosen than a message can hold.
inline constexpr const char* kTooManySentencesReason = "GI_CellMark_TooManySentences";
