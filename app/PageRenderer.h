#pragma once
#include "app/PrintLayout.h"

#include "platform/Painter.h"
#include "platform/PrintDevice.h"
#include "platform/TextMeasurer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class cmcGTex;
class cuiSheet;

// What a sheet built for paper needs: the device's measurer and resolution, and the
// default cell's character height in the device's pixels.
struct PaperSheetRequest {
    const std::string& reference;
    platform::TextMeasurer& measurer;
    int dpi = 0;
    int fontHeight = 0;
    int fontPoints = 0; // the printer font size the job was laid out at; stored widths scale by it
    // A preview page: the sheet is laid out at screen scale (SetPrintTarget) instead
    // of for the printer (SetPrinterCanvas).
    bool preview = false;
};
// Makes, configures for print and builds the sheet of a reference; null when the
// reference names no sheet.
using PaperSheetMaker = std::function<std::unique_ptr<cuiSheet>(const PaperSheetRequest&)>;

// The overlay's page texts, read once per job.
struct PageTexts {
    int framePoints = PrintLayout::kDefaultFramePoints;
    std::string titleRev; // the application title with the installation's revision
    std::string maker;    // the footer line
    std::string margins;  // "left,top,right,bottom" in millimetres

    static PageTexts Read(cmcGTex& texts, const std::string& revision);
};

// One page of a sheet: its first band column and row and their counts (the fixed
// columns and rows come with every page).
struct PageBand {
    int firstCol = 0;
    int firstRow = 0;
    int cols = 0;
    int rows = 0;
    bool operator==(const PageBand&) const = default;
};

// A page as the preview keeps it, in device pixels.
struct PageRecord {
    std::string reference;
    platform::PaintRect margins;
    platform::PaintRect extent; // what the band's cells covered
    PageBand band;
};

class SheetPages;

// Lays sheets out on pages and counts, records or prints them. One path serves the
// printer and the preview, so the preview shows what the paper gets.
class PageRenderer {
public:
    // What RenderPage does with the pages it lays out.
    enum class Output { Count, Record, Print };
    struct Result {
        int pages = 0;
        bool deviceFailed = false; // the printer refused a new page
    };
    // The sheet of one reference as a job lays it out: its reference, the device, the
    // margins and the printer font size.
    struct SheetJob {
        std::string reference;
        platform::PrintDevice* device = nullptr;
        platform::PaintRect margins;
        int fontPoints = 0;
    };

    PageRenderer(PaperSheetMaker makeSheet, std::function<uint8_t(const cuiSheet&)> tableFlags, PageTexts texts);

    // Lays the sheet of `reference` out within `margins` at the printer font size
    // `fontPoints`. Record appends to `records`; Print draws on the device's open
    // document, starting a new sheet of paper when `pagePrinted` says one was used.
    // `aborted` is asked before every page; a sheet that is not printable gives none.
    Result RenderPage(platform::PrintDevice& device, const std::string& reference, const platform::PaintRect& margins,
                      int fontPoints, Output output, std::vector<PageRecord>* records,
                      const std::function<bool()>& aborted, bool& pagePrinted);

    // Draws a recorded page on a screen canvas at `screenDpi`: the record's printer
    // rectangles are scaled down, and the band, measured in the screen's fonts, is
    // fitted to the extent it had on paper before it is drawn.
    void RenderPreviewPage(platform::Painter& canvas, platform::TextMeasurer& measurer, int screenDpi, int printerDpi,
                           int fontPoints, const PageRecord& record);

    // The header and footer of a page on `canvas` (nothing drawn when null); answers
    // the inner area left for the cells.
    platform::PaintRect DrawPageFrame(platform::Painter* canvas, cuiSheet& sheet, const platform::PaintRect& margins,
                                      int dpi);
    // Lays the band's cells (and the fixed ones) from the inner area's top-left
    // corner, painting them on `canvas` unless it is null; answers what they cover.
    platform::PaintRect DrawCells(platform::Painter* canvas, cuiSheet& sheet, const platform::PaintRect& inner,
                                  const PageBand& band);
    // The sheet's column and row bands for the inner area.
    static void PageBreaks(cuiSheet& sheet, const platform::PaintRect& inner, std::vector<int>& colBands,
                           std::vector<int>& rowBands);

    const PageTexts& Texts() const { return texts_; }
    // Each job reads them anew, so a language change reaches the next page printed.
    void SetTexts(PageTexts texts) { texts_ = std::move(texts); }

private:
    friend class SheetPages;

    PaperSheetMaker makeSheet_;
    std::function<uint8_t(const cuiSheet&)> tableFlags_;
    PageTexts texts_;
};

// One sheet on its way to its pages, a bounded step at a time: the first step builds the
// sheet and cuts it into page bands, each later one lays out one band (building the sheet
// again with a smaller font when the band overflows) and prints, records or counts it. A
// print job takes one step per tick of its timer, so the window and the printing dialog
// answer between the pages of even the longest list.
class SheetPages {
public:
    enum class Step {
        More,         // a page (or the sheet's build) is done; more to come
        Done,         // the sheet has no page left, or is not printable
        DeviceFailed, // the printer refused a new page
    };

    SheetPages(PageRenderer& renderer, PageRenderer::SheetJob job);
    ~SheetPages();
    SheetPages(const SheetPages&) = delete;
    SheetPages& operator=(const SheetPages&) = delete;

    // Does the next step. Print draws on the device's open document, starting a new sheet
    // of paper when `pagePrinted` says one was used; Record appends to `records`.
    Step Next(PageRenderer::Output output, std::vector<PageRecord>* records, bool& pagePrinted);
    int Pages() const { return pages_; }

private:
    Step Start();
    std::unique_ptr<cuiSheet> Build() const;
    // Lays out the next band (the sheet built anew at each shrink); false when the sheet
    // went unprintable.
    bool LayOut(const PageBand& band, platform::PaintRect& extent);
    void AdvanceBand();

    PageRenderer& renderer_;
    PageRenderer::SheetJob job_;
    int dpi_ = 0;
    int height_ = 0; // the cell font height; a shrink keeps it for the sheet's later pages
    bool started_ = false;
    std::unique_ptr<cuiSheet> sheet_;
    platform::PaintRect inner_{};
    std::vector<int> colBands_, rowBands_;
    size_t rowBand_ = 0, colBand_ = 0;
    int firstRow_ = 0, firstCol_ = 0;
    int pages_ = 0;
};
