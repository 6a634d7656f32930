#pragma once
#include "sheets/cuiSheet.h"

#include <cstdint>
#include <functional>

// The sheet of the tables whose rows, fields and whole table the maker or the
// administrator may hide or lock: the channel list, the other lists and the settings.
// It paints as the plain sheet and adds the access icons: after the text of each cell
// whose display answer asks for them, and after the title for the table's own flags.
// The title is repainted when the rights change (event 37).
class iuiSh_Channels : public cuiSheet {
public:
    // The flag byte of a table (a category), as the model keeps it.
    using TableFlags = std::function<uint8_t(int32_t category)>;

    // Without `tableFlags` the flags come from the installed cell host's model.
    iuiSh_Channels(const SheetContext& context, cmcGTex& table, std::string key, TableFlags tableFlags = {});

    void OnEvent(const cmcEvent& event) override;
    void DrawOverTitle(platform::Painter& painter, int textWidth, int labelHeight) override;

protected:
    void DrawAfterText(const DrawnCell& drawn, cmcCellCapsule& answer, platform::Painter& painter) override;
    void FitCellSizes(const std::string& cellsKey) override;
    void LoadColumnWidths() override;

private:
    // The rows' rights column holds no text to size it by: it is made wide enough for its
    // icons, or the lock mark beside a row's number would show as a sliver.
    void WidenRightsColumns();

    TableFlags tableFlags_;
};
