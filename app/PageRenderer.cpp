/*
 * Lays a sheet's grid out on paper. PageBreaks cuts the grid into column and row bands that fit
 * the frame's inner area. SheetPages walks those bands one step at a time, laying out each band
 * and shrinking the cell font when it overflows, then prints, records or counts it. RenderPage
 * runs those steps to the end for one sheet. DrawPageFrame and DrawCells measure when given a null
 * canvas and paint when given a real one, so layout and output share the same arithmetic.
 * RenderPreviewPage rebuilds a recorded page at screen resolution and stretches its columns and
 * rows to the recorded extent before drawing.
 */
#include "app/PageRenderer.h"

#include "foundation/ColorNames.h"
#include "foundation/FontSpec.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "sheets/AccessIcons.h"
#include "sheets/cuiSheet.h"

#include <algorithm>

using platform::PaintRect;

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

int PictureOf(PrintLayout::AccessIcon icon)
{
    using enum PrintLayout::AccessIcon;
    switch (icon) {
    case MakerHidden: return static_cast<int>(AccessPicture::imgIcon_Tree_Warn_FactoryHidden_Print);
    case AdminHidden: return static_cast<int>(AccessPicture::imgIcon_Tree_Warn_AdminHidden_Print);
    case MakerLock: return static_cast<int>(AccessPicture::imgIcon_Tree_Warn_FactoryLock_Print);
    case AdminLock: return static_cast<int>(AccessPicture::imgIcon_Tree_Warn_AdminLock_Print);
    }
    // A value outside the four listed icons gives picture 0.
    return 0;
}

// Fixed lines come with every band; the others only inside it.
bool InBand(int index, int fixed, int first, int count)
{
    // With 1 fixed line and a band starting at 5 with 3 lines, indices 0, 5, 6 and 7 are in the
    // band.
    return index < fixed || (index >= first && index < first + count);
}

// The right edge of a text right-aligned one pixel inside the margin.
void DrawRightAligned(platform::Painter& canvas, const PaintRect& margins, int top, const std::string& text)
{
    // The text ends at `margins.right - 1`; its width is measured in the canvas's current font.
    canvas.DrawText(margins.right - 1 - canvas.TextWidth(text), top, text, margins);
}

} // namespace

PageTexts PageTexts::Read(cmcGTex& texts, const std::string& revision)
{
    PageTexts read;
    read.framePoints = PrintLayout::FramePointsFromText(texts.GetLine("GI_Sys_Printer_FrameFont", 0));
    read.titleRev = SafeFormat(texts.GetLine("GI_Sys_AppTitleRev", 0), {revision});
    read.maker = texts.GetLine("GI_Sys_Maker", 0);
    read.margins = texts.GetLine("GI_Sys_Printer_Margins", 0);
    return read;
}

PageRenderer::PageRenderer(PaperSheetMaker makeSheet, std::function<uint8_t(const cuiSheet&)> tableFlags,
                           PageTexts texts)
    : makeSheet_(std::move(makeSheet)), tableFlags_(std::move(tableFlags)), texts_(std::move(texts))
{
}

PageRenderer::Result PageRenderer::RenderPage(platform::PrintDevice& device, const std::string& reference,
                                              const PaintRect& margins, int fontPoints, Output output,
                                              std::vector<PageRecord>* records,
                                              const std::function<bool()>& aborted, bool& pagePrinted)
{
    SheetPages pages(*this, {reference, &device, margins, fontPoints});
    Result result;
    // The first step only builds the sheet and cuts it into bands, so a one-page sheet takes two
    // steps. The loop ends on Done, on DeviceFailed, or on an abort.
    for (SheetPages::Step step = SheetPages::Step::More; step == SheetPages::Step::More;) {
        // Asked before every step, as a print job does between its ticks.
        if (aborted && aborted())
            break;
        step = pages.Next(output, records, pagePrinted);
        // Set on every step, so it reports whether the last step taken failed.
        result.deviceFailed = step == SheetPages::Step::DeviceFailed;
    }
    result.pages = pages.Pages();
    return result;
}

SheetPages::SheetPages(PageRenderer& renderer, PageRenderer::SheetJob job)
    : renderer_(renderer), job_(std::move(job)), dpi_(job_.device->Dpi()),
      height_(std::max(1, job_.fontPoints * dpi_ / 72))
{
}

SheetPages::~SheetPages() = default;

std::unique_ptr<cuiSheet> SheetPages::Build() const
{
    return renderer_.makeSheet_({job_.reference, job_.device->Measurer(), dpi_, height_, job_.fontPoints});
}

