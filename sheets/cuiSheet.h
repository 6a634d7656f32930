#pragma once
#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellObj.h"
#include "sheets/GridGeometry.h"
#include "sheets/SheetContext.h"
#include "sheets/SheetRowTable.h"
#include "sheets/SheetSlots.h"
#include "sheets/SheetStyle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class cmcGTex;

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
    using Notify = std::function<int(cmcCellCapsule& capsule, int notify)>;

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
    void SetOption0(bool popup) { style_.Set(kSheetPopup, popup); }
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
    const SheetStyle& Style() const { return style_; }
    const std::vector<SheetRow>& Rows() const { return rows_.Rows(); }
    const cmcCellObj& DefaultCell() const { return defaultCell_; }
    ChannelVariables& ChannelVars() { return chVars_; }
    int FirstSelectableCol() const { return firstSelectableCol_; }
    int FirstSelectableRow() const { return firstSelectableRow_; }
    const std::string& Key() const { return key_; }
    cmcGTex& Table() { return table_; }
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

    // Above this a sheet definition is taken for a fault, not a sheet.
    static constexpr int kMaxRows = SheetRowTable::kMaxRows;

protected:
    SheetRowTable& RowTable() { return rows_; }
    SheetStyle& MutableStyle() { return style_; }
    // Kinds that add rows while they run allocate this many rows at least.
    void ReserveRows(int rows) { reservedRows_ = rows; }
    platform::TextMeasurer& Measurer() { return context_.measurer; }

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
    double printWidthFactor_ = 1.0;
    InitialPosition initial_;
    SheetStyle style_;
    uint8_t printMode_ = 0;
    std::optional<int> fontHeight_;
    bool resetWidths_ = false;
    bool loadingWidths_ = false;
    int firstSelectableCol_ = 0;
    int firstSelectableRow_ = 0;
    int reservedRows_ = 0;
    SheetRowTable rows_;
    ChannelVariables chVars_{};
    // Declared before the slots: every slot's cell points at it as its parent.
    cmcCellObj defaultCell_;
    SheetSlots slots_;
    GridGeometry grid_;
};
