/*
 * Keeps one case per label in a vector indexed by the label, with a slot for every label
 * 0..kLabelNone; an empty function means no case.
 */
#include "cells/CellCaseTable.h"

#include "foundation/CellIds.h"
#include "foundation/Fatal.h"

#include <string>

CellCaseTable::CellCaseTable() : cases_(kLabelNone + 1) {}

void CellCaseTable::Set(int32_t label, Case labelCase)
{
    if (label < 0 || label > kLabelNone)
        Fatal("A cell case for an unknown label. (" + std::to_string(label) + ")");
    cases_[static_cast<size_t>(label)] = std::move(labelCase);
}

const CellCaseTable::Case* CellCaseTable::Find(int32_t label) const
{
    if (label < 0 || label > kLabelNone)
        return nullptr;
    const Case& found = cases_[static_cast<size_t>(label)];
    // An empty slot reads as no case, including a label that was set to an empty function.
    return found ? &found : nullptr;
}
