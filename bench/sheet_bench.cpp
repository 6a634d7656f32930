// A benchmark, not a test: the 500-row channel list of the shipped overlay built, painted
// the first time into a window-sized picture, and scrolled by a page, with the program's
// cell cases and the Qt painter, over an image whose channels are filled, so the cells
// paint their names and frequencies. Prints the median of several runs in milliseconds.
#include "cells/CellCases.h"
#include "cells/SelectionLists.h"
#include "cells/cmcFCache.h"
#include "foundation/cmcGTex.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtTextMeasurer.h"
#include "sheets/SheetFactory.h"
#include "sheets/cuiSheet.h"
#include "sheets/iuiSh_Channels.h"
#include "tests/support/FakeCellHost.h"
#include "tests/support/FilledLists.h"
#include "tests/support/ScopedEnviron.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 15;
constexpr int kWidth = 900;
constexpr int kHeight = 700;
constexpr const char* kReference = "[St_Channels]GI_Sheet_ChannelList";

double MedianMs(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double TimeMs(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Paints every cell in view, as the grid widget does on a full repaint.
void PaintView(cuiSheet& sheet, QImage& picture)
{
    QPainter qp(&picture);
    platform::QtPainter painter(qp, QGuiApplication::palette());
    const GridGeometry& grid = sheet.Grid();
    for (const int row : grid.VisibleRows())
        for (const int col : grid.VisibleCols())
            sheet.DrawCell(col, row, grid.GetCellRect(col, row), painter);
}

// The channel list is built as the program builds it: the kind with access icons.
SheetKinds ProgramKinds()
{
    SheetKinds kinds;
    kinds.byType["St_Channels"] = [](const SheetContext& context, cmcGTex& table, const std::string& key) {
        return std::make_unique<iuiSh_Channels>(context, table, key);
    };
    return kinds;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing_support::FakeCellHost host;
    RegisterAllCellCases(host.cases);
    testing_support::FillLists(host.current, 1);
    testing_support::ScopedEnviron settings;
    cmcGTex table;
    table.Open(std::string(R5520_DATA_DIR) + "/KTR5520_ENG.OVL");
    GTexService::Scoped texts(table);
    cmcFCache cache;
    ListCacheService::Scoped lists(cache);
    platform::QtTextMeasurer measurer;
    const SheetContext context{table, *settings, measurer};
    QImage picture(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);

    const SheetKinds kinds = ProgramKinds();
    std::vector<double> build, firstPaint, scroll;
    int rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::unique_ptr<cuiSheet> sheet;
        build.push_back(TimeMs([&] {
            sheet = CreateSheet(kReference, context, table, kinds);
            sheet->Grid().SetClientSize(kWidth, kHeight);
            sheet->Build();
        }));
        rows = sheet->Grid().RowCount();
        firstPaint.push_back(TimeMs([&] { PaintView(*sheet, picture); }));
        scroll.push_back(TimeMs([&] {
            GridGeometry& grid = sheet->Grid();
            grid.SetTopRow(grid.TopRow() + grid.PageRows());
            PaintView(*sheet, picture);
        }));
    }
    std::printf("channel list (%s, %d rows, %d runs, median):\n", kReference, rows, kRuns);
    std::printf("  build            %7.2f ms\n", MedianMs(build));
    std::printf("  first paint      %7.2f ms\n", MedianMs(firstPaint));
    std::printf("  scroll one page  %7.2f ms\n", MedianMs(scroll));
    std::printf("  open (build + first paint) %.2f ms\n", MedianMs(build) + MedianMs(firstPaint));
    return 0;
}
