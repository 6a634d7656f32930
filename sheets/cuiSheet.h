#pragma once
#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellObj.h"
#include "sheets/GridGeometry.h"
#include "sheets/SheetCursor.h"
#include "sheets/SheetContext.h"
#include "sheets/SheetDisplay.h"
#include "sheets/SheetEditor.h"
#include "sheets/SheetPainter.h"
#include "sheets/SheetRowTable.h"
#include "sheets/SheetSlots.h"
#include "sheets/SheetStyle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class OpenBankSheets;
class cmcGTex;
class cmcEvMan;
struct cmcEvent;
namespace platform { class Painter; }

// The base of every sheet: a grid of cells built from three keys of a text table,
// key + "_Style" (options in parentheses), key + "_BasicCell" (the default cell, parent
// of all the sheet's cells) and key + "_Cells" (one line per grid row, with ":"
// directive lines for skips, loops and the multi-select state).
//
// This is the sheet without a window: the screen's panels, printing and the tests
// all build on it. A sheet is constructed, configured, then built once with Build().
// The build calls the virtual operations below virtually, so the sheet kinds change
// it by overriding them; that is also why a constructor never builds.
class cuiSheet {
public:
    // The cell procedure every cell event of the sheet goes to.
    using Notify = std::function<CellAnswer(cmcCellCapsule& capsule, CellNotify notify)>;

    // `opener` is the capsule of the cell the sheet was opened from (null for a main
    // sheet); the sheet keeps a copy. A nonzero `initialLabel` names the cell (label and
    // index) that the cursor starts on when no initial position is given.
    cuiSheet(const SheetContext& context, cmcGTex& table, std::string key, const cmcCellCapsule* opener = nullptr,
             int32_t initialLabel = 0, int32_t initialIndex = 0);
    // A built screen sheet that is not a pop-up keeps its column widths. Kinds that
    // keep widths their own way save them in their own destructor.
    virtual ~cuiSheet();
    cuiSheet(const cuiSheet&) = delete;
    cuiSheet& operator=(const cuiSheet&) = delete;

    // Before Build.
    void SetSheetRef(std::string reference) { sheetRef_ = std::move(reference); }
    const std::string& GetSheetRef() const { return sheetRef_; }
    // Stores the parameter and answers it.
    virtual const std::string& SetParam(std::string param);
    const std::string& GetParam() const { return param_; }
    void SetNotify(Notify notify) { notify_ = std::move(notify); }
    void SetPopupSheet(bool popup) { style_.Set(kSheetPopup, popup); }
    // Where the grid starts (each -1 for none), e.g. where the user left it last time.
    void SetInitialPosition(int col, int row, int leftCol, int topRow);
    // Printing on a printer: sizes are scaled by printer pixels per inch / screen pixels
    // per inch (integer division, at least 1).
    void SetPrinterCanvas(int printerPixelsPerInch, int screenPixelsPerInch);
    // Printing on a page image at screen scale.
    void SetPrintTarget();
    // While set, column widths and row heights stay at one unit.
    void SetPrintMode(uint8_t mode) { printMode_ = mode; }
    // The font metrics of the print canvas, for scaling stored screen widths to it.
    void SetPrintFontMetrics(int canvasFontSize, int canvasPixelsPerInch, int screenPixelsPerInch);
    // A fixed font height for the default cell, in place of the font-size setting.
    void SetFontHeight(int height) { fontHeight_ = height; }
    // The user asked for the widths of every sheet to be forgotten.
    void SetResetWidths(bool reset) { resetWidths_ = reset; }

    // Reads the definition and builds the cells, sizes and initial cursor. Once.
    virtual void Build();
    bool IsBuilding() const { return building_; }
    bool IsBuilt() const { return built_; }

    // The extension points, in the order the build uses them.
    virtual void ApplyStyleOption(std::string_view option);
    virtual void ApplyLoopOption(std::string_view directive);
    virtual void LoadCells();
    virtual void LoadBasicCell();
    virtual void AssignCells(const std::string& cellsKey);
    virtual void FitCellSizes(const std::string& cellsKey);
    virtual void SetBankRow(int row);
    virtual void OnLayoutCell(int col, int row);
    virtual std::string GetTitle() const;
    // The bank and site the sheet shows: what it tells its cells on paper, and the open
    // bank sheets (OpenBankSheets) while it is on screen. Neither for most sheets.
    virtual CellBanks ShownBanks() const { return {}; }
    virtual bool IsPrintable() const;
    virtual bool CanPrint() const;
    virtual bool IsImportable() const;
    virtual bool IsExportable() const;
    virtual void LoadColumnWidths();
    virtual void SaveColumnWidths();

