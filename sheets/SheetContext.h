#pragma once

class cmcGTex;
class indEnviron;
namespace platform { class TextMeasurer; }

// What every sheet builds with besides its own definition table: the main texts (the
// list of sheets that keep column widths), the settings (font size, stored widths)
// and the measurer of its canvas (the screen's, or the printer's when printing).
// The caller owns them; they outlive the sheet.
struct SheetContext {
    cmcGTex& mainTexts;
    indEnviron& settings;
    platform::TextMeasurer& measurer;
};
