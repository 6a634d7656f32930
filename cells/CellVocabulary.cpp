#include "cells/CellVocabulary.h"

#include "foundation/Fatal.h"
#include "foundation/cmcHash.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace {

constexpr std::array<std::string_view, kCategoryCount> kCategoryNames = {
#define CELL_CATEGORY(name) #name,
#define CELL_LABEL(name)
#include "foundation/CellNames.def"
#undef CELL_CATEGORY
#undef CELL_LABEL
};

constexpr std::array<std::string_view, kLabelCount> kLabelNames = {
#define CELL_CATEGORY(name)
#define CELL_LABEL(name) #name,
#include "foundation/CellNames.def"
#undef CELL_CATEGORY
#undef CELL_LABEL
};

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

struct LabelRange {
    int32_t first;
    int32_t last;
    CellLabelGroup group;
};

// The first range that holds a label decides its group: the inert labels and the
// labels without a case of their own come before the wider ranges they lie in.
constexpr LabelRange kLabelGroups[] = {
    {0, 0, CellLabelGroup::Inert},
    {9, 9, CellLabelGroup::Inert},
    {81, 81, CellLabelGroup::Inert},
    {83, 83, CellLabelGroup::Inert},
    {313, 313, CellLabelGroup::Inert},
    {353, 353, CellLabelGroup::Inert},
    {360, 361, CellLabelGroup::Inert},
    {425, 426, CellLabelGroup::Inert},
    {kLabelNone, kLabelNone, CellLabelGroup::Inert},
    {7, 8, CellLabelGroup::NoCase},
    {36, 36, CellLabelGroup::NoCase},
    {42, 43, CellLabelGroup::NoCase},
    {51, 55, CellLabelGroup::NoCase},
    {63, 74, CellLabelGroup::NoCase},
    {79, 79, CellLabelGroup::NoCase},
    {82, 82, CellLabelGroup::NoCase},
    {86, 89, CellLabelGroup::NoCase},
    {92, 108, CellLabelGroup::NoCase}, // the hex dump's: the controller adds them over its images
    {117, 120, CellLabelGroup::NoCase},
    {124, 125, CellLabelGroup::NoCase},
    {157, 168, CellLabelGroup::NoCase},
    {179, 189, CellLabelGroup::NoCase},
    {306, 306, CellLabelGroup::NoCase},
    {327, 327, CellLabelGroup::NoCase},
    {331, 332, CellLabelGroup::NoCase},
    {370, 370, CellLabelGroup::NoCase},
    {372, 378, CellLabelGroup::NoCase},
    {414, 414, CellLabelGroup::NoCase},
    {432, 531, CellLabelGroup::NoCase},
    {533, 631, CellLabelGroup::NoCase},
    {640, 648, CellLabelGroup::NoCase},
    {650, 657, CellLabelGroup::NoCase},
    {660, 2048, CellLabelGroup::NoCase},
    {1, 91, CellLabelGroup::General},
    {109, 125, CellLabelGroup::PopupMenuItem},
    {126, 156, CellLabelGroup::ListSheet},
    {169, 178, CellLabelGroup::ListSheet},
    {190, 195, CellLabelGroup::ListSheet},
    {196, 307, CellLabelGroup::Settings},
    {308, 346, CellLabelGroup::BankChannel},
    {649, 649, CellLabelGroup::BankChannel},
    {658, 659, CellLabelGroup::BankChannel},
    {347, 431, CellLabelGroup::Signalling},
    {532, 532, CellLabelGroup::Signalling},
    {632, 639, CellLabelGroup::Signalling},
};

cmcHash MakeDictionary(std::span<const std::string_view> names)
{
    cmcHash dictionary;
    for (size_t i = 0; i < names.size(); ++i)
        dictionary.Insert(names[i], static_cast<int32_t>(i));
    return dictionary;
}

std::optional<int32_t> Find(const cmcHash& dictionary, std::string_view name, int32_t none)
{
    if (name.empty())
        return none;
    return dictionary.Find(name);
}

std::string_view NameOf(std::span<const std::string_view> names, int32_t number)
{
    return number >= 0 && static_cast<size_t>(number) < names.size() ? names[number] : "";
}

} // namespace

std::optional<int32_t> FindCategoryNumber(std::string_view name)
{
    static const cmcHash categories = MakeDictionary(kCategoryNames);
    return Find(categories, name, kCategoryNone);
}

std::optional<int32_t> FindCellLabelNumber(std::string_view name)
{
    static const cmcHash labels = MakeDictionary(kLabelNames);
    return Find(labels, name, kLabelNone);
}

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

std::string_view CategoryName(int32_t category) { return NameOf(kCategoryNames, category); }

std::string_view CellLabelName(int32_t label) { return NameOf(kLabelNames, label); }

int32_t ListOfCategory(int32_t category)
{
    if (category < 0 || category > kCategoryNone)
        Fatal("Unknown Cell Category. (" + std::to_string(category) + ")");
    const auto* entry = std::ranges::find(kCategoryLists, category, &CategoryList::category);
    return entry == std::end(kCategoryLists) ? 0 : entry->list;
}

CellLabelGroup CellLabelGroupOf(int32_t label)
{
    const auto* range = std::ranges::find_if(
        kLabelGroups, [label](const LabelRange& r) { return r.first <= label && label <= r.last; });
    return range == std::end(kLabelGroups) ? CellLabelGroup::Inert : range->group;
}
