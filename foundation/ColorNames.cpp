/*
 * Maps the colour names of the cell and font descriptions to colour values through a hash table
 * built once from a fixed list; the lookup answers with a status code and writes the colour only
 * when the name is found.
 */
#include "foundation/ColorNames.h"

#include "foundation/cmcHash.h"

namespace {

struct NamedColour {
    const char* name;
    uint32_t value;
};

// Values are blue-green-red, so clRed is 0x0000FF and clBlue 0xFF0000; the system entries hold
// 0xFF000000 plus a role index.
constexpr NamedColour kColours[] = {
    {"clAqua", 0xFFFF00},
    {"clBlack", 0x000000},
    {"clBlue", 0xFF0000},
    {"clDkGray", 0x808080},
    {"clFuchsia", 0xFF00FF},
    {"clGray", 0x808080},
    {"clGreen", 0x008000},
    {"clLime", 0x00FF00},
    {"clLtGray", 0xC0C0C0},
    {"clMaroon", 0x000080},
    {"clNavy", 0x800000},
    {"clOlive", 0x008080},
    {"clPurple", 0x800080},
    {"clRed", 0x0000FF},
    {"clSilver", 0xC0C0C0},
    {"clTeal", 0x808000},
    {"clWhite", 0xFFFFFF},
    {"clYellow", 0x00FFFF},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    // The descriptions have always spelt it so; the correct spelling is accepted too.
    {"clHightlightText", clHighlightText},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
};

const cmcHash& ColourTable()
{
    // A function-local static is built on the first call, and the language runs its initialisation
    // once even when callers race.
    static const cmcHash table = [] {
        cmcHash names(101);
        for (const auto& [name, value] : kColours)
            names.Insert(name, static_cast<int32_t>(value));
        return names;
    }();
    return table;
}

} // namespace

int LookupColorName(std::string_view name, uint32_t& colour)
{
    const auto value = ColourTable().Find(name);
    // An unknown name leaves `colour` as the caller had it.
    if (!value)
        return 1;
    colour = static_cast<uint32_t>(*value);
    return 0;
}
