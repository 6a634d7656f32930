/*
 * Builds the main window's sheet factory table and the sheet of each kind. MakeMainSheetKinds ties
 * each type name, and the memory-channel slot, to a maker that calls the given `make` with its
 * fixed kind. MakeMainSheet is a `make` that switches on the kind to construct the sheet class.
 */
#include "app/MainSheetKinds.h"

#include "sheets/cuiSheet.h"
#include "sheets/iuiSh_ChBank.h"
#include "sheets/iuiSh_Channels.h"
#include "sheets/iuiSh_Common.h"
#include "sheets/iuiSh_Mch.h"

SheetKinds MakeMainSheetKinds(MainSheetMaker make)
{
    // Each maker captures a copy of `make` together with its own kind, so the table needs nothing
    // else to stay alive.
    const auto maker = [make](MainSheetKind kind) -> SheetKinds::Maker {
        return [make, kind](const SheetContext& context, cmcGTex& table, const std::string& key) {
            return make(kind, context, table, key);
        };
    };
    SheetKinds kinds;
    kinds.byType["St_ChBank"] = maker(MainSheetKind::ChBank);
    kinds.byType["St_Common"] = maker(MainSheetKind::Common);
    kinds.byType["St_Channels"] = maker(MainSheetKind::Channels);
    kinds.memoryChannels = maker(MainSheetKind::MemoryChannels);
    return kinds;
}

std::unique_ptr<cuiSheet> MakeMainSheet(MainSheetKind kind, const SheetContext& context, cmcGTex& table,
                                        const std::string& key, bool makerMode)
{
    switch (kind) {
    case MainSheetKind::ChBank: return std::make_unique<iuiSh_ChBank>(context, table, key);
    case MainSheetKind::Common: {
        auto common = std::make_unique<iuiSh_Common>(context, table, key);
        // Only the Common sheet receives the maker-mode switch.
        common->SetMakerMode(makerMode);
        return common;
    }
    case MainSheetKind::MemoryChannels: return std::make_unique<iuiSh_Mch>(context, table, key);
    case MainSheetKind::Channels: return std::make_unique<iuiSh_Channels>(context, table, key);
    // Plain, and any value outside the listed kinds, builds the base sheet.
    default: return std::make_unique<cuiSheet>(context, table, key);
    }
}
