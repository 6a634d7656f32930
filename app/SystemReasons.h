#pragma once
#include <string>

class cmcGTex;

// The system's reasons a person meets in a box, in the program's language: each phrase
// in `text` that words one of them (as the device and file ports word it, or as the C
// library does in the locale's language) becomes the line of "GI_Sys_Reasons" for it,
// with a capital where the phrase had one; the group that grants a device's access keeps
// its name. Anything else stays as it is.
std::string LocalReasons(std::string text, cmcGTex& texts);
std::string LocalReasons(std::string text);
