// What every editor shares: the lock check on the cell's rights, the reading of a
// chooser's answer, and that showing or painting any cell changes nothing.
#include "tests/cells/EditorFixture.h"

#include "cells/EditCellBits.h"
#include "cells/EditCellBitsPopup.h"
#include "cells/EditCellFlags.h"
#include "cells/NumberEditors.h"
#include "cells/TextEditors.h"
#include "tests/support/RecordingPainter.h"

#include <functional>
#include <string>
#include <vector>

using namespace editor_tests;
using cell_frame_tests::Posted;
using cell_frame_tests::SeenEvent;

namespace {

// These are the two colour words carried by the "Not editable here" status message that a refused
// edit posts.
constexpr uint32_t kStatusYellow = 0x00FFFF;
constexpr uint32_t kStatusDarkRed = 0x000080;

class CellEditorTest : public EditorFixture {
protected:
    // The cell runs the lock check on its rights, then a number editor 0..50.
    void BindLockedNumber(int32_t label)
    {
        // Replaces the label's case so that the test controls the order: the lock check runs
        // first, then a 0..50 number editor on the stored value.
        host.cases.Set(label, [this](indActiveCell& call) {
            // The lock check runs before the editor, so that a refused key or edit has already
            // been cleared when the editor sees the capsule.
            CheckCellLock(call);
            int32_t value = StoredValue();
            // The value is stored only when the editor reports a change. A locked cell therefore
            // keeps 7.
            if (EditCellNumber(call.Capsule(), value, 0, 50, call.Result))
                StoreValue(value);
        });
    }

