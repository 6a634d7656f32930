#include "cells/AppInfoCells.h"

#include "cells/CellCaseTable.h"
#include "cells/CellCommands.h"
#include "cells/CellEditor.h"
#include "cells/CellHost.h"
#include "cells/ListEditors.h"
#include "cells/SerialNumberText.h"
#include "cells/TextEditors.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/OverlayFiles.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/RadioInfo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// The highest variant of the model names; every higher model number shows it too.
constexpr int kLastModelVariant = 4;

// The name of language `index` in the language index; "" for an index outside the list
// (reading past it would show the lines of the keys that follow).
std::string LanguageNameOrNothing(int32_t index)
{
    cmcGTex& base = BaseGTexService::Current();
    return index >= 0 && index < CountLanguages(base) ? LanguageName(base, index) : std::string();
}

// A text field of the information block, display only: the block is what the radio
// said, so no key may edit it. The editor formats a copy.
void ShowInfoText(indActiveCell& call, int offset, int length)
{
    cmcCellCapsule& capsule = call.Capsule();
    capsule.Command = kCommandShow;
    capsule.EditMode = CellEditMode::None;
    const std::span<const uint8_t> block = call.Host().Commands().RadioInformation();
    std::vector<uint8_t> field(static_cast<size_t>(length), ' ');
    if (block.size() >= static_cast<size_t>(offset + length))
        std::copy_n(block.begin() + offset, length, field.begin());
    EditCellText(capsule, field, call.Result);
}

void ModelCase(indActiveCell& call)
{
    const std::span<const uint8_t> block = call.Host().Commands().RadioInformation();
    const int model =
        block.size() > radio_info::kModelOffset ? block[radio_info::kModelOffset] & radio_info::kModelVariantMask : 0;
    call.Capsule().DisplayText =
        GTexService::Current().GetLine("GI_AppInd_Model", std::min(model, kLastModelVariant));
}

// The serial number as the pop-up's copy command copies it; one blank for a field that
// is not sixteen hexadecimal digits.
void SerialNumberCase(indActiveCell& call)
{
    call.Capsule().DisplayText = FormatSerialNumber(call.Host().SerialNumberField()).value_or(" ");
}

// The display language, chosen from the languages the index lists.
void LanguageSelectCase(indActiveCell& call)
{
    int32_t& language = EnvironService::Current().Language;
    int32_t value = language;
    if (EditCellIndListEx(call.Capsule(), "GI_Sheet_Sel_Language", Flex_Language_ChNo, value, value, "Y", call.Result))
        language = value;
    call.Capsule().DisplayText = LanguageNameOrNothing(language);
}

// The A/D window's value cells, one a status item, in the order the status read asks.
constexpr std::array<int32_t, 17> kAdValueLabels = {
    CL_Adjust_AUTO01, CL_Adjust_AUTO02, CL_Adjust_AUTO03, CL_Adjust_AUTO04, CL_Adjust_AUTO05, CL_Adjust_AUTO06,
    CL_Adjust_AUTO07, CL_Adjust_AUTO08, CL_Adjust_AUTO09, CL_Adjust_AUTO10, CL_Adjust_AUTO11, CL_Adjust_AUTO12,
    CL_Adjust_AUTO13, CL_Adjust_AUTO14, CL_Adjust_AUTO15, CL_Adjust_AUTO16, CL_Adjust_AUTO17,
};

// A status value as the radio answered it, display only: it is a measurement, not a
// setting. Dashes until the item has been answered, so a person never takes a stale or
// missing reading for a zero.
void AdValueCase(indActiveCell& call, int item)
{
    cmcCellCapsule& capsule = call.Capsule();
    capsule.EditMode = CellEditMode::None;
    const std::optional<uint16_t> value = call.Host().AdValue(item);
    capsule.DisplayText = value ? std::to_string(*value) : "----";
}

} // namespace

void RegisterAppInfoCells(CellCaseTable& cases)
{
    cases.Set(CL_Language_Text,
              [](indActiveCell& call) { call.Capsule().DisplayText = LanguageNameOrNothing(call.Index); });
    cases.Set(CL_AppInfo_Revision, [](indActiveCell& call) {
        call.Capsule().DisplayText = SafeFormat("Revision %s", {EnvironService::Current().Revision});
    });
    cases.Set(CL_CloneInfo_Model, ModelCase);
    cases.Set(CL_CloneInfo_Revision, [](indActiveCell& call) {
        ShowInfoText(call, radio_info::kRevisionOffset, radio_info::kRevisionLength);
    });
    cases.Set(CL_CloneInfo_Revision_Front, [](indActiveCell& call) {
        ShowInfoText(call, radio_info::kRevisionFrontOffset, radio_info::kRevisionLength);
    });
    cases.Set(CL_CloneInfo_Revision_DSP, [](indActiveCell& call) {
        ShowInfoText(call, radio_info::kRevisionDspOffset, radio_info::kRevisionLength);
    });
    cases.Set(CL_CloneInfo_Comment1, [](indActiveCell& call) {
        ShowInfoText(call, radio_info::kCommentOffset, radio_info::kCommentLength);
    });
    for (const int32_t label : {CL_CloneInfo_OverVolt, CL_CloneInfo_Dummy})
        cases.Set(label, [](indActiveCell& call) { call.Capsule().DisplayText.clear(); });
    cases.Set(CL_CloneInfo_Esn, SerialNumberCase);
    cases.Set(CL_Langage_Select, LanguageSelectCase);
    for (size_t item = 0; item < kAdValueLabels.size(); ++item)
        cases.Set(kAdValueLabels[item],
                  [item](indActiveCell& call) { AdValueCase(call, static_cast<int>(item)); });
}
