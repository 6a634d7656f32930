#include "tests/support/FakeCellHost.h"

#include "image/datCh.h"

namespace testing_support {


bool FakeCellHost::IsModified()
{
    ++modifiedQueries;
    return modified;
}

void FakeCellHost::NotifyImageLoaded(cmcEeprom& image) { imagesLoaded.push_back(&image); }

void FakeCellHost::ChListEditCommand(cmcCellCapsule& capsule, datCh& record, int first, int last, int bank)
{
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

void FakeCellHost::ShowHelpPopup(const std::string& helpFile, int contextId, const std::optional<CellRect>& rect)
{
    helpPopups.push_back({helpFile, contextId, rect});
}

} // namespace testing_support
