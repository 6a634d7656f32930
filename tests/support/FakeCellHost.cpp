/*
 * Records each CellHost callback that cell code makes into public vectors and counters, leaving
 * the image and windows untouched, for tests to inspect afterwards.
 */
#include "tests/support/FakeCellHost.h"

#include "cells/cmcCellObj.h"
#include "image/datCh.h"

namespace testing_support {


void FakeCellHost::RefreshModified() { ++modifiedRefreshes; }

void FakeCellHost::NotifyImageLoaded(cmcEeprom& image) { imagesLoaded.push_back(&image); }

void FakeCellHost::ChListEditCommand(cmcCellCapsule& capsule, datCh& record, int first, int last, int bank)
{
    // Keeps the record's index, where the row shifts below keep its kind.
    rowCommands.push_back({capsule.PopupCommand, record.index, first, last, bank});
}

void FakeCellHost::ChListOpenRow(datCh& record, int index, int bank)
{
    rowShifts.push_back({true, record.kind, index, bank});
}

void FakeCellHost::ChListRemoveRow(datCh& record, int index, int bank)
{
    rowShifts.push_back({false, record.kind, index, bank});
}

void FakeCellHost::ShowRepeaterWindow(cmcCellCapsule& capsule)
{
    // -1 stands for a capsule with no cell.
    repeaterWindows.push_back(capsule.Cell ? capsule.Cell->Index : -1);
}

void FakeCellHost::ShowHelpPopup(const std::string& helpFile, int contextId, const std::optional<CellRect>& rect)
{
    helpPopups.push_back({helpFile, contextId, rect});
}

} // namespace testing_support
