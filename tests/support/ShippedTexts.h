#pragma once
#include "foundation/OverlayFiles.h"
#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"

namespace testing_support {

// The shipped text tables in the first language, the main table installed for the scope.
struct ShippedTexts {
    ShippedTexts()
    {
        int language = 0;
        OpenTextTables(R5520_DATA_DIR, language, base, texts, help);
    }

    cmcGTex base;
    cmcGTex texts;
    cmcHelpGTex help;
    GTexService::Scoped textsInstalled{texts};
};

} // namespace testing_support
