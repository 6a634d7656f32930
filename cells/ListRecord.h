#pragma once
#include "image/datCh.h"

#include <optional>

class indActiveCell;

// The entry of one list that a list cell works on. The frame loads the entry of the list
// its cell's category shows; a cell that shows another list (a reference column, a view of
// a channel inside the membership sheet, a chooser's row) must not take that record for its
// own, so this loads the entry itself whenever the frame's record is of another list or
// index.
class ListRecord {
public:
    // Entry `index` of list `list`.
    ListRecord(indActiveCell& call, int list, int index);
    // Entry call.Index of list `list`.
    ListRecord(indActiveCell& call, int list);

    ListRecord(const ListRecord&) = delete;
    ListRecord& operator=(const ListRecord&) = delete;

    datCh& operator*() { return *record_; }
    datCh* operator->() { return record_; }
    // The frame's own record, whose change the frame reports by itself.
    bool IsFramesRecord() const { return !own_; }

    // Stores the entry back into the image. The frame sees a change only of its own record,
    // so a record loaded here asks for the redraw of its index itself.
    void Commit();

private:
    indActiveCell& call_;
    std::optional<datCh> own_;
    datCh* record_;
};
