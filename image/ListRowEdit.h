#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class ListContext;
class RowShifts;
class cmcGTex;
class datCh;
class datClipCh;
namespace platform { class Prompter; }

// One row command of a list sheet's pop-up menu, and its answer to the sheet.
struct RowEditRequest {
    static constexpr int kRowsGiven = 0x01;  // a block first..last is selected
    static constexpr int kRowsAnswer = 0x02; // answer: the sheet marks the rows first..last

    int command = 0; // the pop-up item's label, CL_PMenu_Copy .. CL_PMenu_AllDeselect
    int flags = 0;
    int first = 0;
    int last = 0;
    std::optional<int> answerRow; // answer: the row the cursor moves to
};

// The row commands of the list sheets on the current image: copy and paste through the
// user's clipboard, move up and down, clear, delete, insert, and setting or clearing a
// block of network memberships. Each asks before it overwrites or removes filled rows,
// refuses what the list does not allow, and reports on the status line.
//
// Deleting and inserting ask the controller, one bus event per row, to remove or open a
// row of the list (events 28 and 27, with the list kind and the row), so the controller
// that owns the image does every shift. A delete or an insert sends its events as one
// run of the controller's `shifts`, which may then shift the whole block at once.
class ListRowEdit {
public:
    // Whether the model has room for one more entry of the record's list (the model's
    // free-slot test); insert refuses without it.
    using FreeSlotTest = std::function<bool(const datCh& record)>;

    ListRowEdit(ListContext& lists, datClipCh& clipboard, cmcGTex& texts, platform::Prompter& prompter,
                const std::array<uint8_t, 10>& networkColumns, FreeSlotTest freeSlot,
                RowShifts* shifts = nullptr);

    // Runs the request's command on the record's list, rows listFirst..listLast of it,
    // then reloads the record. `parameter` goes with the row events of the lists that
    // are no record lists. An unknown command does nothing.
    void Run(RowEditRequest& request, datCh& record, int listFirst, int listLast, int parameter);

    // Held while a delete or an insert sends its row events: the rows move under the
    // sheet's marks meanwhile, so the sheets extend no marks (their mark-update lock asks
    // this).
    bool MarkLockHeld() const { return markLock_; }

private:
    friend class RowCommand;

    ListContext& lists_;
    datClipCh& clipboard_;
    cmcGTex& texts_;
    platform::Prompter& prompter_;
    const std::array<uint8_t, 10>& networkColumns_;
    FreeSlotTest freeSlot_;
    RowShifts* shifts_;
    bool markLock_ = false;
};
