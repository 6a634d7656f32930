#pragma once
#include <cstdint>
#include <optional>

// The bank and the site a cell belongs to: the numbers its bank sheet and its site sheet
// show; nullopt where no such sheet tells one (the cell then lies in no bank or site).
struct CellBanks {
    std::optional<int32_t> bank;
    std::optional<int32_t> site;

    bool operator==(const CellBanks&) const = default;
};
