#pragma once
#include "platform/TextMeasurer.h"

#include <string_view>

namespace testing_support {

// Text measured with fixed figures, whatever the font: 7 pixels a character, 13 a
// line. It counts its calls, so tests can see what a build measures.
class FixedTextMeasurer final : public platform::TextMeasurer {
public:
    static constexpr int kCharWidth = 7;
    static constexpr int kLineHeight = 13;

    int TextWidth(const FontSpec&, std::string_view text) override
    {
        ++widthCalls;
        int characters = 0;
        for (const char c : text)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80; // UTF-8 lead bytes only
        return kCharWidth * characters;
    }
    int TextHeight(const FontSpec&, std::string_view) override
    {
        ++heightCalls;
        return kLineHeight;
    }

    int widthCalls = 0;
    int heightCalls = 0;
};

} // namespace testing_support
