#pragma once
#include <string>
#include <string_view>

// A reference to a sheet, written "[type]key,param": the type selects the sheet kind
// (empty for the plain sheet), the key names the sheet's definition keys, and the
// parameter (everything after the first ",") is handed to the sheet. Nothing is
// trimmed, so blanks around the brackets and the comma belong to the parts.
struct SheetRef {
    std::string type;
    std::string key;
    std::string param;

    static SheetRef Parse(std::string_view reference);

    bool operator==(const SheetRef&) const = default;
};

// Whether the reference is an LTR bank's sheet, "GI_Sheet_BankOpLtr,Bank <bank>,<n>,0",
// whose print job is the bank group.
bool IsLtrBankSheetReference(std::string_view reference);
