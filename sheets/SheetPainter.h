#pragma once
#include "cells/cmcCellObj.h"
#include "sheets/GridGeometry.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform { class Painter; }

// How one cell of a sheet looks on a canvas (the screen, a printer page, a preview):
// its background and frame lines, where its lines of text go, its text colour and its
// warning or error mark. The sheet decides which cell is painted, how far it reaches
// and what the cell procedure answers; this only paints, through the painter port.
class SheetPainter {
public:
    // The selection colours for a desktop's window text and window colours.
    struct SelectionColours {
        uint32_t unfocused = 0; // the selection while the grid has no focus
        uint32_t row = 0;       // the current row with ColorSelectLine
    };
    static SelectionColours CalcSelectionColors(uint32_t windowText, uint32_t window);

    // What the sheet knows of the painted cell's state.
    struct CellState {
        bool printing = false;
        bool selected = false;   // shown selected: the editor does not show over it
        bool currentRow = false; // takes the current row's colour
        bool focused = false;    // the grid has the keyboard focus
        bool popup = false;
    };
    // The background a cell was filled with.
    struct Background {
        uint32_t colour = 0;
        bool greyed = false; // printed grey, with white text
    };
    // One line of a cell's text where it is drawn.
    struct PlacedLine {
        int x = 0;
        int y = 0;
        std::string_view text;
    };

    // The selection colours follow the painter's desktop colours, recomputed only when
    // those change.
    void RefreshSelectionColours(platform::Painter& painter);
    // Fills the cell's rectangle and draws its 'B', 'X' and 'Q' lines.
    Background PaintBackground(const CellRect& r, const cmcCellObj& cell, const CellState& state,
                               platform::Painter& painter) const;
    // The text colour a cell's font or the cell procedure chose, readable on the
    // background: black or white on paper, no grey on the unfocused selection.
    uint32_t ReadableTextColour(uint32_t textColour, const Background& background, bool printing) const;
    // The lines of `text` (split at line feeds) placed in `r` by the cell's alignment,
    // padded by `scale` (sizes on the canvas per size on the screen); none starts left
    // of the cell. The lines view `text`.
    static std::vector<PlacedLine> LayOutText(const CellRect& r, const cmcCellObj& cell, std::string_view text,
                                              double scale, platform::Painter& painter);
    // A warning (4) or error (8) mark at `position` (1 left, 2 right edge, 3 after the
    // text that ends at `textEnd`): the list image on the screen, a drawn shape on paper.
    static void DrawMark(const CellRect& r, int mark, int position, int textEnd, bool printing,
                         platform::Painter& painter);

private:
    uint32_t colourText_ = 0xFFFFFFFF; // the desktop colours the selection colours came from
    uint32_t colourWindow_ = 0xFFFFFFFF;
    SelectionColours selection_;
};
