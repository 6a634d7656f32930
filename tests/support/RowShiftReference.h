#pragma once

class ListContext;
class cmcEeprom;

namespace testing_support {

// The row shifts done the slow, obvious way, entry by entry through datCh stores, each
// followed by its own reference renumbering: the yardstick of the one-pass shifts.
// One row of list `kind` of `image`.
void ReferenceOpenRow(ListContext& context, cmcEeprom& image, int kind, int row);
void ReferenceRemoveRow(ListContext& context, cmcEeprom& image, int kind, int row);

} // namespace testing_support
