/*
 * Checks the tables that map cell label and category numbers to their names and back, which list
 * each category shows, and which group each label falls into. Anchors at the ends of each prefix
 * run, full round trips over every number, and the table sizes pin the numbering. Empty names map
 * to the none values one past each table, while unknown names and categories end in a fatal
 * message caught by EXPECT_FATAL. The category-to-list mapping is also checked against
 * ListLayouts, so the record layouts and the vocabulary agree.
 */
#include "cells/CellVocabulary.h"
#include "image/ListLayout.h"
#include "tests/support/FatalCatcher.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace {

// A number paired with the name it should have in the label or category table.
struct NamedNumber {
    int32_t number;
    std::string_view name;
};

// The first and the last name of every run of labels that share a prefix: an
// off-by-one anywhere in the table moves one of them.
constexpr NamedNumber kLabelAnchors[] = {
    {0, "CL_Null"}, {1, "Flex0"}, {18, "FlexRefChW"},
    {19, "CL_Menu_File_New"}, {44, "CL_Menu_Clone_Init"}, {45, "CL_Model_Exp"},
    {47, "CL_Model_Exp_NoOp"}, {48, "CL_Menu_Option_SynchTime"}, {49, "CL_Help_About"},
    {50, "CL_Help_Contents"}, {51, "CL_Menu_Debug_Compare"}, {56, "CL_Menu_Lang"},
    {57, "CL_Language_Text"}, {58, "CL_Menu_Ad_Read"}, {60, "CL_Menu_View_Ad_Update"},
    {61, "CL_AppInfo_Revision"}, {62, "CallSheet"}, {63, "CL_Check_Mch"},
    {74, "CL_Check_KeyDisp"}, {75, "CL_CloneInfo_Model"}, {90, "CL_CloneInfo_Dummy"},
    {91, "CL_Langage_Select"}, {92, "CL_EeDebugWin_Adr"}, {108, "CL_EeDebugWin_F"},
    {109, "CL_PMenu_NoItem"}, {125, "CL_PMenu_Rights_ListAll"}, {126, "CL_AR_ChNo"},
    {127, "CL_AR_Item"}, {128, "CL_ChL_Name"}, {131, "CL_ChL_Mode"},
    {132, "CL_AddrL_Name"}, {139, "CL_AddrL_Emergency"}, {140, "CL_NetL_Name"},
    {148, "CL_NetL_Priority"}, {149, "CL_MsgL_Msg"}, {150, "CL_PhoneLinkL_Name"},
    {153, "CL_PhoneLinkL_Network"}, {154, "CL_ProfileL_Name"}, {156, "CL_ProfileL_Network"},
    {157, "CL_Maker_Temp1"}, {168, "CL_Maker_Password"}, {169, "CL_Ale_NetId_Id"},
    {178, "CL_Ale_Msg_Msg"}, {179, "CL_EnabledChBit_Header"}, {189, "CL_EnabledChBit_0"},
    {190, "CL_Ref_Net_Name"}, {194, "CL_Ref_Mode"}, {195, "CL_NetCh_Selected"},
    {196, "CL_SetM_AleDecayTime"}, {307, "CL_SetM_Time_UtcOffset"}, {308, "CL_Bank_SelBankFree"},
    {312, "CL_Bank_UsedLeft"}, {313, "CL_Mch_BankText"}, {318, "CL_Mch_UsedCHs"},
    {319, "CL_Ltr_BlockIdEna"}, {330, "CL_Ltr_PwrSave"}, {331, "CL_FBits"},
    {332, "CL_FBits_AR"}, {333, "CL_Misc_ChNo_0Base"}, {335, "CL_Misc_QuarterPillar"},
    {336, "CL_Mch_No"}, {431, "CL_Mch_Encryption_No"}, {432, "CL_Msk_AdrRange_Individual"},
    {514, "CL_Msk_Cfg_Etc_PttEnableAtConnect"}, {515, "CL_Digi_Ind_Id_Hex"}, {631, "CL_Digi_Expert_RxAllCall"},
    {632, "CL_Grp_RxId"}, {639, "CL_Grp_BlockIdEnd"}, {640, "CL_Rpt_No"},
    {648, "CL_Rpt_AreaBit"}, {649, "CL_Mch_AreaBit"}, {650, "CL_Rpt_Atr"},
    {651, "CL_Rpt_RfPo"}, {652, "CL_Ltr_Op_DispOnPtt"}, {661, "CL_Ltr_Op_LSD_Decoder"},
    {662, "CL_CW_ID_Code"}, {668, "CL_CW_Spaceing"}, {669, "CL_ExtPort_ChSW_Table_MoveCH"},
    {697, "CL_ExtPort_DA_1"}, {698, "CL_KDisp_Key_Conv_RightUp"}, {753, "CL_KDisp_TxDisableSel_OptControl"},
    {754, "CL_Comm_UserPassword"}, {762, "CL_Comm_InactiveTimer"}, {763, "CL_Common_Tot_LocalMic"},
    {764, "CL_Common_Tot_Repeat"}, {765, "CL_Comm_Tot_Timer"}, {775, "CL_Comm_LockoutOverride"},
    {776, "CL_Common_PTT_EncodeTone"}, {779, "CL_Common_PTT_Priority_3"}, {780, "CL_Comm_Ctcss_ToneBurst"},
    {818, "CL_Comm_AutoTx_MicSel"}, {819, "CL_Common_Etc_AutoRecovery"}, {820, "CL_Comm_FrontSpeaker"},
    {821, "CL_Comm_Digital_Function"}, {822, "CL_Exp_UserCtcss"}, {827, "CL_Exp_BeepFreq_High"},
    {828, "CL_KDisp_Disp_Label"}, {829, "CL_KDisp_Disp_Mode"}, {830, "CL_Exp_DtcsInv_Tx"},
    {847, "CL_Exp_BattChangeMode"}, {848, "CL_CEdit"}, {849, "CL_Dtmf_ChNo"},
    {876, "CL_Dtmf_Setting_DecodeWithCTone"}, {877, "CL_CTone_RX"}, {879, "CL_CTone_Sel"},
    {880, "CL_ScanList_ScanMode"}, {889, "CL_ScanList_PwrSave"}, {890, "CL_Check_Scan_Setting"},
    {891, "CL_ScanComm_StopTimer"}, {911, "CL_ScanComm_TalkBackTimerBeep"}, {912, "CL_2T_RxFreq_1st"},
    {929, "CL_2T_Code_Type"}, {930, "CL_2TTx_Freq_1st"}, {931, "CL_2T_1st_Period"},
    {932, "CL_2TTx_Freq_2nd"}, {933, "CL_2T_2nd_Period"}, {934, "CL_2T_TxText"},
    {935, "CL_5TRx_RxCode"}, {947, "CL_5TRx_Sfunc"}, {948, "CL_5Tone_RxCode_Rpt"},
    {949, "CL_5TRx_LinkATimer"}, {956, "CL_5TRx_CompareTone"}, {957, "CL_5TTx_TxCode"},
    {963, "CL_5TTx_Sel"}, {964, "CL_5Tone_TxCodeCh_Long"}, {965, "CL_Select_TX_Code"},
    {966, "CL_Select_TX_Text"}, {967, "CL_5TTx_LongToneTimer"}, {987, "CL_5TTx_PTTCallIna"},
    {988, "CL_UTone_Encode"}, {994, "CL_UTone_Length"}, {995, "CL_MultiTable_BlockNo"},
    {998, "CL_MultiTable_Encode"}, {999, "CL_Maker_SqlDelay_Op"}, {1152, "CL_Maker_mRSSISL"},
    {1153, "CL_Model_MdcLmr"}, {1156, "CL_Model_MdcPmr_Mob"}, {1157, "CL_Mch_Mdc_System"},
    {1158, "CL_Mdc_System_List_Text"}, {1303, "CL_Mdc_General_Log_Action_Type"}, {1304, "CL_Check_MDC_Status"},
    {1305, "CL_Adjust_ChNo"}, {1490, "CL_Adjust_Password"}, {1491, "CL_ADP_Level_Pwr_H"},
    {1581, "CL_ADP_Bal_Slant_H"}, {1582, "CL_WinAD_VIN_Dec"}, {1627, "CL_WinAD_BER"},
    {1628, "CL_Adjust_Ref"}, {1736, "CL_Adjust_MOD_M_H_Sweep"}, {1737, "CL_Maker_NOISD"},
    {1760, "CL_Maker_VOXTV"}, {1761, "CL_ADP_T1_Init"}, {2020, "CL_ADP_GAIN_LV6"},
    {2021, "CL_WinAD_BATTD"}, {2047, "CL_WinAD_SQLV"}, {2048, "CL_Dummy"},
    {1, "Flex0"}, {18, "FlexRefChW"}, {308, "CL_Bank_SelBankFree"},
    {346, "CL_Mch_Text"},
};

