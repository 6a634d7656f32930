#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CellCaseTable;
class WidestTextFinder;

// The field cells of the record-list sheets: each binds one field of a list entry to one
// value editor and stores the entry when the editor changes the field.
void RegisterListFieldCells(CellCaseTable& cases);

// The widest text a field cell can show; none for a label it does not bound (the
// frequencies, the identifiers in BCD, the preamble and the slot).
std::optional<std::string> ListFieldWidestText(int32_t label, const WidestTextFinder& finder);
