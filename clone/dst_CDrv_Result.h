#pragma once
#include "clone/CloneCodes.h"
#include "foundation/cmcBuff.h"
#include "image/cmcEeprom.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The answer of the radio to one adjustment item: one or two bytes.
struct AdjustAnswer {
    std::array<uint8_t, 2> bytes{};
    int length = 0;
    bool operator==(const AdjustAnswer&) const = default;
};

// The record of one clone-driver request, lent to the completion callback.
struct dst_CDrv_Result {
    int32_t op = CDOP_None;
    int32_t error = CDERR_PortOpen; // until the request sets a code
    int32_t model = 0;              // from the identify answer
    int32_t subCode = 0;
    cmcBuff data;       // the radio information block of an identify answer
    cmcEeprom image;    // read: the data received; write: the image sent
    cmcBuff receivedMap; // bit (a mod 8) of byte (a div 8) set for every address a read stored
    bool clockSet = false; // the radio confirmed the clock; the caller keeps the flag
    // Write: the data frames the request had begun to send when it ended. A failed write
    // with any may have left the radio's memory part old, part new.
    int dataFrames = 0;
    std::string device;    // the line the request ran on, as the clone error box names it
    bool network = false;  // that line was TCP (the box's advice differs from a serial line's)
    std::string detail;    // code 2: why the line could not be opened, naming the device
    CloneCause cause = CloneCause::None; // a failure's cause, where the code is a guess at it
    // Adjustment requests: one entry per item sent or to send, in order; empty where no
    // answer was wanted or none was accepted before the request ended.
    std::vector<std::optional<AdjustAnswer>> answers;

    // For a request that did not succeed: a write that had begun to send its data, or
    // whose end the radio refused, may have left the radio's memory part old, part new.
    bool MayLeaveMemoryIncomplete() const { return op == CDOP_Write && (dataFrames > 0 || error == CDERR_WriteEnd); }

    // True when a read stored the byte at `address`.
    bool WasReceived(int address) const
    {
        const int index = address / 8;
        return address >= 0 && index < receivedMap.Length() && (receivedMap.At(index) >> (address % 8) & 1) != 0;
    }
};
