/*
 * Binds the channel record's signalling labels to cell editors, mostly through the table of rows
 * below and partly through cases with bodies of their own. Each row case checks its gate against
 * the record and the model options and shows the row's stand-by text when the gate fails.
 * Otherwise it aligns the cell, runs the editor on the row's bits of one record field and applies
 * the row's follow rule to the changed record. It then greys the cell and raises faults from the
 * record as it stands after the edit. The public helpers decode the Signal, CallOpts2 and ChState
 * bit groups and hold the scrambler, MSK repeater and group id rules the cases share.
 */
#include "cells/SignallingCells.h"

#include "cells/BankChannelCells.h"
#include "cells/CellCaseTable.h"
#include "cells/CellEditor.h"
#include "cells/CellHost.h"
#include "cells/CellMarkReasons.h"
#include "cells/EditCellBits.h"
#include "cells/ListEditors.h"
#include "cells/NumberEditors.h"
#include "cells/ToneEditors.h"
#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "image/ListBanks.h"
#include "image/ModelCapabilities.h"
#include "image/ModelData.h"

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>

namespace {

// Bit 2 of Signal; set means the MSK repeater is off. Bits 0 and 1 belong to the MSK signal and
// send-status rows, bits 3-4 to the signalling type and bits 5-6 to the digital signal.
constexpr uint16_t kMskRepeaterOffBit = 0x0004; // Signal
// The same bit the CL_Mch_DtmfDec row edits (shift 0, mask 1), and the one the DTMF follow rule
// keeps in step with DtmfDec.
constexpr uint8_t kDtmfDecodeOn = 0x01;         // DtmfFlags
// The same bit the CL_Grp_TxInh row edits; GroupTxIdCase greys its cell while it is set.
constexpr uint8_t kGroupTxInhibit = 0x01;       // GrpFlags
// The MSK receive-code cell edits the low seven bits of RxCodes; any bit above them collapses into
// bit 7 when the result is stored.
constexpr uint32_t kLow7 = 0x7F;
constexpr uint32_t kBit7 = 0x80;
// Group ids run 1..250 and the home repeater 0..20; the NAC is edited as two hexadecimal digits up
// to 0x3F.
constexpr int32_t kGroupIdMax = 250;
constexpr int32_t kHomeRepeaterMax = 20;
constexpr int kNacDigits = 2;
constexpr int32_t kNacMax = 0x3F;

// One field of the channel record, whatever its width, read and written as 32 bits.
struct FieldAccess {
    // The getter widens the member to 32 bits and the setter narrows back with static_cast, so
    // bits beyond the member's width are dropped on store.
    uint32_t (*get)(const datChFields& channel);
    void (*set)(datChFields& channel, uint32_t value);
};

// Member is a pointer to a datChFields member; its type is deduced so one table can hold fields of
// any integer width.
template <auto Member>
constexpr FieldAccess Field()
{
    using Type = std::remove_cvref_t<decltype(std::declval<datChFields&>().*Member)>;
    return {[](const datChFields& channel) { return static_cast<uint32_t>(channel.*Member); },
            [](datChFields& channel, uint32_t value) { channel.*Member = static_cast<Type>(value); }};
}

enum class EditorKind {
    List1,    // EditCellList1 on `key` (with kModelList: `key` or `pmrKey` by the model)
    List4,    // EditCellList4 on `key`
    GtexList, // EditCellGtexList on `key` with list id `a`
    Number,   // EditCellNumber a..b
    HexNumber,
    Bits,     // EditCellBits: first number a, last number b, mode c
};

// What a row does besides its gate and editor.
enum Extra : uint32_t {
    kGreyIfDigital3 = 1u << 0,
    kGreyUnlessSig1 = 1u << 1, // keys still taken
    kGreyUnlessDig = 1u << 2,
    kGreyUnlessMsk = 1u << 3, // keys still taken
    kGreyIfAnalogue = 1u << 4,
    kGreyIfDigital = 1u << 5,
    kGreyBankStub = 1u << 6,  // the bank stub test of the current bank, with DTMF decoding on
    kGreyDtmf = 1u << 7,      // signalling type 1 or digital signal 3; keys still taken
    kRefreshAll = 1u << 8,    // a change repaints every cell
    kLockoutFlags = 1u << 9,  // lockout choices 12 and 16 are faults
    kDigitalFlags = 1u << 10, // a digital signal is a fault without the KCOOP option
    kModelList = 1u << 11,    // the PMR list with the PMR or TAVX option
    kDtmfFollow = 1u << 12,   // the decode flag follows the entry
    kNacFollow = 1u << 13,
    kScramblerShift = 1u << 14,
    kListNumber = 1u << 15,   // shows the list number counted from 1; Space and Backspace do nothing
};

// One table row per label group: which bits of which field, the editor, the gate that decides
// between the editor and the stand-by text, and the extra grey, follow and fault rules.
struct SignallingRow {
    // Registration skips every 0 entry, so rows with fewer labels leave the remaining slots
    // value-initialised to 0.
    std::array<int32_t, 4> labels; // the plain label first, then its variants; 0 ends
    FieldAccess field;
    // The field is shifted right by `shift` and masked by `mask` to give the edited value; for
    // example CallOpts with shift 7 and mask 0xF is bits 7..10.
    int shift;
    uint32_t mask;
    EditorKind editor;
    const char* key;
    // Their meaning depends on the editor: list id for GtexList, min and max for Number, min, max
    // and digit count for HexNumber, first number, last number and mode for Bits.
    int32_t a;
    int32_t b;
    int32_t c;
    SignallingGate gate;
    const char* standBy;
    char align; // '^', '>', '<'; 0 keeps the markup's format
    uint32_t extras;
    // Read only when the row has kModelList.
    const char* pmrKey = nullptr;
};

using G = SignallingGate;
using E = EditorKind;

// With shift 0 this takes the whole widened field.
constexpr uint32_t kAll = 0xFFFFFFFF;

// The bank stub test the grey rules ask is IsBankStubC, the bank test the sheets ask too.
const SignallingRow kRows[] = {
    {{CL_Mch_Nar, CL_Mch_Nar_Pmr}, Field<&datChFields::ChOptions>(), 0, 1, E::List1, "GI_Sheet_Sel_Mch_Nar", 0, 0, 0, G::D3, "-", '^', kGreyIfDigital3},
    {{CL_Mch_Compander}, Field<&datChFields::ChOptions>(), 1, 1, E::List1, "GI_Sheet_Sel_Misc_OnOff2", 0, 0, 0, G::D3, "----", '^', kGreyIfDigital3},
    {{CL_Mch_AutoChScan}, Field<&datChFields::ChOptions>(), 2, 1, E::List1, "GI_Sheet_Sel_Misc_OnOff2", 0, 0, 0, G::Always, "", 0, 0},
    {{CL_Mch_PwrSave, CL_Mch_PwrSave_Tavx}, Field<&datChFields::ChOptions>(), 3, 1, E::List1, "GI_Sheet_Sel_Misc_OnOff2", 0, 0, 0, G::Always, "", 0, 0},
    {{CL_Mch_Tot, CL_Mch_TOT_Local, CL_Mch_Tot_Tavx}, Field<&datChFields::ChOptions>(), 4, 1, E::List1, "GI_Sheet_Sel_Misc_OnOff2", 0, 0, 0, G::Always, "", 0, 0},
    {{CL_Mch_TOT_Repeat}, Field<&datChFields::ChOptions>(), 5, 1, E::List1, "GI_Sheet_Sel_Misc_OnOff2", 0, 0, 0, G::Always, "", 0, 0},
    {{CL_Mch_RfPo}, Field<&datChFields::ChOptions>(), 6, 3, E::List1, "GI_Sheet_Sel_Mch_RfPwr", 0, 0, 0, G::Always, "", 0, 0},
    {{CL_Mch_Lockout, CL_Mch_Lockout_Local, CL_Mch_Lockout_Pmr, CL_Mch_Lockout_Dig}, Field<&datChFields::ChLockout>(), 0, 0x1F, E::List4, "GI_Sheet_Sel_Mch_Lockout", 0, 0, 0, G::Always, "", 0, kLockoutFlags},
    {{CL_Mch_CWID_ONOFF}, Field<&datChFields::CwIdFlags>(), 1, 1, E::List1, "GI_Sheet_Sel_Misc_OnOff2", 0, 0, 0, G::Always, "", 0, 0},
    {{CL_Mch_Scan, CL_Mch_Scan_Tavx}, Field<&datChFields::ScanBits>(), 0, kAll, E::Bits, nullptr, 1, 16, 3, G::Always, "", 0, 0},
    {{CL_Mch_Scan_Inc}, Field<&datChFields::ScanInc>(), 0, kAll, E::List1, "GI_Sheet_Sel_Mch_ScanInc", 0, 0, 0, G::Always, "", 0, 0},
    {{CL_Mch_Sql_Tight}, Field<&datChFields::SqlTight>(), 0, kAll, E::List1, "GI_Sheet_Sel_Misc_OnOff2", 0, 0, 0, G::Always, "", 0, 0},
    {{CL_Mch_RX_MultiTableNo}, Field<&datChFields::RxMultiTableNo>(), 0, kAll, E::List1, "GI_Sheet_Sel_Mch_RxMultiTableNo", 0, 0, 0, G::Always, "", 0, 0},
    {{CL_Mch_TxInh, CL_Mch_TxInh_Tavx}, Field<&datChFields::ChState>(), 1, 1, E::List1, "GI_Sheet_Sel_Mch_CH_TxInh", 0, 0, 0, G::Always, "", 0, 0},
    {{CL_Mch_AutoReset, CL_Mch_AutoReset_Pmr, CL_Mch_AutoReset_Tavx}, Field<&datChFields::CallOpts>(), 1, 3, E::List1, "GI_Sheet_Sel_Mch_AutoReset_Lmr", 0, 0, 0, G::Always, "", 0, kModelList, "GI_Sheet_Sel_Mch_AutoReset_Pmr"},
    {{CL_Mch_Log, CL_Mch_Log_Pmr, CL_Mch_Log_Tavx}, Field<&datChFields::CallOpts>(), 3, 0xF, E::List1, "GI_Sheet_Sel_Mch_Log_Lmr", 0, 0, 0, G::D3, "----", '^', kModelList | kGreyIfDigital3, "GI_Sheet_Sel_Mch_Log_Pmr"},
    {{CL_Mch_Moni, CL_Mch_Moni_Tavx}, Field<&datChFields::CallOpts>(), 7, 0xF, E::List4, "GI_Sheet_Sel_Mch_Moni", 0, 0, 0, G::Always, "", 0, kGreyUnlessSig1 | kGreyIfDigital3},
    {{CL_Mch_Sel, CL_Mch_Sel_Tavx}, Field<&datChFields::CallOpts>(), 11, 3, E::List4, "GI_Sheet_Sel_Mch_Sel", 0, 0, 0, G::Always, "", 0, kGreyUnlessSig1 | kGreyIfDigital3},
    {{CL_Mch_Call, CL_Mch_Call_Tavx}, Field<&datChFields::CallOpts>(), 13, 1, E::List4, "GI_Sheet_Sel_Mch_Call", 0, 0, 0, G::Always, "", 0, kGreyUnlessSig1 | kGreyIfDigital3},
    {{CL_Mch_PTT, CL_Mch_PTT_Tavx}, Field<&datChFields::CallOpts>(), 14, 1, E::List4, "GI_Sheet_Sel_Mch_Ptt", 0, 0, 0, G::Always, "", 0, kGreyUnlessSig1 | kGreyIfDigital3},
    {{CL_Mch_CH_Mute}, Field<&datChFields::CallOpts>(), 15, 1, E::List4, "GI_Sheet_Sel_Mch_ChMute", 0, 0, 0, G::Sig1, "-", '^', 0},
    {{CL_Mch_RptMode}, Field<&datChFields::CallOpts2>(), 0, 1, E::List4, "GI_Sheet_Sel_Mch_ChMute", 0, 0, 0, G::Sig1, "-", '^', 0},
    {{CL_Mch_Form, CL_Mch_Form_Tavx}, Field<&datChFields::SigForm>(), 0, 0xF, E::List1, "GI_Sheet_Sel_Mch_Form", 0, 0, 0, G::Sig1, "----", '<', 0},
    {{CL_Mch_Rpt_L, CL_Mch_Rpt_L_Tavx}, Field<&datChFields::LToneBits>(), 0, 1, E::List1, "GI_Sheet_Sel_Mch_LTone", 0, 0, 0, G::Sig1, "-", 0, 0},
    {{CL_Mch_Stn_L}, Field<&datChFields::LToneBits>(), 1, 1, E::List1, "GI_Sheet_Sel_Mch_LTone", 0, 0, 0, G::Sig1, "-", '^', 0},
    {{CL_Mch_Id_L}, Field<&datChFields::LToneBits>(), 2, 1, E::List1, "GI_Sheet_Sel_Mch_LTone", 0, 0, 0, G::Sig1, "-", '^', 0},
    {{CL_Mch_Pos}, Field<&datChFields::LToneBits>(), 3, 3, E::List1, "GI_Sheet_Sel_Mch_Pos", 0, 0, 0, G::Sig1, "----", 0, 0},
    {{CL_Mch_Rpt_C, CL_Mch_Rpt_C_Tavx}, Field<&datChFields::RptCode>(), 0, kAll, E::GtexList, "GI_Sheet_Sel_RxC_AbcCode", Flex1, 0, 0, G::Sig1, "----", '>', 0},
    {{CL_Mch_Stn_C}, Field<&datChFields::StnCode>(), 0, kAll, E::GtexList, "GI_Sheet_Sel_RxC_AbcCode", Flex1, 0, 0, G::Sig1, "----", '>', 0},
    {{CL_Mch_Id_C}, Field<&datChFields::IdCode>(), 0, kAll, E::GtexList, "GI_Sheet_Sel_RxC_AbcCode", Flex1, 0, 0, G::Sig1, "----", '>', 0},
    {{CL_Mch_RxCNo}, Field<&datChFields::RxCodes>(), 0, kAll, E::Bits, nullptr, 1, 8, 0, G::Sig1, "----", '^', 0},
    {{CL_Mch_RxCNo2, CL_Mch_RxCNo2_Ltr}, Field<&datChFields::RxCodes>(), 0, kAll, E::Bits, nullptr, 1, 10, 2, G::Always, "", 0, kGreyIfDigital3 | kGreyBankStub},
    {{CL_Mch_2Tone}, Field<&datChFields::TwoTone>(), 0, kAll, E::GtexList, "GI_Sheet_Sel_Mch_2Tone", Flex0, 0, 0, G::Always, "", 0, kGreyIfDigital | kGreyBankStub},
    {{CL_Mch_RxCNoDtmf}, Field<&datChFields::DtmfDec>(), 0, 0xFF, E::GtexList, "GI_Sheet_Sel_Mch_DTMF_Dec", Flex0, 0, 0, G::Always, "", 0, kGreyDtmf | kDtmfFollow},
    {{CL_Mch_DtmfDec}, Field<&datChFields::DtmfFlags>(), 0, 1, E::List1, "GI_Sheet_Sel_Mch_ChMuteLtr", 0, 0, 0, G::Always, "", 0, kGreyDtmf | kGreyBankStub},
    {{CL_Mch_Scrm_On}, Field<&datChFields::CallOpts2>(), 1, 3, E::List1, "GI_Sheet_Sel_Mch_ScramOn", 0, 0, 0, G::OpMode23, "-", '^', 0},
    {{CL_Mch_Scrm_Type}, Field<&datChFields::CallOpts2>(), 3, 3, E::List1, "GI_Sheet_Sel_Mch_ScramType", 0, 0, 0, G::Scr, "-", '>', kScramblerShift},
    {{CL_Mch_Encryption_No}, Field<&datChFields::EncNo>(), 0, kAll, E::GtexList, "GI_Sheet_Sel_EncryptionList", Flex0, 0, 0, G::Enc, "-", '>', 0},
    {{CL_Mch_Signaling_Type}, Field<&datChFields::Signal>(), 3, 3, E::List1, "GI_Sheet_Sel_Mch_Signaling_Type", 0, 0, 0, G::D3, "----", '^', kRefreshAll | kGreyIfDigital3},
    {{CL_Mch_Dig_Sig}, Field<&datChFields::Signal>(), 5, 3, E::List4, "GI_Sheet_Sel_Mch_Dig_Signal", 0, 0, 0, G::Always, "", 0, kDigitalFlags},
    {{CL_Mch_SQL_Type}, Field<&datChFields::Signal>(), 7, 3, E::List1, "GI_Sheet_Sel_Mch_SQL_Type", 0, 0, 0, G::Dig, "----", '^', kGreyUnlessDig},
    {{CL_Mch_Fast_Mute}, Field<&datChFields::Signal>(), 9, 1, E::List1, "GI_Sheet_Sel_Misc_OnOff2", 0, 0, 0, G::Always, "", 0, kGreyIfAnalogue},
    {{CL_Digi_Grp_Op_Strapped}, Field<&datChFields::Signal>(), 10, 1, E::List1, "GI_Sheet_Sel_Misc_OnOff2", 0, 0, 0, G::Always, "", 0, kGreyIfAnalogue},
    {{CL_Mch_RxNac}, Field<&datChFields::RxNac>(), 0, kAll, E::HexNumber, nullptr, 0, kNacMax, kNacDigits, G::Dig, "----", 0, kGreyUnlessDig | kNacFollow},
    {{CL_Mch_TxNac}, Field<&datChFields::TxNac>(), 0, kAll, E::Number, nullptr, 0, kNacMax, 0, G::Dig, "----", '>', kGreyUnlessDig},
    {{CL_Mch_Ind_List}, Field<&datChFields::IndList>(), 0, kAll, E::GtexList, "GI_Sheet_Sel_IndList", Flex_InvIDList_ChNo, 0, 0, G::Ind, "----", '>', kListNumber},
    {{CL_Mch_TG_List}, Field<&datChFields::TgList>(), 0, kAll, E::GtexList, "GI_Sheet_Sel_TGList", Flex_TgIDList_ChNo, 0, 0, G::Dig, "----", '>', kListNumber},
    {{CL_Mch_Msk_Sig}, Field<&datChFields::Signal>(), 0, 1, E::List1, "GI_Sheet_Sel_Mch_Msk_Signal_Pmr", 0, 0, 0, G::Always, "", 0, kRefreshAll},
    {{CL_Mch_Msk_SendStatus}, Field<&datChFields::Signal>(), 1, 1, E::List4, "GI_Sheet_Sel_Mch_SendStatus", 0, 0, 0, G::Always, "", 0, kGreyUnlessMsk},
    {{CL_Mch_Msk_Stn}, Field<&datChFields::StnCode>(), 0, kAll, E::GtexList, "GI_Sheet_Sel_Mch_Msk_ID", Flex0, 0, 0, G::Msk, "----", '>', 0},
    {{CL_Grp_TxInh}, Field<&datChFields::GrpFlags>(), 0, 1, E::List1, "GI_Sheet_Sel_Mch_CH_TxInh", 0, 0, 0, G::Always, "", 0, 0},
    {{CL_Grp_PhonePriv}, Field<&datChFields::GrpFlags>(), 1, 1, E::List1, "GI_Sheet_Sel_Misc_Enable2", 0, 0, 0, G::Always, "", 0, 0},
    {{CL_Grp_BlockIdEnable}, Field<&datChFields::GrpFlags>(), 2, 1, E::List1, "GI_Sheet_Sel_Misc_OnOff_I", 0, 0, 0, G::Always, "", 0, 0},
    {{CL_Grp_BlockIdStart}, Field<&datChFields::GrpBlockIdStart>(), 0, kAll, E::Number, nullptr, 1, kGroupIdMax, 0, G::Always, "", 0, 0},
    {{CL_Grp_BlockIdEnd}, Field<&datChFields::GrpBlockIdEnd>(), 0, kAll, E::Number, nullptr, 1, kGroupIdMax, 0, G::Always, "", 0, 0},
};

// The key is chosen once per call: a kModelList row uses pmrKey when the model has the PMR or TAVX
// option, every other row its plain key. The lambda holds the row by reference, which stays valid
// because rows live in the static table.
FieldEditor RowEditor(const SignallingRow& row, const SignallingModel& model)
{
    const char* key = (row.extras & kModelList) && (model.pmr || model.tavx) ? row.pmrKey : row.key;
    return [&row, key](cmcCellCapsule& capsule, int32_t& value, CellAnswer& request) {
        switch (row.editor) {
        case E::List1: return EditCellList1(capsule, key, value, request);
        case E::List4: return EditCellList4(capsule, key, value, request);
        case E::GtexList: return EditCellGtexList(capsule, key, row.a, value, request);
        case E::Number: return EditCellNumber(capsule, value, row.a, row.b, request);
        case E::HexNumber: return EditCellHexNumber(capsule, value, row.a, row.b, row.c, request);
        case E::Bits: {
            // EditCellBits works on unsigned bits, so the value is converted for the call and back
            // afterwards; the changed flag is what the editor returns.
            auto bits = static_cast<uint32_t>(value);
            const bool changed = EditCellBits(capsule, bits, row.a, row.b, row.c, "", request);
            value = static_cast<int32_t>(bits);
            return changed;
        }
        }
        // Reached only for a value outside the enumeration.
        return false;
    };
}

// 0 leaves the markup's format untouched; otherwise '^' centres, '>' right-aligns and any other
// character left-aligns, and each aligned cell is also placed at the bottom.
void Align(cmcCellCapsule& capsule, char align)
{
    if (!align)
        return;
    SetCellAlignment(capsule, align == '^' ? kAlignCentre : align == '>' ? kAlignRight : kAlignLeft);
    SetCellVerticalPlacement(capsule, kVertBottom);
}

// Runs the editor on a field of the cell's channel record, of any width, then the rules
// that follow its change.
int EditRecordField(indActiveCell& call, FieldAccess field, int shift, uint32_t mask, const FieldEditor& edit,
                    const FieldFollow& then = {})
{
    // The whole field is read widened, then EditRecordBits gets the shift and mask together with a
    // callback that stores `whole` back through the setter and then runs the follow rule. `whole`
    // is captured by reference, so the callback stores it as it stands when the callback runs.
    uint32_t whole = field.get(call.Record());
    return EditRecordBits(call, whole, shift, mask, edit, [&](datCh& record) {
        field.set(record, whole);
        if (then)
            then(record);
    });
}

// A row gets at most one follow rule, tested in the order DTMF, NAC, scrambler. The NAC and
// scrambler rules hold `before` by reference, so the caller's snapshot must outlive the edit, as
// the local copy in RowCase does.
FieldFollow RowFollow(const SignallingRow& row, const datChFields& before)
{
    // Any nonzero DtmfDec sets the decode bit and 0 clears it, leaving the other DtmfFlags bits as
    // they were; for example DtmfDec 5 turns DtmfFlags 0x02 into 0x03.
    if (row.extras & kDtmfFollow)
        return [](datCh& r) { r.DtmfFlags = static_cast<uint8_t>((r.DtmfFlags & ~kDtmfDecodeOn) | (r.DtmfDec ? 1 : 0)); };
    if (row.extras & kNacFollow)
        return [&before](datCh& r) { FollowReceiveNac(r, before.RxNac, before.TxNac); };
    if (row.extras & kScramblerShift)
        return [&before](datCh& r) { ShiftScramblerCode(r, ScramblerType(before), ScramblerType(r)); };
    return {};
}

// The cell is grey if any one of its row's grey rules holds on the record. The bank stub rule
// needs both a stub bank and DTMF decoding on.
bool RowIsGrey(indActiveCell& call, const SignallingRow& row, const SignallingModel& model)
{
    const datCh& r = call.Record();
    const int digital = DigitalSignal(r);
    const uint32_t x = row.extras;
    return ((x & kGreyIfDigital3) && digital == 3) || ((x & kGreyUnlessSig1) && !SignallingApplies(G::Sig1, r, model)) ||
           ((x & kGreyUnlessDig) && !SignallingApplies(G::Dig, r, model)) ||
           ((x & kGreyUnlessMsk) && !SignallingApplies(G::Msk, r, model)) || ((x & kGreyIfAnalogue) && digital == 0) ||
           ((x & kGreyIfDigital) && digital != 0) ||
           ((x & kGreyBankStub) && IsBankStubC(call.Bank.bank) && (r.DtmfFlags & kDtmfDecodeOn)) ||
           ((x & kGreyDtmf) && (SignallingType(r) == 1 || digital == 3));
}

// Lockout choices 12 and 16 are an error without the KCOOP option; with it they are only a
// warning, and only while the channel is analogue (digital signal 0). Any digital signal without
// KCOOP is an error for rows with kDigitalFlags.
void RaiseFlags(indActiveCell& call, const SignallingRow& row, const SignallingModel& model)
{
    const datCh& r = call.Record();
    cmcCellCapsule& capsule = call.Capsule();
    if (row.extras & kLockoutFlags) {
        const bool fault = r.ChLockout == 12 || r.ChLockout == 16;
        if (fault && !model.kcoop)
            capsule.RaiseError(kNotInModelReason);
        else if (fault && DigitalSignal(r) == 0)
            capsule.RaiseWarning(kNotInModelReason);
    }
    if ((row.extras & kDigitalFlags) && !model.kcoop && DigitalSignal(r) != 0)
        capsule.RaiseError(kNotInModelReason);
}

void RowCase(indActiveCell& call, const SignallingRow& row)
{
    // The model options are read afresh on each call.
    const SignallingModel model = CurrentSignallingModel(call.Host().Model());
    cmcCellCapsule& capsule = call.Capsule();
    // A failed gate shows only the stand-by text: no alignment, edit, grey or fault is applied.
    if (!SignallingApplies(row.gate, call.Record(), model)) {
        ShowStandBy(capsule, row.standBy);
        return;
    }
    Align(capsule, row.align);
    // Turning Space and Backspace into a plain show keeps them from stepping the list number.
    if ((row.extras & kListNumber) && (capsule.Command == kCommandSpace || capsule.Command == kCommandBackspace))
        capsule.Command = kCommandShow;
    // Snapshot of the fields before the edit, for the follow rules that compare old and new
    // values.
    const datChFields before = call.Record();
    if (EditRecordField(call, row.field, row.shift, row.mask, RowEditor(row, model), RowFollow(row, before)) &&
        (row.extras & kRefreshAll))
        call.ChangeMask |= CellChange::All;
    // The list number is shown counted from 1, so a stored 0 reads "1".
    if (row.extras & kListNumber)
        capsule.DisplayText = std::to_string(row.field.get(call.Record()) + 1);
    // Grey and fault checks come after the edit, so they judge the value just written.
    if (RowIsGrey(call, row, model))
        PaintGrey(capsule);
    RaiseFlags(call, row, model);
}

// ---- cells with bodies of their own -------------------------------------------------------

void GreyIfDigital3(indActiveCell& call)
{
    // Digital signal 3 greys the cell but leaves it editable.
    if (DigitalSignal(call.Record()) == 3)
        PaintGrey(call.Capsule());
}

// No gate: the tone pair editor works on the whole record, which is reloaded only when it reports
// a change.
void TonePairCase(indActiveCell& call)
{
    if (EditCellTonePair(call.Capsule(), call.Record(), true, call.Result))
        call.Record().Reload();
    GreyIfDigital3(call);
}

void TransmitToneCase(indActiveCell& call)
{
    // The transmit tone is hidden behind "----" while the digital signal is 3.
    const SignallingModel model = CurrentSignallingModel(call.Host().Model());
    if (!SignallingApplies(G::D3, call.Record(), model)) {
        ShowStandBy(call.Capsule(), "----");
        return;
    }
    Align(call.Capsule(), '>');
    if (EditCellTone(call.Capsule(), call.Record().TxTone, call.Result))
        call.Record().Reload();
    GreyIfDigital3(call);
}

// The shown code is the stored code plus the type's offset, clamped into the type's range; the
// edited value is stored minus that offset. For type 2 (1..16, offset 1) a stored 4 shows 5, and
// entering 16 stores 15.
void ScramblerCodeCase(indActiveCell& call)
{
    const SignallingModel model = CurrentSignallingModel(call.Host().Model());
    cmcCellCapsule& capsule = call.Capsule();
    datCh& record = call.Record();
    // Scr2 is the Scr gate with scrambler type 1 excluded as well.
    if (!SignallingApplies(G::Scr2, record, model)) {
        ShowStandBy(capsule, "-");
        return;
    }
    Align(capsule, '>');
    const ScramblerCodeRange range = ScramblerCodeLimits(ScramblerType(record));
    int32_t value = ShownScramblerCode(record.ScrCode, ScramblerType(record));
    if (!EditCellNumber(capsule, value, range.min, range.max, call.Result))
        return;
    record.ScrCode = static_cast<uint32_t>(value - range.offset);
    record.Reload();
}

// The cell shows either the repeater code or the off choice from the two lists; the edited value
// is stored through ApplyMskRepeater, which sets or clears the off bit.
void MskRepeaterCase(indActiveCell& call)
{
    const SignallingModel model = CurrentSignallingModel(call.Host().Model());
    cmcCellCapsule& capsule = call.Capsule();
    datCh& record = call.Record();
    if (!SignallingApplies(G::Msk, record, model)) {
        ShowStandBy(capsule, "----");
        return;
    }
    Align(capsule, '>');
    int32_t value = MskRepeaterValue(record);
    if (!EditCellNumberOrListOff(capsule, "GI_Sheet_Sel_Mch_Msk_Rpt_1st_Pmr", "GI_Sheet_Sel_Mch_Msk_Rpt_2nd", value,
                                 call.Result))
        return;
    ApplyMskRepeater(record, value);
    record.Reload();
}

// The low seven bits of RxCodes are shifted up one for the bit editor and down one after it; the
// stored result keeps the edited seven bits, and any higher bit the old value had survives only as
// bit 7.
void MskReceiveCodesCase(indActiveCell& call)
{
    const SignallingModel model = CurrentSignallingModel(call.Host().Model());
    datCh& record = call.Record();
    if (!SignallingApplies(G::Msk, record, model)) {
        ShowStandBy(call.Capsule(), "----");
        return;
    }
    uint32_t bits = (record.RxCodes & kLow7) << 1;
    if (!EditCellBits(call.Capsule(), bits, 1, 7, 0, "", call.Result))
        return;
    record.RxCodes = MskReceiveCodes(record.RxCodes, bits >> 1);
    record.Reload();
}

// The group id and home repeater cells start a new channel in the row after the bank, as
// the receive frequency does; 0 is shown empty and never stored.
void GroupNumberCase(indActiveCell& call, int32_t max, bool rxId)
{
    // The editor runs only when no new channel was asked for, or when one was opened.
    const NewChannelStart start = StartNewChannel(call);
    cmcCellCapsule& capsule = call.Capsule();
    datCh& record = call.Record();
    if (!start.asked || start.opened) {
        int32_t value = rxId ? record.GrpRxId : record.GrpHomeRpt;
        // A change to 0 is never stored. The receive id goes through ApplyGroupRxId so a transmit
        // id equal to it follows; the home repeater is stored directly.
        if (EditCellNumber(capsule, value, 0, max, call.Result) && value != 0) {
            if (rxId)
                ApplyGroupRxId(record, value);
            else
                record.GrpHomeRpt = static_cast<uint8_t>(value);
            record.Reload();
            // Other cells show values derived from these ids, so every cell is asked to refresh.
            call.Host().Model().Bus().Post(EV_RefreshAllCells);
        }
    }
    const int32_t shown = rxId ? record.GrpRxId : record.GrpHomeRpt;
    // The display is cleared for 0, and for a cell out of its bank whose new channel was not
    // opened.
    if (shown == 0 || (call.OutOfBank && !start.opened))
        capsule.DisplayText.clear();
}

void GroupTxIdCase(indActiveCell& call)
{
    cmcCellCapsule& capsule = call.Capsule();
    datCh& record = call.Record();
    Align(capsule, '>');
    int32_t value = record.GrpTxId;
    // The transmit id is edited in 1..250, so this cell always stores a nonzero id.
    if (EditCellNumber(capsule, value, 1, kGroupIdMax, call.Result)) {
        record.GrpTxId = static_cast<uint8_t>(value);
        record.Reload();
        call.Host().Model().Bus().Post(EV_RefreshAllCells);
    }
    // While the transmit id equals the receive id the cell shows a centred "<-" instead of the
    // number, except while it is being edited in place.
    if (record.GrpTxId == record.GrpRxId && call.Result != CellAnswer::InPlace) {
        capsule.DisplayText = "<-";
        Align(capsule, '^');
    }
    if (record.GrpFlags & kGroupTxInhibit)
        PaintGrey(capsule);
}

} // namespace

