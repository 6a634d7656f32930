/*
 * Builds a row-edit request from the capsule's pop-up command and range, runs it on the record's
 * list, and writes the sheet's answer back into the same capsule: the rows to mark and a jump to
 * the answered row of the same cell.
 */
#include "cells/ChListEditCommand.h"

#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellObj.h"
#include "image/ListRowEdit.h"

void ChListEditCommand(ListRowEdit& edit, cmcCellCapsule& capsule, datCh& record, int first, int last, int bank)
{
    RowEditRequest request;
    request.command = capsule.PopupCommand;
    // Without kRangeGiven the bounds below are still copied, but the request does not mark them as
    // given rows.
    request.flags = (capsule.Range.Flags & kRangeGiven) != 0 ? RowEditRequest::kRowsGiven : 0;
    request.first = capsule.Range.First;
    request.last = capsule.Range.Last;
    edit.Run(request, record, first, last, bank);
    // The sheet marks the answered rows as it marks refused ones.
    if (request.flags & RowEditRequest::kRowsAnswer) {
        capsule.Range.Flags |= kRangeRefused;
        capsule.Range.First = request.first;
        capsule.Range.Last = request.last;
    }
    // The jump takes its category and label from the capsule's cell, so it is skipped when there
    // is none.
    if (request.answerRow && capsule.Cell) {
        capsule.JumpRequest = true;
        capsule.JumpCategory = capsule.Cell->Category;
        capsule.JumpLabel = capsule.Cell->Label;
        capsule.JumpIndex = *request.answerRow;
        capsule.ForwardKey = 0;
    }
}
