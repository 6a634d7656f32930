/*
 * Builds the flag-bit window with the request's setup switched to model rules before the base
 * class sees it.
 */
#include "sheets/widgets/iuiFBitsR.h"

namespace {

cuiFBitsR::Request WithModelRules(cuiFBitsR::Request request)
{
    request.setup.modelRules = true;
    return request;
}

} // namespace

iuiFBitsR::iuiFBitsR(Request request, cuiGrid& ownerGrid, const SheetContext& context, cmcEvMan& bus)
    : cuiFBitsR(WithModelRules(std::move(request)), ownerGrid, context, bus)
{
}