    // The built sheet. A position outside the slots ends the program.
    cmcCellObj& GetCell(int col, int row) { return slots_.At(col, row).Cell; }
    clsSheetCellId& GetCellSlot(int col, int row) { return slots_.At(col, row); }
    bool IsSelectable(int col, int row) const;
    GridGeometry& Grid() { return grid_; }
    const GridGeometry& Grid() const { return grid_; }
    // The whole sheet's size: every column's width, every row's height. A window that
    // shows the sheet without scroll bars gives its grid this size.
    int GetTotalWidth() const;
    int GetTotalHeight() const;
    const SheetStyle& Style() const { return style_; }
    const std::vector<SheetRow>& Rows() const { return rows_.Rows(); }
    const cmcCellObj& DefaultCell() const { return defaultCell_; }
    ChannelVariables& ChannelVars() { return chVars_; }
    int FirstSelectableCol() const { return firstSelectableCol_; }
    int FirstSelectableRow() const { return firstSelectableRow_; }
    const std::string& Key() const { return key_; }
    // The font a cell is drawn and measured in: its own, else the nearest parent's.
    static FontSpec EffectiveFont(const cmcCellObj& cell);
    cmcGTex& Table() const { return table_; }
    // The copy of the opening cell's capsule; null for a main sheet.
    cmcCellCapsule* OpenerCapsule() { return opener_.get(); }
    bool IsPopup() const { return style_.Has(kSheetPopup); }
    bool IsPrinting() const { return printing_; }
    bool IsLoadingWidths() const { return loadingWidths_; }

    // The stored widths' name of the sheet of `key`; nullopt when it keeps none.
    std::optional<std::string> GetWidthRegName(std::string_view key) const;
    // Forgets the stored widths of every sheet that keeps them.
    void ResetColumnWidths();
    // Sets the column to its widest text: header rows their own text, data rows the
    // text the cell procedure shows.
    void AutoFitColumn(int col);
    // The width the build fitted the column to, before any stored width; 0 outside.
    int FittedWidth(int col) const;

    // ---- The shown sheet: cursor, marks, commands, input, editor, menu, painting.

    // Shows the built sheet in `display` and listens to `bus` until retired or gone.
    // Then, like the build's last step, the cursor lands on a selectable cell.
    void Show(SheetDisplay& display, cmcEvMan& bus);
    // Listens to `bus` until retired or gone; a sheet on screen that shows a bank or a
    // site is one of the open bank sheets meanwhile. A sheet on paper needs no bus: it
    // tells its cells their bank itself. Joined all the same, it answers the bank queries
    // about itself and nothing else.
    void JoinBus(cmcEvMan& bus);
    // Takes the sheet out of use while one of its handlers may still be running: the
    // editor's text is committed, the window hidden, the bus left and event 1 sent.
    // The owner deletes the sheet later; commands already running stop.
    void Retire();
    bool IsClosing() const { return closing_; }
    // Replaces the pause between follow-up commands (tests count it in virtual time).
    void SetPause(std::function<void(int ms)> pause) { pause_ = std::move(pause); }
    // The list-editing mark lock: while it answers true, moves never extend marks.
    void SetMarkLock(std::function<bool()> lock) { cursor_.SetMarkLock(std::move(lock)); }

    void FillCellCapsule(int col, int row, cmcCellCapsule& capsule);
    void DoCellAction(int col, int row, int32_t command, int32_t popupItem = 0);
    // The editor's text goes to its cell as typed text (in a pop-up sheet, it chooses).
    void SendTypedText(int col, int row, const std::string& text);
    void UpdateCells(const cmcCellCapsule& capsule, CellChange mask);
    // Repaints every visible cell (the change mask that matches any cell): the windows
    // whose values all change at once.
    void UpdateAllCells();
    void EditorCallback(cmcCellCapsule& capsule, bool reopen);

