#pragma once
#include "clone/CloneLink.h"

class indEnviron;

// What the clone requests take from the settings: the network switch, address and port,
// the COM port and its speed (38400 with the fast switch, else 9600), and the clone
// password. Read when a request is made, so each runs with the settings of that moment.
CloneSettings CloneSettingsOf(const indEnviron& settings);
