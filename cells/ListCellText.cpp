#include "cells/ListCellText.h"

#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellObj.h"
#include "cells/indActiveCell.h"
#include "image/ListCounters.h"
#include "image/ListLayout.h"
#include "image/cmcEeprom.h"
#include "platform/Painter.h"

#include <array>

namespace {

// Where the image keeps each mode's setting byte: the accept settings of the modes.
constexpr std::array<int, 11> kModeSettingAddresses = {0xD32B, 0xD32F, 0xD333, 0xD336, 0xD33A, 0xD33E,
                                                      0xD342, 0xD346, 0xD34A, 0xD34E, 0xD352};
constexpr int32_t kModeOutOfRange = 3;

} // namespace

void PaintSilver(cmcCellCapsule& capsule)
{
    if (capsule.IsPainting())
        capsule.Canvas->SetFontColor(kSilverText);
}

void MarkWarning(cmcCellCapsule& capsule)
{
    capsule.Flags |= kCapsuleWarning;
    capsule.MarkWord = 1;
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
    if (!layout || !IsValidEntry(*layout, index))
        return {};
    return FormatListEntryLabel(context, kind, index);
}

uint8_t ModeAcceptSetting(const cmcEeprom& image, int32_t mode)
{
    if (mode < 0 || mode >= static_cast<int32_t>(kModeSettingAddresses.size()))
        mode = kModeOutOfRange;
    return image.GetByte(kModeSettingAddresses[static_cast<size_t>(mode)]);
}

void ApplyModeSetting(const cmcEeprom& image, cmcCellCapsule& capsule, int32_t mode, bool transmits)
{
    const uint8_t setting = ModeAcceptSetting(image, mode);
    if (setting == kModeShownAsUsb) {
        capsule.DisplayText = "    (USB)";
        MarkWarning(capsule);
    } else if (setting == kModeReceiveOnly && transmits) {
        capsule.DisplayText.insert(0, 5, ' ');
        MarkWarning(capsule);
    }
}
