#include "app/MainSheetKinds.h"

#include "sheets/cuiSheet.h"

SheetKinds MakeMainSheetKinds(MainSheetMaker make)
{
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

std::unique_ptr<cuiSheet> MakeMainSheet(MainSheetKind, const SheetContext& context, cmcGTex& table,
                                        const std::string& key)
{
    return std::make_unique<cuiSheet>(context, table, key);
}
