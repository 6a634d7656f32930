// The settings cells: the table that binds each label to its field and editor, and the one
// case that runs them, driven through the cell procedure as a sheet drives it.
#include "tests/cells/EditorFixture.h"
#include "tests/cells/InstalledTextTable.h"

#include "cells/CellPopups.h"
#include "cells/CellVocabulary.h"
#include "cells/SelectionLists.h"
#include "cells/SettingsCells.h"
#include "cells/cmcFCache.h"
#include "image/TableFlags.h"
#include "tests/support/RecordingPainter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using editor_tests::Bytes;
using editor_tests::FieldBytes;
using editor_tests::kBack;
using editor_tests::kEnter;
using editor_tests::kShow;
using editor_tests::kSpace;
using editor_tests::kTyped;

// Every list of the table gets the items 0..3 ("v0".."v3"), the on/off list also an item
// 300 that no byte can hold; the UTC offset's list gets 0..52 ("utc0".."utc52").
constexpr int32_t kUnfitItem = 300;
constexpr int32_t kUtcItems = 53;
constexpr std::string_view kOnOff = "GI_Sheet_Sel_Misc_OnOff";

std::string ItemText(const SettingsCell& setting, int32_t value)
{
    return (setting.field == SettingField::SignedWord ? "utc" : "v") + std::to_string(value);
}

std::vector<std::string> TestTexts()
{
    std::vector<std::string> lines = {"#GI_Sys_AppTitle", "R5520 Test", "#GI_Botttom_EditRestrected",
                                      "Not editable here"};
    std::set<std::string> keys;
    for (const SettingsCell& setting : SettingsCellTable()) {
        if (setting.editor != SettingEditor::List || !keys.insert(setting.listKey).second)
            continue;
        lines.push_back("#" + std::string(setting.listKey) + "_Cells");
        const bool utc = setting.field == SettingField::SignedWord;
        for (int32_t value = 0; value < (utc ? kUtcItems : 4); ++value)
            lines.push_back("{(%Flex0[" + std::to_string(value) + "])}" + ItemText(setting, value));
        if (std::string_view(setting.listKey) == kOnOff)
            lines.push_back("{(%Flex0[" + std::to_string(kUnfitItem) + "])}too big");
    }
    lines.push_back("#End_Of_Ovl");
    return lines;
}

const SettingsCell& Setting(int32_t label)
{
    const SettingsCell* setting = FindSettingsCell(label);
    if (!setting)
        throw std::logic_error("no settings row for label " + std::to_string(label));
    return *setting;
}

class SettingsCellsTest : public editor_tests::EditorFixture {
protected:
    SettingsCellsTest() { RegisterSettingsCells(host.cases); }

    // The cell of `label`, placed in its category and row as the sheets place it.
    const SettingsCell& Place(int32_t label)
    {
        const SettingsCell& setting = Setting(label);
        SetCell(setting.category, setting.label, setting.row);
        return setting;
    }

    std::span<uint8_t> FieldOf(const SettingsCell& setting)
    {
        return host.current.Bytes().subspan(static_cast<size_t>(setting.address), static_cast<size_t>(setting.size));
    }
    Bytes FieldCopy(const SettingsCell& setting) { return {FieldOf(setting).begin(), FieldOf(setting).end()}; }
    void SetField(const SettingsCell& setting, const Bytes& bytes)
    {
        ASSERT_EQ(bytes.size(), static_cast<size_t>(setting.size)) << CellLabelName(setting.label);
        std::ranges::copy(bytes, FieldOf(setting).begin());
    }
    Bytes Image() const { return {host.current.Bytes().begin(), host.current.Bytes().end()}; }

    // Every byte but the field's is as in `before`.
    void ExpectOnlyFieldChanged(const SettingsCell& setting, const Bytes& before)
    {
        Bytes after = Image();
        Bytes expected = before;
        std::copy_n(after.begin() + setting.address, setting.size, expected.begin() + setting.address);
        EXPECT_TRUE(after == expected) << "a byte outside the field changed";
    }

    std::vector<uint32_t> FontColorsOfPaint(int32_t command)
    {
        testing_support::RecordingPainter painter;
        capsule.Canvas = &painter;
        Send(command);
        capsule.Canvas = nullptr;
        return painter.fontColors;
    }

