#include "app/PrintLayout.h"

#include "foundation/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <string>

namespace PrintLayout {
namespace {

// One decimal field, trimmed; numbers never go through the process locale.
double FieldValue(std::string_view line, int n)
{
    std::optional<std::string> field = GetToken(line, ',', n);
    if (!field)
        return 0;
    TrimBlanks(*field);
    double value = 0;
    const char* end = field->data() + field->size();
    const auto [ptr, error] = std::from_chars(field->data(), end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value) || value < 0)
        return 0;
    return value;
}

int MillimetresToPixels(double millimetres, int dpi)
{
    // A margin wider than any paper is as good as the whole page; the clamp keeps
    // the conversion inside int.
    return static_cast<int>(std::lround(std::min(millimetres, 10000.0) * dpi / 25.4));
}

// The near and far edges inside `extent`, keeping at least one pixel between them.
std::pair<int, int> Edges(int nearMargin, int farMargin, int extent)
{
    const int size = std::max(extent, 1);
    const int nearEdge = std::clamp(nearMargin, 0, size - 1);
    const int farEdge = std::clamp(size - farMargin, nearEdge + 1, size);
    return {nearEdge, farEdge};
}

int Sum(const std::vector<int>& sizes, size_t first, size_t count)
{
    return std::accumulate(sizes.begin() + first, sizes.begin() + first + count, 0);
}

size_t FixedCount(const BandInput& input)
{
    return std::min(static_cast<size_t>(std::max(input.fixedCount, 0)), input.sizes.size());
}

// The columns of one band from column `first`: a break may fall only in front of a
// column that does not continue its neighbour; the band ends at the last break before
// the sum overflows, or at the first break when even that overflows.
int ColumnBand(const BandInput& columns, size_t first, int fixedWidth, int width)
{
    const auto breakable = [&](size_t column) {
        return column >= columns.continues.size() || !columns.continues[column];
    };
    int sum = fixedWidth;
    int lastBreak = 0;
    int k = 0;
    for (; first + k < columns.sizes.size(); ++k) {
        if (k > 0 && breakable(first + k)) {
            if (sum > width)
                return lastBreak > 0 ? lastBreak : k;
            lastBreak = k;
        }
        sum += columns.sizes[first + k];
    }
    return sum > width && lastBreak > 0 ? lastBreak : k;
}

int RowBand(const BandInput& rows, size_t first, int fixedHeight, int height)
{
    int sum = fixedHeight;
    int taken = 0;
    while (first + taken < rows.sizes.size()) {
        sum += rows.sizes[first + taken];
        if (taken > 0 && sum > height)
            break;
        ++taken;
    }
    return taken;
}

template <typename BandOf>
std::vector<int> Bands(const BandInput& input, BandOf bandOf)
{
    const size_t fixed = FixedCount(input);
    const int fixedSize = Sum(input.sizes, 0, fixed);
    std::vector<int> bands;
    for (size_t first = fixed; first < input.sizes.size();) {
        const int count = std::max(bandOf(first, fixedSize), 1);
        bands.push_back(count);
        first += count;
    }
    // A sheet of fixed lines only still prints them on one page.
    if (bands.empty())
        bands.push_back(1);
    return bands;
}

// Moves the non-zero sizes by steps until `distance` is used up or nothing changes;
// `shrink` narrows (never below 1), otherwise widens. `stepOf(size, distance left,
// distance at the pass's start, total)` gives a size's step, `total` being the band's
// size at the start of the pass: the
// sizes grow while widening, and a total taken once would make the steps explode.
// No step goes past the distance left, so the band never overshoots the edge.
template <typename StepOf>
void Fit(std::vector<int>& sizes, int distance, bool shrink, StepOf stepOf)
{
    while (distance > 0) {
        const int passDistance = distance;
        const long long total = std::accumulate(sizes.begin(), sizes.end(), 0LL);
        bool changed = false;
        for (int& size : sizes) {
            if (size == 0 || distance <= 0)
                continue;
            const int step = std::clamp(stepOf(size, distance, passDistance, total), 1, distance);
            const int change = shrink ? std::min(step, size - 1) : step;
            size += shrink ? -change : change;
            changed = changed || change > 0;
            distance -= step;
        }
        if (!changed)
            return;
    }
}

} // namespace

PaintRect MarginsFromText(std::string_view line, int dpi, int width, int height)
{
    const auto px = [&](int n) { return MillimetresToPixels(FieldValue(line, n), dpi); };
    const auto [left, right] = Edges(px(0), px(2), width);
    const auto [top, bottom] = Edges(px(1), px(3), height);
    return {left, top, right, bottom};
}

