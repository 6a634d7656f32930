#include "clone/CloneErrorText.h"

#include "clone/CloneCodes.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"

#include <vector>

namespace {

constexpr const char* kHeadKey = "GI_Mess_CloneErr_Head";
constexpr const char* kCheckKey = "GI_Mess_CloneErr_Check";
constexpr int kLastCode = CDERR_Password; // the head has one variant per code up to it
constexpr int kGeneralVariant = 1;

// The hint lines shown under each code's head line.
std::vector<int> HintsFor(int code)
{
    switch (code) {
    case CDERR_WriteEnd: return {0, 2, 3};
    case CDERR_Identify:
    case 12: return {0, 1, 2, 3, 4, 5};
    case 13: return {6, 7};
    case CDERR_InfoBlock: return {0, 4, 5};
    case 16: return {};
    case CDERR_PortSearch: return {0, 2, 3, 4};
    case CDERR_Variant: return {0, 8};
    default: return {0, 1, 2, 3};
    }
}

} // namespace

std::optional<std::string> FormatCloneError(int code, const std::string& device, cmcGTex& table)
{
    if (code == CDERR_Ok || code == CDERR_Password)
        return std::nullopt;
    const int variant = code >= 0 && code <= kLastCode ? code : kGeneralVariant;
    const std::string head = table.GetLine(kHeadKey, variant);
    std::string text = variant == CDERR_PortOpen ? SafeFormat(head, {device}) : head;
    text += "\n\n";
    const std::vector<int> hints = HintsFor(variant);
    for (size_t i = 0; i < hints.size(); ++i)
        text += (i == 0 ? "" : "\n") + table.GetLine(kCheckKey, hints[i]);
    return text;
}