// Category names spread across the table, the first and the last among them, with their numbers.
constexpr NamedNumber kCategorySamples[] = {
    {0, "CT_Null"}, {1, "CT_PopupMenu"}, {2, "CT_Mch"}, {4, "CT_CEdit"}, {34, "CT_ADJ"},
    {35, "CT_ChannelList"}, {45, "CT_NetworkChannels"}, {46, "CT_Setmode"}, {71, "CT_Set_Time"},
};

} // namespace

// Each anchor is checked in both directions, name to number and number to name.
TEST(CellVocabulary, LabelAnchorsHaveTheirNumbersBothWays)
{
    for (const auto& [number, name] : kLabelAnchors) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CellLabelNumber(name), number);
        EXPECT_EQ(CellLabelName(number), name);
    }
}

// Every number below each count must give a name that leads back to it. Gathering all names into
// one set then shows that no name appears twice, across labels and categories alike.
TEST(CellVocabulary, EveryLabelAndCategoryNameLeadsBackToItsNumber)
{
    std::set<std::string_view> names;
    for (int32_t label = 0; label < kLabelCount; ++label) {
        ASSERT_EQ(CellLabelNumber(CellLabelName(label)), label);
        names.insert(CellLabelName(label));
    }
    for (int32_t category = 0; category < kCategoryCount; ++category) {
        ASSERT_EQ(CategoryNumber(CategoryName(category)), category);
        names.insert(CategoryName(category));
    }
    // 2049 labels plus 72 categories must give 2121 distinct names.
    EXPECT_EQ(names.size(), size_t{kLabelCount + kCategoryCount}) << "a name is used twice";
}

