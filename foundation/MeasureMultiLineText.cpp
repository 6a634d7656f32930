#include "foundation/MeasureMultiLineText.h"

#include "platform/TextMeasurer.h"

#include <algorithm>

void MeasureMultiLineText(platform::TextMeasurer& measurer, const FontSpec& font, std::string_view text, int& width,
                          int& height)
{
    width = 0;
    height = 0;
    // n line ends make n + 1 lines, so an empty text is one empty line.
    for (size_t start = 0, end = 0; end != std::string_view::npos; start = end + 1) {
        end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        width = std::max(width, measurer.TextWidth(font, line));
        height += measurer.TextHeight(font, line);
    }
}
