#pragma once
// Shared fixture of the cell procedure tests: a fake host with blank images, the text
// keys the frame reads, a scripted prompter, a memory clipboard, one cell and its
// capsule, and a record of what the label cases saw and what the bus carried.
#include "foundation/CellIds.h"
#include "cells/OpenBankSheets.h"
#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellObj.h"
#include "cells/indActiveCell.h"
#include "image/ListLayout.h"
#include "image/datCh.h"
#include "tests/support/FakeCellHost.h"
#include "tests/support/MemoryClipboard.h"
#include "tests/support/ScriptedPrompter.h"

#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace cell_frame_tests {

// One event the bus delivered (queries and the idle event left out).
struct SeenEvent {
    cmcEvMode mode;
    int32_t id;
    intptr_t p1;
    intptr_t p2;
    std::string text;

    bool operator==(const SeenEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SeenEvent& e)
{
    return out << (e.mode == cmcEvMode::Sent ? "sent " : "posted ") << e.id << " (" << e.p1 << ", " << e.p2 << ") \""
               << e.text << '"';
}

inline SeenEvent Sent(int32_t id, intptr_t p1 = 0, intptr_t p2 = 0) { return {cmcEvMode::Sent, id, p1, p2, ""}; }
inline SeenEvent Posted(int32_t id, intptr_t p1 = 0, intptr_t p2 = 0, std::string text = "")
{
    return {cmcEvMode::Posted, id, p1, p2, std::move(text)};
}

// What a label case saw of its call.
struct SeenCall {
    int32_t label;
    int32_t command;
    int32_t popupCommand;
    int32_t list;
    int32_t index;
    bool hasData;
    uint32_t rxFreq;
    CellBankRange bank;
    bool outOfBank;
};

inline constexpr uint32_t kFrequency = 14200000;

class CellFrameFixture : public testing::Test {
protected:
    CellFrameFixture()
    {
        texts.SetTable({"#GI_Sys_AppTitle", "R5520 Test", "#GI_AppMess_ChErr_FactoryLocked", "Rows are locked.",
                        "They stay as they are.", "#", "#GI_Botttom_EditRestrected", "Not editable here",
                        "#GI_Sys_MyHelpFile", "help/r5520.html", "#End_Of_Ovl"});
        host.bus.AddListener<&CellFrameFixture::OnEvent>(this);
        capsule.Cell = &cell;
    }
    ~CellFrameFixture() override
    {
        host.bus.RemoveListener<&CellFrameFixture::OnEvent>(this);
    }

    void SetCell(int32_t category, int32_t label, int32_t index = 0)
    {
        cell.Category = category;
        cell.Label = label;
        cell.Index = index;
    }

    // Registers a case that records its call, shows `text` and then runs `more`.
    void RegisterRecorder(int32_t label, std::string text = "case", std::function<void(indActiveCell&)> more = {})
    {
        host.cases.Set(label, [this, text, more](indActiveCell& call) {
            calls.push_back({call.Label, call.Capsule().Command, call.Capsule().PopupCommand, call.List, call.Index,
                             call.Record().HasData, call.Record().RxFreq, call.Bank, call.OutOfBank});
            call.Capsule().DisplayText = text;
            if (more)
                more(call);
        });
    }

    CellAnswer Run(CellNotify notify = CellNotify::Report) { return indActiveCell::Proc(capsule, notify); }

    // Stores entry `index` of list `kind` after `fill` changed it.
    void FillEntry(int kind, int index, const std::function<void(datCh&)>& fill)
    {
        datCh record(host.model, &host.current);
        record.LoadAt(kind, index);
        fill(record);
        record.StoreAt(kind, index);
    }
    void FillChannel(int index)
    {
        FillEntry(kListChannel, index, [](datCh& r) { r.RxFreq = kFrequency; });
    }

    // A bank sheet of bank 0 is open on screen.
    void OpenBankSheet() { openBanks.Open(this, {0, std::nullopt}); }

    // Delivers what was posted.
    void Tick() { host.bus.Tick(); }

    testing_support::FakeCellHost host;
    testing_support::ScriptedPrompter prompter;
    testing_support::MemoryClipboard clipboard;
    cmcGTex texts;
    cmcCellObj cell;
    cmcCellCapsule capsule;
    std::vector<SeenCall> calls;
    std::vector<SeenEvent> events;
    // The bank sheets open on screen: none until a test opens one.
    OpenBankSheets openBanks;

private:
    void OnEvent(const cmcEvent& event)
    {
        if (event.Mode != cmcEvMode::Query && event.Id != EV_Idle)
            events.push_back({event.Mode, event.Id, event.P1, event.P2, event.Text()});
    }
    GTexService::Scoped installedTexts_{texts};
    OpenBankSheetsService::Scoped installedBanks_{openBanks};
};

} // namespace cell_frame_tests
