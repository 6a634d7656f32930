#include "app/cuiMain.h"

// A channel's repeater column takes Enter only while the channel's LTR bit is set, which no
// channel of this model's image can hold; the window itself comes with the tool windows
// of other families.
void cuiMain::ShowRepeaterWindow(cmcCellCapsule&) {}
