/*
 * Keeps detached copies of consecutive list entries. Copy loads each entry through a record bound
 * to the source image and then unbinds it. Paste binds a copy to the target image and stores it,
 * but only into a non-empty clipboard's kind; kind 0 marks an empty clipboard.
 */
#include "image/cmcClipCh.h"

#include <algorithm>

cmcClipCh::cmcClipCh(ListContext& context) : context_(context) {}

void cmcClipCh::Clear()
{
    records_.clear();
    kind_ = 0;
    start_ = 0;
}

void cmcClipCh::Copy(cmcEeprom& image, int kind, int start, int count)
{
    Clear();
    kind_ = kind;
    start_ = start;
    for (int i = 0; i < count; ++i) {
        datCh record(context_);
        LoadOne(image, kind, start + i, record);
        // The kept copy holds no image, so a later paste must bind one.
        record.SetImage(nullptr);
        records_.push_back(record);
    }
}

void cmcClipCh::LoadOne(cmcEeprom& image, int kind, int index, datCh& record)
{
    record.SetImage(&image);
    record.LoadAt(kind, index);
}

bool cmcClipCh::IsSameKind(int kind) const { return kind_ != 0 && kind_ == kind; }

void cmcClipCh::Paste(cmcEeprom& image, int kind, int start, int n)
{
    if (!IsSameKind(kind))
        return;
    // Five copies pasted with n = 3 store three entries; an n of 0 or less stores none.
    const int pasted = std::min(Count(), n);
    for (int i = 0; i < pasted; ++i) {
        // A local copy is bound and stored, so the record kept in records_ stays unbound and
        // unchanged.
        datCh record = records_[static_cast<size_t>(i)];
        StoreOne(image, kind, start + i, record);
    }
}

void cmcClipCh::StoreOne(cmcEeprom& image, int kind, int index, datCh& record)
{
    record.SetImage(&image);
    record.StoreAt(kind, index);
}
