#pragma once
#include <optional>
#include <string>
#include <string_view>

// The checks of the communication option dialogs: what a typed text means, or nothing
// when the dialog must refuse it. Plain functions of the text, so every rule is tested
// without a dialog.

// A COM port number, 1 to 256.
std::optional<int> ParseComPort(std::string_view text);
// A TCP port, 1024 to 65535 (below 1024 are the system's own services).
std::optional<int> ParseTcpPort(std::string_view text);
// A dotted IPv4 address: four decimal parts of at most three digits, each 0 to 255;
// answers it rewritten in plain decimal ("010.001.000.001" gives "10.1.0.1").
std::optional<std::string> ParseDottedQuad(std::string_view text);
// The clone password as the radio keeps it: the UTF-8 entry in Latin-1, 1 to 10 bytes
// (the password frame carries ten). A character outside Latin-1 could never match
// what the radio holds, so it is refused rather than mangled.
std::optional<std::string> ClonePasswordBytes(std::string_view utf8);
// Whether the typed access code is the stored one, character for character: a longer
// stored code never matches its prefix, a trailing blank is a character.
bool AccessCodeMatches(std::string_view typed, std::string_view stored);
