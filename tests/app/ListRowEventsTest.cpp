// The controller's side of the list row commands: the row events shift the list they
// name, and the host's row command runs through to the image and answers the sheet.
#include "tests/app/MainFixture.h"

#include "cells/cmcCellObj.h"
#include "foundation/CellIds.h"
#include "image/ListLayout.h"
#include "image/ListRows.h"
#include "image/ModelData.h"
#include "image/datCh.h"
#include "tests/support/FilledLists.h"
#include "tests/support/RowCommandCapsule.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

using testing_support::MainFixture;

class ListRowEvents : public MainFixture {
protected:
    ListRowEvents()
    {
        testing_support::FillLists(main.CurrentImage(), 5);
        main.Model().AddressIds().RebuildChannelNameCache(main.CurrentImage());
        bus.AddListener<&ListRowEvents::Record>(this);
    }
    ~ListRowEvents() override { bus.RemoveListener<&ListRowEvents::Record>(this); }

    void Record(const cmcEvent& event)
    {
        if (event.Id == EV_ChannelRowDelete || event.Id == EV_ChannelRowInsert)
            ++rowEvents;
        if (event.Id == EV_RefreshAllCells || event.Id == EV_RefreshBankSheet || event.Id == EV_RefreshIndexAtLeast)
            seen.emplace_back(event.Id, event.P2);
    }

    // The current image as `shift` leaves a copy of it.
    cmcEeprom Expected(const std::function<void(ModelData&, cmcEeprom&)>& shift)
    {
        cmcEeprom copy;
        copy.Assign(main.CurrentImage());
        ModelData model(copy, main.Document().Template(), bus);
        model.AddressIds().RebuildChannelNameCache(copy);
        shift(model, copy);
        return copy;
    }

    // The row command of the pop-up menu on rows first..last of list `kind`, as the sheet
    // of the list sends it.
    void RunRowCommand(int command, int first, int last, int kind = kListChannel)
    {
        testing_support::RowCommandCapsule request(command, first, last);
        datCh record(main.Model(), &main.CurrentImage());
        record.LoadAt(kind, first);
        main.ChListEditCommand(request.capsule, record, 0, FindListLayout(kind)->entries - 1, 0);
        Settle();
    }

    std::vector<std::pair<int, intptr_t>> seen;
    int rowEvents = 0;
};

TEST_F(ListRowEvents, ARowDeleteEventRemovesTheRowOfTheListItNames)
{
    for (const int kind : {kListChannel, kListNetwork, kListAddress}) {
        SCOPED_TRACE(kind);
        seen.clear();
        const cmcEeprom expected =
            Expected([&](ModelData& model, cmcEeprom& image) { ChListRemoveRows(model, image, kind, 5, 1); });
        bus.Send(EV_ChannelRowDelete, kind, 5);
        Settle();
        EXPECT_TRUE(main.CurrentImage().Equals(expected));
        EXPECT_EQ(seen, (std::vector<std::pair<int, intptr_t>>{{EV_RefreshBankSheet, 0}, {EV_RefreshIndexAtLeast, 5}}));
    }
}

TEST_F(ListRowEvents, ARowInsertEventOpensABlankRowInTheListItNames)
{
    const cmcEeprom expected =
        Expected([](ModelData& model, cmcEeprom& image) { ChListOpenRows(model, image, kListChannel, 7, 1); });
    bus.Send(EV_ChannelRowInsert, kListChannel, 7);
    Settle();
    EXPECT_TRUE(main.CurrentImage().Equals(expected));
    EXPECT_EQ(seen, (std::vector<std::pair<int, intptr_t>>{{EV_RefreshBankSheet, 0}, {EV_RefreshIndexAtLeast, 7}}));
}

TEST_F(ListRowEvents, RowEventsOfNoListChangeNothing)
{
    cmcEeprom before;
    before.Assign(main.CurrentImage());
    bus.Send(EV_ChannelRowDelete, 0, 5);
    bus.Send(EV_ChannelRowInsert, kListMembership, 5);
    EXPECT_TRUE(main.CurrentImage().Equals(before));
}

