// A benchmark, not a test: the 500-row channel list of the shipped overlay built, painted
// the first time into a window-sized picture, and scrolled by a page, with the program's
// cell cases and the Qt painter, over an image whose channels are filled, so the cells
// paint their names and frequencies. Prints the median of several runs in milliseconds.
// Then the list in its window, scrolled from top to bottom by the wheel and by Page Down
// with every event the loop delivers timed (the input, the repaint it asks for): prints
// the longest such slice and how many a person would feel. Last the program's main
// window with the channel list open, grown from its default size to a large one again and
// again: prints the longest slice of a growth and how many growths had one a person
// would feel. Beside each longest slice stands the most CPU time the GUI thread spent in
// one slice: on a busy machine the slices grow by what others take, the CPU time does
// not. The windows show on the display when there is one (run it under X, with a window
// manager, for the figures a person sees), offscreen otherwise.
#include "bench/SliceTiming.h"

#include "app/TForm1.h"
#include "app/indMain.h"
#include "cells/CellCases.h"
#include "cells/SelectionLists.h"
#include "cells/cmcFCache.h"
#include "image/ModelData.h"
#include "foundation/cmcGTex.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtTextMeasurer.h"
#include "sheets/SheetFactory.h"
#include "sheets/cuiSheet.h"
#include "sheets/iuiSh_Channels.h"
#include "sheets/widgets/SheetView.h"
#include "tests/support/FakeCellHost.h"
#include "tests/support/FilledLists.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/ScopedEnviron.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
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

using bench::kFeltMs;
using bench::ThreadCpuMs;

struct Slices {
    double longest = 0;
    double mostCpu = 0; // the most CPU time the GUI thread spent in one slice
    int felt = 0; // slices of kFeltMs or more
    int steps = 0;
};

// The program's application with a probe: every event the loop delivers is timed with
// all it runs (a wheel step, the repaint it asks for), while timing is on.
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!timing || depth_ > 0)
            return QApplication::notify(receiver, event);
        bool done = false;
        TimeSlice([&] { done = QApplication::notify(receiver, event); });
        return done;
    }

    // Runs `work` as one slice: timed with all it delivers.
    void TimeSlice(const std::function<void()>& work)
    {
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = ThreadCpuMs();
        ++depth_;
        work();
        --depth_;
        slices.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(ThreadCpuMs() - cpuBefore);
    }

    void Clear()
    {
        slices.clear();
        cpu.clear();
    }

    bool timing = false;
    std::vector<double> slices;
    std::vector<double> cpu; // of each slice, the GUI thread's own share: what the load of others leaves out

private:
    int depth_ = 0;
};

// Steps every few milliseconds, as a quick hand on the wheel would, until the cursor
// rests on the last row; meanwhile every event the loop delivers is timed, so a step and
// the repaint it asks for count wherever Qt runs them.
Slices ScrollToBottom(TimedApplication& app, SheetView& view, const std::function<void()>& step)
{
    constexpr int kStepMs = 8;
    cuiSheet& sheet = view.Sheet();
    app.Clear();
    app.timing = true;
    QEventLoop loop;
    QTimer ticks;
    int steps = 0;
    int lastRow = -1;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (sheet.Grid().Row() == lastRow) {
            ticks.stop();
            QTimer::singleShot(200, &loop, &QEventLoop::quit); // the last repaints
            return;
        }
        lastRow = sheet.Grid().Row();
        // Sent as the loop delivers input: one timed event.
        QTimer::singleShot(0, step);
        ++steps;
    });
    ticks.start(kStepMs);
    loop.exec();
    app.timing = false;
    const std::vector<double>& slices = app.slices;
    Slices result;
    result.steps = steps;
    result.longest = *std::max_element(slices.begin(), slices.end());
    result.mostCpu = *std::max_element(app.cpu.begin(), app.cpu.end());
    result.felt = static_cast<int>(std::count_if(slices.begin(), slices.end(), [](double ms) { return ms >= kFeltMs; }));
    return result;
}

