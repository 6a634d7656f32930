#include "app/cuiMain.h"

// The banks of this model have a fixed size, so no cell asks for a row shift yet; the
// list row editing brings the shifts themselves.
void cuiMain::ChListOpenRow(datCh&, int, int) {}

void cuiMain::ChListRemoveRow(datCh&, int, int) {}
