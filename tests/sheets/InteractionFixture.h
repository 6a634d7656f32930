#pragma once
#include "foundation/cmcEvMan.h"
#include "sheets/SheetDisplay.h"
#include "sheets/cuiSheet.h"
#include "tests/sheets/SheetFixture.h"
#include "tests/support/FakeCellHost.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A window that shows nothing and remembers what the sheet asked of it.
class RecordingDisplay final : public SheetDisplay {
public:
    void InvalidateCell(int col, int row) override { invalidated.insert({col, row}); }
    void InvalidateAll() override { ++allInvalidated; }
    // The access icons of the title.
    void InvalidateTitle() override { ++titleInvalidations; }
    void SetTitleLabel(const std::string& text, uint32_t colour) override { titleLabel = {text, colour}; }
    void GeometryChanged() override { ++geometryChanges; }
    void RepaintNow() override { ++repaints; }
    bool HasScrollBars() const override { return scrollBars; }
    bool GridHasFocus() const override { return gridFocus; }
    void FocusGrid() override
    {
        gridFocus = true;
        editorFocus = false;
    }
    bool ShiftDown() const override { return shift; }
    void ShowEditor(const SheetEditorPlacement& placement) override
    {
        editors.push_back(placement);
        editorFocus = true;
        gridFocus = false;
    }
    void HideEditor() override { ++editorHides; }
    bool EditorHasFocus() const override { return editorFocus; }
    void PopupMenu(const std::string& menuName, int x, int y) override { menus.push_back({menuName, {x, y}}); }
    void ClosePopup() override { ++popupCloses; }

    std::set<std::pair<int, int>> invalidated;
    int allInvalidated = 0;
    int titleInvalidations = 0;
    std::pair<std::string, uint32_t> titleLabel; // the last text and colour given
    int geometryChanges = 0;
    int repaints = 0;
    bool scrollBars = true;
    bool gridFocus = true;
    bool editorFocus = false;
    bool shift = false;
    std::vector<SheetEditorPlacement> editors;
    int editorHides = 0;
    std::vector<std::pair<std::string, std::pair<int, int>>> menus;
    int popupCloses = 0;
};

// One call of the cell procedure as the sheet made it.
struct CellCall {
    const cmcCellObj* cell;
    int32_t command;
    int32_t popupCommand;
    CellEditMode editMode;
    std::string typedText;
    CellNotify notify;
    bool painting;
    CellRowRange range;
};

// A 6 x 8 channel-like sheet: a fixed header row (with '+' continuations after Name
// and Freq) and a fixed number column; data rows 1 to 7 hold the indexes 0 to 6.
// Selectable cells ('S'), with holes elsewhere:
//   row 1, 2: Name(1) FreqR(3) FreqT(4) Mode(5)    row 3: FreqR Mode
//   row 4, 6: Name FreqR Mode                     row 5: Name       row 7: Name FreqR
// Column 2 is a 'T' cell belonging to Name. FreqT exists in rows 1 and 2 only.
class InteractionFixture : public SheetFixture {
protected:
    static constexpr int kName = 1;
    static constexpr int kFreqR = 3;
    static constexpr int kFreqT = 4;
    static constexpr int kMode = 5;

    // The sheet leaves the bus before the host that carries it goes.
    ~InteractionFixture() override { DropSheet(); }

    static SheetDefinition Definition(const std::string& style = "(FixedCols=1)(FixedRows=1)(MultiSelect=Line)(ColSizing)(ColorSelectLine)")
    {
        SheetDefinition definition;
        definition.style = style;
        definition.basicCell = "{<~(Color=clWindow)(PopupMenu=GI_PMenu_List)}";
        definition.cells.push_back("{(%CT_Null.Flex0)}No.|{(%CT_Null.Flex0)}Name|{+}|{(%CT_Null.Flex0)}Freq|{+}|"
                                   "{(%CT_Null.Flex0)}Mode");
        const char* holes[] = {"1345", "1345", "35", "135", "1", "135", "13"};
        for (int index = 0; index < 7; ++index) {
            const std::string s = holes[index];
            const std::string i = "[" + std::to_string(index) + "]";
            const auto cell = [&](char col, const std::string& label) {
                return s.find(col) == std::string::npos ? std::string("{}")
                                                        : "{S(%CT_ChannelList." + label + i + ")}";
            };
            definition.cells.push_back("{(%CT_Null.CL_Misc_ChNo_1Base" + i + ")}|" + cell('1', "CL_ChL_Name") + "|" +
                                       (s.find('1') != std::string::npos ? "{T}" : "{}") + "|" +
                                       cell('3', "CL_ChL_FreqR") + "|" + cell('4', "CL_ChL_FreqT") + "|" +
                                       cell('5', "CL_ChL_Mode"));
        }
        return definition;
    }

    // Builds and shows the sheet: every column 40 wide, every row 20 high, all in view.
    template <typename Sheet = cuiSheet>
    Sheet& Shown(const std::string& style = "(FixedCols=1)(FixedRows=1)(MultiSelect=Line)(ColSizing)(ColorSelectLine)",
                 bool popup = false, const std::string& key = "S")
    {
        Sheet& made = Make<Sheet>(Definition(style), key);
        made.SetPopupSheet(popup);
        made.SetNotify([this](cmcCellCapsule& capsule, CellNotify notify) { return Called(capsule, notify); });
        made.SetPause([this](int ms) { pauses.push_back(ms); });
        made.Build();
        for (int col = 0; col < made.Grid().ColCount(); ++col)
            made.Grid().SetColWidth(col, 40);
        for (int row = 0; row < made.Grid().RowCount(); ++row)
            made.Grid().SetRowHeight(row, 20);
        made.Grid().SetClientSize(400, 300);
        made.Show(display, host.bus);
        sheet = &made;
        display.invalidated.clear();
        calls.clear();
        return made;
    }

    CellAnswer Called(cmcCellCapsule& capsule, CellNotify notify)
    {
        calls.push_back({capsule.Cell, capsule.Command, capsule.PopupCommand, capsule.EditMode, capsule.TypedText,
                         notify, capsule.Canvas != nullptr, capsule.Range});
        return answer ? answer(capsule) : CellAnswer::None;
    }

    // The calls other than painting.
    std::vector<CellCall> Commands() const
    {
        std::vector<CellCall> found;
        for (const CellCall& call : calls)
            if (!call.painting)
                found.push_back(call);
        return found;
    }

    const cmcCellObj* CellAt(int col, int row) { return &sheet->GetCell(col, row); }
    GridCoord At(int col, int row) const { return {col, row}; }
    void Put(int col, int row) { sheet->SetCurrentCell(col, row); }

    // The ids of the bus events sent or posted while the sheet runs.
    void ListenToBus() { host.bus.AddListener<&InteractionFixture::Heard>(this); }
    void Heard(const cmcEvent& event) { events.push_back(event); }
    int CountEvents(int32_t id) const
    {
        int count = 0;
        for (const cmcEvent& event : events)
            count += event.Id == id;
        return count;
    }

    FakeCellHost host;
    RecordingDisplay display;
    cuiSheet* sheet = nullptr;
    std::function<CellAnswer(cmcCellCapsule&)> answer;
    std::vector<CellCall> calls;
    std::vector<int> pauses;
    std::vector<cmcEvent> events;
};

} // namespace testing_support
