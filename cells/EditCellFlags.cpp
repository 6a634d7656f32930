/*
 * Edits the channel attribute byte through a list chooser: ApplyChoice turns the chooser's answer
 * into the new byte, FlagsText renders it, and EditCellFlags posts the tree and bank-sheet
 * refreshes only when the byte really changed.
 */
#include "cells/EditCellFlags.h"

#include "cells/CellEditor.h"
#include "cells/CellHost.h"
#include "cells/cmcCellCapsule.h"
#include "image/ModelData.h"

#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"

#include <string>

namespace {

constexpr uint8_t kFlagA = 0x01;
constexpr uint8_t kFlagB = 0x02;
constexpr uint8_t kFlagE = 0x04;
constexpr uint8_t kFlagNotE = 0x08;
constexpr uint8_t kFlag4 = 0x10;
constexpr uint8_t kFlag5 = 0x20;

uint8_t ApplyChoice(int32_t choice, uint8_t flags)
{
    switch (choice) {
    case 1: return flags | kFlagA;
    case 2: return flags | kFlagB;
    case 3: return (flags | kFlagE) & ~kFlagNotE;
    case 4: return (flags & ~kFlagE) | kFlagNotE;
    case 5: return flags ^ kFlag4;
    case 6: return flags ^ kFlag5;
    default: return flags;
    }
}

std::string FlagsText(uint8_t flags)
{
    std::string text;
    if (flags & kFlagA)
        text += 'A';
    if (flags & kFlagB)
        text += 'B';
    // E shows only when bit 2 is set and bit 3 clear, so 0x0C shows no E; bits 4 and 5 never show.
    if ((flags & (kFlagE | kFlagNotE)) == kFlagE)
        text += 'E';
    return text;
}

} // namespace

bool EditCellFlags(cmcCellCapsule& capsule, std::string_view listKey, uint8_t& flags, CellAnswer& editorRequest)
{
    if (const auto choice = ChooserAnswer(capsule, Flex0)) {
        const uint8_t chosen = ApplyChoice(*choice, flags);
        // A choice that leaves the byte as it was, such as 1 with bit 0 already set, posts nothing
        // and writes no display.
        if (chosen == flags)
            return false;
        flags = chosen;
        cmcEvMan& bus = CellHostService::Current().Model().Bus();
        bus.Post(EV_RefreshTreeBanks);
        bus.Post(EV_RefreshBankSheet);
        return true;
    }
    ShowText(capsule, FlagsText(flags));
    if (capsule.Command == kCommandEnter)
        OpenListChooser(capsule, listKey, Flex0, 0, editorRequest);
    return false;
}