// Built from the option checks and the model variant, in the order of the model's members; the
// second value holds only for a repeater model of variant 1.
SignallingModel CurrentSignallingModel(ListContext& context)
{
    return {HasTavxOption() != 0, IsRepeaterModel() != 0 && GetModelVariant(context) == 1, HasKcoopOption() != 0,
            HasPmrOption() != 0};
}

// Each decoder takes a two-bit group of its field: for example Signal 0x60 gives digital signal 3.
// A digital signal of 0 is what the grey and fault rules treat as analogue.
int DigitalSignal(const datChFields& channel) { return (channel.Signal >> 5) & 3; }
int SignallingType(const datChFields& channel) { return (channel.Signal >> 3) & 3; }
int ScramblerOn(const datChFields& channel) { return (channel.CallOpts2 >> 1) & 3; }
int ScramblerType(const datChFields& channel) { return (channel.CallOpts2 >> 3) & 3; }
int OperationMode(const datChFields& channel) { return (channel.ChState >> 2) & 3; }

// Scrambling needs operation mode 2 or 3 and a ScramblerOn value other than 1. Scr and Scr2 also
// exclude mode 2 with digital signal 3, while Enc excludes mode 2 with an analogue channel.
bool SignallingApplies(SignallingGate gate, const datChFields& channel, const SignallingModel& model)
{
    const int digital = DigitalSignal(channel);
    const int mode = OperationMode(channel);
    const bool scrambling = ScramblerOn(channel) != 1 && mode >= 2;
    switch (gate) {
    case G::Always: return true;
    case G::D3: return digital != 3;
    case G::Dig: return digital != 0;
    case G::Ind: return digital >= 2;
    case G::Sig1:
        // With the TAVX option, Sig1 cells apply only on a repeater model of variant 1.
        if (model.tavx && !model.repeaterVariant1)
            return false;
        return SignallingType(channel) == 1 && digital != 3;
    // The MSK gate depends on the model alone, not on the record.
    case G::Msk: return !model.tavx;
    case G::Scr: return scrambling && !(mode == 2 && digital == 3);
    case G::Scr2: return scrambling && !(mode == 2 && digital == 3) && ScramblerType(channel) != 1;
    case G::Enc: return scrambling && !(mode == 2 && digital == 0);
    case G::OpMode23: return mode >= 2;
    }
    return false;
}

