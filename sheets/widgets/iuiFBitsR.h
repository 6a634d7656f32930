#pragma once
#include "sheets/widgets/cuiFBitsR.h"

// The flag-bit window under the model's rules: a set access mark of the maker locks the
// administrator's mark of the same kind (see FBitsEditor::IsLocked).
class iuiFBitsR final : public cuiFBitsR {
    Q_OBJECT

public:
    iuiFBitsR(Request request, cuiGrid& ownerGrid, const SheetContext& context, cmcEvMan& bus);
};
