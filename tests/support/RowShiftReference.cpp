/*
 * Shifts one row of a list open or closed the slow way, entry by entry. To open a row, references
 * to the last entry are dropped, each entry from the end down to the row takes its predecessor's
 * references and content, and the freed row gets the template's entry. To remove a row, references
 * to it are dropped, each later entry moves up one place, and the last entry gets the template's.
 * An unknown list kind or an invalid row leaves the image untouched.
 */
#include "tests/support/RowShiftReference.h"

#include "image/ListContext.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/RenumberChannelRefs.h"
#include "image/datCh.h"

namespace testing_support {

namespace {

// Entry `to` takes entry `from`: its references first, then its content (a store of
// unused content then drops the references it took).
void MoveOne(ListContext& context, cmcEeprom& image, RenumberChannelRefs& renumber, int kind, int from, int to)
{
    renumber(kind, from, to);
    datCh record(context, &image);
    record.LoadAt(kind, from);
    record.StoreAt(kind, to);
}

void StoreTemplateEntry(ListContext& context, cmcEeprom& image, int kind, int row, int sourceRow)
{
    // The record is loaded from the template image and then pointed at the edited image, so `row`
    // is given the template's content for `sourceRow`.
    datCh record(context, &context.TemplateImage());
    record.LoadAt(kind, sourceRow);
    record.SetImage(&image);
    record.StoreAt(kind, row);
}

} // namespace

void ReferenceOpenRow(ListContext& context, cmcEeprom& image, int kind, int row)
{
    const ListLayout* layout = FindListLayout(kind);
    if (!layout || !IsValidEntry(*layout, row))
        return;
    const int last = layout->entries - 1;
    // The last entry is overwritten by the shift, so anything that refers to it is removed before
    // any entry moves.
    RemoveReferences(image, kind, last);
    RenumberChannelRefs renumber(image);
    // The walk runs from the end downward so each entry is read before it is overwritten. For
    // example, with 5 entries and row 2, the moves are 3 to 4, then 2 to 3, and row 2 then gets
    // the template.
    for (int to = last; to > row; --to)
        MoveOne(context, image, renumber, kind, to - 1, to);
    StoreTemplateEntry(context, image, kind, row, row);
}

void ReferenceRemoveRow(ListContext& context, cmcEeprom& image, int kind, int row)
{
    const ListLayout* layout = FindListLayout(kind);
    if (!layout || !IsValidEntry(*layout, row))
        return;
    const int last = layout->entries - 1;
    RemoveReferences(image, kind, row);
    RenumberChannelRefs renumber(image);
    // The walk runs upward. With 5 entries and row 1, the moves are 2 to 1, 3 to 2 and 4 to 3, and
    // entry 4 gets the template.
    for (int to = row; to < last; ++to)
        MoveOne(context, image, renumber, kind, to + 1, to);
    StoreTemplateEntry(context, image, kind, last, last);
}

} // namespace testing_support
