#pragma once
#include "image/ToneRecord.h"

#include <array>
#include <cstdint>

// The fields of a list record (datCh): one struct for every list kind, so a record can
// be loaded as any kind. Clearing a record assigns a value-initialised copy.
struct datChFields {
    // Which entry the record holds. `changed` is set when the record is stored and
    // cleared when it is loaded; the cell frame tests it after an edit.
    int kind = 0;
    int index = 0;
    bool changed = false;

    // Fields kept in the image, by the kinds whose layout holds them.
    bool HasData = false; // the entry holds content (for channels: RxFreq is not 0)
    // Only bit 1 (TX off) comes from the image: a load sets it when TxFreq is 0. Bit 0
    // (inhibit) and bits 2-3 (operation mode) belong to other record layouts, and a load
    // clears them.
    uint8_t ChState = 0;
    uint32_t RxFreq = 0;  // Hz
    uint32_t TxFreq = 0;  // Hz
    uint8_t Used = 0;     // bit 0: the entry is in use (its used-bitmap bit is clear)
    uint8_t RowFlag = 0;  // the entry's row-flag byte
    std::array<uint8_t, 20> Name{};
    std::array<uint8_t, 5> ShortId{};
    uint16_t ChRef = 0; // channel index, 0xFFFF none
    uint8_t NetRef = 0; // network index, 0xFF none
    uint8_t PhoneRef = 0;
    uint8_t MsgRef = 0;
    std::array<uint8_t, 63> MemberBits{}; // bit c: channel c belongs to the network
    uint8_t Mode = 0;                     // channel mode
    uint8_t CallType = 0;
    uint8_t OnOff = 0; // bit 0
    std::array<uint8_t, 8> LongId{};
    uint8_t NetOptions = 0; // bits 2, 1 and 0
    uint8_t CallSystem = 0;
    uint8_t CallDetect = 0;
    uint8_t NetNumber = 0; // 1..61
    uint8_t Sounding = 0;
    uint8_t Exclusive = 0; // at most one network has it nonzero
    std::array<uint8_t, 64> MsgText{};
    std::array<uint8_t, 15> AleId{};
    uint8_t AleNetRef = 0;
    uint8_t AleNumber = 0; // 1..20
    std::array<uint8_t, 90> AleMsgText{};

    // Channel fields of other record layouts. This model's image has no place for them:
    // the cells show and edit them, and the next load clears them again.
    uint8_t ChAttr = 0; // flag bits 0x01, 0x02, 0x04
    ToneRecord RxTone;
    ToneRecord TxTone;
    std::array<uint8_t, 12> ChText{};
    uint8_t LtrFlags = 0; // bit 1 LTR on, 2 area, 3 block-ID enable, 4 TOT dispatch, 5 TOT phone,
                          // 6 TA busy lockout, 7 power save
    uint8_t LtrBeep = 0;  // bit 0 handshake beep, bit 1 beep on receive
    uint8_t LtrDecPriTg = 0;
    uint8_t LtrBlockIdStart = 0;
    uint8_t LtrBlockIdEnd = 0;
    uint8_t LtrPriTgId = 0;
    uint8_t LtrNumPreBit = 0;
    uint8_t LtrNumHangBit = 0;
    uint8_t RptNo = 0; // repeater number 1..20
    uint8_t GrpRxId = 0;
    uint8_t GrpTxId = 0;
    uint8_t GrpFlags = 0; // bit 0 TX inhibit, bit 1 phone privilege, bit 2 block-ID enable
    uint8_t GrpHomeRpt = 0;
    uint8_t GrpBlockIdStart = 0;
    uint8_t GrpBlockIdEnd = 0;
    uint8_t ChOptions = 0; // bit 0 narrow, 1 compander, 2 auto scan, 3 power save, 4 TOT, 5 TOT on repeat, 6-7 RF power
    uint8_t ChLockout = 0; // bits 0-4
    uint32_t RxMultiTableNo = 0;
    uint32_t ScanBits = 0;
    uint32_t ScanInc = 0;
    uint16_t CallOpts = 0; // bits 1-2 auto reset, 3-6 log, 7-10 monitor, 11-12 select, 13 call, 14 PTT, 15 mute
    uint8_t CallOpts2 = 0; // bit 0 repeater mode, bits 1-2 scrambler on, bits 3-4 scrambler type
    uint32_t ScrCode = 0;
    uint8_t SigForm = 0; // bits 0-3
    uint32_t RptCode = 0;
    uint32_t StnCode = 0;
    uint32_t IdCode = 0;
    uint8_t LToneBits = 0; // bit 0 repeater, 1 station, 2 ID L-tone, bits 3-4 position
    uint32_t TwoTone = 0;
    uint32_t RxCodes = 0;
    uint8_t DtmfDec = 0;
    uint8_t DtmfFlags = 0; // bit 0 DTMF decode on
    uint32_t SqlTight = 0;
    uint16_t Signal = 0; // bit 0 MSK, 1 send status, 2 MSK repeater off, 3-4 signalling type,
                         // 5-6 digital signal, 7-8 squelch type, 9 fast mute, 10 strapped
    uint32_t RxNac = 0;
    uint32_t TxNac = 0;
    uint32_t IndList = 0;
    uint32_t TgList = 0;
    uint32_t EncNo = 0;
    uint8_t CwIdFlags = 0; // bit 1 CW ID on

    bool operator==(const datChFields&) const = default;
};
