#pragma once
#include <array>
#include <cstdint>

// The progress window's content, independent of any display: a bar of 32 segments that
// fill from the left as a clone read, write or port search advances.
namespace clone_progress {

inline constexpr int kSegments = 32;
inline constexpr int kWidth = 256; // of the drawing: 32 segments of 8 pixels
inline constexpr int kHeight = 16;

// The window captions.
inline constexpr const char* kCloningCaption = "Cloning";
inline constexpr const char* kSearchingCaption = " Searching";

// The filled segments for `done` of `total`: 33 * done div total, at most 32, so the
// bar is full a little before the end (from 32/33 of the way on). 0 without a total.
int FilledSegments(int64_t done, int64_t total);

struct Segment {
    int left;   // pixels from the drawing's left edge
    int width;  // the painted part; the column after it stays in the window colour
    bool filled; // highlight colour, else window colour
};

// The segments across a drawing `width` pixels wide: each width / 32 pixels apart and one
// pixel narrower than that, the first `filled` of them filled.
std::array<Segment, kSegments> Layout(int filled, int width = kWidth);

} // namespace clone_progress
