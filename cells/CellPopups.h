#pragma once
#include "cells/cmcCellCapsule.h"

#include <cstdint>
#include <string>

// What the flag-bit window needs to open beside a cell.
struct FlagBitsRequest {
    cmcCellCapsule opener; // the opening cell's capsule; the window answers through it
    // The bits being edited, left-aligned: the number `first` at bit 25, the number
    // first + p at bit 25 - p.
    uint32_t pattern = 0;
    int first = 0;
    int last = 0;
    int headingKind = 0; // how the column headings name the bits
    int displayMode = 0; // 0 a letter, 1 a drawn tick
    std::string sheetKey; // the window's sheet definition; "" for the generated one
    bool modelRules = false; // the model's rule that some bits lock others
};

// What a chooser (a sheet of choices beside a cell) needs to open.
struct ChooserRequest {
    cmcCellCapsule opener; // the opening cell's capsule; the chooser answers through it
    std::string listKey;   // the sheet key of the choices
    // The label of the choice cells (the list id); for a reference chooser also the kind
    // of sheet it shows.
    int32_t listId = 0;
    int32_t current = 0;    // the value shown, selected when the chooser opens
    bool reference = false; // a reference chooser (entries of a list of the image)
    std::string param;      // handed to a reference chooser's sheet; "" for none
};

// The windows a cell opens beside itself. The sheets implement them; a window that
// is closed with a new value answers by running the cell procedure on a copy of the
// opener's capsule, with edit mode 2 and the value as the typed text.
class CellPopups {
public:
    virtual ~CellPopups() = default;
    virtual void OpenFlagBits(const FlagBitsRequest& request) = 0;
    // A choice runs the opener's cell again with edit mode 2 and, as its owner capsule,
    // the capsule of the chosen cell: that cell's label is the list id, its index the value.
    virtual void OpenChooser(const ChooserRequest& request) = 0;
};
