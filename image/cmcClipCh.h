#pragma once
#include "image/datCh.h"

#include <vector>

class ListContext;
class cmcEeprom;

// Copies of consecutive entries of one list kind, taken from an image and written back
// at another position of the same kind, in the same or another image. The copies keep
// no image: the image is given to each copy and paste.
class cmcClipCh {
public:
    explicit cmcClipCh(ListContext& context);
    virtual ~cmcClipCh() = default;

    // Empty: kind, start and count 0.
    virtual void Clear();
    // Entries start .. start + count - 1 of the kind (a negative count copies none).
    virtual void Copy(cmcEeprom& image, int kind, int start, int count);
    // Loads entry `index` of the image into the record.
    virtual void LoadOne(cmcEeprom& image, int kind, int index, datCh& record);
    // False when empty.
    virtual bool IsSameKind(int kind) const;
    // Stores the first min(count, n) copies as entries start, start + 1, ... of the image,
    // when the kind is the clipboard's.
    virtual void Paste(cmcEeprom& image, int kind, int start, int n);
    // Stores the record as entry `index` of the image.
    virtual void StoreOne(cmcEeprom& image, int kind, int index, datCh& record);

    int Kind() const { return kind_; }
    int Start() const { return start_; }
    int Count() const { return static_cast<int>(records_.size()); }
    const std::vector<datCh>& Records() const { return records_; }

protected:
    ListContext& context_;

private:
    std::vector<datCh> records_;
    int kind_ = 0;
    int start_ = 0;
};
