/*
 * Names a clone link for display: address and port on TCP, else the resolver's label for the COM
 * number.
 */
#include "clone/CloneLink.h"

#include "clone/ComPortResolver.h"

std::string DeviceLabel(const CloneLink& link)
{
    if (link.network)
        return link.address + ":" + std::to_string(link.netPort);
    return PortResolverService::Current().Label(link.comPort);
}
