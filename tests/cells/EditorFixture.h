#pragma once
// Shared fixture of the value-editor tests: a settings cell whose case runs one editor on
// a field of the fake host's blank image, driven through the cell procedure as a sheet
// drives it, what the editor answered, and the tables of cases that drive it.
#include "tests/cells/CellFrameFixture.h"
#include "tests/cells/InstalledTextTable.h"

#include "cells/CellEditor.h"
#include "cells/CellCaseTable.h"

#include <clocale>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace editor_tests {

using Bytes = std::vector<uint8_t>;

// Short names for the event columns of the case tables.
inline constexpr int32_t kShow = kCommandShow;
inline constexpr int32_t kEnter = kCommandEnter;
inline constexpr int32_t kSpace = kCommandSpace;
inline constexpr int32_t kBack = kCommandBackspace;
inline constexpr auto kTyped = static_cast<int32_t>(CellEditMode::Typed);

// One event on an edited value or text field: the value before and after it, what the
// cell shows, the editor request and the editor's answer.
template <typename Value>
struct EditorCase {
    const char* name;
    Value before;
    int32_t command;
    int32_t editMode;
    std::string typed;
    Value after;
    std::string shown;
    int request;
    int changed;
};
using ValueCase = EditorCase<int32_t>;
using TextCase = EditorCase<Bytes>;

// An editor on a value copied out of the image, and one on a field of the image.
using ValueEditor = std::function<bool(cmcCellCapsule&, int32_t& value, CellAnswer& editorRequest)>;
using FieldEditor = std::function<bool(cmcCellCapsule&, std::span<uint8_t> field, CellAnswer& editorRequest)>;

// What one event answered.
struct Answer {
    CellAnswer request; // the procedure's answer: the editor request
    int changed; // the editor's answer: 1 or 0, -1 when no editor ran
    std::string shown;
    int32_t selStart;
    int32_t selLength;
    int alignment; // the cell's horizontal placement afterwards
};

// `text` followed by `fill` up to `size` bytes.
inline Bytes FieldBytes(std::string_view text, size_t size, uint8_t fill = 0xFF)
{
    Bytes bytes(text.begin(), text.end());
    bytes.resize(size, fill);
    return bytes;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The process locale set to one with a decimal comma (as Qt may set it) while alive.
class DecimalCommaLocale {
public:
    DecimalCommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)), set_(std::setlocale(LC_ALL, "de_DE.UTF-8"))
    {
    }
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // False when the system has no such locale.
    bool IsSet() const { return set_; }

private:
    std::string previous_;
    bool set_;
};

class EditorFixture : public cell_frame_tests::CellFrameFixture {
protected:
    // Where the edited value (4 bytes, low byte first) and the edited text field lie.
    static constexpr int kValueAddress = 0xD308;
    static constexpr int kFieldAddress = 0x0702;

    EditorFixture() { SetCell(CT_Set_Beep, CL_SetM_BeepLv, 0); }

    // The cell edits the value at kValueAddress; the case writes it back only on a change,
    // as the label cases do.
    void BindValue(ValueEditor edit)
    {
        host.cases.Set(CL_SetM_BeepLv, [this, edit](indActiveCell& call) {
            int32_t value = StoredValue();
            changed_ = edit(call.Capsule(), value, call.Result);
            if (changed_)
                StoreValue(value);
        });
    }

    // The cell edits the `size` bytes at kFieldAddress in place.
    void BindField(size_t size, FieldEditor edit)
    {
        host.cases.Set(CL_SetM_BeepLv, [this, size, edit](indActiveCell& call) {
            changed_ = edit(call.Capsule(), Field(size), call.Result);
        });
    }

    // Runs one event through the cell procedure with notify set, as a sheet does.
    Answer Send(int32_t command, CellEditMode editMode = CellEditMode::None, std::string typed = "")
    {
        capsule.Command = command;
        capsule.EditMode = editMode;
        capsule.TypedText = std::move(typed);
        capsule.SelStart = capsule.SelLength = -1;
        cell.FirstFlags = 0;
        changed_ = -1;
        return {Run(), changed_, capsule.DisplayText, capsule.SelStart, capsule.SelLength, cell.HorzPlacement()};
    }