    void MoveCursor(int dx, int dy);
    void SetCurrentCell(int col, int row);
    // The cell under a grid client point, moved left to the selectable cell it belongs
    // to; made current unless `testOnly`. Answers whether there is such a cell.
    bool SelectCellAt(int x, int y, bool testOnly);
    bool SelectCellByKey(int32_t category, int32_t label, int32_t index);
    GridCoord FindCellOrigin(int col, int row) const;
    void ScrollHome();
    // The grid's client has a new size (the first one comes only once the window is laid
    // out, after the build): the view comes back from past the last row and column.
    void ClientResized();
    GridCoord Current() const { return {grid_.Col(), grid_.Row()}; }

    // `maxLength` 0 leaves the editor its own limit.
    void OpenEditor(int col, int row, const std::string& text, int selStart, int selLength, int maxLength = 0);
    // With `commit` the editor's text goes to its cell first; the grid takes the focus.
    void CloseEditor(bool commit);
    void CommitEditor();
    // The in-place editor; the shell reports every change of its text to it.
    SheetEditor& Editor() { return editor_; }
    const SheetEditor& Editor() const { return editor_; }

    void ClearMarks();
    void SetCellMark(int col, int row, bool on);
    void SetCellHighlight(int col, int row, bool on);
    void RefreshHighlights();
    void InvalidateMarkedCells();
    bool IsCellSelected(int col, int row) const;
    void UpdateMarks(int col, int row);
    // The cursor's marks and anchor.
    const SheetCursor& Cursor() const { return cursor_; }

    // The grid's events. Key handlers answer whether they took the key.
    void GridEnter();
    void GridExit();
    bool GridKeyDown(int virtualKey, bool ctrl);
    void GridKeyPress(int character);
    // A character outside ASCII (UTF-8) typed on the grid.
    void GridKeyText(const std::string& character);
    void GridMouseDown(SheetButton button, int x, int y);
    void GridMouseUp(SheetButton button, int x, int y);
    void GridDblClick(int x, int y);
    void GridMouseMove(int x, int y);
    // Asked before the current cell moves; `canSelect` false keeps the cell.
    void GridSelectCell(int col, int row, bool& canSelect);
    void ColWidthsChanged();
    // Wheel turns in eighths of a degree, as the devices report them: one row a notch.
    bool GridWheel(int angleDelta);
    void ArrowMove(int direction);
    bool EditorKeyDown(int virtualKey);
    // The Menu key: the cell's menu at the current cell.
    void MenuKey();
    void MenuItemClick(int32_t itemLabel);
    void UpdateCellMenu(int col, int row, bool force);
    const std::string& MenuName() const { return menuName_; }
    // The pop-up menu's identity on the bus (event 11).
    // The token of the cell's pop-up menu the window prepared; the sheet's own without one.
    const void* MenuToken() const { return preparedMenu_ ? preparedMenu_ : &menuToken_; }
    // The cell the sheet's pop-up menu is about: the cell the cursor is going to as the
    // menus are told of the move (the grid moves after), else the current cell while the
    // sheet is shown; null before, and once it is retired.
    const cmcCellObj* PopupCell();
    // The grid's identity in capsules and event 1.
    const void* GridToken() const { return &grid_; }

    // Kinds that answer more events extend it.
    virtual void OnEvent(const cmcEvent& event);

    // Paints one cell (rect in grid client coordinates) through the cell procedure,
    // notify 0.
    virtual void DrawCell(int col, int row, const CellRect& rect, platform::Painter& painter);
    // Why the cell at grid client position (x, y) shows its warning or error mark, or its
    // access marks when the cell names a reason for them, in words; empty where no mark
    // shows. Asked as the cell is painted, notify 0.
    std::string MarkReasonAt(int x, int y);
    // The sheet's title has been painted on `painter`, the title's own canvas, with a
    // text `textWidth` wide on a label `labelHeight` high. Kinds draw over it.
    virtual void DrawOverTitle(platform::Painter& painter, int textWidth, int labelHeight);
    // The selection colours for a desktop's window text and window colours.
    using SelectionColours = SheetPainter::SelectionColours;
    static SelectionColours CalcSelectionColors(uint32_t windowText, uint32_t window);

