#include "image/ListRowEdit.h"

#include "image/AddressIdCache.h"
#include "image/ListContext.h"
#include "image/ListCounters.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/ListRows.h"
#include "image/RenumberChannelRefs.h"
#include "image/RowShifts.h"
#include "image/cmcClipCh.h"
#include "image/datCh.h"
#include "image/datClipCh.h"

#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <utility>

namespace {

using platform::Prompter;

constexpr intptr_t kStatusTextColour = 0xFF000008;
constexpr intptr_t kStatusBackColour = 0xFF00000F;
constexpr int kMaxNetworkMembers = 100;
constexpr int kMembershipRows = 500;

// The lists whose rows the controller keeps apart from the record lists: the two
// digital-id lists and the second bank family's sites.
constexpr int kIdListA = 16;
constexpr int kIdListB = 17;
constexpr int kSiteList = 22;

// Holds the mark-update lock for its life, however the row events end (a handler may
// throw); gives back what it found, so a nested hold does not free it early.
class MarkLock {
public:
    MarkLock(bool& flag, bool hold) : flag_(flag), before_(std::exchange(flag, flag || hold)) {}
    ~MarkLock() { flag_ = before_; }
    MarkLock(const MarkLock&) = delete;
    MarkLock& operator=(const MarkLock&) = delete;

private:
    bool& flag_;
    bool before_;
};

} // namespace

// One run of a row command: the request, the record and the list's rows.
class RowCommand {
public:
    RowCommand(ListRowEdit& edit, RowEditRequest& request, datCh& record, int listFirst, int listLast, int parameter)
        : edit_(edit), request_(request), record_(record), listFirst_(listFirst), listLast_(listLast),
          parameter_(parameter), kind_(record.kind), current_(record.index)
    {
        const bool given = (request.flags & RowEditRequest::kRowsGiven) != 0;
        first_ = std::max(given ? request.first : current_, listFirst);
        last_ = std::min(given ? request.last : current_, listLast);
    }

    void Run()
    {
        switch (request_.command) {
        case CL_PMenu_Copy: Copy(); break;
        case CL_PMenu_Paste: Paste(); break;
        case CL_PMenu_CarryUp: Move(-1); break;
        case CL_PMenu_CarryDown: Move(+1); break;
        case CL_PMenu_Clear: Clear(); break;
        case CL_PMenu_Delete: Delete(); break;
        case CL_PMenu_Insert: Insert(); break;
        case CL_PMenu_AllSelect: SetMembers(true); break;
        case CL_PMenu_AllDeselect: SetMembers(false); break;
        default: break;
        }
    }

private:
    cmcEeprom& Image() { return *record_.Image(); }
    cmcEvMan& Bus() { return edit_.lists_.Bus(); }
    bool InList(int row) const { return row >= listFirst_ && row <= listLast_; }
    bool RowEditAllowed() const { return GetListFlags(kind_) != 0; }
    bool RangeIsFree(int first, int last) const { return ChListRangeIsFree(record_, first, last); }

    void Select(int first, int last)
    {
        request_.flags |= RowEditRequest::kRowsAnswer;
        request_.first = first;
        request_.last = last;
    }

    void Status(const char* key, bool posted = false)
    {
        const std::string text = edit_.texts_.GetLine(key, 0);
        if (posted)
            Bus().PostWithText(EV_StatusMessage, kStatusTextColour, kStatusBackColour, text);
        else
            Bus().SendWithText(EV_StatusMessage, kStatusTextColour, kStatusBackColour, text);
    }

    Prompter::Answer Box(const std::string& text, Prompter::Icon icon, Prompter::Buttons buttons)
    {
        return edit_.prompter_.MessageBox(edit_.texts_.GetText("GI_Sys_AppTitle"), text, icon, buttons);
    }
    // Each question's OK loses rows (overwritten, cleared, deleted, pushed out): Enter
    // answers Cancel.
    bool Confirm(const char* key)
    {
        return Box(GetGtexMessage(edit_.texts_, key), Prompter::Icon::Exclamation,
                   Prompter::Buttons::OkCancelDefaultCancel) ==
               Prompter::Answer::Ok;
    }
    void Refuse(const std::string& text) { Box(text, Prompter::Icon::Stop, Prompter::Buttons::Ok); }

