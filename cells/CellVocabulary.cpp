/*
 * Maps the category and cell-label names of CellNames.def to their numbers and back, and
 * classifies both. The two name arrays come from the same definition list by an X-macro, so a
 * name's position is its number. A hash dictionary over each array, built on first lookup, answers
 * name-to-number queries, while number-to-name indexes the array directly. Categories map to a
 * record list through a small table, and labels to a group through ordered inclusive ranges.
 */
#include "cells/CellVocabulary.h"

#include "foundation/Fatal.h"
#include "foundation/cmcHash.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace {

// Each CELL_CATEGORY entry becomes its quoted name in list order while labels expand to nothing;
// more entries than kCategoryCount fail to compile.
constexpr std::array<std::string_view, kCategoryCount> kCategoryNames = {
#define CELL_CATEGORY(name) #name,
#define CELL_LABEL(name)
#include "foundation/CellNames.def"
#undef CELL_CATEGORY
#undef CELL_LABEL
};

// Only CELL_LABEL entries contribute, so label numbers count labels alone, however categories are
// interleaved with them.
constexpr std::array<std::string_view, kLabelCount> kLabelNames = {
#define CELL_CATEGORY(name)
#define CELL_LABEL(name) #name,
#include "foundation/CellNames.def"
#undef CELL_CATEGORY
#undef CELL_LABEL
};

// One row of the category-to-list table; the table is searched linearly, so rows need not follow
// list order (CT_UserTone's 8 comes after 10) and the first row for a category wins.
struct CategoryList {
    CellCategory category;
    int32_t list;
};

// The categories that show a list of records; every other category shows none.
constexpr CategoryList kCategoryLists[] = {
    {CT_CEdit, 2},
    {CT_DTMF, 3},
    {CT_Scan, 4},
    {CT_CTone, 5},
    {CT_RX_Code, 6},
    {CT_TX_Code, 7},
    {CT_2Tone_Code, 9},
    {CT_2ToneTX_Common, 10},
    {CT_UserTone, 8},
    {CT_BankOp, 11},
    {CT_MSK_IdGroup, 12},
    {CT_MSK_CallList, 13},
    {CT_MSK_Msg_Status, 14},
    {CT_MSK_Msg_ShortTxt, 15},
    {CT_DIG_Inv, 16},
    {CT_DIG_Tg, 17},
    {CT_DIG_NacCh, 18},
    {CT_DIG_Status, 19},
    {CT_DIG_Encryption, 20},
    {CT_DIG_SDM, 21},
    {CT_Rpt, 22},
    {CT_DTMF_Rx, 23},
    {CT_MDC_Alias, 24},
    {CT_EXP_ChSwitchTable, 25},
    {CT_MultiTable, 26},
    {CT_ChannelList, 27},
    {CT_AddressList, 29},
    {CT_NetworkList, 28},
    {CT_MessageList, 30},
    {CT_PhoneLinkList, 31},
    {CT_ProfileList, 32},
    {CT_AleNetId, 33},
    {CT_AleSelfIndId, 34},
    {CT_AleCallIndId, 35},
    {CT_AleMessage, 36},
    {CT_NetworkChannels, 37},
};

// Bounds are inclusive and compared as numbers, so a range covers every label whose value lies
// between first and last. Labels lying both in CL_PMenu_Rights_Entry..CL_PMenu_Rights_ListAll and
// in the later PopupMenuItem range ending at the same label are NoCase, because the NoCase row
// comes first.
struct LabelRange {
    CellLabel first;
    CellLabel last;
    CellLabelGroup group;
};

