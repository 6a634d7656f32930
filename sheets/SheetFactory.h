#pragma once
#include "sheets/SheetContext.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class cmcGTex;
class cuiSheet;

// The sheet kinds a reference can name, each with the function that makes one.
struct SheetKinds {
    using Maker = std::function<std::unique_ptr<cuiSheet>(const SheetContext& context, cmcGTex& table,
                                                          const std::string& key)>;

    // By the reference's type, e.g. "St_ChBank", "St_Common", "St_Channels".
    std::map<std::string, Maker, std::less<>> byType;
    // A reference of any other type whose parameter begins with R, X, Q, x, q or M
    // names a memory-channel sheet.
    Maker memoryChannels;
};

// Makes the sheet of a reference "[type]key,param" over `table`, without building
// it: the kind the type names (a plain cuiSheet when no kind is known for it), given
// the whole reference and then its parameter. The caller configures and builds it.
std::unique_ptr<cuiSheet> CreateSheet(std::string_view reference, const SheetContext& context, cmcGTex& table,
                                      const SheetKinds& kinds);
