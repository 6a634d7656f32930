#pragma once
#include <cstdint>

class CellCaseTable;
class cmcEeprom;

// The cells of the image hex-dump window: one row per 16 bytes, its index the row's
// number. The address cell shows the row's first address; byte cell n shows the current
// image's byte at index x 16 + n, painted in kHexDumpChangedColour where it differs from
// the comparison image, so an edit shows up against the base last taken.
//
// Both images outlive the table; they are read at every paint, never kept.
void RegisterHexDumpCells(CellCaseTable& cases, const cmcEeprom& current, const cmcEeprom& compare);

inline constexpr int kHexDumpBytesPerRow = 16;
inline constexpr uint32_t kHexDumpChangedColour = 0x0000FF; // red

// Whether the byte at `address` differs between the images; an address one of them lacks
// differs, so images of different sizes show their tails marked.
bool HexDumpByteChanged(const cmcEeprom& current, const cmcEeprom& compare, int64_t address);
