#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

struct FontSpec;
namespace platform {
class TextMeasurer;
}

// The widest text a cell can show, found in the font it is drawn in: what its column
// must hold so that no value is ever cut. The cell groups answer for their own labels
// from the same tables their cases run on, so a new list item or a longer field is seen
// at once.
class WidestTextFinder {
public:
    WidestTextFinder(platform::TextMeasurer& measurer, const FontSpec& font) : measurer_(measurer), font_(font) {}

    // The widest of the texts.
    std::string Widest(std::initializer_list<std::string_view> texts) const;
    // The widest item of selection list `listKey` with list id `listId`.
    std::string OfList(std::string_view listKey, int32_t listId) const;
    // A text field filled to `length` with the widest character it takes.
    std::string OfField(int length, bool (*takes)(int)) const;
    // A number of `count` digits, each the widest digit.
    std::string OfDigits(int count) const;
    // The widest of the numbers min..max as `format` writes them.
    std::string OfRange(int32_t min, int32_t max, std::string (*format)(int32_t)) const;

    int Width(std::string_view text) const;

private:
    platform::TextMeasurer& measurer_;
    const FontSpec& font_;
};

// The widest text a cell of `label` can show; none for a label whose texts are not
// bounded here (the cells that show their own markup text, commands, frequencies).
std::optional<std::string> WidestCellText(int32_t label, const WidestTextFinder& finder);
