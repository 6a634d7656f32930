#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace testing_support {

// Blocking-style helpers for the far end of a test link (a pty master, an accepted
// socket) whose descriptor is non-blocking. Every wait is in real time and bounded.

// Writes every byte, waiting while the descriptor is full; false on an error or when
// `limitMs` passed first.
bool WriteAll(int fd, std::span<const uint8_t> bytes, int limitMs = 2000);
// What the descriptor has within `waitMs`: waits for the first bytes, then takes
// everything that is there. Empty when nothing came (or on an error or end of stream).
std::vector<uint8_t> ReadAvailable(int fd, int waitMs);
// Reads until `count` bytes came or `limitMs` passed.
std::vector<uint8_t> ReadExactly(int fd, size_t count, int limitMs = 2000);

} // namespace testing_support
