#pragma once
#include "image/AddressIdCache.h"
#include "image/cmcEeprom.h"

class ListContext;

// One list of the current image replaced all or nothing, as a CSV import replaces it:
// the image and the address identifier cache are put back when the replacement ends
// without Keep, on every way out (a fatal fault in tests included).
//
// Reset sets every entry of the list to the template's before the new rows are stored;
// Keep blanks what the new rows left empty and keeps the result. The membership list
// has no entries of its own: its rows set or clear member bits, so Reset and the
// blanking leave it alone.
class ListImport {
public:
    ListImport(ListContext& lists, int kind);
    ~ListImport();
    ListImport(const ListImport&) = delete;
    ListImport& operator=(const ListImport&) = delete;

    void Reset();
    void Keep();

private:
    void BlankUnusedEntries();

    ListContext& lists_;
    int kind_;
    cmcEeprom image_;
    AddressIdCache ids_;
    bool kept_ = false;
};