TEST(CellVocabulary, TablesHaveTheirSizesAndSampleNames)
{
    // The tables number their entries from 0, so these counts are also the first numbers past each
    // table.
    EXPECT_EQ(kCategoryCount, 72);
    EXPECT_EQ(kLabelCount, 2049);
    for (const auto& [number, name] : kCategorySamples) {
        EXPECT_EQ(CategoryNumber(name), number) << name;
        EXPECT_EQ(CategoryName(number), name);
    }
    // The constants the program switches on are the table's numbers.
    EXPECT_EQ(CT_ChannelList, 35);
    EXPECT_EQ(CL_Menu_Clone_Read, 39);
    EXPECT_EQ(CL_CloneInfo_Esn, 85);
    EXPECT_EQ(CL_Langage_Select, 91);
    EXPECT_EQ(CL_Mch_No, 336);
    EXPECT_EQ(CL_CEdit, 848);
    EXPECT_EQ(CL_Dummy, 2048);
}

// The none values sit one past each table, 72 for categories and 2049 for labels. Any number
// outside a table, negative ones included, gives an empty name.
TEST(CellVocabulary, EmptyNamesAndNumbersOutsideTheTablesMeanNone)
{
    EXPECT_EQ(CategoryNumber(""), kCategoryNone);
    EXPECT_EQ(CellLabelNumber(""), kLabelNone);
    EXPECT_EQ(CategoryNumber(""), 72);
    EXPECT_EQ(CellLabelNumber(""), 2049);
    for (const int32_t number : {-1, 2049, 5000})
        EXPECT_EQ(CellLabelName(number), "") << number;
    for (const int32_t number : {-1, 72})
        EXPECT_EQ(CategoryName(number), "") << number;
}

// Names must match exactly: a wrong letter, a wrong case, a trailing space or a name from the
// other table is fatal in the plain lookup, which quotes the name after a fixed message. The Find
// form returns nullopt for the same names.
TEST(CellVocabulary, UnknownNamesAreFatal)
{
    struct Case {
        bool asCategory;
        std::string_view name;
        std::string_view text;
    };
    const Case cases[] = {
        {true, "CT_Nul", "Cannot use the specified category.\n'CT_Nul'"},
        {true, "ct_Null", "Cannot use the specified category.\n'ct_Null'"},
        {true, "CL_Null", "Cannot use the specified category.\n'CL_Null'"}, // a label is no category
        {true, "CT_Null ", "Cannot use the specified category.\n'CT_Null '"},
        {false, "CL_Menu_File_Neu", "Cannot use the specified cell.\n'CL_Menu_File_Neu'"},
        {false, "CT_CEdit", "Cannot use the specified cell.\n'CT_CEdit'"}, // a category is no label
        {false, "CL_Flex0", "Cannot use the specified cell.\n'CL_Flex0'"},  // the name has no prefix
        {false, "CL_Language_Select", "Cannot use the specified cell.\n'CL_Language_Select'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asCategory) {
            EXPECT_FATAL(CategoryNumber(c.name), c.text);
            EXPECT_EQ(FindCategoryNumber(c.name), std::nullopt);
        } else {
            EXPECT_FATAL(CellLabelNumber(c.name), c.text);
            EXPECT_EQ(FindCellLabelNumber(c.name), std::nullopt);
        }
    }
}

