#pragma once
#include "platform/Painter.h"

#include "foundation/ColorNames.h"

#include <cstdint>
#include <vector>

namespace testing_support {

// A canvas that draws nothing and keeps what was set on it.
class RecordingPainter final : public platform::Painter {
public:
    uint32_t FontColor() const override { return fontColor; }
    void SetFontColor(uint32_t color) override
    {
        fontColor = color;
        fontColors.push_back(color);
    }

    uint32_t fontColor = clWindowText;
    std::vector<uint32_t> fontColors; // every colour set, in order
};

} // namespace testing_support
