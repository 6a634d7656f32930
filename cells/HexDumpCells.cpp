/*
 * Registers the paint cases of the hex-dump window's cells in a cell case table. The address cell
 * prints its row's first address as four hex digits. Each of the 16 byte cells goes through
 * ShowByte, which prints two hex digits and turns the font red when HexDumpByteChanged finds a
 * difference from the comparison image. Both images are captured by reference in the lambdas and
 * read on every call.
 */
#include "cells/HexDumpCells.h"

#include "cells/CellCaseTable.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "image/cmcEeprom.h"
#include "platform/Painter.h"

#include <cstdio>
#include <string>

namespace {

std::string Hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

void ShowByte(indActiveCell& call, int column, const cmcEeprom& current, const cmcEeprom& compare)
{
    cmcCellCapsule& capsule = call.Capsule();
    // Row index times 16 plus the column: row 2, column 5 reads address 37.
    const int64_t address = int64_t{call.Index} * kHexDumpBytesPerRow + column;
    // An address past the current image's end leaves the cell blank and uncoloured.
    if (!current.IsValidAddress(address)) {
        capsule.DisplayText.clear();
        return;
    }
    capsule.DisplayText = Hex(current.GetByte(address), 2);
    if (capsule.Canvas && HexDumpByteChanged(current, compare, address))
        capsule.Canvas->SetFontColor(kHexDumpChangedColour);
}

} // namespace

bool HexDumpByteChanged(const cmcEeprom& current, const cmcEeprom& compare, int64_t address)
{
    if (!current.IsValidAddress(address) || !compare.IsValidAddress(address))
        return true;
    return current.GetByte(address) != compare.GetByte(address);
}

void RegisterHexDumpCells(CellCaseTable& cases, const cmcEeprom& current, const cmcEeprom& compare)
{
    cases.Set(CL_EeDebugWin_Adr, [](indActiveCell& call) {
        call.Capsule().DisplayText = Hex(static_cast<unsigned>(call.Index * kHexDumpBytesPerRow), 4);
    });
    for (int column = 0; column < kHexDumpBytesPerRow; ++column) {
        cases.Set(CL_EeDebugWin_0 + column,
                  [column, &current, &compare](indActiveCell& call) { ShowByte(call, column, current, compare); });
    }
}