SheetPages::Step SheetPages::Start()
{
    started_ = true;
    sheet_ = Build();
    if (!sheet_)
        return Step::Done;
    // A null canvas yields only the inner area, without drawing anything.
    inner_ = renderer_.DrawPageFrame(nullptr, *sheet_, job_.margins, dpi_);
    PageRenderer::PageBreaks(*sheet_, inner_, colBands_, rowBands_);
    firstRow_ = sheet_->Grid().FixedRows();
    firstCol_ = sheet_->Grid().FixedCols();
    // A sheet with no row band or no column band has no page, and the very first step already
    // answers Done.
    return rowBands_.empty() || colBands_.empty() ? Step::Done : Step::More;
}

SheetPages::Step SheetPages::Next(PageRenderer::Output output, std::vector<PageRecord>* records, bool& pagePrinted)
{
    if (!started_)
        return Start();
    if (rowBand_ >= rowBands_.size())
        return Step::Done;
    // Bands are walked across and then down: the column bands of one row band come before the next
    // row band.
    const PageBand band{firstCol_, firstRow_, colBands_[colBand_], rowBands_[rowBand_]};
    PaintRect extent;
    if (!LayOut(band, extent)) {
        rowBand_ = rowBands_.size(); // an unprintable sheet gives no further page
        return Step::Done;
    }
    if (output == PageRenderer::Output::Print) {
        platform::PrintDevice& device = *job_.device;
        // The device's open document already has a first page, so a new page is requested only
        // after one has been used. `pagePrinted` is shared by the caller, so this carries across
        // sheets.
        if (pagePrinted && !device.NewPage())
            return Step::DeviceFailed;
        renderer_.DrawPageFrame(&device.Canvas(), *sheet_, job_.margins, dpi_);
        renderer_.DrawCells(&device.Canvas(), *sheet_, inner_, band);
        pagePrinted = true;
    } else if (output == PageRenderer::Output::Record && records) {
        records->push_back({job_.reference, job_.margins, extent, band});
    }
    // Count mode only reaches this line, so it counts pages without drawing or recording them.
    ++pages_;
    AdvanceBand();
    return rowBand_ < rowBands_.size() ? Step::More : Step::Done;
}

bool SheetPages::LayOut(const PageBand& band, PaintRect& extent)
{
    // Four layouts at most: a band still too large after three shrinks is printed as it
    // is. The shrunk height stays for the sheet's later pages.
    for (int shrinks = 0;; ++shrinks) {
        if (!sheet_)
            sheet_ = Build();
        if (!sheet_ || !sheet_->IsPrintable())
            return false;
        extent = renderer_.DrawCells(nullptr, *sheet_, inner_, band);
        // The extent is kept at least one pixel wide and high, even for a band with no drawn
        // cells.
        extent.right = std::max(extent.right, extent.left + 1);
        extent.bottom = std::max(extent.bottom, extent.top + 1);
        if (PrintLayout::FitsInside(extent, inner_) || shrinks == PrintLayout::kMaxShrinks)
            return true;
        height_ = PrintLayout::ShrinkHeight(height_, inner_, extent);
        // Dropping the sheet makes the next pass rebuild it at the new `height_`.
        sheet_.reset();
    }
}

void SheetPages::AdvanceBand()
{
    // With column bands {3, 2} and one fixed column, pages start at columns 1 and 4. After the
    // last column band, the start column goes back to the first non-fixed column and the row start
    // moves down by the finished row band.
    firstCol_ += colBands_[colBand_];
    if (++colBand_ < colBands_.size())
        return;
    colBand_ = 0;
    firstCol_ = sheet_->Grid().FixedCols();
    firstRow_ += rowBands_[rowBand_];
    ++rowBand_;
}

void PageRenderer::RenderPreviewPage(platform::Painter& canvas, platform::TextMeasurer& measurer, int screenDpi,
                                     int printerDpi, int fontPoints, const PageRecord& record)
{
    const PaintRect margins = PrintLayout::ScaleRect(record.margins, printerDpi, screenDpi);
    const PaintRect extent = PrintLayout::ScaleRect(record.extent, printerDpi, screenDpi);
    // Same points-to-pixels rule as the print job, at the screen's resolution.
    const int height = std::max(1, fontPoints * screenDpi / 72);
    std::unique_ptr<cuiSheet> sheet = makeSheet_({record.reference, measurer, screenDpi, height, fontPoints, true});
    if (!sheet)
        return;
    // The frame is painted, but the cells are first only measured, in screen fonts, before their
    // sizes are fitted.
    const PaintRect inner = DrawPageFrame(&canvas, *sheet, margins, screenDpi);
    const PaintRect measured = DrawCells(nullptr, *sheet, inner, record.band);
    GridGeometry& grid = sheet->Grid();

    std::vector<int> widths;
    for (int col = record.band.firstCol; col < record.band.firstCol + record.band.cols; ++col)
        widths.push_back(grid.ColWidth(col));
    // The band's column widths are adjusted from the measured right edge toward the recorded one
    // within the right margin, then written back to the grid.
    PrintLayout::FitColumns(widths, measured.right, extent.right, margins.right);
    for (size_t i = 0; i < widths.size(); ++i)
        grid.SetColWidth(record.band.firstCol + static_cast<int>(i), widths[i]);

    std::vector<int> heights;
    for (int row = record.band.firstRow; row < record.band.firstRow + record.band.rows; ++row)
        heights.push_back(grid.RowHeight(row));
    // Row heights are adjusted the same way so the band reaches the recorded bottom.
    PrintLayout::FitRows(heights, measured.bottom, extent.bottom);
    for (size_t i = 0; i < heights.size(); ++i)
        grid.SetRowHeight(record.band.firstRow + static_cast<int>(i), heights[i]);

    DrawCells(&canvas, *sheet, inner, record.band);
}