// The sheet's Delete on two channel rows: confirmed, the rows are gone, the rows below
// moved up, and the cursor goes to the first of them.
TEST_F(ListRowEvents, DeleteThroughTheHostRemovesTheSelectedRows)
{
    const cmcEeprom expected =
        Expected([](ModelData& model, cmcEeprom& image) { ChListRemoveRows(model, image, kListChannel, 3, 2); });
    cmcCellObj cell;
    cell.Category = CT_ChannelList;
    cell.Label = CL_ChL_Name;
    cell.Index = 4;
    cmcCellCapsule capsule;
    capsule.Cell = &cell;
    capsule.PopupCommand = CL_PMenu_Delete;
    capsule.Range = {nullptr, kRangeGiven, 3, 4};
    datCh record(main.Model(), &main.CurrentImage());
    record.LoadAt(kListChannel, 4);
    prompter.answers = {platform::Prompter::Answer::Ok};

    main.ChListEditCommand(capsule, record, 0, 499, 0);
    Settle();

    ASSERT_EQ(prompter.boxes.size(), 1u) << "the rows hold channels";
    EXPECT_EQ(prompter.boxes[0].text, GetGtexMessage(texts, "GI_AppMess_Conv_Delete"));
    EXPECT_TRUE(main.CurrentImage().Equals(expected));
    EXPECT_TRUE(capsule.JumpRequest);
    EXPECT_EQ(capsule.JumpLabel, CL_ChL_Name);
    EXPECT_EQ(capsule.JumpIndex, 3);
    EXPECT_EQ(capsule.Range.Flags & kRangeRefused, 0) << "no rows stay marked";
}

// A block delete or insert sends its row events one by one, ends as one-row shifts one
// after another end, and refreshes the sheets once for the block, not once per row.
TEST_F(ListRowEvents, ABlockDeleteOrInsertEndsAsOneRowShiftsAndRefreshesOnce)
{
    for (const bool insert : {false, true})
        for (const auto& [first, last] : {std::pair{3, 4}, std::pair{490, 499}, std::pair{0, 499}}) {
            SCOPED_TRACE(testing::Message() << (insert ? "insert at " : "delete at ") << first);
            const cmcEeprom expected = Expected([&](ModelData& model, cmcEeprom& image) {
                for (int row = first; row <= last; ++row)
                    (insert ? ChListOpenRows : ChListRemoveRows)(model, image, kListChannel, first, 1);
            });
            prompter.answers = {platform::Prompter::Answer::Ok}; // the rows, or the last rows, hold channels
            seen.clear();
            rowEvents = 0;

            RunRowCommand(insert ? CL_PMenu_Insert : CL_PMenu_Delete, first, last);

            EXPECT_EQ(rowEvents, last - first + 1) << "one event per row";
            EXPECT_TRUE(main.CurrentImage().Equals(expected));
            EXPECT_EQ(seen, (std::vector<std::pair<int, intptr_t>>{
                                {EV_RefreshBankSheet, 0}, {EV_RefreshIndexAtLeast, first}, {EV_RefreshAllCells, 0}}));
        }
}

TEST_F(ListRowEvents, CopyThroughTheHostFillsTheClipboardAndMarksTheRows)
{
    cmcCellCapsule capsule;
    capsule.PopupCommand = CL_PMenu_Copy;
    capsule.Range = {nullptr, kRangeGiven, 2, 6};
    datCh record(main.Model(), &main.CurrentImage());
    record.LoadAt(kListChannel, 2);

    main.ChListEditCommand(capsule, record, 0, 499, 0);

    EXPECT_EQ(main.ClipCh().Kind(), kListChannel);
    EXPECT_EQ(main.ClipCh().Start(), 2);
    EXPECT_EQ(main.ClipCh().Count(), 5);
    EXPECT_EQ(capsule.Range.Flags, kRangeGiven | kRangeRefused);
    EXPECT_EQ(capsule.Range.First, 2);
    EXPECT_EQ(capsule.Range.Last, 6);
    EXPECT_FALSE(capsule.JumpRequest);
}

} // namespace
