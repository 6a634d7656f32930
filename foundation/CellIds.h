#pragma once
#include <cstdint>

// The category and label numbers as constants named like the cell markup names them,
// so code switches on CT_ChannelList or CL_Mch_No rather than on bare numbers.

enum CellCategory : int32_t {
#define CELL_CATEGORY(name) name,
#define CELL_LABEL(name)
#include "foundation/CellNames.def"
#undef CELL_CATEGORY
#undef CELL_LABEL
    kCategoryNone // one past the last category: the cell has no category
};

enum CellLabel : int32_t {
#define CELL_CATEGORY(name)
#define CELL_LABEL(name) name,
#include "foundation/CellNames.def"
#undef CELL_CATEGORY
#undef CELL_LABEL
    kLabelNone // one past the last label: the cell has no label
};

inline constexpr int32_t kCategoryCount = kCategoryNone;
inline constexpr int32_t kLabelCount = kLabelNone;
