#pragma once
#include "sheets/cuiSheet.h"

#include <cstdint>
#include <string>
#include <string_view>

// The sheet of the entries of one site or list, chosen by the first letter of its
// parameter: 'R' a repeater site ("R 9,<site>"), 'X' and 'Q' the digital id lists, 'M'
// the multiple table ("M P,<table>" picks a table). Pop-up sheets use further letters
// for their loops: 'C' the channels of bank 0, 'B' the banks, 'Y' the languages, 'Z'
// and 'W' the digital id lists again. The entry loop is ":(LoopFrom)" without a count;
// on screen it ends with an end row, which cannot be marked with the entries.
// Rows are built in advance so that entries can be added and removed while shown.
class iuiSh_Mch : public cuiSheet {
public:
    static constexpr int kPrebuiltRows = 1000;
    static constexpr int kMultipleTableRows = 16;

    iuiSh_Mch(const SheetContext& context, cmcGTex& table, std::string key, const cmcCellCapsule* opener = nullptr,
              int32_t initialLabel = 0, int32_t initialIndex = 0);

    // The language index table, whose languages the 'Y' loop counts; none: no language.
    void SetLanguageTable(cmcGTex* languages) { languages_ = languages; }

    const std::string& SetParam(std::string param) override;
    void ApplyLoopOption(std::string_view directive) override;
    void LoadCells() override;
    void AssignCells(const std::string& cellsKey) override;
    void FitCellSizes(const std::string& cellsKey) override;
    void SetBankRow(int row) override;
    std::string GetTitle() const override;
    // Every kind answers for bank 0 and its own site (queries 35 and 38 alike).
    CellBanks ShownBanks() const override { return {answeredBank_, site_}; }

    int32_t EntryCount() const { return entryCount_; }
    int32_t FirstEntryIndex() const { return firstEntry_; }
    int32_t SiteNumber() const { return site_; }
    int32_t FirstLoopRow() const { return firstLoopRow_; }
    // Whether the model holds a multiple table chosen by an 'M' parameter, and the
    // multiple table the sheet shows (the chosen one, else the model's own); without
    // the model's data none is chosen and the table is the first.
    bool MultipleTableOverride() const;
    int32_t MultipleTable() const;

protected:
    bool OnKindEvent(const cmcEvent& event) override;

private:
    char Kind() const { return GetParam().empty() ? '\0' : GetParam().front(); }
    bool HasEndRow() const;
    // The entry loop's count on screen for the sheet's letter; nullopt for a letter
    // without a loop of its own. `skipWhenEmpty` tells whether an empty loop drops its row.
    std::optional<int32_t> ScreenLoopCount(bool& skipWhenEmpty) const;
    void StartEntryLoop();
    void AddRows(int32_t count);
    void RemoveRows(int32_t count);
    void RetitleSite();

    cmcGTex* languages_ = nullptr;
    int32_t firstLoopRow_ = -1;
    int32_t answeredBank_ = 0;
    int32_t entryCount_ = 0;
    int32_t firstEntry_ = 0;
    int32_t site_ = 0;
    int32_t endRow_ = -1;
};