    InstalledTextTable lists{TestTexts()};
    cmcFCache cache;
    ListCacheService::Scoped installedCache{cache};
};

// The field's bytes of a value: one byte, or a signed word low byte first.
Bytes Byte(uint8_t value) { return {value}; }
Bytes Word(int16_t value)
{
    const auto bits = static_cast<uint16_t>(value);
    return {static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>(bits >> 8)};
}

// One event on one label's cell: the field before and after it and what the cell shows
// when it is painted again (a list cell answers its event with the text it had).
// `chosen` is a chooser's answer (list id 1) when not negative.
struct EditCase {
    const char* name;
    int32_t label;
    Bytes before;
    int32_t command;
    int32_t editMode;
    std::string typed;
    int32_t chosen;
    Bytes after;
    std::string shown;
};

constexpr int32_t kNone = -1;
constexpr auto kAnswer = static_cast<int32_t>(CellEditMode::Answer);

} // namespace

TEST_F(SettingsCellsTest, EachLabelShowsStepsTakesAndChoosesItsValue)
{
    const Bytes blankComment = Bytes(16, 0xFF);
    const std::vector<EditCase> cases = {
        // Numbers wrap at both ends and clamp typed values.
        {"beep level shows", CL_SetM_BeepLv, Byte(25), kShow, 0, "", kNone, Byte(25), "25"},
        {"beep level 50 + Space wraps to 0", CL_SetM_BeepLv, Byte(50), kSpace, 0, "", kNone, Byte(0), "0"},
        {"beep level 0 - Backspace wraps to 50", CL_SetM_BeepLv, Byte(0), kBack, 0, "", kNone, Byte(50), "50"},
        {"beep level typed 60 stores 50", CL_SetM_BeepLv, Byte(25), kShow, kTyped, "60", kNone, Byte(50), "50"},
        {"LQA average 8 + Space wraps to 1", CL_SetM_AleLqaAverage, Byte(8), kSpace, 0, "", kNone, Byte(1), "1"},
        {"clear-talk typed 0 stores 1", CL_SetM_ClearTalkLv, Byte(5), kShow, kTyped, "0", kNone, Byte(1), "1"},
        // The ZEV address is two hexadecimal digits in 0x01..0xDF.
        {"ZEV address shows hex", CL_SetM_ZEV_Address, Byte(0x1A), kShow, 0, "", kNone, Byte(0x1A), "1A"},
        {"ZEV typed 00 stores 01", CL_SetM_ZEV_Address, Byte(0x20), kShow, kTyped, "00", kNone, Byte(0x01), "01"},
        {"ZEV typed FF stores DF", CL_SetM_ZEV_Address, Byte(0x20), kShow, kTyped, "FF", kNone, Byte(0xDF), "DF"},
        {"ZEV typed 5G keeps", CL_SetM_ZEV_Address, Byte(0x20), kShow, kTyped, "5G", kNone, Byte(0x20), "20"},
        // Lists step in display order and take a chooser's answer.
        {"on/off shows its item", CL_SetM_AleSilent, Byte(1), kShow, 0, "", kNone, Byte(1), "v1"},
        {"list + Space", CL_SetM_AleAmdPosition, Byte(1), kSpace, 0, "", kNone, Byte(2), "v2"},
        {"on/off 3 + Space reaches 300, which is not stored", CL_SetM_AleSilent, Byte(3), kSpace, 0, "", kNone,
         Byte(3), "v3"},
        {"list - Backspace wraps to the last", CL_SetM_Agc, Byte(0), kBack, 0, "", kNone, Byte(3), "v3"},
        {"list chosen", CL_SetM_RTTY_Shift, Byte(0), kShow, kAnswer, "", 3, Byte(3), "v3"},
        {"a value the list lacks shows error", CL_SetM_Fan, Byte(9), kShow, 0, "", kNone, Byte(9), "error"},
        // A chosen item that no byte can hold leaves the byte as it was.
        {"item 300 is not cut to 44", CL_SetM_Log, Byte(1), kShow, kAnswer, "", kUnfitItem, Byte(1), "v1"},
        // The UTC offset: list value = stored + 24.
        {"UTC -24 shows item 0", CL_SetM_Time_UtcOffset, Word(-24), kShow, 0, "", kNone, Word(-24), "utc0"},
        {"UTC 0 shows item 24", CL_SetM_Time_UtcOffset, Word(0), kShow, 0, "", kNone, Word(0), "utc24"},
        {"UTC item 24 stores 0", CL_SetM_Time_UtcOffset, Word(5), kShow, kAnswer, "", 24, Bytes{0x00, 0x00},
         "utc24"},
        {"UTC item 0 stores -24", CL_SetM_Time_UtcOffset, Word(0), kShow, kAnswer, "", 0, Bytes{0xE8, 0xFF},
         "utc0"},
        {"UTC +28 + Space wraps to -24", CL_SetM_Time_UtcOffset, Word(28), kSpace, 0, "", kNone, Word(-24),
         "utc0"},
        // Text fields are edited in place.
        {"comment typed", CL_SetM_CloneComment, blankComment, kShow, kTyped, "Base 1", kNone,
         FieldBytes("Base 1", 16), "Base 1"},
        {"comment of blanks empties it", CL_SetM_CloneComment, FieldBytes("Base 1", 16), kShow, kTyped, "   ",
         kNone, blankComment, ""},
        {"password typed", CL_SetM_DealerPassword, Bytes(10, 0xFF), kShow, kTyped, "Secret1234XYZ", kNone,
         FieldBytes("Secret1234", 10), "Secret1234"},
        {"PIN keeps 10 of 12 digits", CL_SetM_PinCode, Bytes(16, 0xFF), kShow, kTyped, "123456789012", kNone,
         FieldBytes("1234567890", 16), "1234567890"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsCell& setting = Place(c.label);
        SetField(setting, c.before);
        const Bytes image = Image();
        if (c.chosen >= 0)
            Choose(Flex0, c.chosen);
        else
            Send(c.command, static_cast<CellEditMode>(c.editMode), c.typed);
        EXPECT_EQ(FieldCopy(setting), c.after);
        EXPECT_EQ(Send(kShow).shown, c.shown);
        ExpectOnlyFieldChanged(setting, image);
    }
}

// Every row of the table, from the table itself: a wrong address, size, overlap or editor
// shows here. Each row shows a value it was given, takes one edit, and changes no byte
// outside its field.
TEST_F(SettingsCellsTest, EveryRowEditsItsOwnFieldOnly)
{
    for (const SettingsCell& setting : SettingsCellTable()) {
        SCOPED_TRACE(CellLabelName(setting.label));
        Place(setting.label);
        switch (setting.editor) {
        case SettingEditor::List: {
            // Stored so that the list value is 1; Space steps it to 2.
            SetField(setting, setting.size == 1 ? Byte(static_cast<uint8_t>(1 - setting.valueOffset))
                                                : Word(static_cast<int16_t>(1 - setting.valueOffset)));
            EXPECT_EQ(Send(kShow).shown, ItemText(setting, 1));
            const Bytes image = Image();
            Send(kSpace);
            EXPECT_EQ(Send(kShow).shown, ItemText(setting, 2));
            EXPECT_EQ(FieldCopy(setting), setting.size == 1 ? Byte(static_cast<uint8_t>(2 - setting.valueOffset))
                                                            : Word(static_cast<int16_t>(2 - setting.valueOffset)));
            ExpectOnlyFieldChanged(setting, image);
            break;
        }
        case SettingEditor::Number: {
            SetField(setting, Byte(static_cast<uint8_t>(setting.max)));
            EXPECT_EQ(Send(kShow).shown, std::to_string(setting.max));
            const Bytes image = Image();
            EXPECT_EQ(Send(kSpace).shown, std::to_string(setting.min)) << "max + Space wraps to min";
            EXPECT_EQ(FieldCopy(setting), Byte(static_cast<uint8_t>(setting.min)));
            ExpectOnlyFieldChanged(setting, image);
            break;
        }
        case SettingEditor::HexNumber: {
            SetField(setting, Byte(0x10));
            EXPECT_EQ(Send(kShow).shown, "10");
            const Bytes image = Image();
            Send(kShow, CellEditMode::Typed, "2a");
            EXPECT_EQ(FieldCopy(setting), Byte(0x2A));
            ExpectOnlyFieldChanged(setting, image);
            break;
        }
        case SettingEditor::TextFF:
        case SettingEditor::DigitsShort: {
            SetField(setting, FieldBytes("42", static_cast<size_t>(setting.size)));
            EXPECT_EQ(Send(kShow).shown, "42");
            const Bytes image = Image();
            Send(kShow, CellEditMode::Typed, "7x9");
            const bool digits = setting.editor == SettingEditor::DigitsShort;
            EXPECT_EQ(FieldCopy(setting), FieldBytes(digits ? "79" : "7x9", static_cast<size_t>(setting.size)));
            ExpectOnlyFieldChanged(setting, image);
            break;
        }
        }
    }
}

TEST_F(SettingsCellsTest, ShowingChangesNothingAndPostsNothing)
{
    // Values no list holds and numbers outside their ranges are shown as they are.
    std::ranges::fill(host.current.Bytes().subspan(0xD2FF, 0xD363 - 0xD2FF), uint8_t{0xEE});
    host.current.Bytes()[0xD383] = 0x7F;
    host.current.Bytes()[0xD384] = 0x7F;
    const Bytes image = Image();
    testing_support::RecordingPainter painter;
    for (const SettingsCell& setting : SettingsCellTable()) {
        SCOPED_TRACE(CellLabelName(setting.label));
        Place(setting.label);
        capsule.Canvas = &painter;
        Send(kShow);
        capsule.Canvas = nullptr;
    }
    Tick();
    EXPECT_TRUE(Image() == image);
    EXPECT_THAT(events, testing::IsEmpty());
    EXPECT_THAT(host.popups.choosers, testing::IsEmpty());
}

// One way a settings cell is locked: bit 3 of its row's flag or of the settings tables'
// shared option byte.
struct LockCase {
    const char* name;
    int32_t label;
    int32_t command;
    int32_t editMode;
    const char* typed;
    bool tableLock; // else the row's flag
};

TEST_F(SettingsCellsTest, ALockedRowOrTableRefusesEveryEdit)
{
    const std::vector<LockCase> cases = {
        {"row: Space on a number", CL_SetM_SideToneLv, kSpace, 0, "", false},
        {"row: Enter on a list opens no chooser", CL_SetM_AleDecayTime, kEnter, 0, "", false},
        {"row: typed text", CL_SetM_CustomerName, kShow, kTyped, "Someone", false},
        {"row: the UTC offset's row 1", CL_SetM_Time_UtcOffset, kSpace, 0, "", false},
        {"table: typed hex", CL_SetM_ZEV_Address, kShow, kTyped, "33", true},
        {"table: the comment without a row byte", CL_SetM_ModelComment, kShow, kTyped, "Locked", true},
        {"table: a key", CL_SetM_PinCode, '5', 0, "", true},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsCell& setting = Place(c.label);
        host.model.SetOwnTableFlag(setting.category, c.tableLock ? kRightsLocked : 0);
        host.model.SetOwnRowFlag(setting.category, setting.row, c.tableLock ? 0 : kRightsLocked);
        const Bytes image = Image();
        EXPECT_THAT(FontColorsOfPaint(kShow), testing::Contains(kLockedCellColor));
        events.clear();
        const editor_tests::Answer answer = Send(c.command, static_cast<CellEditMode>(c.editMode), c.typed);
        Tick();
        EXPECT_EQ(answer.request, CellAnswer::Popup) << "the key is swallowed";
        EXPECT_TRUE(Image() == image);
        EXPECT_THAT(host.popups.choosers, testing::IsEmpty());
        EXPECT_THAT(events, testing::Contains(testing::Field(&cell_frame_tests::SeenEvent::id, EV_StatusMessage)));
        host.model.SetOwnTableFlag(setting.category, 0);
        host.model.SetOwnRowFlag(setting.category, setting.row, 0);
    }
}

TEST_F(SettingsCellsTest, ARowLockHoldsOnlyItsOwnRow)
{
    const SettingsCell& ring = Setting(CL_SetM_RingtoneLv);
    host.model.SetOwnRowFlag(ring.category, ring.row, kRightsLocked);
    Place(CL_SetM_SideToneLv);
    FieldOf(Setting(CL_SetM_SideToneLv))[0] = 7;
    EXPECT_EQ(Send(kSpace).shown, "8");
    Place(CL_SetM_RingtoneLv);
    FieldOf(ring)[0] = 7;
    EXPECT_EQ(Send(kSpace).shown, "7");
}

TEST_F(SettingsCellsTest, EnterOnAListOpensItsChooserOnTheShownValue)
{
    const SettingsCell& utc = Place(CL_SetM_Time_UtcOffset);
    SetField(utc, Word(-3));
    EXPECT_EQ(Send(kEnter).request, CellAnswer::Popup);
    ASSERT_EQ(host.popups.choosers.size(), 1u);
    EXPECT_EQ(host.popups.choosers[0].listKey, utc.listKey);
    EXPECT_EQ(host.popups.choosers[0].listId, Flex0);
    EXPECT_EQ(host.popups.choosers[0].current, 21);
}

// The table against the image's layout: the byte settings fill 0xD2FF..0xD362 and the texts
// 0x0702..0x078F, each byte once; every label but the clock's has a row, and each row but
// one lies on a row byte of its category.
TEST(SettingsCellTable, CoversTheSettingsBlocksExactlyOnce)
{
    std::map<int, int32_t> owner;
    for (const SettingsCell& setting : SettingsCellTable()) {
        for (int address = setting.address; address < setting.address + setting.size; ++address)
            EXPECT_TRUE(owner.emplace(address, setting.label).second)
                << CellLabelName(setting.label) << " overlaps at " << address;
    }
    std::set<int> expected;
    for (int address = 0xD2FF; address <= 0xD362; ++address)
        expected.insert(address);
    for (int address = 0x0702; address <= 0x078F; ++address)
        expected.insert(address);
    expected.insert({0xD383, 0xD384});
    std::set<int> covered;
    for (const auto& [address, label] : owner)
        covered.insert(address);
    EXPECT_EQ(covered, expected);
}

TEST(SettingsCellTable, HoldsEverySettingsLabelButTheClockInOrder)
{
    std::vector<int32_t> labels;
    for (const SettingsCell& setting : SettingsCellTable())
        labels.push_back(setting.label);
    // The settings labels are those named so, wherever in the vocabulary they stand.
    std::vector<int32_t> expected;
    for (int32_t label = 0; label < kLabelCount; ++label) {
        if (CellLabelName(label).starts_with("CL_SetM_") && label != CL_SetM_Time_Rtc)
            expected.push_back(label);
    }
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(FindSettingsCell(CL_SetM_Time_Rtc), nullptr);
    for (const int32_t label : expected)
        EXPECT_EQ(CellLabelGroupOf(label), CellLabelGroup::Settings) << CellLabelName(label);
}

TEST(SettingsCellTable, EachRowLiesOnItsCategorysRowFlag)
{
    std::set<std::pair<int32_t, int32_t>> places;
    for (const SettingsCell& setting : SettingsCellTable()) {
        SCOPED_TRACE(CellLabelName(setting.label));
        EXPECT_TRUE(places.insert({setting.category, setting.row}).second) << "two settings share a row";
        EXPECT_TRUE(std::string_view(CellLabelName(setting.label)).starts_with("CL_SetM_"));
        const bool hasRowByte = RowFlagAddress(setting.category, setting.row).has_value();
        // The comments are four, their row bytes three: the last comment has only the table's lock.
        EXPECT_EQ(hasRowByte, setting.label != CL_SetM_ModelComment);
    }
}

TEST_F(SettingsCellsTest, EveryLabelHasACaseButTheClock)
{
    for (const SettingsCell& setting : SettingsCellTable())
        EXPECT_NE(host.cases.Find(setting.label), nullptr) << CellLabelName(setting.label);
    SetCell(CT_Set_Time, CL_SetM_Time_Rtc, 0);
    EXPECT_EQ(Send(kShow).shown, std::to_string(CL_SetM_Time_Rtc) + " *Yet*");
}
