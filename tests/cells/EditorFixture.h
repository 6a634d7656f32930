#pragma once
// Shared fixture of the value-editor tests: a settings cell whose case runs one editor on
// a field of the fake host's blank image, driven through the cell procedure as a sheet
// drives it, and what the editor answered.
#include "tests/cells/CellFrameFixture.h"
#include "tests/cells/InstalledTextTable.h"

#include "cells/CellEditor.h"
#include "cells/CellCaseTable.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace editor_tests {

using Bytes = std::vector<uint8_t>;

// An editor on a value copied out of the image, and one on a field of the image.
using ValueEditor = std::function<int(cmcCellCapsule&, int32_t& value, int& editorRequest)>;
using FieldEditor = std::function<int(cmcCellCapsule&, std::span<uint8_t> field, int& editorRequest)>;

// What one event answered.
struct Answer {
    int request; // the procedure's answer: the editor request
    int changed; // the editor's answer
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
    Answer Send(int32_t command, int32_t editMode = kEditModeNone, std::string typed = "")
    {
        capsule.Command = command;
        capsule.EditMode = editMode;
        capsule.TypedText = std::move(typed);
        capsule.SelStart = capsule.SelLength = -1;
        cell.FirstFlags = 0;
        changed_ = -1;
        const int request = Run();
        return {request, changed_, capsule.DisplayText, capsule.SelStart, capsule.SelLength, cell.HorzPlacement()};
    }

    // A chooser's answer: the chosen cell of list `listId` with value `index`.
    Answer Choose(int32_t listId, int32_t index)
    {
        chosenCell_.Label = listId;
        chosenCell_.Index = index;
        chosen_.Cell = &chosenCell_;
        capsule.OwnerCapsule = &chosen_;
        Answer answer = Send(kCommandShow, kEditModeAnswer);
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

    // The frame's texts and the words of the decimal editor.
    InstalledTextTable editorTexts{{"#GI_Sys_AppTitle", "R5520 Test", "#GI_Botttom_EditRestrected",
                                    "Not editable here", "#GI_AppInd_TimerOff", "OFF", "AUTO", "#End_Of_Ovl"}};

private:
    int changed_ = -1;
    cmcCellObj chosenCell_;
    cmcCellCapsule chosen_;
};

} // namespace editor_tests
