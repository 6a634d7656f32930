/*
 * Turns a sheet reference into an unbuilt sheet: the reference is parsed, a maker is chosen from
 * the kinds, and the new sheet receives the whole reference and then its parameter.
 */
#include "sheets/SheetFactory.h"

#include "sheets/SheetRef.h"
#include "sheets/cuiSheet.h"

namespace {

bool NamesMemoryChannels(const std::string& param)
{
    return !param.empty() && std::string_view("RXQxqM").find(param.front()) != std::string_view::npos;
}

} // namespace

std::unique_ptr<cuiSheet> CreateSheet(std::string_view reference, const SheetContext& context, cmcGTex& table,
                                      const SheetKinds& kinds)
{
    const SheetRef ref = SheetRef::Parse(reference);
    std::unique_ptr<cuiSheet> sheet;
    // A type listed with an empty maker counts as unknown; e.g. "Foo,R3" with no kind for Foo goes
    // to the memory-channel maker when one is set.
    if (const auto kind = kinds.byType.find(ref.type); kind != kinds.byType.end() && kind->second)
        sheet = kind->second(context, table, ref.key);
    else if (kinds.memoryChannels && NamesMemoryChannels(ref.param))
        sheet = kinds.memoryChannels(context, table, ref.key);
    else
        sheet = std::make_unique<cuiSheet>(context, table, ref.key);
    sheet->SetSheetRef(std::string(reference));
    sheet->SetParam(ref.param);
    return sheet;
}
