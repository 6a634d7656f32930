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
    return 0;
}

// Fixed lines come with every band; the others only inside it.
bool InBand(int index, int fixed, int first, int count)
{
    return index < fixed || (index >= first && index < first + count);
}

// The right edge of a text right-aligned one pixel inside the margin.
void DrawRightAligned(platform::Painter& canvas, const PaintRect& margins, int top, const std::string& text)
{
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
    const int dpi = device.Dpi();
    int height = std::max(1, fontPoints * dpi / 72);
    const auto build = [&] { return makeSheet_({reference, device.Measurer(), dpi, height, fontPoints}); };

    Result result;
    std::unique_ptr<cuiSheet> sheet = build();
    if (!sheet)
        return result;
    const PaintRect inner = DrawPageFrame(nullptr, *sheet, margins, dpi);
    std::vector<int> colBands, rowBands;
    PageBreaks(*sheet, inner, colBands, rowBands);

    int firstRow = sheet->Grid().FixedRows();
    for (const int rows : rowBands) {
        int firstCol = sheet->Grid().FixedCols();
        for (const int cols : colBands) {
            const PageBand band{firstCol, firstRow, cols, rows};
            firstCol += cols;
            // Four layouts at most: a band still too large after three shrinks is
            // printed as it is. The shrunk height stays for the sheet's later pages.
            PaintRect extent;
            for (int shrinks = 0;; ++shrinks) {
                if (!sheet)
                    sheet = build();
                if (!sheet || !sheet->IsPrintable() || (aborted && aborted()))
                    return result;
                extent = DrawCells(nullptr, *sheet, inner, band);
                extent.right = std::max(extent.right, extent.left + 1);
                extent.bottom = std::max(extent.bottom, extent.top + 1);
                if (PrintLayout::FitsInside(extent, inner) || shrinks == PrintLayout::kMaxShrinks)
                    break;
                height = PrintLayout::ShrinkHeight(height, inner, extent);
                sheet.reset();
            }
            if (output == Output::Print) {
                if (pagePrinted && !device.NewPage()) {
                    result.deviceFailed = true;
                    return result;
                }
                DrawPageFrame(&device.Canvas(), *sheet, margins, dpi);
                DrawCells(&device.Canvas(), *sheet, inner, band);
                pagePrinted = true;
            } else if (output == Output::Record && records) {
                records->push_back({reference, margins, extent, band});
            }
            ++result.pages;
        }
        firstRow += rows;
    }
    return result;
}

void PageRenderer::RenderPreviewPage(platform::Painter& canvas, platform::TextMeasurer& measurer, int screenDpi,
                                     int printerDpi, int fontPoints, const PageRecord& record)
{
    const PaintRect margins = PrintLayout::ScaleRect(record.margins, printerDpi, screenDpi);
    const PaintRect extent = PrintLayout::ScaleRect(record.extent, printerDpi, screenDpi);
    const int height = std::max(1, fontPoints * screenDpi / 72);
    std::unique_ptr<cuiSheet> sheet = makeSheet_({record.reference, measurer, screenDpi, height, fontPoints, true});
    if (!sheet)
        return;
    const PaintRect inner = DrawPageFrame(&canvas, *sheet, margins, screenDpi);
    const PaintRect measured = DrawCells(nullptr, *sheet, inner, record.band);
    GridGeometry& grid = sheet->Grid();

    std::vector<int> widths;
    for (int col = record.band.firstCol; col < record.band.firstCol + record.band.cols; ++col)
        widths.push_back(grid.ColWidth(col));
    PrintLayout::FitColumns(widths, measured.right, extent.right, margins.right);
    for (size_t i = 0; i < widths.size(); ++i)
        grid.SetColWidth(record.band.firstCol + static_cast<int>(i), widths[i]);

    std::vector<int> heights;
    for (int row = record.band.firstRow; row < record.band.firstRow + record.band.rows; ++row)
        heights.push_back(grid.RowHeight(row));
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
    font.height = -frame.lineHeight;
    font.style = 0;
    font.pixelsPerInch = dpi;
    canvas->SetFont(font);
    canvas->SetFontColor(kBlack);

    const std::string title = sheet.GetTitle();
    canvas->DrawText(margins.left, frame.titleTop, title, margins);
    const std::vector<PrintLayout::AccessIcon> icons = PrintLayout::HeaderIcons(tableFlags_ ? tableFlags_(sheet) : 0);
    const std::vector<PaintRect> boxes = PrintLayout::IconBoxes(margins.left + canvas->TextWidth(title), frame.titleTop,
                                                                frame.lineHeight, static_cast<int>(icons.size()));
    for (size_t i = 0; i < icons.size(); ++i) {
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
