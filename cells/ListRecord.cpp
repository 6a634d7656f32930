/*
 * Resolves the entry a list cell edits by borrowing the frame's record or loading its own copy,
 * and commits whichever it holds.
 */
#include "cells/ListRecord.h"

#include "cells/CellHost.h"
#include "cells/ListCellText.h"
#include "cells/indActiveCell.h"
#include "image/ModelData.h"

namespace {
}

ListRecord::ListRecord(indActiveCell& call, int list, int index) : call_(call)
{
    if (call.List == list && call.Index == index) {
        record_ = &call.Record();
        return;
    }
    ModelData& model = call.Host().Model();
    // The copy reads from the model's current image; the frame's record is borrowed only when both
    // list and index match.
    own_.emplace(model, &model.CurrentImage());
    own_->LoadAt(list, index);
    record_ = &*own_;
}

ListRecord::ListRecord(indActiveCell& call, int list) : ListRecord(call, list, call.Index) {}

void ListRecord::Commit()
{
    record_->Commit();
    NoteChannelNotKept(call_, *record_);
    if (own_)
        call_.ChangeMask |= CellChange::Index;
}