// The first range that holds a label decides its group: the inert labels and the
// labels without a case of their own come before the wider ranges they lie in. A label
// in no range is inert: a label appended to the vocabulary gets its group here.
constexpr LabelRange kLabelGroups[] = {
    {CL_Null, CL_Null, CellLabelGroup::Inert},
    {Flex_Language_ChNo, Flex_Language_ChNo, CellLabelGroup::Inert},
    {CL_CloneInfo_Comment2, CL_CloneInfo_Comment2, CellLabelGroup::Inert},
    {CL_CloneInfo_Option, CL_CloneInfo_Option, CellLabelGroup::Inert},
    {CL_Mch_BankText, CL_Mch_BankText, CellLabelGroup::Inert},
    {CL_Mch_CWID_Offset, CL_Mch_CWID_Offset, CellLabelGroup::Inert},
    {CL_Mch_Scan_List, CL_Mch_Scan_ListSel, CellLabelGroup::Inert},
    {CL_Mch_Unit_Hex, CL_Mch_Unit_Dec, CellLabelGroup::Inert},
    {kLabelNone, kLabelNone, CellLabelGroup::Inert},
    {FlexKeyOpt, FlexEeDebugWin, CellLabelGroup::NoCase},
    {CL_Menu_Tcpip_Top, CL_Menu_Tcpip_Top, CellLabelGroup::NoCase},
    {CL_Menu_Clone_Check, CL_Menu_Clone_Update, CellLabelGroup::NoCase},
    {CL_Menu_Debug_Compare, CL_Menu_Debug_EeWindow, CellLabelGroup::NoCase},
    {CL_Check_Mch, CL_Check_KeyDisp, CellLabelGroup::NoCase},
    {CL_CloneInfo_KeyBoard, CL_CloneInfo_KeyBoard, CellLabelGroup::NoCase},
    {CL_CloneInfo_PllRef, CL_CloneInfo_PllRef, CellLabelGroup::NoCase},
    {CL_CloneInfo_CheckSum, CL_CloneInfo_Activate_Code, CellLabelGroup::NoCase},
    // The hex dump's: the controller adds them over its images.
    {CL_EeDebugWin_Adr, CL_EeDebugWin_F, CellLabelGroup::NoCase},
    {CL_PMenu_Insert, CL_PMenu_WinCopy, CellLabelGroup::NoCase},
    {CL_PMenu_Rights_Entry, CL_PMenu_Rights_ListAll, CellLabelGroup::NoCase},
    {CL_Maker_Temp1, CL_Maker_Password, CellLabelGroup::NoCase},
    {CL_EnabledChBit_Header, CL_EnabledChBit_0, CellLabelGroup::NoCase},
    {CL_SetM_Time_Rtc, CL_SetM_Time_Rtc, CellLabelGroup::NoCase},
    {CL_Ltr_AtbRingBack, CL_Ltr_AtbRingBack, CellLabelGroup::NoCase},
    {CL_FBits, CL_FBits_AR, CellLabelGroup::NoCase},
    {CL_Mch_RX_Type, CL_Mch_RX_Type, CellLabelGroup::NoCase},
    {CL_Mch_TX_Type, CL_Mch_KCOOP_DestId, CellLabelGroup::NoCase},
    {CL_Mch_Msk_Log, CL_Mch_Msk_Log, CellLabelGroup::NoCase},
    {CL_Msk_AdrRange_Individual, CL_Digi_Grp_Op_Pre_Len, CellLabelGroup::NoCase},
    {CL_Digi_Grp_Op_Disp_Mode, CL_Digi_Expert_RxAllCall, CellLabelGroup::NoCase},
    {CL_Rpt_No, CL_Rpt_AreaBit, CellLabelGroup::NoCase},
    {CL_Rpt_Atr, CL_Ltr_Op_Tim_OutOfRange, CellLabelGroup::NoCase},
    {CL_Ltr_Op_Tim_FadeTimer, CL_Dummy, CellLabelGroup::NoCase},
    {Flex0, CL_Langage_Select, CellLabelGroup::General},
    {CL_PMenu_NoItem, CL_PMenu_Rights_ListAll, CellLabelGroup::PopupMenuItem},
    {CL_AR_ChNo, CL_ProfileL_Network, CellLabelGroup::ListSheet},
    {CL_Ale_NetId_Id, CL_Ale_Msg_Msg, CellLabelGroup::ListSheet},
    {CL_Ref_Net_Name, CL_NetCh_Selected, CellLabelGroup::ListSheet},
    {CL_SetM_AleDecayTime, CL_SetM_Time_UtcOffset, CellLabelGroup::Settings},
    {CL_Bank_SelBankFree, CL_Mch_Text, CellLabelGroup::BankChannel},
    {CL_Mch_AreaBit, CL_Mch_AreaBit, CellLabelGroup::BankChannel},
    {CL_Ltr_Op_NumPreBit, CL_Ltr_Op_NumHangBit, CellLabelGroup::BankChannel},
    {CL_Mch_Compander, CL_Mch_Encryption_No, CellLabelGroup::Signalling},
    {CL_Digi_Grp_Op_Strapped, CL_Digi_Grp_Op_Strapped, CellLabelGroup::Signalling},
    {CL_Grp_RxId, CL_Grp_BlockIdEnd, CellLabelGroup::Signalling},
};

