#include "app/cuiMain.h"

#include <algorithm>

// A shorter block leaves the rest zero, so no cell shows a former radio's bytes.
void cuiMain::SetRadioInformation(std::span<const uint8_t> block)
{
    radioInformation_.fill(0);
    std::copy_n(block.begin(), std::min(block.size(), radioInformation_.size()), radioInformation_.begin());
}
