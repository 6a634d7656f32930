/*
 * Walks two equally sized images address by address and returns one text line per differing byte.
 */
#include "image/ImageCompare.h"

#include "image/cmcEeprom.h"

#include <cstdio>

std::string DescribeImageChanges(const cmcEeprom& base, const cmcEeprom& current)
{
    if (base.Size() != current.Size())
        return "Not match size !";
    std::string lines;
    for (int address = 0; address < current.Size(); ++address) {
        const unsigned was = base.GetByte(address);
        const unsigned now = current.GetByte(address);
        if (was == now)
            continue;
        char line[32];
        // Address 0x1A going from 0x00 to 0xFF gives "001A : 00 -> FF".
        std::snprintf(line, sizeof line, "%04X : %02X -> %02X", static_cast<unsigned>(address), was, now);
        if (!lines.empty())
            lines += '\n';
        lines += line;
    }
    return lines;
}
