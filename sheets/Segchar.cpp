/*
 * Parses the segment-glyph table into Segment objects and one bounding box. The Segchar
 * constructor reads the value lines of kKey from 0 up, stops at the first line beginning with '#',
 * skips empty and "//" lines, and hands each other line to a Segment. Segment splits its line with
 * GlyphLineReader into the count field and one field per triangle. The reader consumes each field
 * from its front and calls Fatal on the first mismatch. Once a glyph is built, each of its points
 * widens the box.
 */
#include "sheets/Segchar.h"

#include "foundation/Fatal.h"
#include "foundation/cmcGTex.h"

#include <charconv>
#include <algorithm>
#include <string>

namespace {

// Reads one glyph line from left to right; every way the text can fail to match ends
// the program with the key, the line and what was expected, never a read past the line.
class GlyphLineReader {
public:
    GlyphLineReader(std::string_view line, int lineNumber) : line_(line), rest_(line), lineNumber_(lineNumber) {}

    // The text up to the next '|' (or the end), taken off the line.
    std::string_view NextField()
    {
        // Fields split at '|': for "2|(0,0)(1,0)(0,1)|(1,1)(2,1)(1,2)" the calls return "2", then
        // the first triangle, then the second; only the last call finds no bar, which turns
        // HasField false.
        const size_t bar = rest_.find('|');
        const std::string_view field = rest_.substr(0, bar);
        rest_ = bar == std::string_view::npos ? std::string_view() : rest_.substr(bar + 1);
        fieldsLeft_ = bar != std::string_view::npos;
        return field;
    }
    bool HasField() const { return fieldsLeft_; }

    // from_chars takes an optional '-' and digits, with no leading blank or '+'; no digit at all,
    // or a value outside int32_t, fails, and whatever follows the digits stays in `text` for the
    // next Expect.
    int32_t Number(std::string_view& text, const char* what) const
    {
        int32_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end == text.data())
            Fail(std::string("expected ") + what);
        text.remove_prefix(static_cast<size_t>(end - text.data()));
        return value;
    }

    void Expect(std::string_view& text, char wanted) const
    {
        if (text.empty() || text.front() != wanted)
            Fail(std::string("expected '") + wanted + "'");
        text.remove_prefix(1);
    }

    // Blanks are allowed only before the '(': "(3,-4)" reads as x 3 and y -4, while "( 3,-4)"
    // fails at the x coordinate.
    dataTriangle::Point Point(std::string_view& text) const
    {
        SkipBlanks(text);
        Expect(text, '(');
        dataTriangle::Point point;
        point.x = Number(text, "an x coordinate");
        Expect(text, ',');
        point.y = Number(text, "a y coordinate");
        Expect(text, ')');
        return point;
    }

    static void SkipBlanks(std::string_view& text)
    {
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
    }

    [[noreturn]] void Fail(const std::string& why) const
    {
        Fatal("Text key '" + std::string(Segchar::kKey) + "', line " + std::to_string(lineNumber_) + " \"" +
              std::string(line_) + "\": " + why + ".");
    }

private:
    std::string_view line_;
    std::string_view rest_;
    int lineNumber_;
    bool fieldsLeft_ = true;
};

bool EndsTable(const std::string& line) { return line.starts_with('#'); }
bool IsSkipped(const std::string& line) { return line.empty() || line == "//"; }

} // namespace

Segment::Segment(int glyphNumber, std::string_view line, int lineNumber) : number_(glyphNumber)
{
    GlyphLineReader reader(line, lineNumber);
    std::string_view countField = reader.NextField();
    const int32_t count = reader.Number(countField, "the triangle count");
    // The count field must be a bare number: "3x" or "3 " fails here.
    if (!countField.empty())
        reader.Fail("the count field holds more than a number");
    // A negative count only clears the flag: "-2" gives flag 0 and two triangle fields, and "0"
    // gives flag 1 and none.
    flag_ = count >= 0 ? 1 : 0;
    const int32_t triangles = count < 0 ? -count : count;
    for (int32_t t = 0; t < triangles; ++t) {
        if (!reader.HasField())
            reader.Fail("the count is " + std::to_string(triangles) + " but only " + std::to_string(t) +
                        " triangles follow");
        std::string_view field = reader.NextField();
        dataTriangle& triangle = triangles_.emplace_back();
        triangle.number = t;
        for (dataTriangle::Point& point : triangle.points)
            point = reader.Point(field);
        // Blanks after the third point are allowed; anything else fails.
        GlyphLineReader::SkipBlanks(field);
        if (!field.empty())
            reader.Fail("a triangle holds more than three points");
    }
    if (reader.HasField())
        reader.Fail("more triangles follow than the count of " + std::to_string(triangles));
}

Segchar::Segchar() : Segchar(GTexService::Current()) {}

Segchar::Segchar(cmcGTex& table)
{
    for (int n = 0;; ++n) {
        const std::string line = table.GetLine(kKey, n);
        if (EndsTable(line))
            break;
        if (IsSkipped(line))
            continue;
        // The glyph's number is glyphs_.size() before it is added, while `n` is the raw value
        // number, skipped lines included, which serves only the fault text.
        const Segment& glyph = glyphs_.emplace_back(static_cast<int>(glyphs_.size()), line, n);
        for (const dataTriangle& triangle : glyph.Triangles())
            for (const dataTriangle::Point& point : triangle.points)
                Widen(point);
    }
}

void Segchar::Widen(const dataTriangle::Point& point)
{
    box_.minX = std::min(box_.minX, point.x);
    box_.maxX = std::max(box_.maxX, point.x);
    box_.minY = std::min(box_.minY, point.y);
    box_.maxY = std::max(box_.maxY, point.y);
}
