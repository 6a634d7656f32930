/*
 * Checks that Segchar reads glyphs from the main table's GI_PCG_Seg_Data key: each counted line is
 * a triangle count, whose sign sets the flag, then that many three-point triangles. Each case
 * builds a GlyphTable and constructs a Segchar from it. The test then compares the glyph count,
 * each glyph's number, triangles, flag and points, and the overall bounding box. Malformed lines
 * and a missing key must end the program through FatalCatcher, with a message naming the key, the
 * line and the reason.
 */
#include "sheets/Segchar.h"

#include "foundation/cmcGTex.h"
#include "tests/support/FatalCatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Point = dataTriangle::Point;

// A main table whose glyph key holds `values`, then the key that follows it.
struct GlyphTable {
    // A valid glyph at (9,9) sits under the following key, so a parse that ran past its own key
    // would show up as an extra glyph and a wider box.
    explicit GlyphTable(std::vector<std::string> values)
    {
        std::vector<std::string> lines{"#GI_PCG_Seg_Data"};
        lines.insert(lines.end(), values.begin(), values.end());
        lines.insert(lines.end(), {"#GI_Next_Key", "1|(9,9)(9,9)(9,9)", "#End_Of_Ovl"});
        table.SetTable(std::move(lines));
    }
    cmcGTex table;
};

const std::string kSquare = "2|(0,0)(4,0)(0,4)|(4,0)(4,4)(0,4)";
// The box Bounds reports when no glyph is read, as the empty-table case expects.
const Segchar::Box kStartBox{};

TEST(Segchar, GlyphTableCases)
{
    struct Case {
        const char* name;
        std::vector<std::string> values;
        std::vector<int> triangles; // per glyph
        std::vector<int> flags;
        // Read as min x, max x, min y, max y: points (1,2)(3,4)(5,6) give {1, 5, 2, 6}, and
        // (0,0)(1,0)(0,-8) give {0, 1, -8, 0}.
        Segchar::Box box;
    };
    const Case cases[] = {
        {"two triangles make a square", {kSquare, "#"}, {2}, {1}, {0, 4, 0, 4}},
        {"a negative count clears the flag", {"-2|(0,0)(4,0)(0,4)|(4,0)(4,4)(0,4)", "#"}, {2}, {0}, {0, 4, 0, 4}},
        {"an empty table", {"#"}, {}, {}, kStartBox},
        {"comment and empty lines are not glyphs",
         {"//", "", "1|(1,2)(3,4)(5,6)", "//", "0", "#"}, {1, 0}, {1, 1}, {1, 5, 2, 6}},
        {"a key line right after the values ends the table", {"1|(0,0)(1,0)(0,-8)"}, {1}, {1}, {0, 1, -8, 0}},
        {"blanks between points", {"1|(0,0) (2,0) (0,2) ", "#"}, {1}, {1}, {0, 2, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlyphTable data(c.values);
        const Segchar glyphs(data.table);
        // Asserted, not expected, because the loop below indexes the case's per-glyph vectors by
        // glyph number.
        ASSERT_EQ(glyphs.Count(), static_cast<int>(c.triangles.size()));
        for (int g = 0; g < glyphs.Count(); ++g) {
            const Segment& glyph = glyphs.Glyphs()[static_cast<size_t>(g)];
            EXPECT_EQ(glyph.Number(), g);
            EXPECT_EQ(glyph.Count(), c.triangles[static_cast<size_t>(g)]);
            EXPECT_EQ(glyph.Flag(), c.flags[static_cast<size_t>(g)]);
            for (int t = 0; t < glyph.Count(); ++t)
                EXPECT_EQ(glyph.Triangles()[static_cast<size_t>(t)].number, t);
        }
        EXPECT_EQ(glyphs.Bounds(), c.box);
    }
}

// Glyph g is the g-th line that counts, whatever comment lines stand before it.
TEST(Segchar, GlyphsKeepTheirOrderAndPoints)
{
    GlyphTable data({"//", "1|(1,2)(3,4)(5,6)", "", "-1|(7,8)(9,10)(11,12)", "#"});
    const Segchar glyphs(data.table);
    ASSERT_EQ(glyphs.Count(), 2);
    EXPECT_EQ(glyphs.Glyphs()[0].Triangles()[0].points, (std::array{Point{1, 2}, Point{3, 4}, Point{5, 6}}));
    EXPECT_EQ(glyphs.Glyphs()[1].Triangles()[0].points, (std::array{Point{7, 8}, Point{9, 10}, Point{11, 12}}));
    EXPECT_EQ(glyphs.Glyphs()[1].Flag(), 0);
}

// Malformed data never reads past its line: it ends the program naming the key and line.
TEST(Segchar, MalformedLinesAreFatal)
{
    struct Case {
        std::string line;
        const char* fragment;
    };
    const Case cases[] = {
        {"3|(0,0)(4,0)(0,4)|(4,0)(4,4)(0,4)", "only 2 triangles follow"},
        {"1|(0,0)(4,0)(0,4)|(4,0)(4,4)(0,4)", "more triangles follow"},
        {"1|0,0)(4,0)(0,4)", "expected '('"},
        {"1|(0,0)(4,0)(0,4", "expected ')'"},
        {"1|(0,0)(4,0)", "expected '('"},
        {"1|(0 0)(4,0)(0,4)", "expected ','"},
        {"1|(x,0)(4,0)(0,4)", "an x coordinate"},
        {"1|(0,0)(4,0)(0,4)(1,1)", "more than three points"},
        {"two|(0,0)(4,0)(0,4)", "the triangle count"},
        {"1x|(0,0)(4,0)(0,4)", "more than a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        GlyphTable data({"//", c.line, "#"});
        EXPECT_FATAL(Segchar glyphs(data.table), "GI_PCG_Seg_Data', line 1 \"" + c.line + "\"");
        EXPECT_FATAL(Segchar glyphs(data.table), c.fragment);
    }
}

TEST(Segchar, AMissingKeyIsFatal)
{
    cmcGTex table;
    // A table with only another key, so the glyph key cannot be found at all.
    table.SetTable({"#Other", "#End_Of_Ovl"});
    EXPECT_FATAL(Segchar glyphs(table), "GI_PCG_Seg_Data");
}

} // namespace