// The transmit NAC follows the receive NAC only while the two were equal before the edit: old
// 0x10/0x10 with the receive NAC set to 0x20 gives 0x20/0x20, while old 0x10/0x11 leaves the
// transmit NAC at 0x11.
void FollowReceiveNac(datChFields& channel, uint32_t oldRxNac, uint32_t oldTxNac)
{
    if (oldRxNac == oldTxNac)
        channel.TxNac = channel.RxNac;
}

// Keeps the shown scrambler code unchanged across a type change, since type 2 shows the stored
// code plus 1. For example type 2 stored 4 shows 5; switching to type 0 stores 5, which shows 5. A
// stored 0 is not lowered below 0.
void ShiftScramblerCode(datChFields& channel, int oldType, int newType)
{
    if (oldType == 2 && newType != 2)
        ++channel.ScrCode;
    else if (oldType != 2 && newType == 2 && channel.ScrCode > 0)
        --channel.ScrCode;
}

ScramblerCodeRange ScramblerCodeLimits(int scramblerType)
{
    // Type 2 allows codes 1..16 with an offset of 1; every other type allows 1..255 with no
    // offset.
    return scramblerType == 2 ? ScramblerCodeRange{1, 16, 1} : ScramblerCodeRange{1, 255, 0};
}

int32_t ShownScramblerCode(uint32_t stored, int scramblerType)
{
    const ScramblerCodeRange range = ScramblerCodeLimits(scramblerType);
    // Adding in 64 bits keeps a large stored code from overflowing before the clamp; type 0 with a
    // stored 300 shows 255.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{stored} + range.offset, range.min, range.max));
}

