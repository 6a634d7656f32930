#pragma once
#include "foundation/CellIds.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Lookups between the cell markup's category and label names and their numbers.
// Categories and labels are separate name spaces: a label name asked as a category
// (or the reverse) is as unknown as a misspelt one. Names compare byte for byte.

// An empty name gives kCategoryNone; an unknown name is fatal.
int32_t CategoryNumber(std::string_view name);
// An empty name gives kLabelNone; an unknown name is fatal.
int32_t CellLabelNumber(std::string_view name);

// The same without the fatal error: nullopt for an unknown name.
std::optional<int32_t> FindCategoryNumber(std::string_view name);
std::optional<int32_t> FindCellLabelNumber(std::string_view name);

// The name of a number; "" outside 0..kCategoryCount-1 (0..kLabelCount-1).
std::string_view CategoryName(int32_t category);
std::string_view CellLabelName(int32_t label);

// The list of records (list number, 0 for none) that cells of a category show; the
// category may be 0..kCategoryNone, any other number is fatal.
int32_t ListOfCategory(int32_t category);

// Which group of the cell procedure's cases serves a label.
enum class CellLabelGroup {
    Inert,         // does nothing at all
    NoCase,        // shows "<label> *Yet*"
    General,       // the flexible, menu and application cells
    PopupMenuItem, // the items of a cell's pop-up menu
    ListSheet,     // the record-list sheets
    Settings,      // the settings-mode cells
    BankChannel,   // the bank and memory-channel cells
    Signalling,    // the signalling and digital cells
};

// The group of a label 0..kLabelNone; labels outside are Inert.
CellLabelGroup CellLabelGroupOf(int32_t label);
