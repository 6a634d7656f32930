#include "image/RowShifts.h"

#include "image/ListRows.h"

#include <utility>

RowShifts::RowShifts(ListContext& lists, Done done) : lists_(lists), done_(std::move(done)) {}

void RowShifts::Open(cmcEeprom& image, int kind, int row) { Gather(Way::Open, image, kind, row); }

void RowShifts::Remove(cmcEeprom& image, int kind, int row) { Gather(Way::Remove, image, kind, row); }

void RowShifts::Gather(Way way, cmcEeprom& image, int kind, int row)
{
    // Removing row p n times over moves the rows below p up by n, opening it n times
    // moves them down by n: one n-row shift at p either way.
    if (pending_ && pending_->way == way && pending_->image == &image && pending_->kind == kind &&
        pending_->row == row) {
        ++pending_->count;
        return;
    }
    Flush();
    pending_ = Pending{way, &image, kind, row, 1};
    if (runs_ == 0)
        Flush();
}

void RowShifts::Flush()
{
    if (!pending_)
        return;
    const Pending shift = *std::exchange(pending_, std::nullopt);
    if (shift.way == Way::Open)
        ChListOpenRows(lists_, *shift.image, shift.kind, shift.row, shift.count);
    else
        ChListRemoveRows(lists_, *shift.image, shift.kind, shift.row, shift.count);
    if (done_)
        done_(shift.kind, shift.row);
}

RowShifts::Run::Run(RowShifts* shifts) : shifts_(shifts)
{
    if (shifts_)
        ++shifts_->runs_;
}

RowShifts::Run::~Run()
{
    if (shifts_ && --shifts_->runs_ == 0)
        shifts_->Flush();
}
