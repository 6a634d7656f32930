#pragma once

class ModelData;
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
    // The model class's data, which the site and multiple-table sheets read and write
    // (the print job's position, the chosen multiple table); none for sheets built
    // apart from the program's controller.
    ModelData* model = nullptr;
};
