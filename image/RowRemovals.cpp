#include "image/RowRemovals.h"

#include "image/ListRows.h"

#include <utility>

RowRemovals::RowRemovals(ListContext& lists, Done done) : lists_(lists), done_(std::move(done)) {}

void RowRemovals::Remove(cmcEeprom& image, int kind, int row)
{
    // Removing row p n times over moves the rows below p up by n: one n-row shift at p.
    if (pending_ && pending_->image == &image && pending_->kind == kind && pending_->row == row) {
        ++pending_->count;
        return;
    }
    Flush();
    pending_ = Pending{&image, kind, row, 1};
    if (runs_ == 0)
        Flush();
}

void RowRemovals::Flush()
{
    if (!pending_)
        return;
    const Pending shift = *std::exchange(pending_, std::nullopt);
    ChListRemoveRows(lists_, *shift.image, shift.kind, shift.row, shift.count);
    if (done_)
        done_(shift.kind, shift.row);
}

RowRemovals::Run::Run(RowRemovals* removals) : removals_(removals)
{
    if (removals_)
        ++removals_->runs_;
}

RowRemovals::Run::~Run()
{
    if (removals_ && --removals_->runs_ == 0)
        removals_->Flush();
}
