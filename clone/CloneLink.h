#pragma once
#include <string>

// Where a clone request goes: a COM port at a line speed, or a radio on the network. A
// plain value, so a request's line is visible where the request is made.
struct CloneLink {
    // The two speeds of the radio's clone port.
    static constexpr const char* kNormalLine = "9600,N,8,1";
    static constexpr const char* kFastLine = "38400,N,8,1";

    bool network = false;
    // Serial: the COM number (mapped to a device by the port resolver) and the line string.
    int comPort = 1;
    std::string lineSettings = kNormalLine;
    // Network: the radio's dotted IPv4 address and TCP port.
    std::string address;
    int netPort = 0;

    bool operator==(const CloneLink&) const = default;
};

// The line a clone request names: "COM3 (/dev/ttyUSB2)" on a serial line (through the
// installed port resolver), "address:port" on the network. The clone error box shows it.
std::string DeviceLabel(const CloneLink& link);

// What a clone request takes from the program's settings: the line, and the clone
// password that a password request sends.
struct CloneSettings {
    CloneLink link;
    std::string password;

    bool operator==(const CloneSettings&) const = default;
};
