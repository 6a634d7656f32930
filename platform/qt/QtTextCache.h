#pragma once
#include "foundation/FontSpec.h"

#include <QFont>
#include <QFontMetrics>
#include <QStaticText>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPaintDevice;

namespace platform {

// What a painter measured and laid out of each line of text in each font, kept from one
// paint of a widget to the next: a repaint of the same cells (a resize, an expose, a
// moved cursor) measures and shapes no text again. A line is found by its font and its
// text, so a changed text or font never meets a stale entry; where a cell draws it is
// worked out at each paint from its size. One cache serves one device.
class QtTextCache {
public:
    struct Line {
        int width = 0;
        QStaticText layout;
    };

    // One font with the lines measured in it.
    class Font {
    public:
        const QFont& QtFont() const { return font_; }
        int Ascent() const { return ascent_; }
        int Height() const { return height_; }

    private:
        friend class QtTextCache;
        struct Hash {
            using is_transparent = void;
            std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
        };

        FontSpec spec_;
        QFont font_;
        std::optional<QFontMetrics> metrics_;
        int ascent_ = 0;
        int height_ = 0;
        std::unordered_map<std::string, Line, Hash, std::equal_to<>> lines_;
    };

    // Past this many lines the cache starts again, so a scroll through a long list keeps
    // what it holds near what the screen shows.
    static constexpr std::size_t kMaxLines = 8192;

    // The font a description maps to on `device`. A device of another resolution than
    // the one the cache measured for empties it first.
    Font& FontOf(const FontSpec& spec, const QPaintDevice* device);
    // One line of UTF-8 text in `font`, measured and laid out on first use.
    const Line& LineOf(Font& font, std::string_view text);

    // Lines laid out since the cache was made, kept or dropped since.
    std::size_t LaidOut() const { return laidOut_; }

private:
    void Clear();

    std::vector<std::unique_ptr<Font>> fonts_; // a sheet uses a handful
    std::size_t lines_ = 0;
    std::size_t laidOut_ = 0;
    int dpi_ = 0;
};

} // namespace platform