    // Follow-up commands beyond this many in one command are dropped.
    static constexpr int kMaxFollowUps = 8;
    static constexpr int kMinColWidth = 10;
    static constexpr int kMaxColWidth = 650;

    // Above this a sheet definition is taken for a fault, not a sheet.
    static constexpr int kMaxRows = SheetRowTable::kMaxRows;

protected:
    // ---- For the sheet kinds that add rows, answer queries and hide columns.
    // A kind's own bus events, offered before the base's; true when the kind took it.
    virtual bool OnKindEvent(const cmcEvent&) { return false; }
    // After Show has put the sheet on its display and bus.
    virtual void OnShown() {}
    // The bus while shown or joined, the window while shown; null otherwise.
    cmcEvMan* Bus() const { return bus_; }
    // Whether this sheet answers a query for the open bank or site: the asker is this
    // sheet's own cell, or, for a sheet on screen, anyone but a sheet on paper.
    bool AnswersQuery(const cmcEvent& event) const;
    SheetDisplay* ShownDisplay() const { return display_; }
    const SheetSlots& Slots() const { return slots_; }
    // Draws one line of a cell's text at (x, y), cut off at the cell; answers where the
    // text ends.
    virtual int DrawTextLine(int x, int y, std::string_view line, const CellRect& cell, platform::Painter& painter);
    // Sizes on the canvas per size on the screen (1 on the screen).
    double PrintScale() const { return printScale_; }

    // ---- Rows built in advance, for kinds that add and remove rows while they run.
    // Every slot row below the grid continues the row above it, one index on.
    void FillReservedRows();
    // The marks of a whole row of slots.
    void SetRowMultiSelect(int row, bool on);
    // The end row becomes a data row and the next built row the end row; false when no
    // built row is left.
    bool AddReservedRow();
    // The last data row becomes the end row, and the cursor moves up one row but not
    // above `firstDataRow`; false when no data row is left below it.
    bool DropLastRow(int firstDataRow);
    // Cells of columns of width 0 lose 'S': nobody can enter a column nobody sees.
    void LockHiddenColumns();

    // What the base painter knows of a painted cell once its text is drawn.
    struct DrawnCell {
        CellRect cell;     // with its continuations
        CellRect area;     // what the grid asked to paint
        int penX;          // where the text ended, at most the cell's right edge
        bool rightAligned; // the cell's text is right-aligned
    };
    // Drawn after a cell's text, before its marks; `answer` is the cell procedure's
    // display answer (all clear for a cell without a procedure).
    virtual void DrawAfterText(const DrawnCell& drawn, cmcCellCapsule& answer, platform::Painter& painter);
    // Asks the window for a repaint of the title; nothing without a window.
    void InvalidateTitle();

    SheetRowTable& RowTable() { return rows_; }
    SheetStyle& MutableStyle() { return style_; }
    // Kinds that add rows while they run allocate this many rows at least.
    void ReserveRows(int rows) { reservedRows_ = rows; }
    platform::TextMeasurer& Measurer() { return context_.measurer; }
    const SheetContext& Context() const { return context_; }

private:
    struct InitialPosition {
        int col = -1;
        int row = -1;
        int leftCol = -1;
        int topRow = -1;
    };

    void ApplyStyleLine();
    void ClampFixedCounts();
    // Parses the cells of one row line into row `row`; answers how many it held.
    int LayoutRowLine(int row, std::string_view text);
    // Row `row` repeats the row above for its first `cells` cells, each one index on.
    void CopyRowAbove(int row, int cells);
    void FitToCell(int col, int row, const cmcCellObj& cell);
    void NoteCell(int col, int row, clsSheetCellId& slot, const SheetRow& sheetRow);
    void FitStoredWidths();
    // A sheet on screen that is not a pop-up keeps its column widths when it goes.
    bool KeepsWidths() const { return built_ && !printing_ && !IsPopup(); }
    // The columns whose widths are stored: those whose cell in the first data row is selectable.
    std::vector<int> StoredColumns() const;
    int ScaledExtent(int measured, int padding) const;
    std::string DisplayText(int col, int row);

    void PlaceInitialCursor();
    bool ApplyInitialPosition();
    void SelectInitialLabel();
    void LowerTopRow();
    void ScrollRowIntoView(int row);
    int TotalRowHeight() const;
    // The smallest top row with which rows up to `row` fit in the client area.
    int TopRowShowingAtBottom(int row) const;


