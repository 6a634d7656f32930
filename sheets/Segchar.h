#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class cmcGTex;

// One triangle of a segment-display glyph, in the glyph's own coordinates.
struct dataTriangle {
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
        bool operator==(const Point&) const = default;
    };
    std::array<Point, 3> points{};
    int number = 0; // its place within the glyph
};

// One glyph: the triangles that fill its lit segments. Built from one value line of the
// glyph table, "<count>|(x,y)(x,y)(x,y)|...": the count's sign is the glyph's flag,
// its absolute value the number of triangle fields that follow.
class Segment {
public:
    // `lineNumber` is the line's value number in the table, for the fault's text.
    Segment(int glyphNumber, std::string_view line, int lineNumber);

    const std::vector<dataTriangle>& Triangles() const { return triangles_; }
    int Count() const { return static_cast<int>(triangles_.size()); }
    int Number() const { return number_; }
    // 1 when the count was zero or positive, 0 when it was negative.
    int Flag() const { return flag_; }

private:
    std::vector<dataTriangle> triangles_;
    int number_;
    int flag_ = 1;
};

// The segment-display glyph shapes of the main table's "GI_PCG_Seg_Data", and the box
// around every point of them. Glyph g is the g-th line that counts: "//" and empty lines
// are skipped, and any line that begins with "#" ends the table. A line that does not
// parse is a fault of the program's data: it ends the program naming the key and line.
class Segchar {
public:
    static constexpr std::string_view kKey = "GI_PCG_Seg_Data";

    // The bounding box before any point widened it.
    struct Box {
        int32_t minX = 999999999;
        int32_t maxX = -999999999;
        int32_t minY = 999999999;
        int32_t maxY = -999999999;
        bool operator==(const Box&) const = default;
    };

    // Reads the installed main table.
    Segchar();
    explicit Segchar(cmcGTex& table);

    const std::vector<Segment>& Glyphs() const { return glyphs_; }
    int Count() const { return static_cast<int>(glyphs_.size()); }
    const Box& Bounds() const { return box_; }

private:
    void Widen(const dataTriangle::Point& point);

    std::vector<Segment> glyphs_;
    Box box_;
};
