#pragma once
#include "sheets/cuiSheet.h"

#include <cstdint>
#include <string>
#include <string_view>

// The sheet of one channel bank ("St_ChBank", parameter "Bank n"): one row per channel
// of the bank, counted up from the bank's first list index, and an end row below them
// that cannot be marked with the channel rows. Columns whose cells this bank does not
// use are hidden. The sheet tells its cells and the others which bank it shows
// (ShownBanks, and query 35 on the bus) and grows
// or shrinks by one row when a channel row is inserted or removed (events 39 and 40),
// using rows built in advance so that no definition has to be read again.
class iuiSh_ChBank : public cuiSheet {
public:
    // Rows built in advance; a longer definition gets as many as it has.
    static constexpr int kPrebuiltRows = 510;

    iuiSh_ChBank(const SheetContext& context, cmcGTex& table, std::string key, const cmcCellCapsule* opener = nullptr,
                 int32_t initialLabel = 0, int32_t initialIndex = 0);

    const std::string& SetParam(std::string param) override;
    void ApplyLoopOption(std::string_view directive) override;
    void LoadCells() override;
    void AssignCells(const std::string& cellsKey) override;
    void FitCellSizes(const std::string& cellsKey) override;
    void SetBankRow(int row) override;
    std::string GetTitle() const override;
    CellBanks ShownBanks() const override { return {bank_, std::nullopt}; }
    bool IsPrintable() const override;

    int32_t BankNumber() const { return bank_; }
    int32_t BankSize() const { return bankSize_; }
    int32_t FirstIndex() const { return firstIndex_; }
    // The grid row of the first channel; -1 before the bank loop was read.
    int32_t FirstLoopRow() const { return firstLoopRow_; }

    // Labels whose columns a bank hides, by the model's two bank tests for it.
    static bool IsHiddenLabel(int32_t label, bool firstTest, bool secondTest);

protected:
    bool OnKindEvent(const cmcEvent& event) override;
    // The summary rows count the whole bank: they may have changed since the last paint.
    void OnShown() override;

private:
    void HideUnusedColumns();
    int FirstDataRow() const;

    int32_t firstLoopRow_ = -1;
    int32_t bank_ = 0;
    int32_t bankSize_ = 0;
    int32_t firstIndex_ = 0;
    // The row-table entry of the end row; -1 when the sheet has none (printing).
    int32_t endRow_ = -1;
};