    // Records the font colours painted, so that a locked cell's paint can be checked for
    // kLockedCellColor.
    testing_support::RecordingPainter painter;
};

TEST_F(CellEditorTest, ALockedCellShowsItsValueAndRefusesEveryEdit)
{
    // Names one of three places a lock can come from: the table's own flag, a row's own flag, or a
    // field's flag in the address list, which is picked by the cell's Param.
    struct Source {
        const char* name;
        int32_t category;
        int32_t label;
        const char* param;
        std::function<void(ModelData&, uint8_t)> setRights;
    };
    const Source sources[] = {
        {"the table's flag", CT_Set_Beep, CL_SetM_BeepLv, "",
         [](ModelData& m, uint8_t flag) { m.SetOwnTableFlag(CT_Set_Beep, flag); }},
        {"the row's flag", CT_Set_Beep, CL_SetM_BeepLv, "",
         [](ModelData& m, uint8_t flag) { m.SetOwnRowFlag(CT_Set_Beep, 0, flag); }},
        {"the field's flag", CT_AddressList, CL_AddrL_Name, "3",
         [](ModelData& m, uint8_t flag) { m.SetTableFlag(CT_AddressList, 3, flag); }},
    };
    // openValue and openRequest are what an unlocked cell gives. Space steps 7 to 8, a digit or
    // Enter asks for the editor (request 2) and keeps 7, and typing "12" stores 12.
    struct Event {
        const char* name;
        bool painting;
        int32_t command;
        CellEditMode editMode;
        const char* typed;
        int32_t openValue;   // the value afterwards when the cell is not locked
        int openRequest;     // and the editor request
    };
    const Event eventsSent[] = {
        {"painting", true, kCommandShow, CellEditMode::None, "", 7, 0},
        {"Space", false, kCommandSpace, CellEditMode::None, "", 8, 0},
        {"a digit key", false, '5', CellEditMode::None, "", 7, 2},
        {"Enter", false, kCommandEnter, CellEditMode::None, "", 7, 2},
        {"a typed value", false, kCommandShow, CellEditMode::Typed, "12", 12, 0},
    };
    for (const auto& source : sources) {
        // 0x08 is the lock bit and 0xF7 is every other bit set. The open case proves that only bit
        // 0x08 locks.
        for (const uint8_t rights : {uint8_t{0x08}, uint8_t{0xF7}}) {
            const bool locked = rights == 0x08;
            for (const auto& e : eventsSent) {
                SCOPED_TRACE(std::string(source.name) + (locked ? ", locked, " : ", open, ") + e.name);
                // Rights are set before the cell is built and cleared at 652, so that one source's
                // flag never leaks into the next source's iterations.
                source.setRights(host.model, rights);
                SetCell(source.category, source.label, 0);
                cell.Param = source.param;
                BindLockedNumber(source.label);
                StoreValue(7);
                events.clear();
                painter.fontColors.clear();
                capsule.Canvas = e.painting ? &painter : nullptr;
                const Answer answer = Send(e.command, e.editMode, e.typed);
                // Tick runs before the events are compared, so any status message the send
                // produced is already in events.
                Tick();
                capsule.Canvas = nullptr;
                source.setRights(host.model, 0);

                // Painting a locked cell is not refused. It paints the value in the locked colour,
                // while every key or edit on it is refused.
                const bool refused = locked && !e.painting;
                EXPECT_EQ(StoredValue(), locked ? 7 : e.openValue);
                EXPECT_EQ(answer.request, refused ? CellAnswer::Popup : static_cast<CellAnswer>(e.openRequest));
                if (locked) {
                    EXPECT_EQ(answer.shown, "7") << "the value is still shown";
                }
                EXPECT_EQ(painter.fontColors, (locked && e.painting) ? std::vector<uint32_t>{kLockedCellColor}
                                                                     : std::vector<uint32_t>{});
                const std::vector<SeenEvent> status = {
                    Posted(EV_StatusMessage, kStatusYellow, kStatusDarkRed, "Not editable here")};
                EXPECT_EQ(events, refused ? status : std::vector<SeenEvent>{});
                if (refused) {
                    EXPECT_EQ(capsule.Command, kCommandShow) << "the key is cleared";
                    EXPECT_EQ(capsule.EditMode, CellEditMode::None) << "the edit is dropped";
                }
            }
        }
    }
}

TEST_F(CellEditorTest, ALockedCellDropsAPopupAnswer)
{
    // An answer from a chooser counts as an edit: a locked cell drops it, asks for a popup and
    // resets EditMode.
    bool refused = false;
    CellAnswer request = CellAnswer::None;
    capsule.EditMode = CellEditMode::Answer;
    EditCellLocked(capsule, false, refused, request);
    EXPECT_TRUE(refused);
    EXPECT_EQ(request, CellAnswer::Popup);
    EXPECT_EQ(capsule.EditMode, CellEditMode::None);

    refused = false;
    request = CellAnswer::None;
    // Key 200 is outside the edit keys, so the lock check neither refuses it nor clears the
    // command.
    capsule.Command = KeyCommand(200); // a function key is no edit
    EditCellLocked(capsule, false, refused, request);
    EXPECT_FALSE(refused);
    EXPECT_EQ(request, CellAnswer::None);
    EXPECT_EQ(capsule.Command, KeyCommand(200));
}

// ChooserAnswer returns the chosen cell's Index only when the mode is Answer, an owner exists and
// the owner cell's Label equals the list id asked for. Every other case gives nullopt.
TEST_F(CellEditorTest, AChooserAnswersThroughTheChosenCell)
{
    cmcCellObj chosen;
    chosen.Label = Flex0;
    chosen.Index = 42;
    cmcCellCapsule owner;
    owner.Cell = &chosen;
    struct Case {
        const char* name;
        cmcCellCapsule* owner;
        CellEditMode editMode;
        int32_t listId;
        std::optional<int32_t> answer;
    };
    const Case cases[] = {
        {"the chooser of the list", &owner, CellEditMode::Answer, Flex0, 42},
        {"another list's chooser", &owner, CellEditMode::Answer, Flex1, std::nullopt},
        {"not an answer", &owner, CellEditMode::Typed, Flex0, std::nullopt},
        {"no chosen cell", nullptr, CellEditMode::Answer, Flex0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cmcCellCapsule answer;
        answer.OwnerCapsule = c.owner;
        answer.EditMode = c.editMode;
        EXPECT_EQ(ChooserAnswer(answer, c.listId), c.answer);
    }
}

// A value editor on the byte of a one-byte field, written back on a change.
FieldEditor OnByte(ValueEditor edit)
{
    // Adapts a value editor to a field editor. The byte is widened to int32 for the edit and
    // written back, truncated to a byte, only when a change is reported.
    return [edit](cmcCellCapsule& capsule, std::span<uint8_t> field, CellAnswer& editorRequest) {
        int32_t value = field[0];
        const int changed = edit(capsule, value, editorRequest);
        if (changed)
            field[0] = static_cast<uint8_t>(value);
        return changed;
    };
}

TEST_F(CellEditorTest, ShowingAnyEditorsCellChangesNothing)
{
    struct Shown {
        const char* name;
        size_t size;
        FieldEditor edit;
    };
    const Shown editors[] = {
        {"text", 16, EditCellText},
        {"text padded with 0xFF", 20, EditCellTextFF},
        {"digits", 16, EditCellDigits},
        {"digits of the PIN code", 16, EditCellDigitsShort},
        {"BCD digits", 8, EditCellBcd},
        {"short BCD digits", 5, EditCellBcdShort},
        {"upper-case identifier", 15, EditCellUpperAlnum},
        {"six-bit text", 90, EditCellSixBit},
        {"hexadecimal", 1, OnByte([](auto& c, int32_t& v, CellAnswer& r) { return EditCellHexNumber(c, v, 1, 0x3F, 2, r); })},
        {"number", 1, OnByte([](auto& c, int32_t& v, CellAnswer& r) { return EditCellNumber(c, v, 0, 15, r); })},
        {"clamped number", 1, OnByte([](auto& c, int32_t& v, CellAnswer& r) {
             return EditCellNumberEx(c, v, 0, 15, 0, 1, {}, true, false, r);
         })},
        {"decimal", 1, OnByte([](auto& c, int32_t& v, CellAnswer& r) {
             return EditCellDecimal(c, v, 10, 0, 20, kDecimalWordOff, 0, 3, r);
         })},
        {"bits", 1, [](auto& c, std::span<uint8_t> f, CellAnswer& r) { return EditCellBits(c, f[0], 1, 3, 0, "", r); }},
        {"bits in the window", 1,
         [](auto& c, std::span<uint8_t> f, CellAnswer& r) { return EditCellBitsPopup(c, f[0], 1, 3, 6, "", r); }},
        {"flags", 1, [](auto& c, std::span<uint8_t> f, CellAnswer& r) { return EditCellFlags(c, "GI_Test", f[0], r); }},
    };
    // Every byte value, unprintable ones and 0xFF among them, over the edited fields.
    auto bytes = host.current.Bytes();
    // 151 is odd, so i*151+7 taken mod 256 runs through all 256 byte values in each stretch of 256
    // bytes (i=0 gives 7, i=1 gives 158). This includes 0xFF and unprintable values.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 151 + 7);
    for (const auto& editor : editors) {
        for (const bool locked : {false, true}) {
            for (const bool painting : {false, true}) {
                SCOPED_TRACE(std::string(editor.name) + (locked ? ", locked" : "") + (painting ? ", painted" : ""));
                // Only the table flag decides the lock here; the row flag is cleared so that an
                // earlier iteration cannot lock the row.
                host.model.SetOwnTableFlag(CT_Set_Beep, locked ? 0x08 : 0x00);
                host.model.SetOwnRowFlag(CT_Set_Beep, 0, 0x00);
                host.cases.Set(CL_SetM_BeepLv, [&editor, this](indActiveCell& call) {
                    CheckCellLock(call);
                    // Each editor must report no change on a plain show or paint, whatever bytes
                    // the field holds.
                    EXPECT_EQ(editor.edit(call.Capsule(), Field(editor.size), call.Result), 0);
                });
                const cmcEeprom before = host.current;
                events.clear();
                capsule.Canvas = painting ? &painter : nullptr;
                // A paint runs quietly and a show reports, and neither may ask for an editor.
                EXPECT_EQ(Run(painting ? CellNotify::Quiet : CellNotify::Report), CellAnswer::None);
                capsule.Canvas = nullptr;
                Tick();
                EXPECT_TRUE(host.current.Equals(before)) << "the image changed";
                EXPECT_TRUE(events.empty());
                EXPECT_TRUE(host.popups.flagBits.empty());
                EXPECT_TRUE(host.popups.choosers.empty());
            }
        }
    }
}

} // namespace

// The two placements share one flag byte: setting either keeps the other and the byte's
// other flags.
TEST(CellPlacement, HorizontalAndVerticalPlacementsKeepEachOtherAndTheOtherFlags)
{
    cmcCellObj cell;
    // W and B are set first, so the test can show that the placement setters leave the byte's
    // other flags alone.
    cell.FirstFlags = kCellFlagW | kCellFlagB;
    cmcCellCapsule capsule;
    capsule.Cell = &cell;
    SetCellAlignment(capsule, kAlignRight);
    SetCellVerticalPlacement(capsule, kVertBottom);
    EXPECT_EQ(cell.HorzPlacement(), kAlignRight);
    EXPECT_EQ(cell.VertPlacement(), kVertBottom);
    SetCellVerticalPlacement(capsule, kVertMiddle);
    EXPECT_EQ(cell.HorzPlacement(), kAlignRight);
    EXPECT_EQ(cell.VertPlacement(), kVertMiddle);
    SetCellVerticalPlacement(capsule, kVertTop);
    EXPECT_EQ(cell.VertPlacement(), kVertTop);
    EXPECT_TRUE(cell.HasFlag(kCellFlagW));
    EXPECT_TRUE(cell.HasFlag(kCellFlagB));
    // Nothing is asserted after this call: it passes if setting a placement with no cell returns
    // without a fault.
    cmcCellCapsule noCell; // a converter runs editors without a cell
    SetCellVerticalPlacement(noCell, kVertBottom);
}
