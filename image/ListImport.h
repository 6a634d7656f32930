#pragma once
#include "image/AddressIdCache.h"
#include "image/cmcEeprom.h"

#include <vector>

class ListContext;

// One list of the current image replaced all or nothing, as a CSV import replaces it:
// the image and the address identifier cache are put back when the replacement ends
// without Keep, on every way out (a fatal fault in tests included).
//
// Reset sets every entry of the list to the template's before the new rows are stored;
// Keep blanks what the new rows left empty and keeps the result. The membership list
// has no entries of its own: its rows set or clear member bits, so Reset and the
// blanking leave it alone.
//
// An entry the maker locked is no import's to change: Reset and Keep leave it, its
// row flag included, as it stood.
class ListImport {
public:
    ListImport(ListContext& lists, int kind);
    ~ListImport();
    ListImport(const ListImport&) = delete;
    ListImport& operator=(const ListImport&) = delete;

    // Whether entry `index` of list `kind` of `image` is maker-locked (bit 3 of its row
    // flag); a membership row is its channel's.
    static bool IsLocked(ListContext& lists, const cmcEeprom& image, int kind, int index);

    // The image as it was before the replacement.
    const cmcEeprom& Before() const { return image_; }

    void Reset();
    // `named[index]`: the new rows named the entry, so it stays as they left it, empty
    // fields and all. Answers how many locked entries in use the rows left out, which
    // an import without locks would have blanked.
    int Keep(const std::vector<bool>& named);
    // The same blanking without keeping: the caller takes the result as it stands and
    // lets the image be put back, to put the result in place later in one step.
    int Blank(const std::vector<bool>& named) { return BlankUnusedEntries(named); }

private:
    int BlankUnusedEntries(const std::vector<bool>& named);
    bool IsLocked(int index) const;

    ListContext& lists_;
    int kind_;
    cmcEeprom image_;
    AddressIdCache ids_;
    bool kept_ = false;
};
