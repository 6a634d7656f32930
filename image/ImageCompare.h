#pragma once
#include <string>

class cmcEeprom;

// What changed from `base` to `current`: one line "AAAA : BB -> CC" (address, base byte,
// current byte) per differing address, in address order, joined by '\n'; "Not match
// size !" when the sizes differ; empty when nothing changed.
std::string DescribeImageChanges(const cmcEeprom& base, const cmcEeprom& current);
