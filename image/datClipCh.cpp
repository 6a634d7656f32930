/*
 * Lets a paste keep each destination entry's row flag: PasteKeepFlags raises pasteMode_ for one
 * Paste, and StoreOne copies the destination's loaded flag into the record before storing.
 */
#include "image/datClipCh.h"

datClipCh::datClipCh(ListContext& context) : cmcClipCh(context), scratch_(context) {}

void datClipCh::StoreOne(cmcEeprom& image, int kind, int index, datCh& record)
{
    LoadOne(image, kind, index, scratch_);
    // The scratch record holds no image between calls.
    scratch_.SetImage(nullptr);
    if (pasteMode_)
        record.RowFlag = scratch_.RowFlag;
    cmcClipCh::StoreOne(image, kind, index, record);
}

void datClipCh::PasteKeepFlags(cmcEeprom& image, int kind, int start, int n)
{
    pasteMode_ = true;
    Paste(image, kind, start, n);
    pasteMode_ = false;
}