// ListOfCategory returns 0 for a category that shows no list, kCategoryNone included.
TEST(CellVocabulary, ListOfCategory)
{
    const struct {
        int32_t category;
        int32_t list;
    } cases[] = {
        {CT_Null, 0},         {CT_Mch, 0},           {CT_CEdit, 2},         {CT_UserTone, 8},
        {CT_2Tone_Code, 9},   {CT_ChannelList, 27},  {CT_NetworkList, 28},  {CT_AddressList, 29},
        {CT_NetworkChannels, 37}, {CT_Set_Time, 0},  {kCategoryNone, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListOfCategory(c.category), c.list) << CategoryName(c.category);

    // 36 categories show a list, and each of the lists 2 to 37 belongs to exactly one.
    std::multiset<int32_t> lists;
    // The loop includes kCategoryNone itself, which adds nothing because it maps to 0.
    for (int32_t category = 0; category <= kCategoryNone; ++category)
        if (const int32_t list = ListOfCategory(category))
            lists.insert(list);
    // 36 entries with one each of lists 2 to 37 means no list is shared by two categories and none
    // is missing.
    ASSERT_EQ(lists.size(), 36u);
    for (int32_t list = 2; list <= 37; ++list)
        EXPECT_EQ(lists.count(list), 1u) << list;
}

// Each record layout's table category must map to that layout's list kind.
TEST(CellVocabulary, ListOfCategoryAgreesWithTheRecordLayouts)
{
    for (const ListLayout& layout : ListLayouts())
        EXPECT_EQ(ListOfCategory(layout.table), layout.kind) << CategoryName(layout.table);
}

// 73 is one past the none value; the accepted range is 0 to 72, and -1 is fatal too.
TEST(CellVocabulary, ListOfAnUnknownCategoryIsFatal)
{
    EXPECT_FATAL(ListOfCategory(73), "Unknown Cell Category. (73)");
    EXPECT_FATAL(ListOfCategory(-1), "Unknown Cell Category. (-1)");
}

// Groups follow number ranges: 109 and 116 are pop-up items while 117 and 120 have no case, and
// 196 and 307 are settings while 306 has none. Numbers outside the table, such as -1 and
// kLabelNone, count as Inert.
TEST(CellVocabulary, LabelGroups)
{
    using G = CellLabelGroup;
    const struct {
        int32_t label;
        CellLabelGroup group;
    } cases[] = {
        {0, G::Inert},         {9, G::Inert},           {313, G::Inert},       {360, G::Inert},
        {426, G::Inert},       {kLabelNone, G::Inert},  {-1, G::Inert},        {1, G::General},
        {7, G::NoCase},        {10, G::General},        {91, G::General},      {92, G::NoCase},
        {108, G::NoCase},      {109, G::PopupMenuItem}, {116, G::PopupMenuItem}, {117, G::NoCase},
        {120, G::NoCase},      {121, G::PopupMenuItem}, {125, G::NoCase},      {126, G::ListSheet},
        {156, G::ListSheet},   {157, G::NoCase},        {169, G::ListSheet},   {195, G::ListSheet},
        {196, G::Settings},    {306, G::NoCase},        {307, G::Settings},    {308, G::BankChannel},
        {331, G::NoCase},      {346, G::BankChannel},   {347, G::Signalling},  {371, G::Signalling},
        {372, G::NoCase},      {431, G::Signalling},    {432, G::NoCase},      {532, G::Signalling},
        {639, G::Signalling},  {649, G::BankChannel},   {657, G::NoCase},      {659, G::BankChannel},
        {660, G::NoCase},      {2048, G::NoCase},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CellLabelGroupOf(c.label), c.group) << c.label;
}
