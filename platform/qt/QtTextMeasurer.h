#pragma once
#include "platform/TextMeasurer.h"

namespace platform {

// Measures with the font metrics of the Qt font that the description maps to.
class QtTextMeasurer final : public TextMeasurer {
public:
    int TextWidth(const FontSpec& font, std::string_view text) override;
    int TextHeight(const FontSpec& font, std::string_view text) override;
};

} // namespace platform