    void Copy()
    {
        if (!InList(current_))
            return;
        edit_.clipboard_.Copy(Image(), kind_, first_, last_ - first_ + 1);
        Select(first_, last_);
        Status("GI_AppMess_S_Copy");
    }

    void Paste()
    {
        datClipCh& clipboard = edit_.clipboard_;
        if (!InList(current_) || !clipboard.IsSameKind(kind_))
            return;
        const int n = std::min(clipboard.Count(), listLast_ - current_ + 1);
        if (!RangeIsFree(current_, current_ + n - 1) && !Confirm("GI_AppMess_Conv_Overwrite"))
            return;
        clipboard.PasteKeepFlags(Image(), kind_, current_, n);
        if (n != 1)
            Bus().Post(EV_RefreshAllCells);
        else
            Bus().Post(EV_RefreshIndex, 0, current_);
        record_.Reload();
        Select(current_, current_ + n - 1);
        Status("GI_AppMess_S_Paste");
    }

    // The selected rows and their neighbour change places. The references are
    // renumbered before the entries are stored: storing an unused entry removes the
    // references to its number, which must by then be the ones that belong to it.
    void Move(int direction)
    {
        const bool up = direction < 0;
        if (first_ > last_ || (up ? first_ <= listFirst_ : last_ >= listLast_))
            return;
        const int neighbour = up ? first_ - 1 : last_ + 1;
        cmcClipCh neighbourCopy(edit_.lists_);
        cmcClipCh selection(edit_.lists_);
        neighbourCopy.Copy(Image(), kind_, neighbour, 1);
        selection.Copy(Image(), kind_, first_, last_ - first_ + 1);
        Renumber(direction, neighbour);
        selection.Paste(Image(), kind_, first_ + direction, selection.Count());
        neighbourCopy.Paste(Image(), kind_, up ? last_ : first_, 1);
        Select(first_ + direction, last_ + direction);
        request_.answerRow = up ? first_ - 1 : last_ + 1;
        for (int row = std::min(neighbour, first_); row <= std::max(neighbour, last_); ++row)
            Bus().Post(EV_RefreshIndex, 0, row);
    }

    void Renumber(int direction, int neighbour)
    {
        constexpr int kTemporary = RenumberChannelRefs::kTemporary;
        RenumberChannelRefs renumber(Image());
        renumber(kind_, neighbour, kTemporary);
        if (direction < 0) {
            for (int row = first_; row <= last_; ++row)
                renumber(kind_, row, row - 1);
            renumber(kind_, kTemporary, last_);
        } else {
            for (int row = last_; row >= first_; --row)
                renumber(kind_, row, row + 1);
            renumber(kind_, kTemporary, first_);
        }
    }

    void Clear()
    {
        if (!RowEditAllowed() || first_ > last_ || !Confirm("GI_AppMess_Conv_Clear"))
            return;
        ListContext& lists = edit_.lists_;
        if (kind_ == kListAddress)
            for (int row = first_; row <= last_; ++row)
                lists.AddressIds().UpdateChannelNameCache(lists.TemplateImage(), row);
        ChListClearRows(lists, Image(), kind_, first_, last_);
        for (int row = first_; row <= last_; ++row)
            Bus().Post(EV_RefreshIndex, 0, row);
        Status("GI_AppMess_S_Clear");
    }

    int Position() const { return std::min(current_, first_); }

    void Delete()
    {
        if (!RowEditAllowed() || first_ > last_)
            return;
        if (!RangeIsFree(first_, last_) && !Confirm("GI_AppMess_Conv_Delete"))
            return;
        const int rows = last_ - first_ + 1;
        if (kind_ == kIdListA || kind_ == kIdListB) {
            // This model keeps no digital-id lists: there is never a row to take away.
            Refuse(GetGtexMessage(edit_.texts_, "GI_AppMess_ListErr_NoList"));
            return;
        }
        const int event = kind_ == kSiteList ? EV_SiteRowDeleted : EV_ChannelRowDelete;
        const intptr_t list = kind_ == kSiteList ? parameter_ : kind_;
        SendRowEvents(event, list, rows, kind_ != kSiteList);
        request_.flags &= ~RowEditRequest::kRowsAnswer;
        request_.answerRow = first_;
        Bus().Post(EV_RefreshAllCells);
        Status("GI_AppMess_S_Delete", true);
    }

