#pragma once
// Shared fixture of the list-sheet and pop-up item tests: the cell frame fixture with
// small selection lists, the list cache, and helpers that fill list entries of the image.
#include "tests/cells/CellFrameFixture.h"
#include "tests/cells/InstalledTextTable.h"

#include "cells/CellEditor.h"
#include "cells/SelectionLists.h"
#include "cells/cmcFCache.h"
#include "image/ListLayout.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace list_sheet_tests {

inline const std::vector<std::string> kListSheetTexts = {
    "#GI_Sys_AppTitle", "R5520 Test", "#GI_Botttom_EditRestrected", "Not editable here",
    "#GI_AppMess_ChGrpErr_Head", "Network %d is full.", "#GI_AppMess_ChGrpErr_Overflow", "At most 100.",
    "Remove one first.", "#", "#GI_AppInd_TimerOff", "OFF", "AUTO", "#",
    "#GI_Sheet_Sel_Misc_OnOff_Cells", "{(%Flex0[0])}Off|{(%Flex0[1])}On", "#",
    "#GI_Sheet_Sel_Misc_OnOff2_Cells", "{(%Flex0[0])}OFF|{(%Flex0[1])}ON", "#",
    "#GI_Sheet_Sel_Misc_Selected_Cells", "{(%Flex0[0])}-|{(%Flex0[1])}Yes", "#",
    "#GI_Sheet_Sel_CallType_Cells", "{(%Flex0[0])}Short|{(%Flex0[1])}Long", "#",
    "#GI_Sheet_Sel_CallSystem_Cells", "{(%Flex0[0])}S0|{(%Flex0[1])}S1|{(%Flex0[2])}S2|{(%Flex0[3])}S3|{(%Flex0[4])}S4",
    "#", "#GI_Sheet_Sel_CallSystem_Aus_Cells",
    "{(%Flex0[0])}A0|{(%Flex0[1])}A1|{(%Flex0[2])}A2|{(%Flex0[3])}RFDS|{(%Flex0[4])}A4", "#",
    "#GI_Sheet_Sel_CallDetectTime_Cells", "{(%Flex0[0])}1 s|{(%Flex0[1])}2 s", "#",
    "#GI_Sheet_Sel_Sounding_Cells", "{(%Flex0[0])}Never|{(%Flex0[1])}Hourly", "#",
    "#GI_Sheet_Sel_SetM_TxRxMode_Cells", "{(%FlexMark[0])}LSB|{(%FlexMark[1])}USB|{(%FlexMark[2])}CW", "#",
    "#End_Of_Ovl"};

// Where the image keeps the setting byte of mode 1 (USB).
inline constexpr int kUsbSetting = 0xD32F;
inline constexpr uint8_t kUsb = 1;

template <size_t N>
void SetText(std::array<uint8_t, N>& field, std::string_view text)
{
    field.fill(0xFF);
    std::ranges::copy(text.substr(0, N), field.begin());
}

class ListSheetCellFixture : public cell_frame_tests::CellFrameFixture {
protected:
    ListSheetCellFixture()
    {
        capsule.OnChange = [this](cmcCellCapsule&, CellChange mask) { lastMask = mask; };
    }

    void Channel(int index, std::string_view name, uint32_t tx = cell_frame_tests::kFrequency, uint8_t mode = kUsb)
    {
        FillEntry(kListChannel, index, [&](datCh& r) {
            r.RxFreq = cell_frame_tests::kFrequency;
            r.TxFreq = tx;
            r.Mode = mode;
            SetText(r.Name, name);
        });
    }
    void Network(int index, std::string_view name, uint8_t callSystem = 1)
    {
        FillEntry(kListNetwork, index, [&](datCh& r) {
            SetText(r.Name, name);
            r.CallSystem = callSystem;
            r.NetNumber = 1;
        });
    }
    // An address (which holds data by its name) with the given network, channel and call type.
    void Address(int index, uint8_t network, uint16_t channel = 0xFFFF, uint8_t callType = 0)
    {
        FillEntry(kListAddress, index, [&](datCh& r) {
            SetText(r.Name, "ADDR");
            r.NetRef = network;
            r.ChRef = channel;
            r.CallType = callType;
            r.PhoneRef = 0xFF;
            r.MsgRef = 0xFF;
        });
    }

    // A copy of the whole image, to see that nothing changed it.
    std::vector<uint8_t> ImageBytes() const
    {
        const auto bytes = std::as_const(host.current).Bytes();
        return {bytes.begin(), bytes.end()};
    }

    // Shows the cell of (category, label, index, parameter) as a sheet paints it.
    void Show(int32_t category, int32_t label, int32_t index, std::string param = "")
    {
        SetCell(category, label, index);
        cell.Param = std::move(param);
        capsule.Command = kCommandShow;
        capsule.EditMode = CellEditMode::None;
        capsule.OwnerCapsule = nullptr;
        capsule.MarkWord = 0;
        Run(CellNotify::Quiet);
    }

    // Answers the chooser of list `listId` with `value` on the current cell.
    CellAnswer Choose(int32_t listId, int32_t value)
    {
        choice.Label = listId;
        choice.Index = value;
        chooser.Cell = &choice;
        capsule.OwnerCapsule = &chooser;
        capsule.Command = kCommandShow;
        capsule.EditMode = CellEditMode::Answer;
        const CellAnswer result = Run(CellNotify::Report);
        capsule.OwnerCapsule = nullptr;
        capsule.EditMode = CellEditMode::None;
        return result;
    }
    // Takes a text typed into the in-place editor of the current cell.
    CellAnswer Type(std::string text)
    {
        capsule.Command = kCommandShow;
        capsule.EditMode = CellEditMode::Typed;
        capsule.TypedText = std::move(text);
        const CellAnswer result = Run(CellNotify::Report);
        capsule.EditMode = CellEditMode::None;
        return result;
    }
    // Presses a key on the current cell.
    CellAnswer Press(int32_t key)
    {
        capsule.Command = key;
        capsule.EditMode = CellEditMode::None;
        return Run(CellNotify::Report);
    }

    // The change mask the sheet was told about last.
    CellChange lastMask = CellChange::None;
    cmcCellObj choice;
    cmcCellCapsule chooser;
    cmcFCache cache;

private:
    InstalledTextTable listTexts_{kListSheetTexts};
    ListCacheService::Scoped installedCache_{cache};
};

} // namespace list_sheet_tests
