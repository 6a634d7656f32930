#include "clone/CloneErrorText.h"

#include "clone/CloneCodes.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"

#include <vector>

namespace {

constexpr const char* kHeadKey = "GI_Mess_CloneErr_Head";
constexpr const char* kLineKey = "GI_Mess_CloneErr_Line";
constexpr const char* kOpenAdviceKey = "GI_Mess_CloneErr_OpenAdvice";
constexpr const char* kCheckKey = "GI_Mess_CloneErr_Check";
constexpr const char* kCauseKey = "GI_Mess_CloneErr_Cause";
constexpr int kLastCode = CDERR_Password; // the head has one variant per code up to it
constexpr int kGeneralVariant = 1;

// The hints about the port chosen and the cable, and their wording for a TCP line.
constexpr int kPortHint = 1;
constexpr int kCableHint = 2;
constexpr int kNetworkPortHint = 9;
constexpr int kNetworkLinkHint = 10;

// The hint lines shown under each code's head line.
std::vector<int> HintsFor(int code)
{
    switch (code) {
    case CDERR_WriteEnd: return {0, 2, 3};
    case CDERR_Identify:
    case CDERR_NotIdentified: return {0, 1, 2, 3, 4, 5};
    case CDERR_Unfinished: return {6, 7};
    case CDERR_InfoBlock: return {0, 4, 5};
    case CDERR_ImageNewer: return {};
    case CDERR_PortSearch: return {0, 2, 3, 4};
    case CDERR_Variant: return {0, 8};
    default: return {0, 1, 2, 3};
    }
}

int HintForLine(int hint, bool network)
{
    if (!network)
        return hint;
    if (hint == kPortHint)
        return kNetworkPortHint;
    return hint == kCableHint ? kNetworkLinkHint : hint;
}

// The head line, and the line it is about: the head of code 2 names it itself, and the
// search's head speaks of every port it tried, not of the last one.
std::string HeadFor(int variant, const TriedLine& line, CloneCause cause, cmcGTex& table)
{
    const std::string head = cause == CloneCause::None ? table.GetLine(kHeadKey, variant)
                                                       : table.GetLine(kCauseKey, static_cast<int>(cause) - 1);
    if (variant == CDERR_PortOpen)
        return SafeFormat(head, {line.device}) + "\n" + table.GetLine(kOpenAdviceKey, line.network ? 1 : 0);
    if (line.device.empty() || variant == CDERR_PortSearch)
        return head;
    return head + "\n" + SafeFormat(table.GetLine(kLineKey, 0), {line.device});
}

} // namespace

std::optional<std::string> FormatCloneError(int code, const TriedLine& line, cmcGTex& table, CloneCause cause)
{
    if (code == CDERR_Ok || code == CDERR_Password)
        return std::nullopt;
    const int variant = code >= 0 && code <= kLastCode ? code : kGeneralVariant;
    std::string text = HeadFor(variant, line, cause, table) + "\n\n";
    const std::vector<int> hints = HintsFor(variant);
    for (size_t i = 0; i < hints.size(); ++i)
        text += (i == 0 ? "" : "\n") + table.GetLine(kCheckKey, HintForLine(hints[i], line.network));
    return text;
}