// Sends `key` to the grid.
void PressKey(SheetView& view, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&view.Grid(), &press);
}

std::unique_ptr<SheetView> OpenWindow(const SheetContext& context, cmcGTex& table, const SheetKinds& kinds,
                                      cmcEvMan& bus)
{
    auto view = std::make_unique<SheetView>(CreateSheet(kReference, context, table, kinds), bus);
    view->resize(kWidth, kHeight);
    view->show();
    view->activateWindow();
    view->Grid().setFocus();
    // The window's first exposure and paint are the opening's, not the scroll's.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    return view;
}

// Runs the event loop for `ms`, its events untimed unless timing is on.
void RunLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

constexpr int kResizes = 30;
constexpr QSize kLargeWindow(1500, 950);

// The program's main window over a filled image, the channel list open, grown from its
// default size to kLargeWindow: each growth's events (the resize and its layout, the new
// backing store, the repaint of every pane) timed until the window rests. `steps` counts
// the growths, `felt` those with a slice a person would feel.
Slices GrowMainWindow(TimedApplication& app)
{
    testing_support::ProgramHarness program;
    cmcEeprom& image = program.Controller().CurrentImage();
    testing_support::FillLists(image, 1);
    program.Controller().Model().AddressIds().RebuildChannelNameCache(image);
    program.OpenNode(kReference);
    TForm1& form = program.Form();
    const QSize start = form.size();
    Slices result;
    for (int round = 0; round < kResizes; ++round) {
        form.resize(start);
        RunLoopFor(150);
        app.Clear();
        app.timing = true;
        // The resize's own handling is a slice too: Qt sends the resize event from here.
        app.TimeSlice([&] { form.resize(kLargeWindow); });
        RunLoopFor(250);
        app.timing = false;
        const double longest = *std::max_element(app.slices.begin(), app.slices.end());
        result.longest = std::max(result.longest, longest);
        result.mostCpu = std::max(result.mostCpu, *std::max_element(app.cpu.begin(), app.cpu.end()));
        result.felt += longest >= kFeltMs ? 1 : 0;
        ++result.steps;
    }
    if (form.size() != kLargeWindow)
        std::printf("  (the window came to %dx%d, not the size asked for)\n", form.width(), form.height());
    return result;
}

void PrintSlices(const char* name, const Slices& slices)
{
    std::printf("  %-24s longest event-loop slice %7.2f ms, %d of %.0f ms or more (%d steps); at most %.2f ms of "
                "the thread's CPU time in one\n",
                name, slices.longest, slices.felt, kFeltMs, slices.steps, slices.mostCpu);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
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

    std::printf("channel list in its window (%dx%d, %s), scrolled from top to bottom:\n", kWidth, kHeight,
                qPrintable(QGuiApplication::platformName()));
    auto view = OpenWindow(context, table, kinds, host.bus);
    QWidget* viewport = view->Grid().viewport();
    PrintSlices("wheel, one notch a step", ScrollToBottom(app, *view, [viewport] {
                    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
                    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                                      Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(viewport, &wheel);
                }));
    while (view->Sheet().Grid().Row() > view->Sheet().Grid().FixedRows() + 1)
        PressKey(*view, Qt::Key_PageUp);
    QApplication::processEvents();
    PrintSlices("Page Down", ScrollToBottom(app, *view, [&view] { PressKey(*view, Qt::Key_PageDown); }));
    view.reset();

    std::printf("main window with the channel list open (%s), grown from its default size to %dx%d:\n",
                qPrintable(QGuiApplication::platformName()), kLargeWindow.width(), kLargeWindow.height());
    const Slices growth = GrowMainWindow(app);
    std::printf("  longest event-loop slice %7.2f ms; %d of %d growths had one of %.0f ms or more; at most %.2f ms of "
                "the thread's CPU time in one\n",
                growth.longest,
                growth.felt, growth.steps, kFeltMs, growth.mostCpu);
    return 0;
}
