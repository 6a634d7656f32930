#pragma once
#include "cells/CellCaseTable.h"
#include "cells/CellHost.h"
#include "image/ModelData.h"
#include "image/datClipCh.h"
#include "image/cmcEeprom.h"
#include "tests/support/BlankImage.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/RecordingCellCommands.h"
#include "tests/support/RecordingCellPopups.h"

#include "foundation/cmcEvMan.h"

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// The application as the cell procedure sees it: blank images of model type 0, the
// model's data over them, a bus on a manual scheduler, an empty case table to register
// cases in, and a record of every controller command asked for. While alive it is the
// current cell host (and its scheduler the current scheduler and clock).
class FakeCellHost final : public CellHost {
public:
    FakeCellHost() = default;
    struct RowCommand {
        int32_t popupCommand;
        int32_t index; // the record's index
        int first;
        int last;
        int bank;
    };
    struct RowShift {
        bool open; // else removed
        int32_t kind; // the record's list
        int index;
        int bank;
        bool operator==(const RowShift&) const = default;
    };
    struct HelpPopup {
        std::string helpFile;
        int contextId;
        std::optional<CellRect> rect;
    };

    FakeCellHost(const FakeCellHost&) = delete;
    FakeCellHost& operator=(const FakeCellHost&) = delete;

    ModelData& Model() override { return model; }
    datClipCh& ClipCh() override { return clipCh; }
    const CellCaseTable& Cases() override { return cases; }
    CellPopups& Popups() override { return popups; }
    CellCommands& Commands() override { return commands; }
    void ScheduleRecheck() override { ++recheckCount; }
    void RefreshModified() override;
    void NotifyImageLoaded(cmcEeprom& image) override;
    void ChListEditCommand(cmcCellCapsule& capsule, datCh& record, int first, int last, int bank) override;
    // List row shifts: recorded, the image unchanged.
    void ChListOpenRow(datCh& record, int index, int bank) override;
    void ChListRemoveRow(datCh& record, int index, int bank) override;
    void ShowRepeaterWindow(cmcCellCapsule& capsule) override;
    int GetHelpIds(const cmcCellCapsule&) override { return helpContextId; }
    void ShowHelpPopup(const std::string& helpFile, int contextId, const std::optional<CellRect>& rect) override;
    std::string SerialNumberField() override { return serialNumberField; }
    std::optional<uint16_t> AdValue(int item) override
    {
        return item >= 0 && item < static_cast<int>(adValues.size()) ? adValues[static_cast<size_t>(item)] : std::nullopt;
    }

    ManualScheduler scheduler; // the bus's pump runs on it
    cmcEvMan bus;
    cmcEeprom current = MakeBlankImage(0);
    cmcEeprom templateImage = MakeBlankImage(0);
    ModelData model{current, templateImage, bus};
    datClipCh clipCh{model};
    CellCaseTable cases;
    RecordingCellPopups popups;
    RecordingCellCommands commands;

    // Answers.
    int helpContextId = 0;
    std::string serialNumberField;
    std::vector<std::optional<uint16_t>> adValues; // by status item

    // What was asked.
    int recheckCount = 0;
    int modifiedRefreshes = 0;
    std::vector<const cmcEeprom*> imagesLoaded; // NotifyImageLoaded's images
    std::vector<RowCommand> rowCommands;
    std::vector<HelpPopup> helpPopups;
    std::vector<RowShift> rowShifts;
    std::vector<int32_t> repeaterWindows; // the opening cells' indexes

private:
    CellHostService::Scoped installed_{*this};
};

} // namespace testing_support