// The off choice sets the off bit and leaves RptCode as it was; any other value clears the bit and
// stores the code into RptCode, the field the repeater code rows edit as well.
void ApplyMskRepeater(datChFields& channel, int32_t value)
{
    if (value == kMskRepeaterOff) {
        channel.Signal |= kMskRepeaterOffBit;
        return;
    }
    channel.Signal &= static_cast<uint16_t>(~kMskRepeaterOffBit);
    channel.RptCode = static_cast<uint32_t>(value);
}

int32_t MskRepeaterValue(const datChFields& channel)
{
    return (channel.Signal & kMskRepeaterOffBit) ? kMskRepeaterOff : static_cast<int32_t>(channel.RptCode);
}

// For example before 0x305 and edited 0x12 give 0x92: bits above the low seven in the old value
// turn on bit 7.
uint32_t MskReceiveCodes(uint32_t before, uint32_t edited7)
{
    return (edited7 & kLow7) | ((before & ~kLow7) ? kBit7 : 0);
}

// Returns false, changing nothing, for 0 or an unchanged id. A transmit id equal to the old
// receive id moves with it: rx 5 and tx 5 set to 7 give rx 7 and tx 7. Both ids are stored as
// bytes.
bool ApplyGroupRxId(datChFields& channel, int32_t newId)
{
    if (newId == 0 || newId == channel.GrpRxId)
        return false;
    if (channel.GrpTxId == channel.GrpRxId)
        channel.GrpTxId = static_cast<uint8_t>(newId);
    channel.GrpRxId = static_cast<uint8_t>(newId);
    return true;
}

// Every nonzero label of every row gets its own case bound to that row; the row is captured by
// reference into the static table. The cells with bodies of their own are registered after the
// table.
void AddSignallingCases(CellCaseTable& cases)
{
    for (const SignallingRow& row : kRows)
        for (const int32_t label : row.labels)
            if (label != 0)
                cases.Set(label, [&row](indActiveCell& call) { RowCase(call, row); });
    cases.Set(CL_Mch_CTone_R, TonePairCase);
    cases.Set(CL_Mch_CTone_T, TransmitToneCase);
    cases.Set(CL_Mch_Scrm_Code, ScramblerCodeCase);
    cases.Set(CL_Mch_Msk_Rpt, MskRepeaterCase);
    cases.Set(CL_Mch_Msk_RxCNo, MskReceiveCodesCase);
    cases.Set(CL_Grp_RxId, [](indActiveCell& call) { GroupNumberCase(call, kGroupIdMax, true); });
    cases.Set(CL_Grp_HomeRptCh, [](indActiveCell& call) { GroupNumberCase(call, kHomeRepeaterMax, false); });
    cases.Set(CL_Grp_TxId, GroupTxIdCase);
}
