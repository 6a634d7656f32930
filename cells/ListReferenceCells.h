#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CellCaseTable;
class WidestTextFinder;

// The views of a network's or a channel's entry inside other sheets and choosers, which
// never change the entry, and the channel-by-network membership cell.
void RegisterListReferenceCells(CellCaseTable& cases);

// The widest text a view or membership cell can show; none for another label.
std::optional<std::string> ListReferenceWidestText(int32_t label, const WidestTextFinder& finder);
