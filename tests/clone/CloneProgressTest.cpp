#include "clone/CloneProgress.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace clone_progress;

struct FillCase {
    int64_t done;
    int64_t total;
    int filled;
};

const FillCase kFillCases[] = {
    {0, 0, 0},           // no total: an empty bar, no division
    {5, 0, 0},
    {0, 65520, 0},
    {1985, 65520, 0},    // 33 * 1985 = 65505: not yet one segment
    {1986, 65520, 1},
    {32760, 65520, 16},  // half way: 16.5 segments, rounded down
    {63534, 65520, 31},
    {63535, 65520, 32},  // full from 32/33 of the way on
    {65520, 65520, 32},  // 33 by the formula: never beyond the bar
    {70000, 65520, 32},
    {1, 3, 11},          // the port search: 33 * (index + 1) div found count
    {2, 3, 22},
    {3, 3, 32},
    {-4, 10, 0},
};

TEST(CloneProgressTest, FilledSegmentsUseIntegerDivisionAndStopAt32)
{
    for (const FillCase& c : kFillCases)
        EXPECT_EQ(FilledSegments(c.done, c.total), c.filled) << c.done << "/" << c.total;
}

TEST(CloneProgressTest, SegmentsAre7PixelsWideWithAOnePixelGap)
{
    const auto segments = Layout(3);
    for (int i = 0; i < kSegments; ++i) {
        EXPECT_EQ(segments[i].left, i * 8) << i;
        EXPECT_EQ(segments[i].width, 7) << i;
        EXPECT_EQ(segments[i].filled, i < 3) << i;
    }
    EXPECT_EQ(segments.back().left + segments.back().width, kWidth - 1); // the last column is a gap too
}

TEST(CloneProgressTest, AWiderDrawingWidensTheSegments)
{
    const auto segments = Layout(kSegments, 320);
    EXPECT_EQ(segments[1].left, 10);
    EXPECT_EQ(segments[1].width, 9);
    EXPECT_TRUE(segments.back().filled);
    EXPECT_FALSE(Layout(0, 320).front().filled);
}

} // namespace