int FramePointsFromText(std::string_view line)
{
    std::string text(line);
    TrimBlanks(text);
    int points = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, points);
    if (error != std::errc() || ptr != end || points < kMinFramePoints || points > kMaxFramePoints)
        return kDefaultFramePoints;
    return points;
}

int PointsToPixels(int points, int dpi) { return std::abs(points * dpi / 72); }

Frame PageFrame(const PaintRect& margins, int lineHeight)
{
    Frame frame;
    frame.lineHeight = lineHeight;
    frame.gap = static_cast<int>(std::lround(lineHeight * 0.1 + 1));
    const int g = frame.gap;

    frame.titleTop = margins.top;
    const int barTop = margins.top + lineHeight + g;
    frame.headerBar = {margins.left, barTop, margins.right, barTop + g};

    frame.makerTop = margins.bottom - lineHeight - 1;
    const int barBottom = margins.bottom - lineHeight - g;
    frame.footerBar = {margins.left, barBottom - g, margins.right, barBottom};

    frame.inner = {margins.left, barTop + 5 * g, margins.right, barBottom - 5 * g};
    return frame;
}

std::vector<AccessIcon> HeaderIcons(uint8_t tableFlags)
{
    std::vector<AccessIcon> icons;
    if (tableFlags & 0x80)
        icons.push_back(AccessIcon::MakerHidden);
    else if (tableFlags & 0x20)
        icons.push_back(AccessIcon::AdminHidden);
    if (tableFlags & 0x08)
        icons.push_back(AccessIcon::MakerLock);
    else if (tableFlags & 0x02)
        icons.push_back(AccessIcon::AdminLock);
    return icons;
}

std::vector<PaintRect> IconBoxes(int titleRight, int lineTop, int lineHeight, int count)
{
    const int height = static_cast<int>(std::lround(lineHeight * 0.8));
    const int width = static_cast<int>(std::lround(lineHeight * 0.8 * 8 / 7));
    const int gap = width / 10;
    const int top = lineTop + (lineHeight - height) / 2;
    std::vector<PaintRect> boxes;
    for (int i = 0, x = titleRight + width; i < count; ++i, x += width + gap)
        boxes.push_back({x, top, x + width, top + height});
    return boxes;
}

std::vector<int> ColumnBands(const BandInput& columns, int width)
{
    return Bands(columns, [&](size_t first, int fixedWidth) {
        return ColumnBand(columns, first, fixedWidth, width);
    });
}

std::vector<int> RowBands(const BandInput& rows, int height)
{
    return Bands(rows, [&](size_t first, int fixedHeight) {
        return RowBand(rows, first, fixedHeight, height);
    });
}

bool FitsInside(const PaintRect& extent, const PaintRect& inner)
{
    return extent.right <= inner.right && extent.bottom <= inner.bottom;
}

int ShrinkHeight(int height, const PaintRect& inner, const PaintRect& extent)
{
    const double width = std::max(extent.Width(), 1);
    const double tall = std::max(extent.Height(), 1);
    const double factor = std::min(inner.Height() / tall, inner.Width() / width);
    return std::max(1, static_cast<int>(std::lround(height * factor)));
}

PaintRect ScaleRect(const PaintRect& rect, int fromDpi, int toDpi)
{
    const auto scale = [&](int v) { return static_cast<int>(static_cast<long long>(v) * toDpi / fromDpi); };
    return {scale(rect.left), scale(rect.top), scale(rect.right), scale(rect.bottom)};
}

void FitColumns(std::vector<int>& widths, int measuredEdge, int recordedEdge, int marginEdge)
{
    const bool shrink = measuredEdge > recordedEdge;
    int distance = std::abs(recordedEdge - measuredEdge);
    // A screen band wider than on paper may keep a tenth of the room the paper left
    // before the margin: screen fonts are coarser, and this spares needless narrowing.
    if (shrink)
        distance -= (marginEdge - recordedEdge) / 10;
    // Each column's step is its share of what is left when its turn comes.
    Fit(widths, distance, shrink, [](int width, int left, int, long long total) {
        return total > 0 ? static_cast<int>(width * static_cast<long long>(left) / total) : 0;
    });
}

void FitRows(std::vector<int>& heights, int measuredEdge, int recordedEdge)
{
    const int count = std::max<int>(static_cast<int>(heights.size()), 1);
    // One step for every row of a pass, so the rows of a band stay alike.
    Fit(heights, std::abs(recordedEdge - measuredEdge), measuredEdge > recordedEdge,
        [count](int, int, int passStart, long long) { return passStart / count; });
}

} // namespace PrintLayout
