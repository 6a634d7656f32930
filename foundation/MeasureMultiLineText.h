#pragma once
#include <string_view>

struct FontSpec;
namespace platform { class TextMeasurer; }

// The extent of a text of lines separated by "\n": the widest line's width and the
// sum of the lines' heights.
void MeasureMultiLineText(platform::TextMeasurer& measurer, const FontSpec& font, std::string_view text, int& width,
                          int& height);
