/*
 * Copies the settings a clone request uses into a CloneSettings: the network and speed switches
 * count as on when nonzero, and the rest are copied field for field.
 */
#include "app/CloneRequestSettings.h"

#include "foundation/indEnviron.h"

CloneSettings CloneSettingsOf(const indEnviron& settings)
{
    CloneSettings clone;
    clone.link.network = settings.UseNetwork != 0;
    clone.link.comPort = settings.ComPort;
    clone.link.lineSettings = settings.ComSpeedHigh != 0 ? CloneLink::kFastLine : CloneLink::kNormalLine;
    clone.link.address = settings.NetAddress;
    clone.link.netPort = settings.NetPort;
    clone.password = settings.ClonePassword;
    return clone;
}
