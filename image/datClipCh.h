#pragma once
#include "image/cmcClipCh.h"

// The clipboard of the user's copy and paste and of the row commands. PasteKeepFlags
// keeps each destination entry's row flag (its hidden and locked marks), so a paste
// changes the entries' content but not who may see or edit them.
class datClipCh : public cmcClipCh {
public:
    explicit datClipCh(ListContext& context);

    // Loads the destination entry first, for the row flag a keep-flags paste keeps.
    void StoreOne(cmcEeprom& image, int kind, int index, datCh& record) override;
    void PasteKeepFlags(cmcEeprom& image, int kind, int start, int n);

private:
    bool pasteMode_ = false;
    datCh scratch_;
};
