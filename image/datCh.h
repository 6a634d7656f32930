#pragma once
#include "image/datChFields.h"

class ListContext;
class cmcEeprom;
struct ListLayout;

// The working copy of one entry of a list (kinds 27 to 36): loaded from an image by
// kind and index, edited field by field, and stored back. A store keeps the list's used
// bitmap, its row-flag byte and the references between the lists consistent.
//
// An index outside the list loads a cleared record and stores nothing, and so does a
// record without an image. The record works on the image it is given and never keeps
// it alive; an address loaded from any image but the current one takes its identifiers
// from that image's own bytes, not from the current image's cache.
class datCh : public datChFields {
public:
    static constexpr uint8_t kTxOff = 0x02; // ChState: no transmit frequency

    explicit datCh(ListContext& context, cmcEeprom* image = nullptr);

    // Zeroes every field and sets HasData; the image stays.
    void Clear();
    void SetImage(cmcEeprom* image) { image_ = image; }
    cmcEeprom* Image() const { return image_; }
    ListContext& Context() const { return *context_; }

    datCh& LoadAt(int kind, int index);
    // Kind 0 stores as the record's own kind. The record takes the kind and index.
    void StoreAt(int kind, int index);
    // StoreAt without its reference step: an unused entry keeps the references to it.
    // For the row shifts, which renumber the references of every moved entry in one sweep
    // instead of one sweep per stored entry.
    void StoreKeepingReferences(int kind, int index);
    void Store();
    datCh& Reload();
    // Store, then reload: the record shows what the image holds, and stays changed.
    void Commit();
    // Copies the entry from the template image into the record's image (the record
    // itself is not reloaded).
    void RestoreEntry();

private:
    const ListLayout* Target(int kind, int index) const;
    void StoreEntry(int kind, int index, bool removeReferences);
    bool IsCurrentImage() const;
    bool HasKeyContent() const;
    bool IsInUse() const;
    void LoadChannel();
    void LoadAddress(int record);
    void StoreAddress(int record);
    void ClearOtherExclusives(const ListLayout& networks);

    ListContext* context_;
    cmcEeprom* image_;
};
