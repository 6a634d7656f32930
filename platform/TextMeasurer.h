#pragma once
#include <string_view>

struct FontSpec;

namespace platform {

// Measures text as the screen would draw it in a font. The program measures with
// the GUI library's font metrics; tests use fixed figures.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width in pixels of one line of UTF-8 text.
    virtual int TextWidth(const FontSpec& font, std::string_view text) = 0;
    // Height in pixels of one line of UTF-8 text.
    virtual int TextHeight(const FontSpec& font, std::string_view text) = 0;
};

} // namespace platform
