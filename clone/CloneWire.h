#pragma once
// The bytes of the clone protocol: frame marks, addresses, commands and the maker text.
// Constants only, so that anything speaking the protocol can share them without
// sharing a way of composing or parsing frames.
#include <cstdint>
#include <string_view>

namespace clone_wire {

inline constexpr uint8_t kFrameStart = 0xFE; // twice at the start of every frame
inline constexpr uint8_t kFrameEnd = 0xFD;
inline constexpr uint8_t kRadioAddress = 0xEE;    // the transceiver
inline constexpr uint8_t kComputerAddress = 0xEF; // this program

// Commands.
inline constexpr uint8_t kIdentify = 0xE0;
inline constexpr uint8_t kIdentifyAnswer = 0xE1;
inline constexpr uint8_t kReadRequest = 0xE2;
inline constexpr uint8_t kWriteRequest = 0xE3;
inline constexpr uint8_t kData = 0xE4;
inline constexpr uint8_t kEnd = 0xE5;
inline constexpr uint8_t kWriteEndAnswer = 0xE6;
inline constexpr uint8_t kCommand = 0xE8;

// Sub-commands of kCommand.
inline constexpr uint8_t kClonePassword = 0x80;
inline constexpr uint8_t kClonePasswordAnswer = 0x81;
inline constexpr uint8_t kSetClock = 0x82;
inline constexpr uint8_t kSetClockAnswer = 0x83;
inline constexpr uint8_t kInitialise = 0x84;

// Single-byte answers during a write.
inline constexpr uint8_t kAccepted = 0xFB;
inline constexpr uint8_t kRefused = 0xFA;

// The name in every end frame, and the status text of an accepted clone password.
inline constexpr std::string_view kMakerName = "Qarn Inc.";
inline constexpr std::string_view kPasswordAccepted = "00";

inline constexpr int kPasswordLength = 10; // bytes of the password block, padded with 0xFF
inline constexpr int kClockDigits = 12;    // "ssnnhhddmmyy"

} // namespace clone_wire