    // Runs each case on the value cell edited by `edit`.
    void RunCases(const ValueEditor& edit, const std::vector<ValueCase>& cases)
    {
        BindValue(edit);
        RunTable(cases, [this](int32_t value) { StoreValue(value); }, [this] { return StoredValue(); });
    }

    // Runs each case on the `size` bytes of the text field edited by `edit`.
    void RunCases(size_t size, const FieldEditor& edit, const std::vector<TextCase>& cases)
    {
        for (const auto& c : cases)
            ASSERT_EQ(c.before.size(), size) << c.name;
        BindField(size, edit);
        RunTable(cases, [this](const Bytes& bytes) { SetField(bytes); }, [this, size] { return FieldCopy(size); });
    }

    // A chooser's answer: the chosen cell of list `listId` with value `index`. A sheet may
    // deliver it with the key that opened the chooser still in the capsule.
    Answer Choose(int32_t listId, int32_t index, int32_t command = kCommandShow)
    {
        chosenCell_.Label = listId;
        chosenCell_.Index = index;
        chosen_.Cell = &chosenCell_;
        capsule.OwnerCapsule = &chosen_;
        Answer answer = Send(command, CellEditMode::Answer);
        capsule.OwnerCapsule = nullptr;
        return answer;
    }

    int32_t StoredValue() const
    {
        const auto bytes = host.current.Bytes().subspan(kValueAddress, 4);
        return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                                    uint32_t{bytes[3]} << 24);
    }
    void StoreValue(int32_t value)
    {
        const auto bytes = host.current.Bytes().subspan(kValueAddress, 4);
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }

    std::span<uint8_t> Field(size_t size) { return host.current.Bytes().subspan(kFieldAddress, size); }
    Bytes FieldCopy(size_t size) { return {Field(size).begin(), Field(size).end()}; }
    void SetField(const Bytes& bytes) { std::ranges::copy(bytes, Field(bytes.size()).begin()); }

    // Where every answer of the editor under test must place its text; when set, the case
    // tables check that and the selection the in-place editor starts from.
    std::optional<int> expectedAlignment;

    // The frame's texts and the words of the decimal editor.
    InstalledTextTable editorTexts{{"#GI_Sys_AppTitle", "R5520 Test", "#GI_Botttom_EditRestrected",
                                    "Not editable here", "#GI_Botttom_CharsReplaced", "Replaced: %s",
                                    "#GI_AppInd_TimerOff", "OFF", "AUTO", "#End_Of_Ovl"}};

private:
    // `store` puts a case's value before the event in place, `stored` reads it back.
    template <typename Value>
    void RunTable(const std::vector<EditorCase<Value>>& cases, const auto& store, const auto& stored)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            store(c.before);
            const Answer answer = Send(c.command, static_cast<CellEditMode>(c.editMode), c.typed);
            EXPECT_EQ(stored(), c.after);
            EXPECT_EQ(answer.shown, c.shown);
            EXPECT_EQ(answer.request, static_cast<CellAnswer>(c.request));
            EXPECT_EQ(answer.changed, c.changed);
            if (expectedAlignment)
                ExpectPlacement(answer, c.command, *expectedAlignment);
        }
    }

    // A key that opened the in-place editor stands in it with the caret after it; every
    // other answer selects the whole text.
    static void ExpectPlacement(const Answer& answer, int32_t command, int expected)
    {
        EXPECT_EQ(answer.alignment, expected);
        const bool keyTyped = answer.request == CellAnswer::InPlace && command != kCommandEnter &&
                              command != kCommandSpace && command != kCommandBackspace;
        EXPECT_EQ(answer.selStart, keyTyped ? 1 : 0);
        EXPECT_EQ(answer.selLength, keyTyped ? 0 : static_cast<int32_t>(answer.shown.size()));
    }

    int changed_ = -1;
    cmcCellObj chosenCell_;
    cmcCellCapsule chosen_;
};

} // namespace editor_tests