PaintRect PageRenderer::DrawPageFrame(platform::Painter* canvas, cuiSheet& sheet, const PaintRect& margins, int dpi)
{
    const PrintLayout::Frame frame = PrintLayout::PageFrame(margins, PrintLayout::PointsToPixels(texts_.framePoints, dpi));
    if (!canvas)
        return frame.inner;

    FontSpec font = sheet.Style().TitleFont.value_or(FontSpec{});
    // The title font keeps its face from the sheet's style, but its size comes from the frame's
    // line height and its style is cleared.
    font.height = -frame.lineHeight;
    font.style = 0;
    font.pixelsPerInch = dpi;
    canvas->SetFont(font);
    canvas->SetFontColor(kBlack);

    const std::string title = sheet.GetTitle();
    canvas->DrawText(margins.left, frame.titleTop, title, margins);
    // Without a flags function the flags are 0. The icon boxes start right after the title's drawn
    // width.
    const std::vector<PrintLayout::AccessIcon> icons = PrintLayout::HeaderIcons(tableFlags_ ? tableFlags_(sheet) : 0);
    const std::vector<PaintRect> boxes = PrintLayout::IconBoxes(margins.left + canvas->TextWidth(title), frame.titleTop,
                                                                frame.lineHeight, static_cast<int>(icons.size()));
    for (size_t i = 0; i < icons.size(); ++i) {
        // Each box is filled white before its picture is stretched into it.
        canvas->FillRect(boxes[i], kWhite);
        canvas->StretchImage(PictureOf(icons[i]), boxes[i]);
    }
    DrawRightAligned(*canvas, margins, frame.titleTop, texts_.titleRev);
    canvas->FillRect(frame.headerBar, kBlack);

    DrawRightAligned(*canvas, margins, frame.makerTop, texts_.maker);
    canvas->FillRect(frame.footerBar, kBlack);
    return frame.inner;
}

PaintRect PageRenderer::DrawCells(platform::Painter* canvas, cuiSheet& sheet, const PaintRect& inner,
                                  const PageBand& band)
{
    const GridGeometry& grid = sheet.Grid();
    // Fixed rows and columns are always laid out first, then the band's. x and y advance by every
    // included size, so the answer's right edge is the widest row's end.
    int right = inner.left;
    int y = inner.top;
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (!InBand(row, grid.FixedRows(), band.firstRow, band.rows))
            continue;
        const int rowHeight = grid.RowHeight(row);
        int x = inner.left;
        for (int col = 0; col < grid.ColCount(); ++col) {
            if (!InBand(col, grid.FixedCols(), band.firstCol, band.cols))
                continue;
            const int width = grid.ColWidth(col);
            // Cells with zero width or height are skipped in painting but still take their place
            // in the layout.
            if (canvas && width > 0 && rowHeight > 0)
                sheet.DrawCell(col, row, {x, y, x + width, y + rowHeight}, *canvas);
            x += width;
        }
        right = std::max(right, x);
        y += rowHeight;
    }
    return {inner.left, inner.top, right, y};
}

void PageRenderer::PageBreaks(cuiSheet& sheet, const PaintRect& inner, std::vector<int>& colBands,
                              std::vector<int>& rowBands)
{
    const GridGeometry& grid = sheet.Grid();
    PrintLayout::BandInput cols{{}, grid.FixedCols(), {}};
    for (int col = 0; col < grid.ColCount(); ++col) {
        cols.sizes.push_back(grid.ColWidth(col));
        bool continues = false;
        for (int row = 0; row < grid.FixedRows(); ++row)
            continues = continues || sheet.GetCell(col, row).HasFlag(kCellFlagPlus);
        cols.continues.push_back(continues);
    }
    PrintLayout::BandInput rows{{}, grid.FixedRows(), {}};
    for (int row = 0; row < grid.RowCount(); ++row)
        rows.sizes.push_back(grid.RowHeight(row));
    colBands = PrintLayout::ColumnBands(cols, inner.Width());
    rowBands = PrintLayout::RowBands(rows, inner.Height());
}
