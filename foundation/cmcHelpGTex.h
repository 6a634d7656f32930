#pragma once
#include "foundation/cmcGTex.h"
#include "platform/Installed.h"

#include <string>
#include <string_view>

// The help-text table: a text table under the help subsystem's own names.
class cmcHelpGTex : public cmcGTex {
public:
    // Replaces the file and drops all state, as cmcGTex::Open does. Answers 1.
    int SetFileName(const std::string& fileName);
    // Value n of the key, as cmcGTex::GetLine.
    std::string GetText(std::string_view key, int n);
};

// The help texts of the chosen language.
using HelpGTexService = platform::Installed<cmcHelpGTex>;
