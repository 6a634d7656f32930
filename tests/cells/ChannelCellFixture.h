#pragma once
// The bank, memory-channel and signalling cells over the shipped English texts: a bank
// sheet open on bank 0, a list cache, and helpers to fill channels and compare images.
#include "cells/BankChannelCells.h"
#include "cells/CellEditor.h"
#include "cells/SelectionLists.h"
#include "cells/SignallingCells.h"
#include "cells/cmcFCache.h"
#include "tests/cells/CellFrameFixture.h"
#include "tests/support/FatalCatcher.h"
#include "tests/support/RecordingPainter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace channel_cell_tests {

inline constexpr uint32_t kGrey = 0xC0C0C0;

class ChannelCellFixture : public cell_frame_tests::CellFrameFixture {
protected:
    explicit ChannelCellFixture(BankGrowRoom growRoom = {})
    {
        texts.Open(std::string(R5520_DATA_DIR) + "/KTR5520_ENG.OVL");
        AddBankChannelCases(host.cases, std::move(growRoom));
        AddSignallingCases(host.cases);
        OpenBankSheet();
    }

    // Channels 0..count-1 are in use: a receive frequency and a name.
    void FillChannels(int count)
    {
        for (int index = 0; index < count; ++index)
            FillEntry(kListChannel, index, [](datCh& r) {
                r.RxFreq = cell_frame_tests::kFrequency;
                r.Name.fill(0xFF);
                r.Name[0] = 'C';
            });
    }

    std::vector<uint8_t> ImageBytes() const
    {
        const auto bytes = host.current.Bytes();
        return {bytes.begin(), bytes.end()};
    }

    // Runs the cell with a fresh capsule: the command, a canvas or not, an in-place text.
    void RunCell(int32_t category, int32_t label, int32_t index, int32_t command, bool canvas,
                 const char* typed = nullptr)
    {
        SetCell(category, label, index);
        const uint8_t layout = cell.FirstFlags;
        capsule = {};
        capsule.Cell = &cell;
        capsule.Command = command;
        capsule.Canvas = canvas ? &painter : nullptr;
        capsule.OnChange = [this](cmcCellCapsule&, CellChange mask) { changeMask = mask; };
        if (typed) {
            capsule.EditMode = CellEditMode::Typed;
            capsule.TypedText = typed;
        }
        painter.fontColor = clWindowText;
        changeMask = CellChange::None;
        cell.FirstFlags = layout;
        Run();
    }

    uint32_t PaintedColour() const { return painter.fontColor; }

    testing_support::FatalCatcher fatal;
    testing_support::RecordingPainter painter;
    cmcFCache cache;
    ListCacheService::Scoped installedCache{cache};
    CellChange changeMask = CellChange::None;
};

} // namespace channel_cell_tests
