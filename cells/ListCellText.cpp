/*
 * Helpers the list cell cases share: silver text and warning marks, the not-kept channel check and
 * its status note, reference labels, and the mode cell's warnings. The addresses of the mode
 * accept settings are found once in a static table. The setting bytes themselves are read from the
 * image on every call.
 */
#include "cells/ListCellText.h"

#include "cells/CellMarkReasons.h"
#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellObj.h"
#include "cells/SettingsCells.h"
#include "cells/WidestText.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "image/ListCounters.h"
#include "image/ListLayout.h"
#include "image/cmcEeprom.h"
#include "image/datCh.h"
#include "platform/Painter.h"

#include <array>

namespace {

// Each mode's setting byte is the mode's accept setting, in mode order.
constexpr std::array<int32_t, 11> kModeAcceptLabels = {
    CL_SetM_LSB_Accept,   CL_SetM_USB_Accept,   CL_SetM_CW_Accept,    CL_SetM_AM_Accept,
    CL_SetM_RTTY_Accept,  CL_SetM_LSBD1_Accept, CL_SetM_USBD1_Accept, CL_SetM_LSBD2_Accept,
    CL_SetM_USBD2_Accept, CL_SetM_LSBD3_Accept, CL_SetM_USBD3_Accept,
};
constexpr int32_t kModeOutOfRange = 3;

// Their addresses, from the settings table, looked up once: mode cells are painted often.
const std::array<int, 11>& ModeSettingAddresses()
{
    // The static local is built on the first call only. FindSettingsCell's result is dereferenced,
    // so each accept label must be in the settings table.
    static const std::array<int, 11> addresses = [] {
        std::array<int, 11> found{};
        for (size_t mode = 0; mode < found.size(); ++mode)
            found[mode] = FindSettingsCell(kModeAcceptLabels[mode])->address;
        return found;
    }();
    return addresses;
}

} // namespace

void PaintSilver(cmcCellCapsule& capsule)
{
    if (capsule.IsPainting())
        capsule.Canvas->SetFontColor(kSilverText);
}

void MarkWarning(cmcCellCapsule& capsule, const char* reasonKey)
{
    capsule.RaiseWarning(reasonKey);
    capsule.MarkWord = 1;
}

bool IsChannelNotKept(const datCh& record)
{
    // Only a channel entry counts, and only when it holds data yet its Used byte is 0.
    return record.kind == kListChannel && record.HasData && record.Used == 0;
}

void NoteChannelNotKept(indActiveCell& call, const datCh& record)
{
    if (IsChannelNotKept(record))
        call.PostStatusWarning(kChannelNotKeptNote);
}

void ShowNotApplicable(indActiveCell& call)
{
    call.Capsule().DisplayText = kNotApplicableText;
    PaintSilver(call.Capsule());
    call.Cell().SetFlag(kFlagNotEditable, true);
}

std::string ReferenceLabel(ListContext& context, int kind, int index)
{
    const ListLayout* layout = FindListLayout(kind);
    // An unknown list kind or an entry index outside the list gives an empty label.
    if (!layout || !IsValidEntry(*layout, index))
        return {};
    return FormatListEntryLabel(context, kind, index);
}

uint8_t ModeAcceptSetting(const cmcEeprom& image, int32_t mode)
{
    const auto& addresses = ModeSettingAddresses();
    // Any index outside 0..10 reads slot 3, the AM accept setting: mode 12 and mode -1 both read
    // it.
    if (mode < 0 || mode >= static_cast<int32_t>(addresses.size()))
        mode = kModeOutOfRange;
    return image.GetByte(addresses[static_cast<size_t>(mode)]);
}

namespace {

constexpr std::string_view kModeShownAsUsbText = "    (USB)";
constexpr size_t kReceiveOnlyIndent = 5;

} // namespace

void ApplyModeSetting(const cmcEeprom& image, cmcCellCapsule& capsule, int32_t mode, bool transmits)
{
    const uint8_t setting = ModeAcceptSetting(image, mode);
    // A mode shown as USB replaces the whole text. A receive-only mode only indents it, and only
    // when the channel transmits: "CW" becomes "     CW". A mode that transmits leaves the text as
    // it is.
    if (setting == kModeShownAsUsb) {
        capsule.DisplayText = kModeShownAsUsbText;
        MarkWarning(capsule, kModeOffReason);
    } else if (setting == kModeReceiveOnly && transmits) {
        capsule.DisplayText.insert(0, kReceiveOnlyIndent, ' ');
        MarkWarning(capsule, kModeReceiveOnlyReason);
    }
}

std::string ModeWidestText(const WidestTextFinder& finder)
{
    const std::string item = finder.OfList(kModeListKey, FlexMark);
    // The column must fit the longer of the indented widest item and the "(USB)" text.
    return finder.Widest({std::string(kReceiveOnlyIndent, ' ') + item, kModeShownAsUsbText});
}