// Each name is keyed by its array position, which is its number.
cmcHash MakeDictionary(std::span<const std::string_view> names)
{
    cmcHash dictionary;
    for (size_t i = 0; i < names.size(); ++i)
        dictionary.Insert(names[i], static_cast<int32_t>(i));
    return dictionary;
}

// An empty name is answered with the caller's `none` number without a search, so it yields
// kCategoryNone or kLabelNone rather than no number.
std::optional<int32_t> Find(const cmcHash& dictionary, std::string_view name, int32_t none)
{
    if (name.empty())
        return none;
    return dictionary.Find(name);
}

// A negative or too large number gives an empty view instead of indexing out of bounds.
std::string_view NameOf(std::span<const std::string_view> names, int32_t number)
{
    return number >= 0 && static_cast<size_t>(number) < names.size() ? names[number] : "";
}

} // namespace

std::optional<int32_t> FindCategoryNumber(std::string_view name)
{
    // Built once, on the first call, as a function-local static whose initialization C++ runs
    // exactly once even across threads.
    static const cmcHash categories = MakeDictionary(kCategoryNames);
    return Find(categories, name, kCategoryNone);
}

std::optional<int32_t> FindCellLabelNumber(std::string_view name)
{
    static const cmcHash labels = MakeDictionary(kLabelNames);
    return Find(labels, name, kLabelNone);
}

// The strict form: an unknown name goes to Fatal with the name quoted on a second line, while an
// empty name still yields kCategoryNone.
int32_t CategoryNumber(std::string_view name)
{
    const auto number = FindCategoryNumber(name);
    if (!number)
        Fatal("Cannot use the specified category.\n'" + std::string(name) + "'");
    return *number;
}

int32_t CellLabelNumber(std::string_view name)
{
    const auto number = FindCellLabelNumber(name);
    if (!number)
        Fatal("Cannot use the specified cell.\n'" + std::string(name) + "'");
    return *number;
}

// Number-to-name lookups index the X-macro arrays directly, with no hashing.
std::string_view CategoryName(int32_t category) { return NameOf(kCategoryNames, category); }

std::string_view CellLabelName(int32_t label) { return NameOf(kLabelNames, label); }

int32_t ListOfCategory(int32_t category)
{
    // The check lets kCategoryNone itself through; it has no row, so it answers 0 like any
    // category without a list, while CT_DTMF answers 3.
    if (category < 0 || category > kCategoryNone)
        Fatal("Unknown Cell Category. (" + std::to_string(category) + ")");
    const auto* entry = std::ranges::find(kCategoryLists, category, &CategoryList::category);
    return entry == std::end(kCategoryLists) ? 0 : entry->list;
}

CellLabelGroup CellLabelGroupOf(int32_t label)
{
    // The first match in table order decides; a label equal to kLabelNone hits its own Inert row,
    // and a label in no row falls back to Inert.
    const auto* range = std::ranges::find_if(
        kLabelGroups, [label](const LabelRange& r) { return r.first <= label && label <= r.last; });
    return range == std::end(kLabelGroups) ? CellLabelGroup::Inert : range->group;
}
