#pragma once
#include "tests/sheets/NumberedPictures.h"
// The menu and tool-bar tests' shared parts: a main text table with a test menu, a sheet's
// pop-up menu, the "No item" menu and a test tool bar; cases that record every call of
// their labels and answer with the flags a test sets; a stand-in sheet that answers which
// cell is current; and a numbered picture list.
#include "foundation/CellIds.h"
#include "cells/indActiveCell.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "sheets/MenuItems.h"
#include "tests/support/FakeCellHost.h"

#include <QIcon>
#include <QList>
#include <QPainter>
#include <QPixmap>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace menu_tests {

using testing_support::NumberedPictures;

inline constexpr const char* kMenuName = "GI_Menu_Test";
inline constexpr const char* kSheetMenuName = "GI_PMenu_Test";
inline constexpr const char* kNoItemName = "GI_PMenu_NoItem";
inline constexpr const char* kToolBarName = "GI_ToolBar_Test";

inline std::vector<std::string> TestTableLines()
{
    return {
        "#GI_Menu_Test_BasicCell",
        "{(%CT_Null.)}",
        "#GI_Menu_Test_Body",
        "+&File",
        " +&New {(%CL_Menu_File_New:Ctrl+N)(ImageIndex=0)}",
        " +-",
        " +&Save {(%CL_Menu_File_Save:Ctrl+S)(ImageIndex=2)}",
        "+&Edit {(%CL_Menu_Edit_Top)}",
        "+&Port",
        " +COM1 {(%CL_Menu_Port_Com[1])}",
        " +COM2 {(%CL_Menu_Port_Com[2])}",
        "#",
        "#GI_PMenu_Test_BasicCell",
        "{(%CT_PopupMenu.)}",
        "#GI_PMenu_Test_Body",
        "+Edit... {(%CT_PopupMenu.CL_PMenu_Edit:Enter)}",
        "+Copy {(%CT_PopupMenu.CL_PMenu_Copy:Ctrl+C)}",
        "#",
        "#GI_PMenu_NoItem_BasicCell",
        "{(%CT_PopupMenu.)}",
        "#GI_PMenu_NoItem_Body",
        "+No item {(%CT_PopupMenu.CL_PMenu_NoItem)}",
        "#",
        "#GI_ToolBar_Test_BasicCell",
        "{(%CT_Null.)}",
        "#GI_ToolBar_Test_Body",
        "{(%CL_Menu_File_New)(ImageIndex=0)}New",
        "-",
        "{(%CL_Menu_Port_Com[1])(ImageIndex=3)}COM1",
        "{(%CL_Menu_Port_Com[2])(ImageIndex=4)}COM2",
        "/",
        "{(%CL_Menu_Clone_Info)(ImageIndex=99)}Information",
        "#",
        "#End_Of_Ovl",
    };
}

// A text table installed as the main texts (cell models are looked up there).
class InstalledTable {
public:
    explicit InstalledTable(std::vector<std::string> lines = TestTableLines()) { table_.SetTable(std::move(lines)); }
    InstalledTable(const InstalledTable&) = delete;
    InstalledTable& operator=(const InstalledTable&) = delete;

    cmcGTex& Table() { return table_; }

private:
    cmcGTex table_;
    GTexService::Scoped installed_{table_};
};

// What a recorded label's case answers when it runs.
struct Answer {
    bool tick = false;
    bool hide = false;
    bool disable = false;
    std::optional<std::string> caption; // with Flag3
    std::optional<int> image;           // a new image index on the cell

    Answer& Tick() { return tick = true, *this; }
    Answer& Hide() { return hide = true, *this; }
    Answer& Disable() { return disable = true, *this; }
    Answer& Caption(std::string text) { return caption = std::move(text), *this; }
    Answer& Image(int index) { return image = index, *this; }
};

struct Call {
    int32_t label;
    int32_t index;
    int32_t command;
    const void* owner;
    int32_t sheetCellLabel; // the label of the linked sheet cell; -1 for none
};

// Registers a recording case for every label the test definitions use.
class RecordingCases {
public:
    explicit RecordingCases(testing_support::FakeCellHost& host)
    {
        for (const int32_t label : {CL_Menu_File_New, CL_Menu_File_Save, CL_Menu_Edit_Top, CL_Menu_Port_Com,
                                    CL_Menu_Clone_Info, CL_PMenu_NoItem, CL_PMenu_Edit, CL_PMenu_Copy})
            host.cases.Set(label, [this](indActiveCell& call) { Run(call); });
    }

    // The answers by label and index; a cell without one answers nothing.
    std::map<std::pair<int32_t, int32_t>, Answer> answers;
    std::vector<Call> calls;

    int Count(int32_t command) const
    {
        int count = 0;
        for (const Call& call : calls)
            count += call.command == command ? 1 : 0;
        return count;
    }

private:
    void Run(indActiveCell& call)
    {
        const cmcCellCapsule& capsule = call.Capsule();
        const cmcCellCapsule* sheet = capsule.OwnerCapsule;
        calls.push_back({call.Label, call.Index, capsule.Command, capsule.OwnerControl,
                         sheet && sheet->Cell ? sheet->Cell->Label : -1});
        const auto found = answers.find({call.Label, call.Index});
        if (found == answers.end())
            return;
        const Answer& answer = found->second;
        cmcCellObj& cell = call.Cell();
        cell.SetFlag(0, answer.tick);
        cell.SetFlag(1, answer.hide);
        cell.SetFlag(2, answer.disable);
        if (answer.caption) {
            call.Capsule().DisplayText = *answer.caption;
            cell.SetFlag(3, true);
        }
        if (answer.image)
            cell.ImageIndex = *answer.image;
    }
};

// A sheet as the menus see it: it owns a pop-up menu from kSheetMenuName, hands that menu
// its current cell, and records the labels of the items clicked in its menu.
class FakeSheet {
public:
    FakeSheet(cmcGTex& table, cmcEvMan& bus) : bus(bus), menu(this, table, kSheetMenuName, bus)
    {
        current.Category = CT_ChannelList;
        current.Label = CL_ChL_Name;
        current.Index = 5;
        menu.Build();
        menu.SetClickHandler([this](const cmcCellObj& cell) { clicked.push_back(cell.Label); });
        menu.SetPopupCell([this] { return &current; });
    }
    FakeSheet(const FakeSheet&) = delete;
    FakeSheet& operator=(const FakeSheet&) = delete;

    intptr_t MenuToken() const { return reinterpret_cast<intptr_t>(&menu); }

    cmcEvMan& bus;
    cmcCellObj current;
    MenuItems menu;
    std::vector<int32_t> clicked;
};

// The items under `item` as "caption[children],...": "_" for an empty caption, "(sep)" for a
// separator, "<text>" after an item with a parameter text.
inline std::string Describe(const MenuItem& item)
{
    std::string text;
    for (const auto& child : item.Children()) {
        if (!text.empty())
            text += ",";
        if (child->IsSeparator())
            text += "(sep)";
        else
            text += child->Caption().empty() ? "_" : child->Caption();
        if (!child->ShortcutText().empty())
            text += "<" + child->ShortcutText() + ">";
        if (!child->Children().empty())
            text += "[" + Describe(*child) + "]";
    }
    return text;
}

} // namespace menu_tests