    // One row event per row at the command's position, as one run of the controller's
    // shifts. The lock outlives the run: the gathered shift at the run's end moves rows too.
    void SendRowEvents(int event, intptr_t list, int rows, bool lockMarks)
    {
        const MarkLock lock(edit_.markLock_, lockMarks);
        const RowShifts::Run run(edit_.shifts_);
        for (int i = 0; i < rows; ++i)
            Bus().Send(event, list, Position());
    }

    // The mirror of delete: a blank row opened at the position for each selected row,
    // the rows from there moving down. The room is asked once: an opened row is a blank
    // one, so an insert never uses up the room it found.
    void Insert()
    {
        if (!RowEditAllowed() || first_ > last_)
            return;
        const int rows = last_ - first_ + 1;
        if (!IsRecordList() || !edit_.freeSlot_(record_)) {
            Refuse(GetGtexMessage(edit_.texts_, "GI_AppMess_ChErr_Overflow"));
            Select(first_, last_);
            return; // a refused insert reports only its refusal, never a success
        }
        if (!RangeIsFree(listLast_ - (rows - 1), listLast_) && !Confirm("GI_AppMess_Conv_Overflow"))
            return; // cancelled: nothing more to say
        SendRowEvents(EV_ChannelRowInsert, kind_, rows, true);
        Select(first_, last_);
        Bus().Post(EV_RefreshAllCells);
        Status("GI_AppMess_S_Insert");
    }

    // The digital-id lists and the sites have no rows in this model, so nothing can be
    // inserted into them.
    bool IsRecordList() const { return FindListLayout(kind_) != nullptr; }

    // A block of the channel x network sheet: positions are column x 500 + channel.
    void SetMembers(bool member)
    {
        if (kind_ != kListMembership)
            return;
        const bool given = (request_.flags & RowEditRequest::kRowsGiven) != 0;
        const int a = std::clamp(given ? request_.first : current_, listFirst_, listLast_);
        const int b = std::clamp(given ? request_.last : current_, listFirst_, listLast_);
        const int firstColumn = std::min(a / kMembershipRows, b / kMembershipRows);
        const int lastColumn = std::max(a / kMembershipRows, b / kMembershipRows);
        const int firstRow = std::min(a % kMembershipRows, b % kMembershipRows);
        const int lastRow = std::max(a % kMembershipRows, b % kMembershipRows);
        for (int column = firstColumn; column <= lastColumn; ++column)
            SetColumn(edit_.networkColumns_[static_cast<size_t>(column)], firstRow, lastRow, member);
        Bus().Post(EV_RefreshAllCells);
    }

    void SetColumn(int network, int firstRow, int lastRow, bool member)
    {
        datCh channel(edit_.lists_, &Image());
        for (int row = firstRow; row <= lastRow; ++row) {
            if (channel.LoadAt(kListChannel, row).Used == 0)
                continue;
            if (member && !IsNetworkMember(Image(), network, row) &&
                CountNetworkMembers(Image(), network) >= kMaxNetworkMembers) {
                Refuse(SafeFormat(GetGtexMessage(edit_.texts_, "GI_AppMess_ChGrpErr_Head"), {static_cast<long long>(network + 1)}) + "\n\n" +
                       GetGtexMessage(edit_.texts_, "GI_AppMess_ChGrpErr_Overflow"));
                return;
            }
            SetNetworkMember(Image(), network, row, member);
        }
    }

    ListRowEdit& edit_;
    RowEditRequest& request_;
    datCh& record_;
    const int listFirst_;
    const int listLast_;
    const int parameter_;
    const int kind_;
    const int current_;
    int first_ = 0;
    int last_ = 0;
};

ListRowEdit::ListRowEdit(ListContext& lists, datClipCh& clipboard, cmcGTex& texts, platform::Prompter& prompter,
                         const std::array<uint8_t, 10>& networkColumns, FreeSlotTest freeSlot,
                         RowShifts* shifts)
    : lists_(lists), clipboard_(clipboard), texts_(texts), prompter_(prompter), networkColumns_(networkColumns),
      freeSlot_(std::move(freeSlot)), shifts_(shifts)
{
}

void ListRowEdit::Run(RowEditRequest& request, datCh& record, int listFirst, int listLast, int parameter)
{
    if (!record.Image())
        return;
    RowCommand(*this, request, record, listFirst, listLast, parameter).Run();
    record.Reload();
}
