#pragma once
#include <cstdint>

// A channel's receive or transmit tone squelch: a CTCSS tone or a DCS code.
struct ToneRecord {
    uint8_t Flags = 0; // bit 0 tone on, bit 1 DCS (else CTCSS), bit 2 DCS polarity inverted
    uint8_t Spare = 0; // kept; compared with the rest when RX and TX are matched
    int16_t CtcssIndex = 0;
    int16_t DcsCode = 0; // three octal digits d1 d2 d3 as d1 * 64 + d2 * 8 + d3

    bool operator==(const ToneRecord&) const = default;
};