    // ---- The shown sheet.
    SheetDisplay& Display() const;
    cmcCellObj& CellAt(const GridCoord& at) { return slots_.At(at.col, at.row).Cell; }
    bool Contains(int col, int row) const;
    void SendStatusClear();
    // Stops listening and tells the sheet's windows and pop-ups that it closes.
    void LeaveBus();
    void SendToBus(int32_t id, intptr_t p1, intptr_t p2);
    // What the sheet tells its cells of their bank and site: on paper its own, on screen
    // nothing (they belong to the open bank sheets', this one among them).
    std::optional<CellBanks> TellBanks() const;
    void ActForOpener(cmcCellCapsule& chosen);
    // The box of rows a command refused because they are locked.
    void TellRowsLocked();
    // `keyText` goes with kCommandWideChar, to the cell and any cell it forwards the key to.
    void RunCellAction(int col, int row, int32_t command, int32_t popupItem, const std::string* typedText,
                       const std::string* keyText = nullptr);
    void RepaintMatching(const CellAddress& key, CellChange mask);
    bool MatchesMask(const GridCoord& at, const CellAddress& key, CellChange mask) const;
    void InvalidateRow(int row);
    void PopupMenuAt(int x, int y);
    bool OriginPaintsCell(int col, int row) const;
    void AutoFitAtBorder(int x, int y);
    static void RealPause(int ms);
    double PrintWidthFactor();

    SheetDisplay* display_ = nullptr;
    cmcEvMan* bus_ = nullptr;
    // Where the sheet is one of the open bank sheets while it listens; null otherwise.
    OpenBankSheets* openBanks_ = nullptr;
    bool closing_ = false;
    // The sheet moves the cursor itself: the selection handler does not veto.
    bool moving_ = false;
    SheetEditor editor_;
    GridCoord menuCell_;
    // The cell the menus' states were last asked for; it leads the grid's current cell
    // while the cursor moves.
    std::optional<GridCoord> menuStateCell_;
    std::string menuName_;
    char menuToken_ = 0;
    const void* preparedMenu_ = nullptr;
    GridCoord lastMouse_;
    int wheelDelta_ = 0;
    SheetPainter cellPainter_;
    std::function<void(int ms)> pause_ = &cuiSheet::RealPause;
    // Capsules may outlive the sheet (a case keeps one across a modal window): their
    // callbacks reach it through this, and find nothing once it is retired or gone.
    std::shared_ptr<cuiSheet*> self_ = std::make_shared<cuiSheet*>(this);

    SheetContext context_;
    cmcGTex& table_;
    std::string key_;
    std::unique_ptr<cmcCellCapsule> opener_;
    Notify notify_;
    int32_t initialLabel_;
    int32_t initialIndex_;
    std::string param_;
    std::string sheetRef_;
    bool building_ = false;
    bool built_ = false;
    bool printing_ = false;
    double printScale_ = 1.0;
    int printUnit_ = 1; // the size sizing starts from
    struct PrintFontMetrics {
        int canvasFontSize;
        int canvasPixelsPerInch;
        int screenPixelsPerInch;
    };
    std::optional<PrintFontMetrics> printFont_;
    InitialPosition initial_;
    SheetStyle style_;
    uint8_t printMode_ = 0;
    std::optional<int> fontHeight_;
    bool resetWidths_ = false;
    bool loadingWidths_ = false;
    // Each column's width as the build fitted it to the texts, before the stored widths.
    std::vector<int> fitted_;
    // The display language of the texts the sheet was built from, which its widths fit:
    // a sheet that goes after another language was chosen still stores its own.
    int32_t language_ = 0;
    int firstSelectableCol_ = 0;
    int firstSelectableRow_ = 0;
    int reservedRows_ = 0;
    SheetRowTable rows_;
    ChannelVariables chVars_{};
    // Declared before the slots: every slot's cell points at it as its parent.
    cmcCellObj defaultCell_;
    SheetSlots slots_;
    GridGeometry grid_;
    SheetCursor cursor_{slots_, grid_, style_, [this](int col, int row) { Display().InvalidateCell(col, row); }};
};
