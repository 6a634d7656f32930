#pragma once
#include <QIcon>

// The program's icon, drawn here in the splash's colours (a transceiver with its waves),
// so no picture file has to travel with the program. Sizes 16 to 256 pixels.
QIcon ApplicationIcon();
